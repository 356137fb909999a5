/*
 * Keeps typed values in memory and tracks whether they differ from what was last persisted. Set
 * and DeleteKey mark the store dirty only on a real change, and Flush hands the work to the
 * subclass's Persist.
 */
#include "platform/PrefsStore.h"

std::int32_t PrefsStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

std::optional<PrefsStore::Value> PrefsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PrefsStore::Set(const std::string& key, Value value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        // Rewriting an equal value causes no write; the integer 5 and the string "5" differ, since
        // the variant compares kinds too.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

bool PrefsStore::Flush() {
    if (!dirty_) return true;
    unsavedBecause_ = Persist();
    // A failure keeps the store dirty, so the next Flush tries again.
    dirty_ = !unsavedBecause_.empty();
    return !dirty_;
}
