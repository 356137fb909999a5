#include "scenes/GamePlayScreens.h"

#include <algorithm>
#include <functional>

#include "game/AltLayout.h"
#include "game/AutoText.h"
#include "game/Blackout.h"
#include "game/CoinsText.h"
#include "game/GamePlayScript.h"
#include "game/LevelSummary.h"
#include "game/ModeHint.h"
#include "game/TimerScript.h"
#include "platform/ui/Button.h"
#include "platform/AudioSystem.h"
#include "platform/ui/CityMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/detail/AdCaller.h"
#include "scenes/detail/ControlsCard.h"
#include "scenes/detail/UiBuilder.h"
#include "world/DestinationGuide.h"

using ui::Place;
namespace palette = ui::palette;

namespace {

constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1},
    kBottomLeft{0, 1}, kBottomRight{1, 1};

SceneNode& Screen(SceneNode& canvas, const std::string& name, Color shade = palette::kShade) {
    SceneNode& screen = ui::Shade(canvas, name, shade);
    screen.SetActive(false);
    return screen;
}

// A centred card with its title on a bold banner, drawn behind the screen's buttons (which stay
// direct children of the screen, so that scripts can name them as levelfailScreen/btn.Restart).
SceneNode& Card(SceneNode& screen, const std::string& name, const std::string& title, Vec2 size,
                Color banner = palette::kTaxiYellow) {
    ui::Card(screen, name, title, {kCentre, {0, 0}, size}, banner);
    return screen;
}

// A button of a card with an icon at its left.
Button& IconButton(SceneNode& parent, const std::string& name, const std::string& caption, const char* icon, Place place,
                   std::function<void()> onClick, Color color = palette::kTaxiYellow) {
    Button& button = ui::MakeButton(parent, name, caption, place, std::move(onClick), color);
    ui::AddIcon(button, icon);
    return button;
}

// The earnings well of a level-end card: the summary's lines between a coin and an XP star.
SceneNode& Earnings(SceneNode& screen, Place place, int fontSize) {
    SceneNode& summary = ui::Label(screen, "levelSummary", "", place, fontSize, palette::kInk);
    ui::Plate(summary, palette::kInset);
    // The marks keep to the well's ends, so that the line between them has room for its numbers.
    float mark = std::min(48.0f, place.size.y * 0.55f);
    ui::CoinMark(summary, "coinMark", {0, 0.5f}, {mark / 2 + 10, 0}, mark);
    ui::Label(summary, "xpMark", ui::glyph::kStar, {{1, 0.5f}, {-mark / 2 - 10, 0}, {mark, mark}}, static_cast<int>(mark * 0.8f),
              palette::kXp);
    return summary;
}

// A label that reveals its text letter by letter, with a tick, and shows okButton at the end.
void Reveal(SceneNode& label, SceneNode* okButton, const AudioClipRef& tick) {
    AutoText& reveal = label.AddComponent<AutoText>();
    reveal.textAudio = tick;
    reveal.okButton = okButton;
}

// A gain or loss beside a coin or XP panel (230 x 60), on a badge of its own joined to the
// panel's right edge, so that it reads as the change and not as part of the total: room for a
// sign and four digits.
SceneNode& GainBadge(SceneNode& panel, const std::string& name, Color ink) {
    SceneNode& badge = ui::Label(panel, name, "", {kCentre, {206, 0}, {170, 60}}, ui::type::kHeading, ink);
    ui::Plate(badge, palette::kPanel);
    return badge;
}

// The parts of the HUD that the taxis read.
struct Hud {
    Image* parkingImg = nullptr;
    DrivingButtons drivingButtons;
};

Hud BuildHud(SceneNode& canvas, GamePlayScript& c, TimerScript& timer) {
    c.gpButtons = &ui::Group(canvas, "gpButtons", {kTopLeft, {640, 360}, {1280, 720}});
    Button& pauseButton = ui::MakeButton(*c.gpButtons, "btn.Pause", "II", {kTopRight, {-55, 55}, {80, 80}}, [&c] { c.Pause(); });
    pauseButton.role = ButtonRole::Pause;
    ui::AddPauseBars(pauseButton);

    c.vehicleButtons = &ui::Group(canvas, "vehicleButtons", {kTopLeft, {640, 360}, {1280, 720}});
    ui::MakeButton(*c.vehicleButtons, "btn.ShowGPButtons", "Menu", {kTopRight, {-55, 55}, {80, 80}},
                   [&c] { c.ShowGPButtons(); });
    c.vehicleButtons->SetActive(false);

    // Coins and XP: child 0 counts up to the total, child 1 pops up a gain, child 2 (XP) a loss.
    c.Coins = &ui::Panel(canvas, "Coins", {kTopLeft, {135, 45}, {230, 60}}, palette::kPanel);
    ui::Label(*c.Coins, "coinsTotal", "", {kCentre, {20, 0}, {170, 50}}, ui::type::kHeading, palette::kTaxiYellow)
        .AddComponent<CoinsText>()
        .current = Currency::Coins;
    SceneNode& coinsGain = GainBadge(*c.Coins, "coinsGain", palette::kGood);
    // The rules write the coins gained as a bare number: the sign that it is a gain is the badge's.
    ui::Label(coinsGain, "plus", "+", {{0, 0.5f}, {22, 0}, {30, 50}}, ui::type::kHeading, palette::kGood);
    coinsGain.SetActive(false);
    ui::Label(*c.Coins, "coinsIcon", "$", {kCentre, {-90, 0}, {40, 50}}, ui::type::kHeading, palette::kTaxiYellow);

    c.XP = &ui::Panel(canvas, "XP", {kTopLeft, {135, 115}, {230, 60}}, palette::kPanel);
    ui::Label(*c.XP, "xpTotal", "", {kCentre, {20, 0}, {170, 50}}, ui::type::kHeading, palette::kInk).AddComponent<CoinsText>().current =
        Currency::XP;
    GainBadge(*c.XP, "xpGain", palette::kGood).SetActive(false);
    SceneNode& xpLoss = GainBadge(*c.XP, "xpLoss", palette::kBad);
    // Under the XP panel, inside the loss label so that it shows exactly as long as the loss does.
    c.lossReason = ui::Label(xpLoss, "xpLossReason", "", {kCentre, {-201, 55}, {240, 34}}, ui::type::kCaption, palette::kBad).GetComponent<Text>();
    xpLoss.SetActive(false);
    ui::Label(*c.XP, "xpIcon", "XP", {kCentre, {-90, 0}, {50, 50}}, ui::type::kCaption, palette::kInk);

    SceneNode& timerDisplay = ui::Panel(canvas, "timerDisplay", {kTop, {0, 50}, {180, 70}}, palette::kPanel);
    Text& timeText = *ui::Label(timerDisplay, "timeText", "15", {kCentre, {0, 0}, {160, 60}}, ui::type::kTitle).GetComponent<Text>();
    timerDisplay.SetActive(false);
    timer.timeText = &timeText;

    // The parking indicator: it fills while the taxi stands in a zone.
    SceneNode& parking = ui::Panel(canvas, "parkingImg", {kBottom, {0, -200}, {360, 28}}, palette::kGood);
    Hud hud;
    hud.parkingImg = parking.GetComponent<Image>();
    hud.parkingImg->fillAmount = 0;
    hud.parkingImg->track = palette::kInset;
    hud.parkingImg->raycastTarget = false;
    parking.SetActive(false);

    // Top right under the pause button; while the target lies under it, it steps to the left
    // side under the XP panel, clear of the steering buttons.
    c.citymap = &ui::Panel(canvas, "citymap", {kTopRight, {-165, 230}, {250, 250}}, palette::kMapBackdrop);
    c.citymap->GetComponent<Image>()->raycastTarget = false;
    c.citymap->AddComponent<CityMap>().spareOffset = {-970, 90};
    c.citymap->SetActive(false);

    c.BikeControlBtns = &ui::Group(canvas, "BikeControlBtns", {kTopLeft, {640, 360}, {1280, 720}});
    // No click actions: the cars read whether each is held.
    auto control = [&c](const char* name, const char* caption, Place place, ButtonRole role, Color color) {
        Button& button = ui::MakeButton(*c.BikeControlBtns, name, caption, place, nullptr, color);
        button.role = role;
        return &button;
    };
    // Made in their order as children (left, right, brake, accelerate), which scripts count on.
    Button* left = control("btn.SteerLeft", "<", {kBottomLeft, {95, -95}, {130, 130}}, ButtonRole::SteerLeft,
                           palette::kTaxiYellow);
    Button* right = control("btn.SteerRight", ">", {kBottomLeft, {245, -95}, {130, 130}}, ButtonRole::SteerRight,
                            palette::kTaxiYellow);
    Button* brake = control("btn.Brake", "B", {kBottomRight, {-245, -95}, {130, 130}}, ButtonRole::Brake, palette::kBad);
    Button* accelerate = control("btn.Accelerate", "A", {kBottomRight, {-95, -95}, {130, 130}}, ButtonRole::Accelerate,
                                 palette::kGood);
    hud.drivingButtons = {.steerLeft = left, .steerRight = right, .accelerate = accelerate, .brake = brake};
    c.BikeControlBtns->SetActive(false);
    return hud;
}

// The objective card, in canvas pixels: at the left, under the XP panel (and the line that says
// why XP was lost) and above the steering buttons, its right edge short of the arrow's ring round
// a taxi in the middle column. Smaller than every modal card, so that one hides it whole.
constexpr Vec2 kObjectiveSize{400, 330};
constexpr Vec2 kObjectiveAside{220 - 640, 370 - 360};  // its centre at 220, 370

AltLayout& BuildTextScreens(SceneNode& canvas, GamePlayScript& c, const AudioClipRef& tick) {
    // The order panel: it announces a customer's order and leaves the clock running.
    c.StartObjectiveScreen = &ui::Group(canvas, "StartObjectiveScreen", {kTopLeft, {640, 360}, {1280, 720}});
    SceneNode& order = ui::Panel(*c.StartObjectiveScreen, "orderPanel", {kTop, {0, 185}, {760, 140}}, palette::kCard);
    SceneNode& orderText = ui::Label(order, "orderText", "", {kCentre, {-60, 0}, {600, 120}}, ui::type::kBody);
    Button& closeOrder = ui::MakeButton(order, "btn.CloseOrderPanel", "OK", {kCentre, {310, 0}, {100, 60}},
                                        [&c] { c.StartObjectiveScreen->SetActive(false); });
    closeOrder.role = ButtonRole::CloseNotice;
    Reveal(orderText, &closeOrder.node(), tick);
    c.StartObjectiveScreen->SetActive(false);

    // The objective screen: the timer stands still while it shows, but the taxi drives on. The
    // screen takes the taps and gives the keys' highlight to its OK, as a card does, over a play
    // left undimmed: the player keeps an eye on the taxi while the card types out.
    c.objectiveScreen = &Screen(canvas, "objectiveScreen", Color{0, 0, 0, 0});
    SceneNode& objective = ui::Panel(*c.objectiveScreen, "objectivePanel", {kCentre, kObjectiveAside, kObjectiveSize}, palette::kCard);
    SceneNode& objectiveText = ui::Label(objective, "objectiveText", "", {kCentre, {0, -12}, {360, 170}}, ui::type::kBody);
    Button& ok = ui::MakeButton(objective, "btn.OK_ButtonPressed", "OK", {kBottom, {0, -48}, {200, 66}},
                                [&c] { c.OK_ButtonPressed(); });
    ok.role = ButtonRole::Acknowledge;
    // A banner says what the card is, for a player whose eyes are on the taxi beside it.
    SceneNode& heading = ui::Label(objective, "heading", "OBJECTIVE", {kTop, {0, 25}, {kObjectiveSize.x, 50}}, ui::type::kCaption,
                                   palette::kDarkInk);
    ui::Plate(heading, palette::kTaxiYellow);
    Reveal(objectiveText, &ok.node(), tick);
    // While a modal card covers the screen, the objective card waits in the middle, under it.
    AltLayout& tuck = c.objectiveScreen->AddComponent<AltLayout>();
    tuck.moves = {AltLayout::Of(objective, {0, 0}, kObjectiveSize)};
    return tuck;
}

// The parts of the modal screens wired elsewhere: the reason a level failed (the taxis and the
// timer write it) and the pause screen's Controls button (bound once the controls card stands).
struct ModalScreens {
    Text* failReason = nullptr;
    Button* showControls = nullptr;
};

ModalScreens BuildModalScreens(SceneNode& canvas, GamePlayScript& c) {
    ModalScreens made;
    c.pauseScreen = &Screen(canvas, "pauseScreen", palette::kDeepShade);
    SceneNode& pause = Card(*c.pauseScreen, "pausePanel", "PAUSED", {520, 520});
    Button& resume =
        IconButton(pause, "btn.Resume", "Resume", ui::glyph::kPlay, {kCentre, {0, -95}, {340, 84}}, [&c] { c.Resume(); }, palette::kGood);
    resume.role = ButtonRole::Resume;
    resume.mainAction = true;
    IconButton(pause, "btn.Restart", "Restart", ui::glyph::kRestart, {kCentre, {0, 5}, {300, 70}}, [&c] { c.Restart(); });
    IconButton(pause, "btn.Home", "Home", ui::glyph::kHome, {kCentre, {0, 90}, {300, 70}}, [&c] { c.Home(); });
    made.showControls =
        &IconButton(pause, "btn.ShowControls", "Controls", ui::glyph::kKeyboard, {kCentre, {0, 175}, {300, 60}}, nullptr, palette::kQuiet);
    AddAdCaller(*c.pauseScreen, AdLocation::Pause);

    // The level-end cards read as a game's: the banner, the earnings between a coin and a star,
    // one big button to go on and smaller ones beside it.
    c.levelcompleteScreen = &Screen(canvas, "levelcompleteScreen", palette::kDeepShade);
    SceneNode& done = Card(*c.levelcompleteScreen, "completePanel", "LEVEL COMPLETE", {620, 520});
    Earnings(done, {kCentre, {0, -105}, {600, 90}}, ui::type::kBody).AddComponent<LevelSummary>();
    Button& next =
        IconButton(done, "btn.NextLevel", "Next", ui::glyph::kNext, {kCentre, {0, 0}, {400, 90}}, [&c] { c.NextLevel(); }, palette::kGood);
    next.mainAction = true;
    c.nextlevelbtn = &next.node();
    Button& restart =
        IconButton(done, "btn.Restart", "Restart", ui::glyph::kRestart, {kCentre, {-140, 105}, {260, 70}}, [&c] { c.Restart(); });
    // Escape leaves a level's end for the menus, as Back leaves a menu panel.
    Button& home = IconButton(done, "btn.Home", "Home", ui::glyph::kHome, {kCentre, {140, 105}, {260, 70}}, [&c] { c.Home(); });
    home.role = ButtonRole::Back;
    // After the last level there is no Next: Home, the way on, takes its place, and Restart the
    // middle of the row under it, so that no hole is left where Next would be.
    AltLayout& noNext = c.levelcompleteScreen->AddComponent<AltLayout>();
    noNext.whileOff = &next.node();
    noNext.moves = {AltLayout::Of(home.node(), {0, 0}, {400, 90}), AltLayout::Of(restart.node(), {0, 105}, {300, 70})};
    IconButton(done, "btn.ShowRateScreen", "Rate us", ui::glyph::kStar, {kCentre, {0, 200}, {280, 56}}, [&c] { c.ShowRateScreen(); },
               palette::kQuiet);
    AddAdCaller(*c.levelcompleteScreen, AdLocation::GameEnd);

    c.levelfailScreen = &Screen(canvas, "levelfailScreen", palette::kDeepShade);
    SceneNode& failed = Card(*c.levelfailScreen, "failPanel", "LEVEL FAILED", {560, 460}, palette::kBad);
    LevelSummary& failSummary = Earnings(failed, {kCentre, {0, -25}, {500, 70}}, ui::type::kCaption).AddComponent<LevelSummary>();
    failSummary.withTimeLeft = false;
    failSummary.onFailureCard = true;
    made.failReason =
        ui::Label(failed, "failReason", "", {kCentre, {0, -95}, {520, 50}}, ui::type::kBody, palette::kBad).GetComponent<Text>();
    IconButton(failed, "btn.Restart", "Restart", ui::glyph::kRestart, {kCentre, {0, 80}, {400, 90}}, [&c] { c.Restart(); },
               palette::kGood)
        .mainAction = true;
    IconButton(failed, "btn.Home", "Home", ui::glyph::kHome, {kCentre, {0, 175}, {260, 64}}, [&c] { c.Home(); }).role =
        ButtonRole::Back;
    AddAdCaller(*c.levelfailScreen, AdLocation::GameEnd);

    c.rateScreen = &Screen(canvas, "rateScreen", palette::kDeepShade);
    // As large as the level-complete card it opens over, so that none of that card shows round it.
    SceneNode& rate = Card(*c.rateScreen, "ratePanel", "Enjoying the ride?", {660, 540});
    ui::Label(rate, "rateText", "Rate us in the store!", {kCentre, {0, -10}, {520, 60}}, ui::type::kBody);
    IconButton(rate, "btn.Rate", "Rate", ui::glyph::kStar, {kCentre, {-140, 100}, {240, 70}}, [&c] { c.Rate(); }, palette::kGood);
    IconButton(rate, "btn.NotNow", "Not now", ui::glyph::kCross, {kCentre, {140, 100}, {240, 70}}, [&c] { c.NotNow(); },
               palette::kQuiet)
        .role = ButtonRole::Decline;
    ui::Label(rate, "rateStars", "\u2605 \u2605 \u2605 \u2605 \u2605", {kCentre, {0, -105}, {520, 80}}, ui::type::kTitle,
              palette::kTaxiYellow);

    struct Licence {
        SceneNode** field;
        const char* name;
        const char* title;
        const char* stars;  // one for each test passed
    };
    const Licence licences[] = {
        {.field = &c.beginnerDrivingLicense, .name = "beginnerDrivingLicense", .title = "BEGINNER LICENSE", .stars = "\u2605"},
        {.field = &c.advanceDrivingLicense, .name = "advanceDrivingLicense", .title = "ADVANCE LICENSE", .stars = "\u2605 \u2605"},
        {.field = &c.proDrivingLicense, .name = "proDrivingLicense", .title = "PRO LICENSE", .stars = "\u2605 \u2605 \u2605"},
    };
    // A licence is a card of its own over the whole screen, dim round it, so that nothing under
    // it (the objective card, the HUD) shows beside it.
    for (const Licence& l : licences) {
        SceneNode& screen = ui::Shade(canvas, l.name, Color{0.02f, 0.03f, 0.05f, 0.75f});
        SceneNode& card = ui::Panel(screen, "licenceCard", {kCentre, {0, 0}, {640, 340}}, Color{0.95f, 0.92f, 0.8f, 1});
        SceneNode& title = ui::Label(card, "title", l.title, {kTop, {0, 55}, {640, 110}}, ui::type::kTitle, palette::kDarkInk);
        ui::Plate(title, palette::kTaxiYellow);
        ui::Label(card, "subtitle", "Driving licence awarded", {kCentre, {0, 30}, {560, 50}}, ui::type::kBody, palette::kDarkInk);
        ui::Label(card, "stars", l.stars, {kBottom, {0, -60}, {400, 60}}, ui::type::kTitle, palette::kTaxiYellow);
        screen.SetActive(false);
        *l.field = &screen;
    }
    return made;
}

void BuildCallWindow(SceneNode& canvas, GamePlayScript& c) {
    c.ConversationPanelWindow = &ui::Group(canvas, "ConversationPanelWindow", {kTopLeft, {640, 360}, {1280, 720}});
    c.ConversationDialogbox = &ui::Panel(*c.ConversationPanelWindow, "ConversationDialogbox",
                                         {kBottom, {0, -140}, {1040, 160}}, palette::kCard);
    ui::Label(*c.ConversationDialogbox, "callText", "", {kCentre, {-100, 0}, {800, 140}}, ui::type::kBody);
    c.ConversationDialogbox->SetActive(false);
    // Inside the call's box, at its right end, beside the caller's words.
    Button& gotIt = ui::MakeButton(*c.ConversationPanelWindow, "btn.OkGotIt", "Got it", {kBottomRight, {-220, -140}, {180, 70}},
                                   [&c] { c.OkGotIt(); }, palette::kGood);
    gotIt.role = ButtonRole::AcknowledgeCall;
    // Above the pause button in the drawing order, which the keys' highlight would take first.
    gotIt.mainAction = true;
}

// Bottom centre, between the two clusters of driving buttons and above the banner.
DestinationGuide& BuildDestinationGuide(SceneNode& canvas, GamePlayScript& c) {
    SceneNode& holder = ui::Group(canvas, "destinationGuide", {kTopLeft, {640, 360}, {1280, 720}});
    SceneNode& display = ui::Panel(holder, "destinationDisplay", {kBottom, {0, -120}, {580, 46}}, palette::kPanel);
    display.GetComponent<Image>()->raycastTarget = false;
    DestinationGuide& guide = holder.AddComponent<DestinationGuide>();
    guide.display = &display;
    guide.label = ui::Label(display, "destinationText", "", {kCentre, {0, 0}, {560, 40}}, ui::type::kBody).GetComponent<Text>();
    guide.controls = c.BikeControlBtns;
    guide.hideWhile = {c.pauseScreen, c.objectiveScreen, c.levelcompleteScreen, c.levelfailScreen, c.rateScreen};
    display.SetActive(false);
    return guide;
}

// The first-time hint: a modal card over everything but the controls card. A pause (a lost
// focus) or a level end can put its card under the hint; the hint takes every key and tap first,
// so it stands on top, at least as tall as any of those cards (540), so that none of them shows
// round its edges until the hint has gone.
SceneNode& BuildModeHint(SceneNode& canvas) {
    SceneNode& holder = ui::Group(canvas, "modeHint", {kTopLeft, {640, 360}, {1280, 720}});
    SceneNode& screen = ui::Shade(holder, "hintScreen", Color{0.02f, 0.03f, 0.05f, 0.6f});
    SceneNode& card = ui::Panel(screen, "hintPanel", {kCentre, {0, 0}, {860, 540}}, palette::kCard);
    ModeHint& hint = holder.AddComponent<ModeHint>();
    hint.card = &screen;
    SceneNode& hintTitle = ui::Label(card, "hintTitle", "", {kTop, {0, 45}, {860, 90}}, ui::type::kTitle, palette::kDarkInk);
    ui::Plate(hintTitle, palette::kTaxiYellow);
    hint.title = hintTitle.GetComponent<Text>();
    // Top to bottom, each with a clear gap to the next: the title (to line 90 of the card), the
    // body (room for the career's six lines), the controls line (three), the button and the
    // line under it.
    hint.body = ui::Label(card, "hintText", "", {kCentre, {0, -56}, {780, 220}}, ui::type::kBody).GetComponent<Text>();
    ui::Label(card, "hintControls",
              "Drive with \u2191 \u2193 \u2190 \u2192 or W A S D, Space for the handbrake; a pad's triggers and stick, "
              "or the buttons on screen. Escape pauses.",
              {kCentre, {0, 106}, {780, 80}}, ui::type::kCaption, Color{0.8f, 0.85f, 0.9f, 1});
    ui::MakeButton(card, "btn.DismissHint", "Let's go", {kBottom, {0, -78}, {240, 64}}, [&hint] { hint.DismissHint(); },
                   palette::kGood)
        .role = ButtonRole::DismissHint;
    ui::Label(card, "hintPress", "Press any key or tap to start", {kBottom, {0, -24}, {600, 24}}, 18,
              Color{0.7f, 0.72f, 0.78f, 1});
    screen.SetActive(false);
    return screen;
}

}  // namespace

GamePlayScreens BuildGamePlayScreens(SceneNode& canvas, GamePlayScript& controller, TimerScript& timer, AudioSystem& audio) {
    GamePlayScreens made;
    SceneNode& blackout = ui::Shade(canvas, "blackoutImg", Color{0, 0, 0, 1});
    made.blackoutImg = blackout.GetComponent<Image>();
    made.blackoutImg->raycastTarget = false;
    blackout.AddComponent<Blackout>();
    blackout.SetActive(false);

    Hud hud = BuildHud(canvas, controller, timer);
    made.parkingImg = hud.parkingImg;
    made.drivingButtons = hud.drivingButtons;
    AltLayout& objectiveTuck = BuildTextScreens(canvas, controller, audio.LoadClip("sounds/letter_tick.ogg"));
    BuildCallWindow(canvas, controller);
    ModalScreens modal = BuildModalScreens(canvas, controller);
    made.failReason = modal.failReason;
    timer.failReason = modal.failReason;
    DestinationGuide& guide = BuildDestinationGuide(canvas, controller);
    SceneNode& hint = BuildModeHint(canvas);
    guide.hideWhile.push_back(&hint);
    // Last, so that it covers everything, the pause screen's own Controls button included.
    SceneNode& controlsCard = BuildControlsCard(canvas);
    guide.hideWhile.push_back(&controlsCard);
    modal.showControls->AddListener([&controlsCard] { controlsCard.SetActive(true); });
    const GamePlayScript& c = controller;
    objectiveTuck.whileShown = {c.pauseScreen, c.levelcompleteScreen, c.levelfailScreen, c.rateScreen, c.beginnerDrivingLicense,
                                c.advanceDrivingLicense, c.proDrivingLicense, &hint, &controlsCard};
    return made;
}
