#include "app/DemoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "scenes/GameHooks.h"

namespace {

constexpr double kReadingSeconds = 2;  // a player reads an objective before pressing OK
constexpr double kEndSeconds = 3;      // and looks at the level's end before playing again

// Clicks the first match that is interactable and active in the hierarchy, and stops there. False
// means nothing was clicked; AfterFrame() then leaves its timer alone and tries again next frame.
bool Press(HeldRefs& refs, const char* ref) {
    for (SceneNode* node : refs.Resolve(ref)) {
        Button* button = node->GetComponent<Button>();
        if (button && button->interactable && node->activeInHierarchy()) {
            button->Click();
            return true;
        }
    }
    return false;
}

bool Showing(HeldRefs& refs, const char* ref) {
    for (SceneNode* node : refs.Resolve(ref)) {
        if (node->activeInHierarchy()) return true;
    }
    return false;
}

}  // namespace

bool DemoPlayer::Begin(int mode) {
    SetGameMode(mode);
    if (!engine_.LoadScene("_GamePlay")) return false;
    SetAutopilot(engine_, true);
    coins_ = engine_.prefs().GetInt("Total_Coins", 0);
    xp_ = engine_.prefs().GetInt("Total_XP", 0);
    logSeen_ = engine_.log().written();
    wallStart_ = std::chrono::steady_clock::now();
    return true;
}

void DemoPlayer::PrintSummary() {
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    double played = engine_.time().unscaledTime();
    // The floor of 1e-6 keeps the division from hitting zero when no wall time has passed. With
    // 600 s played in 4 s of wall time the line ends in 150.
    out_ << "demo: " << events_ << " events in " << played << " s of play, "
         << static_cast<int>(played / std::max(wall, 1e-6)) << " s of play a second\n";
}

void DemoPlayer::Report(const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.1f s  ", engine_.time().unscaledTime());
    out_ << stamp << what << "\n";
    ++events_;
}

void DemoPlayer::AfterFrame() {
    // Events the game writes to its log, as they come: the last lines kept, as many as were
    // written since. The log keeps a bounded number, so after hours of play their count stands
    // still while new lines come.
    const auto& lines = engine_.log().lines();
    std::uint64_t fresh = std::min<std::uint64_t>(engine_.log().written() - logSeen_, lines.size());
    for (std::size_t i = lines.size() - static_cast<std::size_t>(fresh); i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        if (text == "Passenger picked up" || text == "Passenger dropped off" || text == "Level Completed" ||
            text == "Level Failed" || text.starts_with("Traffic: ")) {
            Report(text);
        }
    }
    logSeen_ = engine_.log().written();

    int coins = engine_.prefs().GetInt("Total_Coins", 0), xp = engine_.prefs().GetInt("Total_XP", 0);
    if (coins != coins_) Report("coins " + std::string(coins > coins_ ? "+" : "") + std::to_string(coins - coins_) + " (" + std::to_string(coins) + ")");
    if (xp != xp_) Report("XP " + std::string(xp > xp_ ? "+" : "") + std::to_string(xp - xp_) + " (" + std::to_string(xp) + ")");
    coins_ = coins;
    xp_ = xp;

    // A mission opens with a call that takes a while to hear out before the car may go.
    bool calling = Showing(refs_, "Canvas/ConversationPanelWindow");
    if (calling && !calling_) Report("a pizza-order call comes in");
    calling_ = calling;

    double now = engine_.time().unscaledTime();
    // A fresh data directory opens the mode with its hint: read it, then start, as a player does.
    if (Showing(refs_, "hintScreen")) {
        if (hintSince_ < 0) hintSince_ = now;
        if (now - hintSince_ > kReadingSeconds && Press(refs_, "hintScreen/hintPanel/btn.DismissHint")) hintSince_ = -1;
    } else {
        hintSince_ = -1;
    }
    if (Showing(refs_, "objectiveScreen")) {
        if (objectiveSince_ < 0) objectiveSince_ = now;
        if (now - objectiveSince_ > kReadingSeconds && Press(refs_, "objectiveScreen/objectivePanel/btn.OK_ButtonPressed")) {
            objectiveSince_ = -1;
        }
    } else {
        objectiveSince_ = -1;
    }
    if (Showing(refs_, "levelcompleteScreen") || Showing(refs_, "levelfailScreen")) {
        if (endSince_ < 0) endSince_ = now;
        if (now - endSince_ > kEndSeconds &&
            (Press(refs_, "levelcompleteScreen/btn.Restart") || Press(refs_, "levelfailScreen/btn.Restart"))) {
            endSince_ = -1;
        }
    } else {
        endSince_ = -1;
    }
    if (Showing(refs_, "Canvas/gpButtons")) {
        // A fresh level's cars too. Nothing but this switches a car's autopilot, so cars already
        // switched on (known by their serials, which no later node reuses) are left as they are.
        const std::vector<SceneNode*>& cars = refs_.Held("autopilot cars", [this] { return AutopilotCars(engine_); });
        bool same = cars.size() == piloted_.size() &&
                    std::equal(cars.begin(), cars.end(), piloted_.begin(), [](const SceneNode* car, std::uint64_t serial) {
                        return car->serial() == serial;
                    });
        if (!same) {
            SetAutopilot(cars, true);
            piloted_.clear();
            for (const SceneNode* car : cars) piloted_.push_back(car->serial());
        }
        // Where the car sets off to: in free roam the first customer may wait a minute's drive
        // away, and the line says from the start what the demo is doing.
        AutopilotGoal goal = AutopilotGoalOf(cars);
        if (goal.zone && goal.zone->serial() != goal_) {
            goal_ = goal.zone->serial();
            Report("driving to " + goal.what + ", " + std::to_string(static_cast<int>(std::lround(goal.metres))) + " m");
        }
    }
}
