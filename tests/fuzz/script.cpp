// The automation script parser: a script parses, or is refused with a ScriptError that reads
// "FILE:LINE: what" for one of its lines. Each parsed command keeps its line, in order, and its
// text for failure lines; waits and frame counts are never negative.

#include <cmath>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = "fuzz.script";
    const std::string_view text = TextOf(data, size);
    const int lines = LineCount(text);
    Script script;
    try {
        script = ParseScript(file, text);
    } catch (const ScriptError& e) {
        Require(NamesFileAndLine(e.what(), file, lines), std::string("a refusal names the file and a line: ") + e.what());
        return 0;
    }
    using K = ScriptCommand::Kind;
    int previous = 0;
    for (const ScriptCommand& c : script.commands) {
        Require(c.line > previous && c.line <= lines, "commands keep their lines, in order");
        previous = c.line;
        Require(!c.source.empty(), "a command keeps its text for failure lines");
        Require(std::isfinite(c.seconds) && c.seconds >= 0, "seconds are a number, not negative: " + c.source);
        if (c.kind == K::Frames) Require(c.count >= 0, "a frame count is not negative: " + c.source);
        Require((c.kind == K::Until || c.kind == K::Expect) == c.condition.has_value(),
                "until and expect, and only they, hold a condition: " + c.source);
        if (c.kind == K::Pointer) Require(std::isfinite(c.x) && std::isfinite(c.y), "a pointer is somewhere: " + c.source);
    }
    return 0;
}
