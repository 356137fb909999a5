#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// An automation script, parsed: one command a line, '#' starts a comment.
//   wait S | frames N | until COND [within S] | expect COND | click REF | key NAME down|up|tap
//   pad BUTTON down|up|tap | focus lost|gained | pointer X Y | load SCENE | set mode N
//   set pref KEY VALUE | teleport REF
//   autopilot on|off | screenshot FILE | ad fill NETWORK on|off | ad finish|skip|close|fail
//   dump [REF] | echo TEXT | quit
// Conditions:
//   scene is NAME | active REF | inactive REF | text REF is "T" | text REF contains "T"
//   interactable REF | not-interactable REF | pref KEY is VALUE | pref KEY in A..B | pref KEY absent
//   timescale is X | log contains "T" | opened contains "T" | ad showing NETWORK[:PLACEMENT] | ad none
//   highlighted REF
// NETWORK is admob, chartboost, applovin or engineads. `highlighted REF` holds while the keys'
// highlight (MenuFocus) stands on a node REF matches. `key`, `pad` and `focus` are input as the
// window feeds it (Input::IsKeyName, IsPadButtonName): the next frame gives them the meaning a
// player's keys have (PlayerInput). `scene is NAME` holds once the scene is
// current and its components have had their first frame (Start and one Update), so that the next
// line may press its buttons.

struct ScriptCondition {
    enum class Kind {
        SceneIs, Active, Inactive, TextIs, TextContains, Interactable, NotInteractable,
        PrefIs, PrefIn, PrefAbsent, TimescaleIs, LogContains, OpenedContains, AdShowing, AdNone, Highlighted,
    };
    Kind kind;
    std::string subject;  // scene name, REF, pref key or ad network
    std::string text;     // a quoted text; the ad's placement (empty for any)
    std::variant<int, std::string> value;  // pref KEY is VALUE
    int low = 0, high = 0;                 // pref KEY in A..B
    double number = 0;                     // timescale is X
};

struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Until, Expect, Click, Key, Pad, Focus, Pointer, Load, SetMode, SetPref,
        Teleport, Autopilot, Screenshot, AdFill, AdEnd, Dump, Echo, Quit,
    };
    Kind kind;
    int line = 0;
    std::string source;  // the command as written, for failure lines
    double seconds = 0;  // wait S; until ... within S
    int count = 0;       // frames N; set mode N
    float x = 0, y = 0;  // pointer X Y
    std::string name;    // key NAME, pad BUTTON, load SCENE, set pref KEY, click/teleport/dump REF (dump: empty
                         // for the whole scene), screenshot FILE, ad fill NETWORK, echo TEXT
    std::string action;  // key and pad down|up|tap; ad finish|skip|close|fail
    bool on = false;     // autopilot on|off; ad fill on|off; focus gained (on) or lost
    std::variant<int, std::string> value;  // set pref KEY VALUE
    std::optional<ScriptCondition> condition;
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// A script that cannot be read or parsed; the message names the file and the line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Script ParseScript(const std::string& file, std::string_view text);
Script LoadScript(const std::string& file);
