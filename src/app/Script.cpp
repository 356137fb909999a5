/*
 * Turns the text of an automation script into a list of checked commands, without running them.
 * ParseScript goes line by line: the line is split into words, ParseCommand reads them through a
 * Words cursor from left to right, and ParseCondition shares that cursor for the commands that
 * carry a condition. Problems inside a line are thrown as LineError without a position, and
 * ParseScript turns them into a ScriptError with file and line. The first bad line ends the parse,
 * so a caller gets a whole script or none.
 */
#include "app/Script.h"

#include "platform/Input.h"
#include "platform/TextFile.h"
#include "platform/ads/AdNetworks.h"
#include "scenes/GameHooks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

// The longest script of tests/e2e is under 2 KB; a megabyte of commands is no script a person
// wrote, and a larger file is most likely a wrong name.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Carries just the message; it is caught in ParseScript, which knows the file and the line number.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Token = Word;

std::vector<Token> Tokenise(std::string_view line) {
    try {
        return SplitWords(line);
    } catch (const std::invalid_argument& e) {
        // Turns the splitter's complaint into a LineError, so that it too is reported with its
        // file and line.
        throw LineError(e.what());
    }
}

// A cursor over one line's words. Each reading method consumes a word or throws a LineError, and
// `what` is the phrase the message uses for the thing expected. Whether a word was quoted is kept,
// as quotes tell a text from a keyword or a number.
class Words {
public:
    explicit Words(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool empty() const { return at_ >= tokens_.size(); }
    // The reference points into tokens_, which does not change after construction, so it holds as
    // long as this object does.
    const Token& Next(const char* what) {
        if (empty()) throw LineError(std::string("missing ") + what);
        return tokens_[at_++];
    }
    std::string Word(const char* what) {
        const Token& t = Next(what);
        // Keywords and numbers must be bare: "is" in quotes is not taken for the keyword.
        if (t.quoted) throw LineError(std::string("expected ") + what + ", got a quoted text");
        return t.text;
    }
    void Expect(const char* word) {
        std::string got = Word(word);
        if (got != word) throw LineError(std::string("expected '") + word + "', got '" + got + "'");
    }
    // A node reference: a word, or a text in double quotes when a name holds blanks.
    std::string Ref() { return Next("a node reference").text; }
    // A name that may hold blanks, quoted then.
    std::string Name(const char* what) { return Next(what).text; }
    std::string Quoted(const char* what) {
        const Token& t = Next(what);
        if (!t.quoted) throw LineError(std::string(what) + " must be in double quotes");
        return t.text;
    }
    // Infinite bounds let every finite number through; Within still refuses inf and nan.
    double Number(const char* what) { return Within(Word(what), what, -HUGE_VAL, HUGE_VAL); }
    // Seconds of a wait: at most a day of game time, so that the frames they stand for fit a
    // counter at any step the command line allows; a longer wait is a typing mistake.
    double Seconds(const char* what) {
        std::string w = Word(what);
        // Parsed without real bounds, so that a negative or too long wait gets the more fitting
        // messages below. 86400 is accepted, 86401 is not.
        double v = Within(w, what, -HUGE_VAL, HUGE_VAL);
        if (v < 0) throw LineError(std::string(what) + " must not be negative");
        if (v > kMaxSeconds) {
            throw LineError(std::string(what) + " must be at most " + Show(kMaxSeconds) + " (a day), got '" + w + "'");
        }
        return v;
    }
    // A canvas coordinate: a tap may land off the 1280 x 720 canvas, but not so far that the
    // float it is kept in loses it.
    float Coordinate(const char* what) {
        return static_cast<float>(Within(Word(what), what, -kMaxCoordinate, kMaxCoordinate));
    }
    int Integer(const char* what) { return ToInt(Word(what), what); }
    // The quotes choose the type: 5 is an int, "5" is a text, and a bare word that is no whole
    // number is refused.
    std::variant<int, std::string> Value() {
        const Token& t = Next("a value");
        if (t.quoted) return t.text;
        return ToInt(t.text, "the value (a whole number, or a text in double quotes)");
    }
    // Called when a command has taken all it understands, so that a surplus word is an error and
    // not silently ignored.
    void End() {
        if (!empty()) throw LineError("unexpected '" + tokens_[at_].text + "' at the end");
    }

    // The whole word must be a number: 12x stops early and is refused, as are an empty word and
    // +5, since from_chars takes no plus sign. Static, because the two halves of a range are
    // parsed with it as well as whole words.
    static int ToInt(const std::string& w, const char* what) {
        int v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // Digits to the very end but too large for an int, such as 99999999999, get the message
        // with the limits; 99999999999x falls through to the plain one below.
        if (ec == std::errc::result_out_of_range && end == w.data() + w.size()) {
            throw LineError(std::string(what) + " must be a whole number from " +
                            std::to_string(std::numeric_limits<int>::min()) + " to " +
                            std::to_string(std::numeric_limits<int>::max()) + ", got '" + w + "'");
        }
        if (ec != std::errc() || end != w.data() + w.size()) {
            throw LineError(std::string(what) + " must be a whole number, got '" + w + "'");
        }
        return v;
    }

private:
    static constexpr double kMaxSeconds = 86400;
    static constexpr double kMaxCoordinate = 100000;

    // A number from low to high; NaN and the infinities never are.
    static double Within(const std::string& w, const char* what, double low, double high) {
        double v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // from_chars reads "inf" and "nan" as valid, hence the test for a finite value. A number
        // too large for a double, such as 1e999, fails by its error code.
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) {
            throw LineError(std::string(what) + " must be a number, got '" + w + "'");
        }
        if (v < low || v > high) {
            throw LineError(std::string(what) + " must be from " + Show(low) + " to " + Show(high) + ", got '" + w + "'");
        }
        return v;
    }
    // A stream prints up to six significant digits and no trailing zeros: 86400 shows as 86400,
    // where std::to_string would give 86400.000000. A limit of 1000000 would show as 1e+06.
    static std::string Show(double v) {
        std::ostringstream text;
        text << v;
        return text.str();
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
};

// Checks the key and hands it back unchanged, so that a misspelt network fails at parse time. Used
// for both the condition and the `ad fill` command.
std::string NetworkKey(const std::string& key) {
    if (!AdNetworks::ParseKey(key)) {
        throw LineError("unknown ad network '" + key + "' (admob, chartboost, applovin or engineads)");
    }
    return key;
}

// Reads one condition and leaves what follows it in the cursor. The caller decides whether more
// may come, such as the `within` of an `until`.
ScriptCondition ParseCondition(Words& w) {
    using K = ScriptCondition::Kind;
    ScriptCondition c{};
    std::string head = w.Word("a condition");
    if (head == "scene") {
        w.Expect("is");
        c.kind = K::SceneIs;
        c.subject = w.Word("a scene name");
    } else if (head == "active" || head == "inactive" || head == "interactable" || head == "not-interactable" ||
               head == "highlighted") {
        // NotInteractable is what remains when no other name matches, so a word added to the test
        // above needs its own arm here, or it would be taken for not-interactable.
        c.kind = head == "active" ? K::Active : head == "inactive" ? K::Inactive
               : head == "interactable" ? K::Interactable : head == "highlighted" ? K::Highlighted : K::NotInteractable;
        c.subject = w.Ref();
    } else if (head == "text") {
        c.subject = w.Ref();
        std::string how = w.Word("'is' or 'contains'");
        if (how != "is" && how != "contains") throw LineError("expected 'is' or 'contains', got '" + how + "'");
        c.kind = how == "is" ? K::TextIs : K::TextContains;
        c.text = w.Quoted("the text");
    } else if (head == "pref") {
        c.subject = w.Word("a pref key");
        std::string how = w.Word("'is', 'in' or 'absent'");
        if (how == "is") {
            c.kind = K::PrefIs;
            c.value = w.Value();
        } else if (how == "in") {
            c.kind = K::PrefIn;
            std::string range = w.Word("a range A..B");
            // Splits at the first two dots: 1..5 has them at index 1, giving "1" and, from index
            // 3, "5". A negative start such as -3..4 works too, while ..5 leaves an empty start,
            // which ToInt refuses.
            auto dots = range.find("..");
            if (dots == std::string::npos) throw LineError("expected a range A..B, got '" + range + "'");
            c.low = Words::ToInt(range.substr(0, dots), "the range's start");
            c.high = Words::ToInt(range.substr(dots + 2), "the range's end");
        } else if (how == "absent") {
            c.kind = K::PrefAbsent;
        } else {
            throw LineError("expected 'is', 'in' or 'absent', got '" + how + "'");
        }
    } else if (head == "timescale") {
        w.Expect("is");
        c.kind = K::TimescaleIs;
        c.number = w.Number("the time scale");
    } else if (head == "log" || head == "opened") {
        w.Expect("contains");
        c.kind = head == "log" ? K::LogContains : K::OpenedContains;
        c.text = w.Quoted("the text");
    } else if (head == "ad") {
        std::string how = w.Word("'showing' or 'none'");
        if (how == "none") {
            c.kind = K::AdNone;
        } else if (how == "showing") {
            c.kind = K::AdShowing;
            std::string what = w.Word("NETWORK or NETWORK:PLACEMENT");
            auto colon = what.find(':');
            // Without a colon, find gives npos and substr takes the whole word. In admob:video the
            // subject is admob and the text video; in plain admob the text stays empty.
            c.subject = NetworkKey(what.substr(0, colon));
            if (colon != std::string::npos) c.text = what.substr(colon + 1);
        } else {
            throw LineError("expected 'showing' or 'none', got '" + how + "'");
        }
    } else {
        throw LineError("unknown condition '" + head + "'");
    }
    return c;
}

// Reads the command word, then the arguments that command takes. Each branch except echo falls
// through to End, which refuses leftovers, so a new branch need only consume its own words.
ScriptCommand ParseCommand(std::string_view line) {
    using K = ScriptCommand::Kind;
    Words w(Tokenise(line));
    ScriptCommand c{};
    std::string head = w.Word("a command");
    if (head == "wait") {
        c.kind = K::Wait;
        c.seconds = w.Seconds("the seconds");
    } else if (head == "frames") {
        c.kind = K::Frames;
        c.count = w.Integer("the number of frames");
        if (c.count < 0) throw LineError("the number of frames must not be negative");
    } else if (head == "until" || head == "expect") {
        c.kind = head == "until" ? K::Until : K::Expect;
        c.condition = ParseCondition(w);
        // The default limit in seconds. It is stored for `expect` as well, but `within` is read
        // for `until` alone; after an `expect` it is left over and End refuses it.
        c.seconds = 60;
        if (c.kind == K::Until && !w.empty()) {
            w.Expect("within");
            c.seconds = w.Seconds("the seconds");
        }
    } else if (head == "click" || head == "teleport") {
        c.kind = head == "click" ? K::Click : K::Teleport;
        c.name = w.Ref();
    } else if (head == "key" || head == "pad") {
        // A name the window can feed, so that a script presses what a player can press; a key
        // whose name holds a blank ("Keypad Enter") is quoted.
        c.kind = head == "key" ? K::Key : K::Pad;
        c.name = w.Name(c.kind == K::Key ? "a key name" : "a pad button");
        if (c.kind == K::Key && !Input::IsKeyName(c.name)) {
            throw LineError("unknown key '" + c.name + "' (SDL's key names: Up, Left, Space, Escape, Return, W, F1, ...)");
        }
        if (c.kind == K::Pad && !Input::IsPadButtonName(c.name)) {
            throw LineError("unknown pad button '" + c.name +
                            "' (PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, DPadUp, DPadDown, DPadLeft, DPadRight)");
        }
        c.action = w.Word("down, up or tap");
        if (c.action != "down" && c.action != "up" && c.action != "tap") {
            throw LineError("expected down, up or tap, got '" + c.action + "'");
        }
    } else if (head == "focus") {
        c.kind = K::Focus;
        std::string state = w.Word("lost or gained");
        if (state != "lost" && state != "gained") throw LineError("expected lost or gained, got '" + state + "'");
        c.on = state == "gained";
    } else if (head == "pointer") {
        c.kind = K::Pointer;
        c.x = w.Coordinate("X");
        c.y = w.Coordinate("Y");
    } else if (head == "load") {
        c.kind = K::Load;
        c.name = w.Word("a scene name");
    } else if (head == "set") {
        std::string what = w.Word("'mode' or 'pref'");
        if (what == "mode") {
            c.kind = K::SetMode;
            c.count = w.Integer("the mode");
            // Checked here, so that a mode out of range fails with its line number before a single
            // command has run.
            if (c.count < kFirstMode || c.count > kLastMode) {
                throw LineError("the mode must be from " + std::to_string(kFirstMode) + " to " + std::to_string(kLastMode) +
                                " (1 free roam, 2 test, 3 career, 4 mission), got " + std::to_string(c.count));
            }
        } else if (what == "pref") {
            c.kind = K::SetPref;
            c.name = w.Word("a pref key");
            c.value = w.Value();
        } else {
            throw LineError("expected 'mode' or 'pref', got '" + what + "'");
        }
    } else if (head == "autopilot") {
        c.kind = K::Autopilot;
        std::string state = w.Word("on or off");
        if (state != "on" && state != "off") throw LineError("expected on or off, got '" + state + "'");
        c.on = state == "on";
    } else if (head == "screenshot") {
        c.kind = K::Screenshot;
        c.name = w.Word("a file name");
    } else if (head == "ad") {
        std::string what = w.Word("fill, finish, skip, close or fail");
        if (what == "fill") {
            c.kind = K::AdFill;
            c.name = NetworkKey(w.Word("an ad network"));
            std::string state = w.Word("on or off");
            if (state != "on" && state != "off") throw LineError("expected on or off, got '" + state + "'");
            c.on = state == "on";
        } else if (what == "finish" || what == "skip" || what == "close" || what == "fail") {
            c.kind = K::AdEnd;
            c.action = what;
        } else {
            throw LineError("expected fill, finish, skip, close or fail, got '" + what + "'");
        }
    } else if (head == "dump") {
        c.kind = K::Dump;
        // Without a REF the name stays empty, which stands for the whole scene.
        if (!w.empty()) c.name = w.Ref();
    } else if (head == "echo") {
        c.kind = K::Echo;  // the text is the rest of the line, taken by ParseScript
        // Returns before End, which would refuse the words of the text as surplus.
        return c;
    } else if (head == "quit") {
        c.kind = K::Quit;
    } else {
        throw LineError("unknown command '" + head + "'");
    }
    w.End();
    return c;
}

// The line without its comment and surrounding blanks, as failure lines quote it.
std::string Source(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Inside quotes a backslash takes the next character with it, so \" does not end the text.
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            // A '#' starts a comment at the line's start or after a blank, outside quotes:
            // _COINSobject/#0 is kept whole, while in `quit # done` the rest is cut. The cast is
            // needed because isspace is undefined for negative char values.
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            line = line.substr(0, i);
            break;
        }
    }
    auto first = line.find_first_not_of(" \t");
    auto last = line.find_last_not_of(" \t");
    // A line with nothing but blanks has no first character to cut from, so it gives an empty
    // string.
    return first == std::string_view::npos ? std::string() : std::string(line.substr(first, last - first + 1));
}

}  // namespace

Script ParseScript(const std::string& file, std::string_view text) {
    Script script{file, {}};
    std::istringstream lines{std::string(text)};
    std::string line;
    // Counts every line, blank ones and comments too, so that the number matches what an editor
    // shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline strips the \n only; the \r of a Windows line ending would otherwise stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            // Lines without a word are skipped here, so ParseCommand has at least one word to
            // read.
            if (Tokenise(line).empty()) continue;
            ScriptCommand command = ParseCommand(line);
            command.line = number;
            command.source = Source(line);
            if (command.kind == ScriptCommand::Kind::Echo) {
                // Skips the four letters of `echo`, with which the trimmed source begins, so
                // source has to be set first. From `echo  hi there # note` the name becomes "hi
                // there", with inner blanks and quotes kept as written.
                std::string text = command.source.substr(4);
                // For a bare `echo`, find gives npos and min brings it down to the size, 0; substr
                // would throw on npos itself.
                command.name = text.substr(std::min(text.size(), text.find_first_not_of(" \t")));
            }
            script.commands.push_back(std::move(command));
        } catch (const LineError& e) {
            throw ScriptError(file + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return script;
}

// Gives a failed read the same error type as a failed parse, so a caller has one exception to
// catch. The read is limited to kMaxFileBytes.
Script LoadScript(const std::string& file) {
    std::string text;
    try {
        text = ReadTextFile(file, kMaxFileBytes);
    } catch (const std::runtime_error& e) {
        throw ScriptError(e.what());
    }
    return ParseScript(file, text);
}
