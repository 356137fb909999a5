/*
 * Steps through a parsed script between the frames of a running engine, acting on the game or
 * checking its state, and prints one line for each failure. BeforeFrame runs commands back to back
 * until one has to wait; that one is parked in waiting_, AfterFrame counts its frames down, and
 * WaitIsOver decides when the script moves on. Other commands go through Execute, which hands
 * conditions to Evaluate, and the results end in Report, whose failure count sets the exit code.
 * The two frame calls must alternate, since the countdown and the notice that the game has quit
 * both happen after a frame.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "app/NodeDump.h"
#include "app/NodeRef.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Numbers are bare and strings quoted, so a failure line tells the number 5 from the text "5".
std::string Show(const std::variant<int, std::string>& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    return Quote(std::get<std::string>(v));
}

std::string ShowPref(const std::optional<PrefsStore::Value>& v) {
    if (!v) return "absent";
    if (const auto* i = std::get_if<std::int32_t>(&*v)) return std::to_string(*i);
    return Quote(std::get<std::string>(*v));
}

// Stream formatting drops trailing zeros and keeps six significant digits: 0.5 prints as 0.5,
// where std::to_string would give 0.500000.
std::string ShowNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string ShowAd(const std::optional<AdNetworks::Showing>& ad) {
    if (!ad) return "no ad";
    return std::string(AdNetworks::KeyOf(ad->network)) + ":" + ad->placement;
}

// The words finish, skip and close are matched exactly; any other action ends the ad as a failure.
AdNetworks::Ending EndingOf(const std::string& action) {
    if (action == "finish") return AdNetworks::Ending::Finish;
    if (action == "skip") return AdNetworks::Ending::Skip;
    if (action == "close") return AdNetworks::Ending::Close;
    return AdNetworks::Ending::Fail;
}

// The one node a command means: among several matches, the ones active in the hierarchy.
SceneNode* One(std::vector<SceneNode*>& matches) {
    if (matches.size() > 1) {
        std::vector<SceneNode*> active;
        for (SceneNode* n : matches) {
            if (n->activeInHierarchy()) active.push_back(n);
        }
        // Exactly one active match settles it. With none or several active, control falls to the
        // last line, where the size is above 1 and the result is null, so callers report the
        // ambiguity instead of picking a node.
        if (active.size() == 1) return active[0];
    }
    // A lone match is returned even when it is inactive, so a label or button on a hidden screen
    // can still be checked.
    return matches.size() == 1 ? matches[0] : nullptr;
}

}  // namespace

ScriptPlayer::ScriptPlayer(Engine& engine, const Script& script, double frameStep, ScriptHooks hooks, std::ostream& out,
                           std::ostream& err)
    : engine_(engine), script_(script), frameStep_(frameStep), hooks_(std::move(hooks)), out_(out), err_(err) {}

// Returning lets a frame run, while continuing the loop does not. After a wait ends, the commands
// behind it therefore run in this same call, before the next frame, and see the state that ended
// the wait.
void ScriptPlayer::BeforeFrame() {
    while (!finished_) {
        // Must come before the test for the script's end: next_ has already moved past the waiting
        // command, so a script whose last command is a wait would otherwise finish without running
        // its frames.
        if (waiting_.command) {
            if (!WaitIsOver()) return;  // the coming frame is the wait's
            continue;
        }
        if (next_ == script_.commands.size()) {
            Finish();
            return;
        }
        const ScriptCommand& command = script_.commands[next_++];
        // After the game has quit, the remaining commands are not executed, only reported as
        // failed, so each still gets its line and counts towards the exit code.
        if (quit_) {
            Report(command, {false, "a running game", "one that had quit"});
        } else {
            Begin(command);
        }
        // A quit command ends the script even when it was itself reported as failed because the
        // game had already quit. Commands behind it are neither tried nor counted.
        if (command.kind == ScriptCommand::Kind::Quit) Finish();
    }
}

void ScriptPlayer::AfterFrame() {
    // Noted before the next BeforeFrame, so a wait in progress sees the quit at its next check.
    if (engine_.application().hasQuit()) quit_ = true;
    if (waiting_.command) --waiting_.framesLeft;
}

void ScriptPlayer::Begin(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait:
        case K::Until:
            // Nothing is checked here: the loop in BeforeFrame goes straight on to WaitIsOver.
            // That gives an `until` its first look before any frame runs, which also fills in the
            // last outcome before a quit could make it needed. A wait of 0 s takes no frame.
            waiting_ = {&c, FramesFor(c.seconds), {}};
            return;
        case K::Frames:
            waiting_ = {&c, c.count, {}};
            return;
        default:
            Report(c, Execute(c));
    }
}

// Asked before each frame while a command waits. A wait for a time or a number of frames always
// holds; it ends early, held, when the game quits. An `until` is checked before every frame it
// may run; when the game quits in one of them, it fails with what it saw before that frame.
bool ScriptPlayer::WaitIsOver() {
    // Refers to the command inside the script, not to waiting_, so it stays valid after waiting_
    // is cleared below.
    const ScriptCommand& c = *waiting_.command;
    Outcome outcome;
    if (c.kind == ScriptCommand::Kind::Until) {
        if (quit_) {
            outcome = waiting_.last;
        } else {
            outcome = Evaluate(*c.condition);
            // With 3 frames allowed, the condition is looked at up to four times: before each
            // frame with 3, 2 and 1 left, and once more with 0 left, which sees the effect of the
            // last frame and decides.
            if (!outcome.held && waiting_.framesLeft > 0) {
                waiting_.last = outcome;
                return false;
            }
        }
        if (!outcome.held) outcome.expected += " within " + ShowNumber(c.seconds) + " s";
    } else if (!quit_ && waiting_.framesLeft > 0) {
        return false;
    }
    // Cleared so that BeforeFrame goes on to the next command instead of asking about this wait
    // again.
    waiting_ = {};
    Report(c, outcome);
    return true;
}

void ScriptPlayer::Report(const ScriptCommand& command, const Outcome& outcome) {
    if (outcome.held) return;
    ++failures_;
    err_ << script_.file << ":" << command.line << ": " << command.source << ": expected " << outcome.expected
         << ", got " << outcome.got << "\n";
}

void ScriptPlayer::Finish() {
    finished_ = true;
    err_.flush();
    out_.flush();
}

// Rounds up, so a wait is never shorter than asked: 0.05 s at a step of 0.02 s is 2.5 and becomes
// 3 frames. The 1e-9 taken off first keeps a quotient that rounding left a hair above a whole
// number, such as 50.00000000001, at 50 instead of 51.
int ScriptPlayer::FramesFor(double seconds) const {
    // A script waits at most a day and the command line's step is at least 0.1 ms, under a
    // billion frames; a caller's finer step stops at the largest count rather than wrapping.
    double frames = std::ceil(seconds / frameStep_ - 1e-9);
    // Written as a negated "less than" so that NaN is caught too, as every comparison with it is
    // false. Casting NaN or a value beyond int's range would be undefined.
    if (!(frames < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(frames);
}

// Sorts the command first, into one that acts directly, one that acts as input, or neither, and
// only then carries it out. Screenshot, dump, echo, expect and quit are in neither group, so they
// also run alongside a replay and are not told to actedDirectly. A new kind that changes the game
// has to be added to the first switch as well as the second.
ScriptPlayer::Outcome ScriptPlayer::Execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    auto unavailable = [](const char* what) { return Outcome{false, what, "a build without it"}; };
    bool direct = false, input = false;
    switch (c.kind) {
        case K::Click: case K::Load: case K::SetMode: case K::SetPref: case K::Teleport: case K::Autopilot:
        case K::AdFill: case K::AdEnd:
            direct = true;
            break;
        case K::Key: case K::Pad: case K::Focus: case K::Pointer:
            input = true;
            break;
        default:
            break;
    }
    // Comes before the hook below, so a command refused here is not announced as having acted.
    if (hooks_.checksOnly && (direct || input)) return {false, "a command that checks", "one that acts on a replay"};
    // Told before the command is tried, so one that then fails, such as a click on a missing
    // button, is announced too.
    if (direct && hooks_.actedDirectly) hooks_.actedDirectly(c.source + " (" + script_.file + ":" + std::to_string(c.line) + ")");
    switch (c.kind) {
        // Were one of these to arrive here, it would drop out of the switch and fail at the end of
        // the method.
        case K::Wait:
        case K::Frames:
        case K::Until:
            break;  // begun by Begin(): their frames are the loop's
        case K::Expect:
            return Evaluate(*c.condition);
        case K::Click: {
            std::vector<SceneNode*> matches = ResolveRef(engine_, c.name);
            // Filters the matches itself instead of using One(), which would accept a lone
            // inactive node. Of three matches, one inactive, one not interactable and one ready,
            // the ready one is clicked; two ready ones are a failure. The unfiltered list is kept
            // so that the failure line can describe what was found.
            std::vector<SceneNode*> clickable;
            for (SceneNode* n : matches) {
                Button* b = n->GetComponent<Button>();
                if (n->activeInHierarchy() && b && b->interactable) clickable.push_back(n);
            }
            if (clickable.size() != 1) {
                return {false, "one active, interactable button '" + c.name + "'", DescribeMatches(matches)};
            }
            Button& button = *clickable[0]->GetComponent<Button>();
            // A full-screen ad takes every tap and key but its own buttons', so a script presses
            // no more than a player could: a test of that blocking must be able to fail.
            if (auto ad = engine_.ads().showing(); ad && !engine_.ui().Reachable(button)) {
                return {false, "a button '" + c.name + "' that no ad covers", "the " + ShowAd(ad) + " ad over it"};
            }
            button.Click();
            // A default Outcome holds, so an empty return means success here and in the cases
            // below.
            return {};
        }
        case K::Key:
        case K::Pad:
            if (c.action == "tap") {
                engine_.input().TapKey(c.name);
            } else {
                // "down" presses the key; any action other than "tap" and "down" releases it.
                engine_.input().SetKey(c.name, c.action == "down");
            }
            return {};
        case K::Focus:
            engine_.input().SetFocus(c.on);
            return {};
        case K::Pointer:
            engine_.input().PointerTap({c.x, c.y});
            return {};
        case K::Load:
            // Checked first so that a misspelt scene name fails on this line of the script.
            if (!engine_.scenes().Has(c.name)) return {false, "a scene named '" + c.name + "'", "none"};
            LoadingScreen::Load(c.name, false, "LoadScreen");
            return {};
        case K::SetMode:
            if (!hooks_.setMode) return unavailable("the game's mode setting");
            hooks_.setMode(c.count);
            return {};
        case K::SetPref:
            // The type in the script picks the type stored, which matters later: PrefIs and PrefIn
            // compare types as well as values.
            if (const int* i = std::get_if<int>(&c.value)) {
                engine_.prefs().SetInt(c.name, *i);
            } else {
                engine_.prefs().SetString(c.name, std::get<std::string>(c.value));
            }
            return {};
        case K::Teleport: {
            if (!hooks_.teleport) return unavailable("a player's vehicle to teleport");
            std::vector<SceneNode*> matches = ResolveRef(engine_, c.name);
            SceneNode* target = One(matches);
            if (!target) return {false, "one node '" + c.name + "'", DescribeMatches(matches)};
            std::string why = hooks_.teleport(*target);
            if (!why.empty()) return {false, "a teleport", why};
            return {};
        }
        case K::Autopilot:
            if (!hooks_.autopilot) return unavailable("the autopilot");
            hooks_.autopilot(c.on);
            return {};
        case K::Screenshot: {
            if (!hooks_.screenshot) return unavailable("a window to take a screenshot of");
            std::string why = hooks_.screenshot(c.name);
            if (!why.empty()) return {false, "a screenshot", why};
            return {};
        }
        case K::AdFill:
            engine_.ads().ForceFill(*AdNetworks::ParseKey(c.name), c.on);
            return {};
        case K::AdEnd:
            if (!engine_.ads().End(EndingOf(c.action))) return {false, "an ad showing", "none"};
            return {};
        case K::Dump: {
            // Without a name, the whole active scene is written: each child of its root in order,
            // but not the root itself.
            if (c.name.empty()) {
                const Scene* scene = engine_.activeScene();
                if (!scene) return {false, "a scene to dump", "no scene"};
                for (std::size_t i = 0; i < scene->root().childCount(); ++i) DumpTree(scene->root().child(i), out_);
                return {};
            }
            // Unlike a teleport, a dump needs no single node: all matches are written, active or
            // not.
            std::vector<SceneNode*> matches = ResolveRef(engine_, c.name);
            if (matches.empty()) return {false, "a node '" + c.name + "'", "no node"};
            for (SceneNode* n : matches) DumpTree(*n, out_);
            return {};
        }
        case K::Echo:
            out_ << c.name << "\n";
            return {};
        case K::Quit:
            engine_.application().Quit();
            quit_ = true;
            return {};
    }
    return {false, "a known command", "another"};
}

// Changes nothing in the player, so `until` can ask it before every frame. Both texts are filled
// in whether or not the condition holds, because WaitIsOver may keep an outcome and print it
// later.
ScriptPlayer::Outcome ScriptPlayer::Evaluate(const ScriptCondition& c) const {
    using K = ScriptCondition::Kind;
    switch (c.kind) {
        case K::SceneIs: {
            // Current is not enough: until the scene's first frame has run its components' Start
            // and Update, its screens and buttons may not be set up yet.
            const Scene* scene = engine_.activeScene();
            if (!scene) return {false, "scene " + c.subject, "no scene"};
            // A scene current since frame 10 passes once the frame count reaches 11; until then
            // the failure line says "before its first frame".
            bool woken = engine_.time().frameCount() > scene->currentSinceFrame();
            std::string now = "scene " + scene->name() + (woken ? "" : " before its first frame");
            return {scene->name() == c.subject && woken, "scene " + c.subject + " after its first frame", now};
        }
        case K::Active:
        case K::Inactive: {
            std::vector<SceneNode*> matches = ResolveRef(engine_, c.subject);
            // Applies to `inactive` as well: a misspelt or vanished node fails instead of passing
            // as inactive.
            if (matches.empty()) return {false, "a node '" + c.subject + "'", "no node"};
            bool anyActive = false;
            // One active match is enough for Active, so Inactive holds only when all of them are
            // inactive.
            for (SceneNode* n : matches) anyActive = anyActive || n->activeInHierarchy();
            bool wantActive = c.kind == K::Active;
            return {anyActive == wantActive, wantActive ? "active" : "inactive", DescribeMatches(matches)};
        }
        case K::TextIs:
        case K::TextContains: {
            std::vector<SceneNode*> matches = ResolveRef(engine_, c.subject);
            SceneNode* node = One(matches);
            if (!node) return {false, "one node '" + c.subject + "'", DescribeMatches(matches)};
            const Text* text = node->GetComponent<Text>();
            if (!text) return {false, "a text label on " + node->path(), "none"};
            bool held = c.kind == K::TextIs ? text->text == c.text : text->text.find(c.text) != std::string::npos;
            return {held, std::string(c.kind == K::TextIs ? "text " : "text containing ") + Quote(c.text),
                    Quote(text->text)};
        }
        case K::Interactable:
        case K::NotInteractable: {
            std::vector<SceneNode*> matches = ResolveRef(engine_, c.subject);
            SceneNode* node = One(matches);
            if (!node) return {false, "one node '" + c.subject + "'", DescribeMatches(matches)};
            const Button* button = node->GetComponent<Button>();
            if (!button) return {false, "a button on " + node->path(), "none"};
            bool want = c.kind == K::Interactable;
            // Compares the button's own flag only. A button on an inactive node can pass here and
            // still be refused by a click, which also demands that the node is active.
            return {button->interactable == want, want ? "interactable" : "not interactable",
                    button->interactable ? "interactable" : "not interactable"};
        }
        case K::PrefIs: {
            std::optional<PrefsStore::Value> now = engine_.prefs().Get(c.subject);
            bool held = false;
            if (now) {
                // The stored type must match the script's: text "5" does not equal the number 5,
                // and an absent pref equals nothing.
                if (const int* want = std::get_if<int>(&c.value)) {
                    const auto* have = std::get_if<std::int32_t>(&*now);
                    held = have && *have == *want;
                } else {
                    const auto* have = std::get_if<std::string>(&*now);
                    held = have && *have == std::get<std::string>(c.value);
                }
            }
            return {held, c.subject + " = " + Show(c.value), c.subject + " = " + ShowPref(now)};
        }
        case K::PrefIn: {
            std::optional<PrefsStore::Value> now = engine_.prefs().Get(c.subject);
            // Null for an absent pref and for one holding text, so neither is in any range. Both
            // ends count: 1..3 accepts 1 and 3.
            const auto* have = now ? std::get_if<std::int32_t>(&*now) : nullptr;
            bool held = have && *have >= c.low && *have <= c.high;
            return {held, c.subject + " in " + std::to_string(c.low) + ".." + std::to_string(c.high),
                    c.subject + " = " + ShowPref(now)};
        }
        case K::PrefAbsent: {
            std::optional<PrefsStore::Value> now = engine_.prefs().Get(c.subject);
            return {!now, c.subject + " absent", c.subject + " = " + ShowPref(now)};
        }
        case K::TimescaleIs: {
            // The scale the game runs at, as a player sees it: 0 under a card of ours that holds
            // a time stop, whatever the rules' own scale is; the failure line names both.
            const Time& time = engine_.time();
            double now = time.effectiveTimeScale();
            // The tolerance is 1e-9 for expected values up to 1 and grows in proportion beyond
            // that, to 1e-7 at 100, so rounding in a computed scale does not fail the check.
            bool held = std::abs(now - c.number) <= 1e-9 * std::max(1.0, std::abs(c.number));
            std::string got = "time scale " + ShowNumber(now);
            // With one stop whose reason is "menu" and a rules' scale of 1, the text reads: time
            // scale 0, stopped by the menu over the rules' 1.
            for (const std::string& reason : time.stops().reasons()) got += ", stopped by the " + reason;
            if (time.stops().any()) got += " over the rules' " + ShowNumber(time.timeScale());
            return {held, "time scale " + ShowNumber(c.number), got};
        }
        case K::LogContains: {
            bool held = engine_.log().Contains(c.text);
            // The empty test guards back(), which is undefined on an empty container.
            std::string last = engine_.log().lines().empty() ? "an empty log" : "last line " + Quote(engine_.log().lines().back().text);
            return {held, "a log line containing " + Quote(c.text), held ? "one" : last};
        }
        case K::OpenedContains: {
            const auto& opened = engine_.urlOpener().opened();
            bool held = false;
            std::string all;
            // Goes on after a hit, so that the failure text lists every address, separated by
            // commas.
            for (const std::string& a : opened) {
                held = held || a.find(c.text) != std::string::npos;
                all += (all.empty() ? "" : ", ") + Quote(a);
            }
            return {held, "an opened address containing " + Quote(c.text), opened.empty() ? "none opened" : all};
        }
        case K::AdShowing: {
            std::optional<AdNetworks::Showing> now = engine_.ads().showing();
            // A condition without a placement accepts any placement of that network.
            bool held = now && AdNetworks::KeyOf(now->network) == c.subject && (c.text.empty() || now->placement == c.text);
            return {held, "an ad showing from " + c.subject + (c.text.empty() ? "" : ":" + c.text), ShowAd(now)};
        }
        case K::AdNone: {
            std::optional<AdNetworks::Showing> now = engine_.ads().showing();
            return {!now, "no ad", ShowAd(now)};
        }
        case K::Highlighted: {
            // The name may match several nodes, and the highlight may be on any of them. Nodes are
            // compared by address, so another node with the same path does not count unless it is
            // among the matches.
            std::vector<SceneNode*> matches = ResolveRef(engine_, c.subject);
            if (matches.empty()) return {false, "a node '" + c.subject + "'", "no node"};
            const Button* now = engine_.playerInput().highlighted();
            bool held = now && std::find(matches.begin(), matches.end(), &now->node()) != matches.end();
            return {held, "the highlight on '" + c.subject + "'", now ? "the highlight on " + now->node().path() : "no highlight"};
        }
    }
    return {false, "a known condition", "another"};
}
