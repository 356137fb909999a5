#include "platform/net/RemoteConfig.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"
#include "platform/net/Web.h"

RemoteConfig::RemoteConfig(Log& log, std::optional<std::filesystem::path> dataDirectory)
    : log_(log), directory_(std::move(dataDirectory)) {}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const double* number = std::get_if<double>(&it->second);
    if (!number || std::floor(*number) != *number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(*number);
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const bool* value = std::get_if<bool>(&it->second);
    return value ? *value : defaultValue;
}

void RemoteConfig::Fetch(Web&, const std::string&) {}

bool RemoteConfig::Apply(std::string_view, const std::string&) { return false; }
