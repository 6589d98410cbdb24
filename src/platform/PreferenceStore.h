// The device's key-value preference store: text, integer and float values by key, and an
// explicit Save() that makes everything set so far durable in one step.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace bm {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Makes every change since the last save durable. False when the store could not be
    // written; the values stay in memory and the next Save() tries again.
    virtual bool Save() = 0;
    // A text for the player, handed out once, when saving to storage has stopped working.
    virtual std::optional<std::string> TakeNotice() { return std::nullopt; }
};

// Values kept in memory only: the store of tests and the fallback when no file can be opened.
class MemoryStore : public PreferenceStore {
public:
    using Value = std::variant<std::string, int, float>;
    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void DeleteKey(const std::string& key) override;
    bool Save() override;

    std::optional<std::string> TakeNotice() override { return std::exchange(notice, std::nullopt); }

    int SaveCount() const { return saves_; }
    // A notice for the player the next TakeNotice() hands out (tests of the game's handling).
    std::optional<std::string> notice;
    // When set, Save() reports failure (to test the game's handling of a broken store).
    bool failSaves = false;
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    std::map<std::string, Value> values_;
    int saves_ = 0;
};

}  // namespace bm
