// The device's key-value preference store: text, integer and float values by key, and an
// explicit Save() that makes everything set so far durable in one step.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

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

    // Makes every change since the last save durable, in one step. False when the store could
    // not be written; the values stay in memory and are written later (newest value of each
    // key wins). Inside a group (BeginGroup/EndGroup) it only marks the changes: the group's
    // end writes them all together.
    bool Save() {
        if (groupDepth_ > 0) {
            groupSaves_ = true;
            return true;
        }
        return Commit();
    }
    // Groups of records that belong together: everything saved between BeginGroup() and the
    // matching EndGroup() is written in one transaction at the end (groups nest; the
    // outermost end writes). EndGroup() gives the result of that write.
    void BeginGroup() { ++groupDepth_; }
    bool EndGroup() {
        if (groupDepth_ == 0 || --groupDepth_ > 0 || !std::exchange(groupSaves_, false)) return true;
        return Commit();
    }
    bool InGroup() const { return groupDepth_ > 0; }

    // Called once a frame: lets a store whose last write was refused retry when its back-off
    // is over. Never waits on the disk.
    virtual void Poll() {}
    // Writes whatever is still pending, waiting up to waitMs for a busy file (quitting, a
    // signal). True when nothing is left unwritten.
    virtual bool FlushPending(int waitMs) {
        (void)waitMs;
        return true;
    }
    // A text for the player, handed out once, when saving to storage has stopped working.
    virtual std::optional<std::string> TakeNotice() { return std::nullopt; }

    // A store whose storage could not be read yet hands out nothing but what the game set.
    // Once storage is read, every text key the game took (read or set) before, and that
    // storage holds too, is a conflict: it is not written until the game resolves it with a
    // value merged from both (never one built without reading storage). Other kinds of value
    // never conflict: one the game set wins, otherwise storage's is taken.
    virtual bool HasReadStorage() const { return true; }
    virtual std::vector<std::string> Conflicts() const { return {}; }
    // Storage's text of a conflicted key.
    virtual std::optional<std::string> ConflictFileText(const std::string& key) const {
        (void)key;
        return std::nullopt;
    }
    // Sets the merged text of a conflicted key; it is written with the next commit.
    virtual void ResolveConflict(const std::string& key, const std::string& merged) { SetString(key, merged); }

protected:
    // Writes every change since the last commit in one step (see Save()).
    virtual bool Commit() = 0;

private:
    int groupDepth_ = 0;
    bool groupSaves_ = false;
};

// Holds a store's group open for a scope: every flush inside is written in one transaction
// when the scope ends.
class SaveGroup {
public:
    explicit SaveGroup(PreferenceStore& store) : store_(store) { store_.BeginGroup(); }
    ~SaveGroup() { store_.EndGroup(); }
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;

private:
    PreferenceStore& store_;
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

    std::optional<std::string> TakeNotice() override { return std::exchange(notice, std::nullopt); }
    // Nothing waits here: what is left is committed now, or stays left while saves fail.
    bool FlushPending(int waitMs) override {
        (void)waitMs;
        return changed_.empty() || Commit();
    }

    int SaveCount() const { return saves_; }
    // A notice for the player the next TakeNotice() hands out (tests of the game's handling).
    std::optional<std::string> notice;
    // When set, Save() reports failure (to test the game's handling of a broken store).
    bool failSaves = false;
    const std::map<std::string, Value>& Values() const { return values_; }
    // The values as they stood at the last successful commit (what a crash would leave).
    const std::map<std::string, Value>& Committed() const { return committed_; }

protected:
    bool Commit() override;

private:
    std::map<std::string, Value> values_;
    std::map<std::string, Value> committed_;
    // Keys set or deleted since the last commit.
    std::set<std::string> changed_;
    int saves_ = 0;
};

}  // namespace bm
