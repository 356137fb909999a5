#include "scenes/menu/MenuPanels.h"

#include <string>
#include <utility>

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "game/VideoPacks.h"
#include "menus/MainMenuScript.h"
#include "menus/PrefSwitch.h"
#include "menus/WatchVideoStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/detail/AdCaller.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/menu/PromoWindow.h"

namespace palette = ui::palette;

namespace menu {

StartScreen BuildStartScreen(SceneNode& canvas, MainMenuScript& m) {
    SceneNode& screen = ui::Shade(canvas, "_MMobject", Color{0.04f, 0.05f, 0.08f, 0.35f});
    m._MMobject = &screen;
    // The same name as on the splash: one title everywhere.
    ui::Label(screen, "title", GameConstants::_GameName, {kTop, {0, 135}, {900, 110}}, 96, palette::kTaxiYellow);
    ui::Label(screen, "subtitle", "Pizzas, passengers and a city that never waits", {kTop, {0, 205}, {900, 40}}, ui::type::kBody);

    // Two columns either side of the middle, where the showroom's car turns on its table (lines
    // 225 to 475, x 515 to 765), and the links low under them. PLAY stays the button nearest the
    // middle (265 pixels off, the links' middle one 275), where the keys' highlight starts; the
    // cross-promotion tile keeps the left edge.
    ui::AddIcon(ui::MakeButton(screen, "btn.PlayLevelSelection", "PLAY", {kCentre, {-265, 0}, {260, 90}},
                               [&m] { m.PlayLevelSelection(); }, palette::kGood),
                ui::glyph::kPlay);
    ui::MakeButton(screen, "btn.PlayLevel.1", "Quick drive", {kCentre, {-265, 90}, {260, 64}}, [&m] { m.PlayLevel(1); });
    ui::MakeButton(screen, "btn.CarSelection", "Showroom", {kCentre, {285, 0}, {260, 76}}, [&m] { m.CarSelection(); });
    ui::MakeButton(screen, "btn.WatchVideoStore", "Free coins", {kCentre, {285, 90}, {260, 76}}, [&m] { m.WatchVideoStore(); });

    struct Link {
        const char* name;
        const char* caption;
        void (MainMenuScript::*action)();
        const char* icon = nullptr;
    };
    const Link links[] = {
        {.name = "btn.Settings", .caption = "Settings", .action = &MainMenuScript::Settings, .icon = ui::glyph::kGear},
        {.name = "btn.RateUs", .caption = "Rate us", .action = &MainMenuScript::RateUs, .icon = ui::glyph::kStar},
        {.name = "btn.MoreApps", .caption = "More apps", .action = &MainMenuScript::MoreApps},
        {.name = "btn.btn_MoreGameClick", .caption = "Our games", .action = &MainMenuScript::btn_MoreGameClick},
        {.name = "btn.PrivacyPolicy", .caption = "Privacy", .action = &MainMenuScript::PrivacyPolicy},
    };
    float x = -2 * 210;
    for (const Link& link : links) {
        auto action = link.action;
        Button& button = ui::MakeButton(screen, link.name, link.caption, {kBottom, {x, -85}, {190, 56}},
                                        [&m, action] { (m.*action)(); }, palette::kQuiet);
        if (link.icon) ui::AddIcon(button, link.icon);
        x += 210;
    }
    BuildPromoWindow(screen);
    AddAdCaller(screen, AdLocation::MainMenu);
    return {.screen = &screen};
}

SettingsPanel BuildSettings(SceneNode& canvas, MainMenuScript& m) {
    SceneNode& panel = FullPanel(canvas, "settingsPannel");
    m.settingsPannel = &panel;
    SceneNode& card = Card(panel, "settingsCard", "Settings", {640, 600}, {0, 40});

    // A switch shows one of two looks; each look's button turns the setting the other way.
    auto Switch = [&card](const std::string& name, const std::string& what, float y, auto turnOn, auto turnOff) {
        ui::Label(card, name + "Label", what, {kCentre, {-150, y}, {200, 60}}, ui::type::kBody);
        SceneNode& panel = ui::Group(card, name, {kCentre, {110, y}, {260, 64}});
        ui::MakeButton(panel, turnOn.first, "OFF", {kCentre, {0, 0}, {240, 64}}, turnOn.second, palette::kBad).node().SetActive(false);
        ui::MakeButton(panel, turnOff.first, "ON", {kCentre, {0, 0}, {240, 64}}, turnOff.second, palette::kGood);
        return &panel;
    };
    m.soundPannel = Switch("soundPannel", "Sound", -110, std::pair{"btn.SoundOn", [&m] { m.SoundOn(m.soundPannel); }},
                           std::pair{"btn.SoundOff", [&m] { m.SoundOff(m.soundPannel); }});
    m.musicPannel = Switch("musicPannel", "Music", -30, std::pair{"btn.MusicOn", [&m] { m.MusicOn(m.musicPannel); }},
                           std::pair{"btn.MusicOff", [&m] { m.MusicOff(m.musicPannel); }});

    ui::Label(card, "graphicLabel", "Graphics", {kCentre, {0, 40}, {300, 44}}, ui::type::kBody);
    SceneNode& graphics = ui::Group(card, "graphicPannel", {kCentre, {0, 100}, {600, 64}});
    m.graphicPannel = &graphics;
    const char* captions[] = {"Low", "Medium", "High"};
    for (int value = 0; value < 3; ++value) {
        ui::MakeButton(graphics, "btn.GraphicSettingButton." + std::to_string(value), captions[value],
                       {kCentre, {(value - 1) * 190.0f, 0}, {170, 60}}, [&m, value] { m.GraphicSettingButton(value); });
    }
    // The ghost of a level's best run, drawn beside the player in missions and tests.
    SceneNode& ghost = *Switch("ghostPannel", "Ghost", -190, std::pair{"btn.GhostOn", nullptr}, std::pair{"btn.GhostOff", nullptr});
    PrefSwitch& ghostSwitch = ghost.AddComponent<PrefSwitch>();
    ghostSwitch.key = PrefKeys::Ghost;
    ghost.child(0).GetComponent<Button>()->AddListener([&ghostSwitch] { ghostSwitch.TurnOn(); });
    ghost.child(1).GetComponent<Button>()->AddListener([&ghostSwitch] { ghostSwitch.TurnOff(); });
    ui::AddIcon(ui::MakeButton(card, "btn.CloseSettings", "Close", {kBottom, {120, -50}, {220, 64}}, [&m] { m.CloseSettings(); }),
                ui::glyph::kCross);
    // Bound by the scene builder once the controls card stands over everything.
    Button& showControls =
        ui::MakeButton(card, "btn.ShowControls", "Controls", {kBottom, {-120, -50}, {220, 64}}, nullptr, palette::kQuiet);
    ui::AddIcon(showControls, ui::glyph::kKeyboard);
    return {.panel = &panel, .showControls = &showControls};
}

VideoStorePanel BuildVideoStore(SceneNode& canvas, MainMenuScript& m) {
    SceneNode& panel = FullPanel(canvas, "watchVideoStore");
    m.watchVideoStore = &panel;
    WatchVideoStore& store = panel.AddComponent<WatchVideoStore>();
    SceneNode& card = Card(panel, "storeCard", "Free coins", {900, 520}, {0, 30});
    ui::Label(card, "hint", "Watch videos to fill a pack; a full pack pays its coins.", {kTop, {0, 95}, {820, 36}}, ui::type::kCaption);
    Text** labels[] = {&store.watchVideo1, &store.watchVideo2, &store.watchVideo3,
                       &store.watchVideo4, &store.watchVideo5, &store.watchVideo10};
    for (std::size_t k = 0; k < VideoPacks::kAll.size(); ++k) {
        const VideoPack& pack = VideoPacks::kAll[k];
        std::string n = std::to_string(pack.videos);
        float x = (static_cast<float>(k % 3) - 1) * 280, y = k < 3 ? -40.0f : 130.0f;
        SceneNode& tile = ui::Panel(card, "pack." + n, {kCentre, {x, y}, {250, 150}}, Color{0.16f, 0.19f, 0.27f, 1});
        ui::Label(tile, "coins", std::to_string(pack.coins) + " coins", {kTop, {0, 25}, {230, 40}}, ui::type::kBody, palette::kTaxiYellow);
        *labels[k] = ui::Label(tile, "watchVideo" + n, "0/" + n, {kCentre, {0, -5}, {230, 36}}, 28).GetComponent<Text>();
        int videos = pack.videos;
        ui::AddIcon(ui::MakeButton(tile, "btn.WatchVideoAd." + n, "Watch", {kBottom, {0, -30}, {180, 48}},
                                   [&store, videos] { store.WatchVideoAd(videos); }),
                    ui::glyph::kPlay);
    }
    SceneNode& noVideo = ui::Label(card, "noVideoMessage", WatchVideoStore::kNoVideoText, {kBottom, {0, -22}, {820, 34}}, ui::type::kCaption,
                                   palette::kBad);
    noVideo.SetActive(false);
    store.noVideoMessage = &noVideo;
    return {.panel = &panel, .store = &store};
}

Header BuildHeader(SceneNode& canvas, MainMenuScript& m) {
    SceneNode& header = ui::Panel(canvas, "headerPannel", {kTop, {0, 40}, {1280, 80}}, Color{0.06f, 0.07f, 0.1f, 0.85f});
    m.headerPannel = &header;
    auto Display = [&header](const std::string& name, float x, const std::string& icon, Color ink) {
        SceneNode& display = ui::Panel(header, name, {kLeft, {x, 0}, {220, 56}}, palette::kPanel);
        ui::Label(display, "total", "0", {kCentre, {25, 0}, {160, 50}}, ui::type::kHeading, ink);
        ui::Label(display, "icon", icon, {kCentre, {-80, 0}, {50, 50}}, 28, ink);
        return &display;
    };
    m._COINSobject = Display("_COINSobject", 140, "$", palette::kTaxiYellow);
    m._XPobject = Display("_XPobject", 380, "XP", palette::kInk);
    Button& back =
        ui::MakeButton(header, "btn.BacktoMM", "Back", {kRight, {-100, 0}, {160, 56}}, [&m] { m.BacktoMM(); }, palette::kQuiet);
    ui::AddIcon(back, ui::glyph::kBack);
    back.role = ButtonRole::Back;
    return {.panel = &header, .back = &back};
}

ExitQuestion BuildExitQuestion(SceneNode& canvas, MainMenuScript& m) {
    SceneNode& panel = FullPanel(canvas, "exitPannel");
    m.exitPannel = &panel;
    SceneNode& card = Card(panel, "exitCard", "Leaving so soon?", {560, 300});
    ui::Label(card, "question", "The pizzas will get cold. Quit the game?", {kCentre, {0, -10}, {500, 60}}, ui::type::kBody);
    Button& quit =
        ui::MakeButton(card, "btn.OnExit.true", "Quit", {kBottom, {-130, -55}, {220, 66}}, [&m] { m.OnExit(true); }, palette::kBad);
    Button& stay =
        ui::MakeButton(card, "btn.OnExit.false", "Stay", {kBottom, {130, -55}, {220, 66}}, [&m] { m.OnExit(false); }, palette::kGood);
    stay.role = ButtonRole::Decline;
    stay.mainAction = true;  // a second Return must not quit by mistake
    ui::AddIcon(quit, ui::glyph::kCross);
    ui::AddIcon(stay, ui::glyph::kCheck);
    return {.panel = &panel, .quit = &quit, .stay = &stay};
}

}  // namespace menu
