#include "scenes/menu/MenuPanels.h"

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "game/VideoPacks.h"
#include "menus/MainMenuScript.h"
#include "menus/SettingSwitch.h"
#include "menus/WatchVideoStore.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/detail/AdCaller.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/menu/PromoWindow.h"

namespace palette = ui::palette;

namespace menu {

StartScreen BuildStartScreen(SceneNode& canvas, MainMenuScript& m) {
    // Much lighter than the 0.88 of the other panels, so that the car on its table stays visible
    // behind the buttons.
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

    // A row for the loop below. A link that names no icon keeps the null default and is left with
    // a plain centred caption.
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
    // Five links 210 apart, from -420 to 420, leave 20 pixels between buttons 190 wide. Another
    // link needs a new start to keep the row centred.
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

namespace {

// The settings card's rows, top to bottom, each kRowHeight tall: the switches (sound and music
// with their volume sliders beside them, then ours two abreast), the graphics choice, then the
// card's buttons. A card no taller keeps the header's Back a step Up from the top row's slider.
constexpr float kRowHeight = 76, kTitleRoom = 92, kButtonRoom = 108;
constexpr float kLabelX = -265, kSwitchX = -75, kSliderX = 160, kValueX = 340;
// How far right a switch of our own in the second column stands from one in the first.
constexpr float kSecondColumnX = 385;

// A switch of our own: one entry in OwnSwitches puts it on the card, after the ones before it,
// as the group `<stem>Pannel` (first letter lower) with the buttons btn.<stem>On, btn.<stem>Off.
struct OwnSwitch {
    std::string stem;
    std::string label;
    std::function<bool(Engine&)> read;
    std::function<void(Engine&, bool)> write;
};

// A switch kept in a prefs key: 1 on, 0 off; absent, `onByDefault`.
OwnSwitch PrefSwitch(std::string stem, std::string label, const char* key, bool onByDefault) {
    return {.stem = std::move(stem),
            .label = std::move(label),
            .read = [key, onByDefault](Engine& e) { return e.prefs().GetInt(key, onByDefault ? 1 : 0) != 0; },
            .write = [key](Engine& e, bool on) { e.prefs().SetInt(key, on ? 1 : 0); }};
}

std::vector<OwnSwitch> OwnSwitches() {
    return {
        {.stem = "Fullscreen",
         .label = "Fullscreen",
         .read = [](Engine& e) { return e.display().fullscreen(); },
         .write = [](Engine& e, bool on) { e.display().SetFullscreen(on); }},
        // The ghost of a level's best run, drawn beside the player in missions and tests.
        PrefSwitch("Ghost", "Ghost", PrefKeys::Ghost, true),
    };
}

struct SwitchButtons {
    SceneNode* panel;
    Button* turnOn;   // on the off look, child 0
    Button* turnOff;  // on the on look, child 1
};

// A switch's two looks on a group (the sound and music switches' as well as ours): child 0 "OFF", whose
// button turns the setting on, and child 1 "ON", shown first.
SwitchButtons SwitchRow(SceneNode& card, const std::string& name, const std::string& label, Vec2 at, const std::string& onName,
                        const std::string& offName) {
    ui::Label(card, name + "Label", label, {kCentre, {kLabelX + at.x, at.y}, {230, 60}}, ui::type::kBody);
    SceneNode& panel = ui::Group(card, name, {kCentre, {kSwitchX + at.x, at.y}, {150, 58}});
    Button& on = ui::MakeButton(panel, onName, "OFF", {kCentre, {0, 0}, {150, 58}}, nullptr, palette::kBad);
    on.node().SetActive(false);
    Button& off = ui::MakeButton(panel, offName, "ON", {kCentre, {0, 0}, {150, 58}}, nullptr, palette::kGood);
    return {&panel, &on, &off};
}

// A volume slider, 0 to 100, with its share written beside it.
Slider& VolumeSlider(SceneNode& card, const std::string& name, float y, std::function<void(float)> changed) {
    SceneNode& node = ui::Group(card, name, {kCentre, {kSliderX, y}, {250, 44}});
    node.AddComponent<Button>();  // the keys' highlight and the pointer take it by its button
    Slider& slider = node.AddComponent<Slider>(0.0f, 100.0f, 100.0f);
    slider.wholeNumbers = true;
    Text& value = *ui::Label(card, name + "Value", "100%", {kCentre, {kValueX, y}, {90, 44}}, ui::type::kCaption).GetComponent<Text>();
    slider.AddListener([&value, changed = std::move(changed)](float v) {
        value.text = std::to_string(static_cast<int>(v)) + "%";
        changed(v);
    });
    return slider;
}

}  // namespace

SettingsPanel BuildSettings(SceneNode& canvas, MainMenuScript& m) {
    SceneNode& panel = FullPanel(canvas, "settingsPannel");
    m.settingsPannel = &panel;
    const std::vector<OwnSwitch> own = OwnSwitches();
    const auto ownRows = static_cast<float>((own.size() + 1) / 2);
    const float height = kTitleRoom + (3 + ownRows) * kRowHeight + kButtonRoom;
    // Below the header (80 pixels at the top), in the middle of what is left.
    SceneNode& card = Card(panel, "settingsCard", "Settings", {800, height}, {0, 40});
    float y = -height / 2 + kTitleRoom + kRowHeight / 2;

    SwitchButtons sound = SwitchRow(card, "soundPannel", "Sound", {0, y}, "btn.SoundOn", "btn.SoundOff");
    m.soundPannel = sound.panel;
    sound.turnOn->AddListener([&m] { m.SoundOn(m.soundPannel); });
    sound.turnOff->AddListener([&m] { m.SoundOff(m.soundPannel); });
    m.effectsVolumeSlider = &VolumeSlider(card, "effectsVolumeSlider", y, [&m](float v) { m.EffectsVolumeChanged(v); });
    y += kRowHeight;
    SwitchButtons music = SwitchRow(card, "musicPannel", "Music", {0, y}, "btn.MusicOn", "btn.MusicOff");
    m.musicPannel = music.panel;
    music.turnOn->AddListener([&m] { m.MusicOn(m.musicPannel); });
    music.turnOff->AddListener([&m] { m.MusicOff(m.musicPannel); });
    m.musicVolumeSlider = &VolumeSlider(card, "musicVolumeSlider", y, [&m](float v) { m.MusicVolumeChanged(v); });
    for (std::size_t i = 0; i < own.size(); ++i) {
        const OwnSwitch& o = own[i];
        if (i % 2 == 0) y += kRowHeight;
        std::string name = o.stem;
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        Vec2 at{i % 2 == 0 ? 0 : kSecondColumnX, y};
        SwitchButtons row = SwitchRow(card, name + "Pannel", o.label, at, "btn." + o.stem + "On", "btn." + o.stem + "Off");
        SettingSwitch& sw = row.panel->AddComponent<SettingSwitch>();
        Engine& engine = card.engine();
        sw.read = [&engine, read = o.read] { return read(engine); };
        sw.write = [&engine, write = o.write](bool on) { write(engine, on); };
        row.turnOn->AddListener([&sw] { sw.Turn(true); });
        row.turnOff->AddListener([&sw] { sw.Turn(false); });
    }

    // The graphics choice: the button of the level in use cannot be pressed, and shows as chosen.
    y += kRowHeight;
    ui::Label(card, "graphicLabel", "Graphics", {kCentre, {kLabelX, y}, {230, 60}}, ui::type::kBody);
    SceneNode& graphics = ui::Group(card, "graphicPannel", {kCentre, {105, y}, {520, 60}});
    m.graphicPannel = &graphics;
    const char* captions[] = {"Low", "Medium", "High"};
    for (int value = 0; value < 3; ++value) {
        Button& b = ui::MakeButton(graphics, "btn.GraphicSettingButton." + std::to_string(value), captions[value],
                                   {kCentre, {(value - 1) * 175.0f, 0}, {160, 56}}, [&m, value] { m.GraphicSettingButton(value); },
                                   palette::kQuiet);
        b.choice = true;
    }
    ui::AddIcon(ui::MakeButton(card, "btn.CloseSettings", "Close", {kBottom, {130, -54}, {230, 64}}, [&m] { m.CloseSettings(); }),
                ui::glyph::kCross);
    // Bound by the scene builder once the controls card stands over everything.
    Button& showControls =
        ui::MakeButton(card, "btn.ShowControls", "Controls", {kBottom, {-130, -54}, {230, 64}}, nullptr, palette::kQuiet);
    ui::AddIcon(showControls, ui::glyph::kKeyboard);
    return {.panel = &panel, .showControls = &showControls};
}

VideoStorePanel BuildVideoStore(SceneNode& canvas, MainMenuScript& m) {
    SceneNode& panel = FullPanel(canvas, "watchVideoStore");
    m.watchVideoStore = &panel;
    WatchVideoStore& store = panel.AddComponent<WatchVideoStore>();
    SceneNode& card = Card(panel, "storeCard", "Free coins", {900, 520}, {0, 30});
    ui::Label(card, "hint", "Watch videos to fill a pack; a full pack pays its coins.", {kTop, {0, 95}, {820, 36}}, ui::type::kCaption);
    // The addresses of the store's label fields, in the order of the packs: entry k receives the
    // label of pack k. The packs and this list must keep the same order, and there may be no more
    // packs than the six entries.
    Text** labels[] = {&store.watchVideo1, &store.watchVideo2, &store.watchVideo3,
                       &store.watchVideo4, &store.watchVideo5, &store.watchVideo10};
    for (std::size_t k = 0; k < VideoPacks::kAll.size(); ++k) {
        const VideoPack& pack = VideoPacks::kAll[k];
        std::string n = std::to_string(pack.videos);
        // Fills two rows of three from the left. Pack index 4 gives 4 % 3 = 1, so x is 0 and y is
        // 130: the middle of the lower row. Tiles of 250 x 150 leave 30 pixels between columns and
        // 20 between rows.
        float x = (static_cast<float>(k % 3) - 1) * 280, y = k < 3 ? -40.0f : 130.0f;
        SceneNode& tile = ui::Panel(card, "pack." + n, {kCentre, {x, y}, {250, 150}}, Color{0.16f, 0.19f, 0.27f, 1});
        ui::Label(tile, "coins", std::to_string(pack.coins) + " coins", {kTop, {0, 25}, {230, 40}}, ui::type::kBody, palette::kTaxiYellow);
        *labels[k] = ui::Label(tile, "watchVideo" + n, "0/" + n, {kCentre, {0, -5}, {230, 36}}, 28).GetComponent<Text>();
        // The number of videos, not the tile's index, tells the store which pack was chosen.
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
    // Centred 40 below the top edge and 80 high, the bar covers the canvas's first 80 lines across
    // its full width.
    SceneNode& header = ui::Panel(canvas, "headerPannel", {kTop, {0, 40}, {1280, 80}}, Color{0.06f, 0.07f, 0.1f, 0.85f});
    m.headerPannel = &header;
    // Makes one counter with the number as child 0 and its mark as child 1. The mark ends at -55
    // from the centre, just where the number's box begins, so a long number does not run under it.
    // The "0" stands until the script writes a total.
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
    // The role marks this as the button for going back, apart from its name and its own click
    // callback.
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
