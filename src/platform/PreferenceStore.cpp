/*
 * Keeps live values in one map and the last committed state in another. Setters and deletes change
 * the live map and note the key, and Commit carries just the noted keys across, so getters see
 * changes before they are committed.
 */
#include "platform/PreferenceStore.h"

namespace bm {

bool MemoryStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

std::string MemoryStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A value of another type counts as missing: an integer read as text gives the fallback, with
    // no conversion.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

int MemoryStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float MemoryStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    changed_.insert(key);
}
void MemoryStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    changed_.insert(key);
}
void MemoryStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    changed_.insert(key);
}
void MemoryStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    // Noted even though the value is gone, so that Commit erases the committed copy too.
    changed_.insert(key);
}

bool MemoryStore::Commit() {
    // The noted keys stay, so a later commit still picks them up.
    if (failSaves) return false;
    ++saves_;
    // Only the keys changed since the last commit: the rest stand as they were.
    for (const std::string& key : changed_) {
        const auto it = values_.find(key);
        if (it == values_.end()) committed_.erase(key);
        else committed_[key] = it->second;
    }
    changed_.clear();
    return true;
}

}  // namespace bm
