/*
 * Builds the level selection: an opaque panel carrying three pages, for modes, missions and
 * licence tests, with the panel and the pages all switched off. One LevelSelectionHandler on the
 * panel joins them: each page builder stores its nodes in the handler's fields and gives its
 * buttons callbacks into it. The mission and test buttons share the helpers for the lock, the tick
 * and the best time, passing their own pref key and game mode.
 */
#include <algorithm>
#include <string>

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "menus/LevelBadge.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/MainMenuScript.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/detail/AdCaller.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/menu/MenuPanels.h"

namespace palette = ui::palette;

namespace menu {

namespace {

// Three buttons 290 wide at steps of 330 span -475 to 475 about the centre, clear of the arrows,
// whose inner edges lie at -525 and 525. A fourth would fill the whole 1280 and run under them.
constexpr int kMissionsOnFirstPage = 3;

using Handler = LevelSelectionHandler;

// One row of kModes. The pointers to members name the handler's methods and fields, so one loop
// can wire every card without a case per mode. When unlockButton is null, the unlock members and
// the price are not read.
struct ModeCard {
    const char* title;
    const char* about;
    const char* playButton;
    void (Handler::*play)();
    Button* Handler::*playField;  // null: the free roam's button, which no field names
    const char* unlockButton;     // null: always open
    void (Handler::*unlock)();
    Button* Handler::*unlockField;
    int price;
};

const ModeCard kModes[] = {
    {.title = "Free roam",
     .about = "Deliver pizzas to whoever is hungry.",
     .playButton = "btn.FreeModeClicked",
     .play = &Handler::FreeModeClicked,
     .playField = nullptr,
     .unlockButton = nullptr,
     .unlock = nullptr,
     .unlockField = nullptr,
     .price = 0},
    {.title = "Career",
     .about = "Pick up passengers against the clock.",
     .playButton = "btn.CareerModeClicked",
     .play = &Handler::CareerModeClicked,
     .playField = &Handler::careerMode,
     .unlockButton = "btn.UnlockCareerMode",
     .unlock = &Handler::UnlockCareerMode,
     .unlockField = &Handler::careerUnlockButton,
     .price = Handler::kCareerModePrice},
    {.title = "Missions",
     .about = "Five orders, one phone call each.",
     .playButton = "btn.MissionModeClicked",
     .play = &Handler::MissionModeClicked,
     .playField = &Handler::missionMode,
     .unlockButton = "btn.UnlockMissionMode",
     .unlock = &Handler::UnlockMissionMode,
     .unlockField = &Handler::missionUnlockButton,
     .price = Handler::kMissionModePrice},
    {.title = "Licence tests",
     .about = "Three courses. Touch nothing.",
     .playButton = "btn.DrivingLicenseModeClicked",
     .play = &Handler::DrivingLicenseModeClicked,
     .playField = &Handler::drivingTestMode,
     .unlockButton = "btn.UnlockDrivingtestMode",
     .unlock = &Handler::UnlockDrivingtestMode,
     .unlockField = &Handler::drivingTestUnlockButton,
     .price = Handler::kDrivingTestModePrice},
};

// A lock drawn from shapes (the font has no lock glyph) and a tick, in the button's top right
// corner; the badge shows one or neither as the level's state says.
LevelBadge& AddLevelBadge(SceneNode& button, int level, const char* unlockedKey) {
    constexpr Color kMetal{0.2f, 0.22f, 0.28f, 1};
    SceneNode& lock = ui::Group(button, "lockBadge", {kTopRight, {-32, 34}, {40, 48}});
    // The lock's parts let taps through, so that a tap on the badge still reaches the level's
    // button.
    ui::Panel(lock, "shackleLeft", {kCentre, {-10, -10}, {6, 22}}, kMetal).GetComponent<Image>()->raycastTarget = false;
    ui::Panel(lock, "shackleRight", {kCentre, {10, -10}, {6, 22}}, kMetal).GetComponent<Image>()->raycastTarget = false;
    ui::Panel(lock, "shackleTop", {kCentre, {0, -20}, {26, 6}}, kMetal).GetComponent<Image>()->raycastTarget = false;
    // Built after the shackle and so drawn over it: the side bars reach down to 1 while the body
    // starts at -6, which hides their feet.
    ui::Panel(lock, "lockBody", {kCentre, {0, 8}, {36, 28}}, kMetal).GetComponent<Image>()->raycastTarget = false;
    ui::Panel(lock, "keyhole", {kCentre, {0, 8}, {6, 12}}, ui::palette::kTaxiYellow).GetComponent<Image>()->raycastTarget =
        false;
    SceneNode& tick = ui::Label(button, "wonBadge", "\u2714", {kTopRight, {-32, 32}, {50, 50}}, 40, Color{0.1f, 0.5f, 0.15f, 1});
    // The badge sits on the button's own node, which is why AddBestTime can hang its label from
    // badge.node() and have it placed relative to the button.
    LevelBadge& badge = button.AddComponent<LevelBadge>();
    badge.level = level;
    badge.unlockedKey = unlockedKey;
    badge.lock = &lock;
    badge.tick = &tick;
    return badge;
}

// The level's best time under its name, once it has one.
void AddBestTime(LevelBadge& badge, GameMode mode, float y) {
    badge.mode = mode;
    badge.best = ui::Label(badge.node(), "bestTime", "", {kCentre, {0, y}, {260, 34}}, ui::type::kCaption, palette::kDarkInk)
                     .GetComponent<Text>();
    badge.best->node().SetActive(false);
}

void BuildModePage(SceneNode& panel, Handler& h) {
    // Without a backdrop of its own (dim is false), as on the other two pages: the panel behind
    // already has the opaque one.
    SceneNode& page = FullPanel(panel, "modeSelectionPannel", false);
    h.modeSelectionPannel = &page;
    ui::Label(page, "title", "Choose your shift", {kTop, {0, 140}, {800, 70}}, ui::type::kTitle, palette::kTaxiYellow);
    // Centres run -450, -150, 150, 450, so the 270 wide cards leave gaps of 30 and end at 585,
    // inside the canvas edge at 640. A fifth card would be centred at 750, off the screen.
    float x = -450;
    for (const ModeCard& mode : kModes) {
        SceneNode& card = Card(page, std::string("mode.") + mode.title, mode.title, {270, 340}, {x, 50}, ui::type::kBody);
        ui::Label(card, "about", mode.about, {kCentre, {0, -30}, {230, 100}}, ui::type::kCaption);
        auto play = mode.play;
        Button& button = ui::MakeButton(card, mode.playButton, "Play", {kBottom, {0, -50}, {200, 64}},
                                        [&h, play] { (h.*play)(); }, palette::kGood);
        if (mode.playField) h.*mode.playField = &button;
        if (mode.unlockButton) {
            // Drawn over the locked mode's play button, so that a tap there buys the mode.
            auto unlock = mode.unlock;
            // Same centre and height as the play button but 220 wide against 200, so it covers
            // that button completely. It has to be made second to lie on top.
            h.*mode.unlockField = &ui::MakeButton(card, mode.unlockButton, "Unlock " + std::to_string(mode.price) + " $",
                                                  {kBottom, {0, -50}, {220, 64}}, [&h, unlock] { (h.*unlock)(); });
        }
        x += 300;
    }
}

// Two pages of mission buttons on a strip that slides kMissionPageWidth units to the left.
void BuildMissionPage(SceneNode& panel, LevelSelectionHandler& h) {
    SceneNode& page = FullPanel(panel, "missionSelectionPannel", false);
    h.missionSelectionPannel = &page;
    ui::Label(page, "title", "Missions", {kTop, {0, 140}, {800, 70}}, ui::type::kTitle, palette::kTaxiYellow);
    // The mission buttons are children of this strip, so moving it slides both pages together; the
    // title and the arrows hang from the page and stay put.
    SceneNode& strip = ui::Group(page, "missionPannel", {kCentre, {0, 0}, {1280, 300}});
    h.missionPannel = &strip;
    int missions = static_cast<int>(GameConstants::missionsTime.size());
    for (int k = 0; k < missions; ++k) {
        int level = k + 1;
        bool firstPage = k < kMissionsOnFirstPage;
        int onPage = firstPage ? k : k - kMissionsOnFirstPage;
        // Each page is centred by its own count. With five missions, the first page's buttons
        // stand at -330, 0 and 330; mission 4 has k = 3, onPage = 0 and countOnPage = 2, which
        // gives kMissionPageWidth - 165, and mission 5 gives kMissionPageWidth + 165. Dividing by
        // 2.0f keeps the half step that an even count needs.
        int countOnPage = firstPage ? std::min(missions, kMissionsOnFirstPage) : missions - kMissionsOnFirstPage;
        float x = (firstPage ? 0 : LevelSelectionHandler::kMissionPageWidth) + (onPage - (countOnPage - 1) / 2.0f) * 330;
        Button& button = ui::MakeButton(strip, "btn.MissionsPlayLevel." + std::to_string(level), "Mission " + std::to_string(level),
                                        {kCentre, {x, 0}, {290, 230}}, [&h, level] { h.MissionsPlayLevel(level); });
        SetCaptionSize(button, 40);
        // The table counts from 0 and the levels from 1, hence k here and not level.
        int seconds = static_cast<int>(GameConstants::missionsTime[static_cast<std::size_t>(k)]);
        ui::Label(button.node(), "time", std::to_string(seconds) + " s", {kBottom, {0, -35}, {200, 40}}, 28, palette::kDarkInk);
        // At 42 below the centre the best time spans 25 to 59, just above the time limit, which
        // starts at 60. A change to either place or height has to keep them apart.
        AddBestTime(AddLevelBadge(button.node(), level, PrefKeys::UnlockedMission), GameMode::MissionMode, 42);
    }
    Button& left = ui::MakeButton(page, "btn.MissionMoveLeft", "<", {kLeft, {70, 0}, {90, 150}}, [&h] { h.MissionMoveLeft(); });
    // The strip starts on the first page, so there is nothing to the left yet.
    left.interactable = false;
    h.missionLeftBtn = &left.node();
    h.missionRightButton =
        &ui::MakeButton(page, "btn.MissionMoveRight", ">", {kRight, {-70, 0}, {90, 150}}, [&h] { h.MissionMoveRight(); }).node();
}

void BuildDrivingTestPage(SceneNode& panel, LevelSelectionHandler& h) {
    SceneNode& page = FullPanel(panel, "drivingTestPannel", false);
    h.drivingTestPannel = &page;
    // Made before the title, unlike on the other pages: with the title first, child 0 would be the
    // title and not this group.
    SceneNode& tests = ui::Group(page, "tests", {kCentre, {0, 20}, {1100, 260}});  // child 0: the test buttons
    ui::Label(page, "title", "Driving licence tests", {kTop, {0, 140}, {800, 70}}, ui::type::kTitle, palette::kTaxiYellow);
    const char* names[] = {"Beginner", "Advance", "Pro"};
    // Ties the names to the objectives table at compile time. The loop's bound of 3 and the
    // centring by (level - 2), which gives -340, 0 and 340, are written by hand and must change
    // along with them.
    static_assert(std::size(names) == std::tuple_size_v<decltype(GameConstants::drivingtestObjective)>);
    for (int level = 1; level <= 3; ++level) {
        Button& button = ui::MakeButton(tests, "btn.DrivingTestPlayLevel." + std::to_string(level), names[level - 1],
                                        {kCentre, {(level - 2) * 340.0f, 0}, {300, 220}},
                                        [&h, level] { h.DrivingTestPlayLevel(level); });
        SetCaptionSize(button, 44);
        AddBestTime(AddLevelBadge(button.node(), level, PrefKeys::UnlockedDrivingTest), GameMode::DrivingMode, 52);
    }
}

}  // namespace

LevelSelectionHandler& BuildLevelSelection(SceneNode& canvas, MainMenuScript& menu) {
    SceneNode& panel = FullPanel(canvas, "_LSSobject");
    menu._LSSobject = &panel;
    // Added before the pages are built, because their builders write into its fields and their
    // callbacks capture it by reference.
    LevelSelectionHandler& h = panel.AddComponent<LevelSelectionHandler>();
    h.buttonclicksound = panel.engine().audio().LoadClip("sounds/button_click.ogg");
    BuildModePage(panel, h);
    BuildMissionPage(panel, h);
    BuildDrivingTestPage(panel, h);
    AddAdCaller(panel, AdLocation::Selection);
    return h;
}

}  // namespace menu
