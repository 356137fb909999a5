// The prefs store's reading of prefs.json, through a real file in a scratch folder: whatever the
// file holds, the store opens; it either takes the file and leaves it as it was, or moves it aside
// byte for byte, says so in the log and starts from defaults. What it took, it writes back, and
// the next start reads that again unchanged.

#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

bool HasErrorLine(const Log& log) {
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [](const Log::Line& line) { return line.level == Log::Level::Error; });
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) aside.push_back(entry.path());
    }
    return aside;
}

// Changes the store and puts it back, so that the next flush writes what was read.
void Touch(PrefsStore& store) {
    const std::string key = "fuzz.touch";
    std::optional<PrefsStore::Value> before = store.Get(key);
    store.SetString(key, "touched");
    if (!before) {
        store.DeleteKey(key);
    } else if (const auto* number = std::get_if<std::int32_t>(&*before)) {
        store.SetInt(key, *number);
    } else {
        store.SetString(key, std::get<std::string>(*before));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDirectory folder("prefs");
    const fs::path file = folder.path() / "prefs.json";
    const std::string text(TextOf(data, size));
    WriteFile(file, text);
    std::map<std::string, PrefsStore::Value> written;
    {
        Log log;
        log.SetEcho(false);
        FilePrefsStore store(folder.path(), log);
        std::vector<fs::path> aside = MovedAside(folder.path());
        if (!aside.empty()) {
            Require(HasErrorLine(log), "moving prefs.json aside is reported");
            Require(!fs::exists(file), "a refused prefs.json is moved out of the way");
            Require(aside.size() == 1 && ReadFile(aside[0]) == text, "a refused prefs.json is kept byte for byte");
            Require(store.values().empty(), "a refused prefs.json leaves the defaults");
            folder.Clear();
            return 0;
        }
        Require(ReadFile(file) == text, "opening leaves an accepted prefs.json as it was");
        Touch(store);
        store.Flush();
        Require(!store.dirty(), "the store writes back what it read");
        written = store.values();
    }
    // The first store is closed, as a game that quit, before the next start reads its file.
    Log log;
    log.SetEcho(false);
    FilePrefsStore reread(folder.path(), log);
    Require(MovedAside(folder.path()).empty(), "the store reads the file it wrote: " + ReadFile(file));
    Require(reread.values() == written, "what the store wrote reads back the same");
    folder.Clear();
    return 0;
}
