// The preference store in the page's local storage, so saves survive a reload. Every value is
// one entry named "brawlmora." + type ("text", "int" or "float") + "." + key, its value the text
// (records verbatim), the whole number or the float. Values live in memory; Save() writes every
// change since the last successful save at once (local storage is synchronous). When the page
// refuses (private browsing, full storage, storage switched off) the store logs one line, keeps
// playing from memory, hands out one notice for the player, and tries again at every Save().
#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace bm::web {

class WebStore : public PreferenceStore {
public:
    static constexpr const char* NOTICE =
        "Your progress cannot be saved in this browser right now (private browsing or full storage). "
        "You can keep playing; the game tries again at every save.";

    // Reads every entry of the game from the page's storage. `log` must outlive the store.
    explicit WebStore(Log* log);

    bool HasKey(const std::string& key) const override { return values_.HasKey(key); }
    std::string GetString(const std::string& key, const std::string& fallback = "") const override {
        return values_.GetString(key, fallback);
    }
    int GetInt(const std::string& key, int fallback = 0) const override { return values_.GetInt(key, fallback); }
    float GetFloat(const std::string& key, float fallback = 0.0f) const override { return values_.GetFloat(key, fallback); }
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void DeleteKey(const std::string& key) override;
    std::optional<std::string> TakeNotice() override;

    // True while the page's storage takes the game's writes.
    bool IsWorking() const { return available_ && !failing_; }
    size_t PendingChanges() const { return dirty_.size(); }
    // The device identifier kept in the page's storage ("brawlmora.device-id"), made and kept
    // there on the first start. When it cannot be kept, a fresh one serves this visit.
    std::string DeviceId();

protected:
    // Writes every change since the last commit (Save() and the end of a group come here).
    bool Commit() override;

private:
    void Fail(const std::string& what);
    bool WriteDirty();

    Log* log_;
    MemoryStore values_;
    std::set<std::string> dirty_;
    std::optional<std::string> storedDeviceId_;
    bool available_ = false;
    bool failing_ = false;
    bool noticePending_ = false;
    bool noticeGiven_ = false;
};

}  // namespace bm::web
