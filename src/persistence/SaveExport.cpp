/*
 * Writes the stored save as lines of plain text and reads such text back. An export gathers key,
 * records and options from the preference store and ends with an MD5 line over all that precedes
 * it. An import runs in two stages: CheckSaveText parses into a CheckedSave without touching the
 * session, then ReplaceSave puts that into the store as one group and reloads the session from it.
 * A snapshot taken before the first change lets ReplaceSave put the store back when the write
 * fails. Packed records are tied to a key, so the text carries its own and the import packs them
 * again.
 */
#include "persistence/SaveExport.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <optional>
#include <vector>

#include "model/Session.h"
#include "persistence/Packer.h"
#include "persistence/SaveData.h"
#include "platform/Clock.h"
#include "platform/Codecs.h"
#include "model/Numbers.h"

namespace bm {

namespace {

// The order matters: the first four match the slots of SaveSummary::ranks by index, and the
// statistics come last. The same list decides which record names an import accepts.
const char* const kRecordKeys[] = {"p1", "p2", "p3", "p4", KEY_STATISTICS};
// Options stored as integers, also the accepted names on import. The effects volume is a float and
// is handled apart from these.
const char* const kIntOptions[] = {KEY_CONFIRM_BUY, KEY_CONFIRM_SELL, KEY_ABILITY_COUNTERS, KEY_PLAYER_CLASS};

// Two lower-case digits per byte, high half first: the byte 0x3f becomes "3f".
std::string Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
        out += kHex[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Reverses Hex, and takes upper-case digits too. An odd length or a character that is not a hex
// digit gives none; empty input gives an empty string, so the caller still has to check the size.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        const auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        // Both characters must be used up: for "4g" the parse succeeds but stops after the 4,
        // which only the pointer shows.
        if (ec != std::errc() || p != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(v);
    }
    return out;
}

// The views point into `text`, which must outlive them. Trimming both ends removes the carriage
// returns and indents that mail or an editor may add.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // Blank lines are dropped, so an index into the result counts only lines with content.
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The words of a line split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        // A run of spaces yields no empty words: "a  b" gives two words, not three.
        if (end > start) words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

SaveCheck Refused(const std::string& why) { return {std::nullopt, "This save text cannot be loaded: " + why + "."}; }

// The civil date of a day counted from 1970-01-01.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Moves the origin to 0000-03-01. With years starting in March the leap day falls at the end
    // of a year, so month lengths follow one formula. Day 0 becomes 719468, which lies in era 4,
    // year 369 of it, day 306, and comes out as 1970-01-01.
    z += 719468;
    // An era is 400 years, or 146097 days. Division truncates toward zero, so negative days are
    // shifted first to round down.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Months 0 to 9 are March to December; 10 and 11 are January and February, which belong to the
    // next calendar year, hence the 1 added below.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int64_t(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

// A record without a rank counts as rank 0, which differs from a class that has no record at all.
int32_t ReadRank(const RecordMap& map) {
    int32_t rank = 0;
    if (const std::string* v = map.Find("rk")) TryParseToObsInt(*v, rank);
    return rank;
}

int64_t ReadGems(const RecordMap& map) {
    int64_t gems = 0;
    if (const std::string* v = map.Find("gm")) TryParseToObsLong(*v, gems);
    return gems;
}

// Shared by SummarizeSave and CheckSaveText, so the summary of the current save and that of an
// imported text follow the same rules.
void AddToSummary(SaveSummary& summary, const std::string& key, const RecordMap& map) {
    if (key == KEY_STATISTICS) {
        summary.gems = ReadGems(map);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (key == kRecordKeys[i]) summary.ranks[size_t(i)] = ReadRank(map);
}

}  // namespace

// Reads the store, not the running session, so progress that has not been put there yet is not in
// the text.
std::string ExportSave(Session& session) {
    PreferenceStore& store = session.store();
    std::string body = std::string(EXPORT_HEADER) + " " + std::to_string(EXPORT_VERSION) + "\n";
    // The key must come before the records: CheckSaveText unpacks each record as it meets it and
    // refuses one that has no key before it.
    body += "key " + Hex(SessionPacker(session).key()) + "\n";
    for (const char* key : kRecordKeys) {
        const std::string text = store.GetString(key);
        // A record too short to hold anything is left out. On import its absence makes that class
        // start fresh.
        if (text.size() > MIN_RECORD_CHARS) body += std::string("record ") + key + " " + text + "\n";
    }
    if (store.HasKey(KEY_EFFECTS)) {
        char buf[32];
        // Nine significant digits are enough for a float to read back as exactly the same value.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(store.GetFloat(KEY_EFFECTS, 1.0f)));
        body += std::string("option ") + KEY_EFFECTS + " " + buf + "\n";
    }
    // Options never set are left out, and an import then leaves the player's present value alone.
    for (const char* key : kIntOptions)
        if (store.HasKey(key)) body += std::string("option ") + key + " " + std::to_string(store.GetInt(key)) + "\n";
    // The sum is taken over the body including its last newline, the same form CheckSaveText
    // rebuilds.
    return body + "check " + codecs::Md5Hex(body) + "\n";
}

std::string ExportFileName(Clock& clock) {
    // Local 100-nanosecond ticks since 0001-01-01; 719162 days from then to 1970-01-01.
    constexpr int64_t kTicksPerSecond = 10'000'000;
    const int64_t seconds = clock.NowTicks() / kTicksPerSecond;
    const int64_t days = seconds / 86400 - 719162;
    // Seconds since local midnight: 45296 gives 12, 34 and 56 in the name.
    const int64_t inDay = seconds % 86400;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%04lld%02u%02u-%02d%02d%02d.txt", EXPORT_FILE_PREFIX, static_cast<long long>(y), m, d,
                  int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
    return buf;
}

// A number stays on one line with its word when the summary wraps in a dialog.
static constexpr const char* kNoBreakSpace = "\u00A0";

std::string SaveSummary::Text() const {
    std::string text;
    // Slot i belongs to the class with value i + 1; SummarizeSave makes the opposite shift.
    for (int i = 0; i < 4; ++i) {
        if (!ranks[size_t(i)]) continue;
        if (!text.empty()) text += ", ";
        text += GameState::PlayerClassName(GameState::PlayerClass(i + 1)) + " rank" + kNoBreakSpace +
                std::to_string(*ranks[size_t(i)]);
    }
    if (text.empty()) text = "no class has played yet";
    // The count passes through a float, so above 16,777,216 its lowest digits may be rounded.
    return text + "; " + FormatNum(float(gems), false) + kNoBreakSpace + (gems == 1 ? "gem" : "gems");
}

// A record that cannot be unpacked is skipped, so one damaged class does not hide the others.
SaveSummary SummarizeSave(Session& session) {
    SaveSummary summary;
    const Packer packer = SessionPacker(session);
    for (const char* key : kRecordKeys) {
        const std::string text = session.store().GetString(key);
        if (text.size() <= MIN_RECORD_CHARS) continue;
        std::optional<RecordMap> map;
        try {
            map = packer.Unpack(text);
        } catch (const UnpackError&) {
        }
        if (map) AddToSummary(summary, key, *map);
    }
    // The running game's own values, which may be newer than a write still pending.
    summary.gems = session.stats.gems;
    const auto pc = session.state.playerClass;
    // Only a chosen class at level 1 or more has a rank to show; the test also keeps NONE from
    // being turned into a slot index.
    if (pc != GameState::PlayerClass::NONE && session.state.level >= 1) summary.ranks[size_t(int(pc) - 1)] = session.state.rank;
    return summary;
}

// Stops at the first problem and returns its message with no save. The version is judged before
// the checksum, so a text from a newer game is named as such even if its layout differs.
SaveCheck CheckSaveText(std::string_view text) {
    if (text.size() > MAX_EXPORT_CHARS) return Refused("it is far too long to be a Brawlmora save");
    const std::vector<std::string_view> lines = Lines(text);
    const std::string expected = EXPORT_HEADER;
    // The least that can pass is a header, one line and the checksum.
    if (lines.size() < 3 || lines[0].substr(0, expected.size()) != expected) return Refused("it is not a Brawlmora save");
    const std::vector<std::string_view> header = Words(lines[0]);
    // The header text is itself two words, so the version is the third.
    if (header.size() != 3 || header[2] != std::to_string(EXPORT_VERSION)) {
        int version = 0;
        const std::string_view v = header.size() == 3 ? header[2] : std::string_view();
        const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), version);
        // Only a complete number above ours counts as newer: "2" does, while "0", "2x" or a
        // missing version gets the general message below.
        if (ec == std::errc() && p == v.data() + v.size() && version > EXPORT_VERSION)
            return Refused("it was made by a newer version of the game (save version " + std::string(v) + ")");
        return Refused("it was made by another version of the game");
    }
    // The checksum covers every line before it, as they were written.
    std::string body;
    // Rebuilt from the trimmed lines with plain newlines, so changed line ends or added blank
    // lines do not break the sum. A change within a line does.
    for (size_t i = 0; i + 1 < lines.size(); ++i) body += std::string(lines[i]) + "\n";
    const std::vector<std::string_view> check = Words(lines.back());
    if (check.size() != 2 || check[0] != "check" || check[1] != codecs::Md5Hex(body))
        return Refused("it is incomplete or was changed (the checksum does not match)");

    std::optional<Packer> from;
    CheckedSave save;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> w = Words(lines[i]);
        if (w.size() == 2 && w[0] == "key") {
            const auto key = FromHex(w[1]);
            // The length is tested before a Packer is built from the key.
            if (!key || key->size() != Packer::KEY_SIZE) return Refused("its key is damaged");
            from.emplace(*key);
        } else if (w.size() == 3 && w[0] == "record") {
            const std::string key(w[1]);
            bool known = false;
            for (const char* k : kRecordKeys) known = known || key == k;
            // Accepted names become store keys in ReplaceSave, so any other name is stopped here.
            if (!known || !from) return Refused("it holds an unknown record");
            for (const auto& [k, m] : save.records)
                if (k == key) return Refused("it holds the record \"" + key + "\" twice");
            std::optional<RecordMap> map;
            try {
                map = from->Unpack(w[2]);
            } catch (const UnpackError&) {
            }
            if (!map) return Refused("the record \"" + key + "\" in it is damaged");
            AddToSummary(save.summary, key, *map);
            save.records.emplace_back(key, std::move(*map));
        } else if (w.size() == 3 && w[0] == "option") {
            const std::string key(w[1]);
            if (key == KEY_EFFECTS) {
                // strtof, not from_chars: the browser build's library reads no floats that way.
                const std::string volume(w[2]);
                char* end = nullptr;
                const float v = volume.empty() ? -1.0f : std::strtof(volume.c_str(), &end);
                // Written as a negated range so that NaN, which strtof accepts, fails too. The end
                // test refuses trailing characters, as in "0.5x".
                if (end != volume.c_str() + volume.size() || !(v >= 0.0f && v <= 1.0f))
                    return Refused("its effects volume is out of range");
                save.effects = v;
            } else {
                bool known = false;
                for (const char* k : kIntOptions) known = known || key == k;
                int v = 0;
                const auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
                // One range, 0 to 4, serves all the integer options.
                if (!known || ec != std::errc() || p != w[2].data() + w[2].size() || v < 0 || v > 4)
                    return Refused("it holds an unknown option");
                save.options.emplace_back(key, v);
            }
        } else {
            return Refused("line " + std::to_string(i + 1) + " is not understood");
        }
    }
    return {std::move(save), ""};
}

namespace {

// The values an import may change, as they stood before it, to put back when it cannot be
// written.
class StoreSnapshot {
public:
    // A key that is absent is noted as none, which Restore turns into a deletion instead of an
    // empty value.
    explicit StoreSnapshot(PreferenceStore& store) : store_(store) {
        for (const char* key : kRecordKeys) {
            Text(key);
            // The backups are included because ReplaceSave adds to them before it knows whether
            // the write succeeds.
            for (int n = 1; n <= NUM_BACKUPS; ++n) Text(GoodBackupKey(key, n));
        }
        effects_ = store.HasKey(KEY_EFFECTS) ? std::optional<float>(store.GetFloat(KEY_EFFECTS)) : std::nullopt;
        for (const char* key : kIntOptions)
            ints_.emplace_back(key, store.HasKey(key) ? std::optional<int>(store.GetInt(key)) : std::nullopt);
    }
    void Restore() {
        for (const auto& [key, value] : texts_) {
            if (value) {
                // Setting a key marks it for writing in SqliteStore, so text that did not change
                // is left alone.
                if (store_.GetString(key) != *value) store_.SetString(key, *value);
            } else if (store_.HasKey(key)) {
                store_.DeleteKey(key);
            }
        }
        if (effects_) store_.SetFloat(KEY_EFFECTS, *effects_);
        else if (store_.HasKey(KEY_EFFECTS)) store_.DeleteKey(KEY_EFFECTS);
        for (const auto& [key, value] : ints_) {
            if (value) store_.SetInt(key, *value);
            else if (store_.HasKey(key)) store_.DeleteKey(key);
        }
    }

private:
    void Text(const std::string& key) {
        texts_.emplace_back(key, store_.HasKey(key) ? std::optional<std::string>(store_.GetString(key)) : std::nullopt);
    }
    // Only a reference: the store must outlive the snapshot.
    PreferenceStore& store_;
    std::vector<std::pair<std::string, std::optional<std::string>>> texts_;
    std::optional<float> effects_;
    std::vector<std::pair<std::string, std::optional<int>>> ints_;
};

}  // namespace

// The order is fixed: snapshot, flush of the running attempt, backups, new values, write, and only
// then the session. A failure up to the write can therefore be undone in the store alone.
ImportResult ReplaceSave(Session& session, const CheckedSave& save) {
    PreferenceStore& store = session.store();
    // Until the store has read its file, the file's save is not known: replacing it then
    // would keep no copy of it.
    if (!store.HasReadStorage())
        return {false, "The save file cannot be read right now, so it cannot be replaced safely. Nothing was changed."};
    // Taken before the flush below, so a failed import takes back what the flush stored as well.
    StoreSnapshot before(store);
    // A running attempt is written first, so the copy of the save being replaced holds it
    // where it stands.
    const GameState& state = session.state;
    store.BeginGroup();
    if (state.gameMode != GameState::GameMode::NONE && state.playerClass != GameState::PlayerClass::NONE && state.level >= 1)
        FlushGameState(session, false);
    // The save being replaced is kept among the good copies.
    for (const char* key : kRecordKeys) {
        // Read after the flush and before the loop that overwrites it, the one moment when it is
        // both current and still there.
        const std::string old = store.GetString(key);
        if (old.size() > MIN_RECORD_CHARS) KeepBackup(session, key, old, true);
    }
    const Packer packer = SessionPacker(session);
    // Goes through all known keys, not just those in the save, so that no record of the old save
    // remains beside the new ones.
    for (const char* key : kRecordKeys) {
        bool given = false;
        for (const auto& [k, map] : save.records)
            if (k == key) {
                // Written again under this device's key.
                store.SetString(key, packer.Pack(map));
                given = true;
            }
        // A class the imported save never played starts fresh.
        if (!given && store.HasKey(key)) store.SetString(key, "");
    }
    if (save.effects) store.SetFloat(KEY_EFFECTS, *save.effects);
    for (const auto& [k, v] : save.options) store.SetInt(k, v);
    store.Save();
    // A busy file is given a moment: this is the player's own step, not a frame of the fight.
    const bool written = store.EndGroup() || store.FlushPending(1000);
    if (!written) {
        before.Restore();
        return {false, "The save file cannot be written right now (it may be read-only, full, or used by another "
                       "program), so your save was not replaced. Nothing was changed."};
    }
    // Both go back to defaults before loading, so nothing from the replaced run carries over.
    session.state = GameState{};
    session.stats = GameStatistics{};
    LoadSavedGame(session);
    return {true, "The save was loaded. The one it replaced is kept among the backups."};
}

// A refused text returns before the store is touched, with the checker's message passed on for the
// player.
ImportResult ImportSave(Session& session, std::string_view text) {
    const SaveCheck check = CheckSaveText(text);
    if (!check.save) return {false, check.message};
    return ReplaceSave(session, *check.save);
}

}  // namespace bm
