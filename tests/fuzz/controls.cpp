// The reading of controls.json, through a real file in a scratch folder: whatever the file holds,
// it is either taken as a whole set of bindings, which writes back and reads again as the same,
// or refused with exactly one log line that names the file and one of its lines, leaving the file
// as it was.

#include "FuzzSupport.h"
#include "platform/ControlsFile.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchDirectory folder("controls");
    folder.Clear();
    const std::string_view text = TextOf(data, size);
    ControlsFile file(folder.path());
    WriteFile(file.path(), text);
    Log log;
    log.SetEcho(false);
    std::optional<KeyBindings> read = file.Read(log);
    if (!read) {
        Require(log.lines().size() == 1, "a refused file is one log line");
        const std::string& line = log.lines().front().text;
        const std::string prefix = "Controls: ";
        Require(line.starts_with(prefix), "the line says it is about the controls");
        // A text cut short after a line break is refused at its end, the line after the last.
        Require(NamesFileAndLine(std::string_view(line).substr(prefix.size()), file.path().string(), LineCount(text) + 1),
                "the line names the file and one of its lines: " + line);
        Require(ReadFile(file.path()) == text, "a refused file is left as it was");
        return 0;
    }
    Require(log.lines().empty(), "a file taken says nothing");
    for (DrivingAction action : KeyBindings::kAll) {
        for (const std::string& key : read->Of(action)) {
            Require(key.empty() || !KeyBindings::RefusalOf(action, key), "a key taken is one the card could bind");
        }
    }
    Require(file.Write(*read).empty(), "what was taken writes back");
    std::optional<KeyBindings> again = file.Read(log);
    Require(again && *again == *read, "what was written reads back the same");
    return 0;
}
