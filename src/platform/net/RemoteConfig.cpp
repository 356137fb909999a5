#include "platform/net/RemoteConfig.h"

#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/Log.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/JsonText.h"
#include "platform/net/Web.h"

namespace {

// The document is flat: members are numbers and booleans, so any nesting is refused anyway; the
// cap only keeps hostile text from recursing deep before it is.
constexpr int kMaxDepth = 8;

}  // namespace

RemoteConfig::RemoteConfig(Log& log, std::optional<std::filesystem::path> dataDirectory, detail::FolderAccess access)
    : log_(log), directory_(std::move(dataDirectory)), access_(access) {
    if (!directory_) return;
    if (access_ == detail::FolderAccess::kOwned) {
        detail::RemoveLeftoverTemporaries(*directory_, [](std::string_view target) { return target == kFileName; });
    }
    const std::filesystem::path kept = *directory_ / kFileName;
    detail::SmallFileRead file = detail::ReadSmallRegularFile(kept, kMaxBytes);
    using Outcome = detail::SmallFileRead::Outcome;
    if (file.outcome == Outcome::kAbsent) return;
    if (file.outcome != Outcome::kRead) {
        log_.Error("remote configuration: " + file.problem + "; it is left as it is, and the defaults answer");
        return;
    }
    Apply(file.text, kept.string());
}

RemoteConfig::~RemoteConfig() {
    // The callback captures `this`, so it must not outlive the object.
    if (web_ && request_) web_->Cancel(request_);
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const double* number = std::get_if<double>(&it->second);
    if (!number || std::floor(*number) != *number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        LogMisread(key, "a whole number in the 32-bit range");
        return defaultValue;
    }
    return static_cast<int>(*number);
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const bool* value = std::get_if<bool>(&it->second);
    if (!value) {
        LogMisread(key, "true or false");
        return defaultValue;
    }
    return *value;
}

void RemoteConfig::LogMisread(std::string_view key, const char* wanted) const {
    if (!misreadKeys_.emplace(key).second) return;
    log_.Error("remote configuration: \"" + std::string(key) + "\" is read as " + wanted +
               ", which its value is not; it is taken as not held");
}

void RemoteConfig::Fetch(Web& web, const std::string& url) {
    if (url.empty()) return;
    if (web_ && request_) web_->Cancel(request_);
    web_ = &web;
    std::string source = Web::Origin(url);
    WebLimits limits = web.defaults();
    limits.maxBytes = kMaxBytes;
    request_ = web.Get(url, [this, source](WebResponse response) {
        request_ = 0;
        if (!response.ok) {
            log_.Error("remote configuration: download failed (" + response.error + "); keeping the values held");
            return;
        }
        if (Apply(response.body, source)) Keep(response.body);
    }, limits);
}

bool RemoteConfig::Apply(std::string_view json, const std::string& source) {
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> illTyped;
    std::string refusal;
    try {
        nlohmann::json doc = detail::ParseJsonFile(source, json, kMaxDepth);
        if (!doc.is_object()) {
            refusal = source + ": expected an object of numbers and booleans";
        } else {
            for (const auto& [key, v] : doc.items()) {
                if (v.is_boolean()) {
                    values[key] = v.get<bool>();
                } else if (v.is_number() && std::isfinite(v.get<double>())) {
                    values[key] = v.get<double>();
                } else {
                    illTyped.push_back(key);
                }
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // For instance a number beyond the range of a double (1e400).
        refusal = source + ": " + e.what();
    } catch (const std::exception& e) {
        refusal = e.what();  // ParseJsonFile's message names the source and the line
    }
    if (!refusal.empty()) {
        log_.Error("remote configuration: refused " + refusal + "; keeping the values held");
        return false;
    }
    // One member of the wrong kind costs only itself: the keys beside it still count, and its
    // reader gets the default it passes, as for a key the document does not hold.
    for (const std::string& key : illTyped) {
        log_.Error("remote configuration: " + source + ": \"" + key +
                   "\" is neither a number nor true or false; it is taken as not held");
    }
    values_ = std::move(values);
    misreadKeys_.clear();
    log_.Info("remote configuration: " + std::to_string(values_.size()) + " values from " + source);
    return true;
}

void RemoteConfig::Keep(const std::string& body) {
    if (!directory_) return;
    if (access_ != detail::FolderAccess::kOwned) {
        log_.Info("remote configuration: held for this run only, as this run does not own the data directory");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(*directory_, error);
    // Only the owner of the data directory writes here, so a temporary at this process's name is
    // one a dead process left behind.
    std::string failure =
        error ? "cannot create " + directory_->string() + ": " + error.message()
              : detail::ReplaceFileAtomically(*directory_ / kFileName, body, detail::StaleTemporary::kRemove);
    if (!failure.empty()) log_.Error("remote configuration: not kept for the next start (" + failure + ")");
}
