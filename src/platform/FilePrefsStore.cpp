#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/JsonText.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// How a value of the "ints" section stands against the store's 32-bit integers.
enum class IntFit { kFits, kOutOfRange, kNotAnInteger };

IntFit FitOf(const json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned first: a JSON integer above 2^63 is only held as unsigned, and reading it as
    // signed would wrap it round to a small number.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= kMax ? IntFit::kFits : IntFit::kOutOfRange;
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        return v >= kMin && v <= kMax ? IntFit::kFits : IntFit::kOutOfRange;
    }
    // A number too long for 64 bits arrives as a double; outside 32 bits it is refused like any
    // other large integer, inside them it has a fraction or an exponent and is no integer.
    if (value.is_number_float()) {
        double v = value.get<double>();
        return v < kMin || v > kMax ? IntFit::kOutOfRange : IntFit::kNotAnInteger;
    }
    return IntFit::kNotAnInteger;
}

struct Decoded {
    std::map<std::string, PrefsStore::Value> values;
    std::map<std::string, std::string> refusedInts;  // key -> the value's JSON text
};

Decoded Decode(const std::string& fileName, const std::string& text) {
    json doc = detail::ParseJsonFile(fileName, text);
    auto fail = [&](const std::string& what) { throw std::runtime_error(fileName + ": " + what); };
    if (!doc.is_object()) fail("expected an object");
    if (!doc.contains("format") || doc["format"] != FilePrefsStore::kFormat) {
        fail("\"format\" is not " + std::to_string(FilePrefsStore::kFormat));
    }
    Decoded out;
    for (const auto& [section, content] : doc.items()) {
        if (section == "format") continue;
        if (section != "ints" && section != "strings") fail("unknown section \"" + section + "\"");
        if (!content.is_object()) fail("\"" + section + "\" is not an object");
        for (const auto& [key, value] : content.items()) {
            if (section == "ints") {
                switch (FitOf(value)) {
                    case IntFit::kFits: out.values[key] = static_cast<std::int32_t>(value.get<std::int64_t>()); break;
                    case IntFit::kOutOfRange: out.refusedInts[key] = value.dump(); break;
                    case IntFit::kNotAnInteger: fail("key \"" + key + "\" in \"ints\" is not an integer");
                }
            } else {
                if (!value.is_string()) fail("key \"" + key + "\" in \"strings\" is not a string");
                out.values[key] = value.get<std::string>();
            }
        }
    }
    return out;
}

std::string Encode(const std::map<std::string, PrefsStore::Value>& values,
                   const std::map<std::string, std::string>& refusedInts) {
    json ints = json::object(), strings = json::object();
    for (const auto& [key, text] : refusedInts) ints[key] = json::parse(text);
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            ints[key] = *i;
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    json doc = {{"format", FilePrefsStore::kFormat}, {"ints", ints}, {"strings", strings}};
    return doc.dump(2) + "\n";
}

// "Read-only file system" as it reads inside a sentence.
std::string Lowered(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z'))) {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

// The system's reason at the end of "cannot create /long/path: No space left on device", which
// is what a player can act on; the whole line goes to the log.
std::string Tail(const std::string& error) {
    std::size_t colon = error.rfind(": ");
    return Lowered(colon == std::string::npos ? error : error.substr(colon + 2));
}

}  // namespace

FilePrefsStore::FilePrefsStore(fs::path directory, Log& log) : path_(directory / kFileName), log_(log) {
    // An empty folder name would put the file in the current directory, wherever the game
    // happened to start: that is never where saves belong.
    if (directory.empty()) {
        SaveNothing("no data directory was given", "no data directory");
        return;
    }
    Open();
}

FilePrefsStore::~FilePrefsStore() = default;

void FilePrefsStore::SaveNothing(const std::string& reason, const std::string& brief, const std::string& consequence) {
    if (readOnlyBecause_.empty()) {
        readOnlyBecause_ = reason;
        readOnlyBrief_ = brief;
    }
    log_.Error("Prefs: " + reason + "; " + consequence);
}

std::string FilePrefsStore::saveProblem() const {
    return !readOnlyBrief_.empty() ? readOnlyBrief_ : writeFailedBrief_;
}

void FilePrefsStore::Open() {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        SaveNothing("cannot create " + path_.parent_path().string() + ": " + ec.message(),
                    "cannot make the data folder (" + Lowered(ec.message()) + ")",
                    "this run saves nothing until it can be made");
        retryOpening_ = true;
    } else {
        TakeLock();
    }
    if (lock_.held()) RemoveLeftoverTemporaries();
    Read();
}

void FilePrefsStore::TakeLock() {
    const fs::path folder = path_.parent_path();
    std::string error;
    switch (lock_.Take(folder / kLockFileName, error)) {
        case detail::FileLock::Outcome::kTaken: return;
        case detail::FileLock::Outcome::kHeldElsewhere:
            SaveNothing("another pizzacab is using the data directory " + folder.string() + " (it holds " +
                            kLockFileName + ")",
                        "another pizzacab is using the data folder",
                        "this run reads the saved progress but saves nothing, and touches none of its files");
            return;
        case detail::FileLock::Outcome::kFailed: SaveNothing(error, "cannot lock the data folder (" + Tail(error) + ")"); return;
    }
}

void FilePrefsStore::RemoveLeftoverTemporaries() {
    // Only the holder of the lock gets here, so no live process is writing these.
    detail::RemoveLeftoverTemporaries(path_.parent_path(), [](std::string_view target) { return target == kFileName; });
}

void FilePrefsStore::Read() {
    detail::SmallFileRead file = detail::ReadSmallRegularFile(path_, kMaxFileBytes);
    using Outcome = detail::SmallFileRead::Outcome;
    if (file.outcome == Outcome::kAbsent) return;
    if (file.outcome != Outcome::kRead) {
        // None of these is a file that failed to parse, so none is moved aside as corrupt: behind
        // a permission or a link the player's progress may be whole, and writing a fresh file in
        // its place would hide it.
        SaveNothing(file.problem, std::string(kFileName) + " cannot be read", "it is left as it is, and this run saves nothing");
        return;
    }
    std::string reason;
    try {
        Decoded decoded = Decode(path_.string(), file.text);
        for (const auto& [key, text] : decoded.refusedInts) {
            log_.Error("Prefs: " + path_.string() + ": key \"" + key +
                       "\" in \"ints\" is outside the 32-bit range; it reads as absent, and the file keeps it "
                       "until the game sets that key");
        }
        refusedInts_ = std::move(decoded.refusedInts);
        Replace(std::move(decoded.values));
        return;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (!lock_.held()) {
        log_.Error("Prefs: " + reason + "; it is left as it is, since this run does not own the data directory");
        return;
    }
    fs::path aside = detail::CorruptAsideName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        SaveNothing(reason, std::string(kFileName) + " is damaged and cannot be moved aside",
                    "it could not be moved aside (" + ec.message() + "), so this run saves nothing");
        return;
    }
    log_.Error("Prefs: " + reason + "; moved aside to " + aside.string() + ", starting from defaults");
}

void FilePrefsStore::RetryOpening() {
    std::error_code ec;
    const fs::path folder = path_.parent_path();
    if (!fs::create_directories(folder, ec) && (ec || !fs::is_directory(folder, ec))) return;
    std::string error;
    if (lock_.Take(folder / kLockFileName, error) != detail::FileLock::Outcome::kTaken) return;
    retryOpening_ = false;
    // A file that appeared meanwhile is someone's progress: it is never written over unread.
    if (detail::ReadSmallRegularFile(path_, kMaxFileBytes).outcome != detail::SmallFileRead::Outcome::kAbsent) {
        log_.Error("Prefs: " + path_.string() + " appeared after the start; this run saves nothing");
        return;
    }
    log_.Info("Prefs: " + folder.string() + " can be made now; saving again");
    readOnlyBecause_.clear();
    readOnlyBrief_.clear();
}

std::string FilePrefsStore::Persist() {
    if (retryOpening_) RetryOpening();
    if (!writable()) return readOnlyBecause_;
    // A refused integer that the game has set since is replaced by the game's value for good.
    std::erase_if(refusedInts_, [this](const auto& refused) { return HasKey(refused.first); });
    std::string text = Encode(values(), refusedInts_);
    std::string error =
        text.size() > kMaxFileBytes
            ? path_.string() + " would hold " + std::to_string(text.size()) + " bytes, past the " +
                  std::to_string(kMaxFileBytes) + " that are read back"
            : detail::ReplaceFileAtomically(path_, text, detail::StaleTemporary::kRemove);
    if (!error.empty()) {
        if (!reportedFailure_) log_.Error("Prefs: " + error + "; the changes are kept for the next try");
        reportedFailure_ = true;
        writeFailedBrief_ = text.size() > kMaxFileBytes ? std::string(kFileName) + " would be too large" : Tail(error);
        return error;
    }
    if (reportedFailure_) log_.Info("Prefs: " + path_.string() + " written again");
    reportedFailure_ = false;
    writeFailedBrief_.clear();
    return {};
}
