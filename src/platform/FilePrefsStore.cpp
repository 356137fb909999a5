#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/JsonText.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::map<std::string, PrefsStore::Value> Decode(const std::string& fileName, const std::string& text) {
    json doc = detail::ParseJsonFile(fileName, text);
    auto fail = [&](const std::string& what) { throw std::runtime_error(fileName + ": " + what); };
    if (!doc.is_object()) fail("expected an object");
    if (!doc.contains("format") || doc["format"] != FilePrefsStore::kFormat) {
        fail("\"format\" is not " + std::to_string(FilePrefsStore::kFormat));
    }
    std::map<std::string, PrefsStore::Value> values;
    for (const auto& [section, content] : doc.items()) {
        if (section == "format") continue;
        if (section != "ints" && section != "strings") fail("unknown section \"" + section + "\"");
        if (!content.is_object()) fail("\"" + section + "\" is not an object");
        for (const auto& [key, value] : content.items()) {
            if (section == "ints") {
                bool fits = value.is_number_integer() &&
                            value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                            value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
                if (!fits) fail("key \"" + key + "\" in \"ints\" is not a 32-bit integer");
                values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
            } else {
                if (!value.is_string()) fail("key \"" + key + "\" in \"strings\" is not a string");
                values[key] = value.get<std::string>();
            }
        }
    }
    return values;
}

std::string Encode(const std::map<std::string, PrefsStore::Value>& values) {
    json ints = json::object(), strings = json::object();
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

}  // namespace

FilePrefsStore::FilePrefsStore(fs::path directory, Log& log) : path_(std::move(directory) / "prefs.json"), log_(log) {
    Open();
}

FilePrefsStore::~FilePrefsStore() = default;

void FilePrefsStore::Open() {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec) log_.Error("Prefs: cannot create " + path_.parent_path().string() + ": " + ec.message());
    for (const auto& entry : fs::directory_iterator(path_.parent_path(), ec)) {
        if (detail::IsLeftoverTemporary(entry.path(), path_)) fs::remove(entry.path(), ec);
    }
    if (!fs::exists(path_, ec)) return;

    std::string reason;
    try {
        std::ifstream in(path_, std::ios::binary);
        if (!in) throw std::runtime_error(path_.string() + ": cannot be opened");
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) throw std::runtime_error(path_.string() + ": cannot be read");
        Replace(Decode(path_.string(), text.str()));
        return;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    fs::path aside = detail::CorruptAsideName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
        writable_ = false;
        log_.Error("Prefs: " + reason + "; it could not be moved aside (" + ec.message() +
                   "), so nothing will be saved in this run");
        return;
    }
    log_.Error("Prefs: " + reason + "; moved aside to " + aside.string() + ", starting from defaults");
}

bool FilePrefsStore::Persist() {
    if (!writable_) return false;
    std::string error = detail::ReplaceFileAtomically(path_, Encode(values()));
    if (!error.empty()) {
        if (!reportedFailure_) log_.Error("Prefs: " + error + "; the changes are kept for the next try");
        reportedFailure_ = true;
        return false;
    }
    reportedFailure_ = false;
    return true;
}
