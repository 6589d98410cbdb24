/*
 * Moves the session's player state, lifetime statistics and options between memory and the
 * preference store, and copies part of the player state to and from the cloud. A load starts from
 * fresh values, unpacks the record, repairs what is out of range and keeps the original text as a
 * backup; a flush packs the current values under the session's key. When the store reports that
 * its file held records this run had not seen, the flushes and SaveOptions first merge them into
 * the session, so that neither side's progress is overwritten. The options are loaded first
 * because they name the class whose record is read, and the statistics before the player state
 * because their bonuses enter its stats.
 */
#include "persistence/SaveData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "BuildConfig.h"
#include "model/EnemyInfo.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "model/ItemInfo.h"
#include "persistence/SocialAPI.h"
#include "platform/Codecs.h"

namespace bm {

namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsParseSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <class Int>
bool TryParseInteger(std::string_view str, Int& out) {
    // Set before any test, so a refused text leaves 0 and callers may ignore the result when 0 is
    // what they want.
    out = 0;
    size_t b = 0, e = str.size();
    while (b < e && IsParseSpace(str[b])) ++b;
    while (e > b && IsParseSpace(str[e - 1])) --e;
    std::string_view s = str.substr(b, e - b);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Refuses an empty text, a lone sign and a second sign, as in "+-5".
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    // Parse the magnitude one wider than Int so that the most negative value fits.
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // A number too large for 64 bits fails through ec, and trailing characters, as in "12a",
    // through end.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    const uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<Int>::max());
    // The negative side reaches one further. For a 32-bit Int, "-2147483648" has magnitude
    // 2147483648 and passes, while the same digits without the sign are refused.
    if (magnitude > maxPositive + (negative ? 1 : 0)) return false;
    out = negative ? static_cast<Int>(0 - magnitude) : static_cast<Int>(magnitude);
    return true;
}

std::string Decimal(int64_t v) { return std::to_string(v); }

std::optional<RecordMap> TryUnpack(const Session& session, const std::string& text, std::string* reason) {
    // Folds the two ways Unpack can fail, no map and an UnpackError, into one empty result with a
    // reason fit for a log line.
    try {
        if (auto map = SessionPacker(session).Unpack(text)) return map;
        *reason = "does not match its digest (damaged, edited or written on another device)";
    } catch (const UnpackError& e) {
        *reason = e.what();
    }
    return std::nullopt;
}

// A key made of a prefix and a number: "E3", "A2", "rk0".
std::string IndexedKey(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// The map of a stored record; on failure the text is kept in the backups first.
RecordMap UnpackStored(Session& session, const std::string& key, const std::string& text) {
    std::string reason;
    if (std::optional<RecordMap> map = TryUnpack(session, text, &reason)) return std::move(*map);
    // Must come before the throw: the guarded loads only log the error and play goes on from the
    // fresh state, so the next flush writes over the unreadable record.
    KeepBackup(session, key, text, false);
    throw SaveDataError("record \"" + key + "\" " + reason + "; its text is kept under \"" +
                        UnreadableBackupKey(key, 1) + "\"");
}

// Out-of-range values of a loaded record: each is set to the nearest value the game can hold
// and named in one log line; the record's text goes to the backups.
class Repairs {
public:
    template <class Int>
    void Range(const char* what, Int& field, Int lo, Int hi) {
        // Both bounds are allowed values. A rank of -3 with bounds 0 and MAX_RANK becomes 0 and
        // leaves the note "rank -3 -> 0".
        if (field >= lo && field <= hi) return;
        const Int fixed = field < lo ? lo : hi;
        notes_.push_back(std::string(what) + " " + std::to_string(field) + " -> " + std::to_string(fixed));
        field = fixed;
    }
    void Note(std::string note) { notes_.push_back(std::move(note)); }
    bool empty() const { return notes_.empty(); }
    // One log line, and the original text kept among the unreadable copies.
    void Report(Session& session, const std::string& key, const std::string& text) const {
        if (notes_.empty()) return;
        std::string line = "Save data: record \"" + key + "\" holds values the game cannot use (";
        for (size_t i = 0; i < notes_.size(); ++i) line += (i ? ", " : "") + notes_[i];
        line += "); repaired, its text is kept under \"" + UnreadableBackupKey(key, 1) + "\"";
        session.log().Write(line);
        // Filed with the unreadable copies although it unpacked, so that the good backups hold
        // just the texts that needed no repair.
        KeepBackup(session, key, text, false);
    }

private:
    std::vector<std::string> notes_;
};

// Sets an integer field from an entry when present (an unparsable value gives 0).
template <class Int>
void ReadField(const RecordMap& map, std::string_view key, Int& field) {
    // A missing key leaves the field as it was, so the caller must have filled in the defaults
    // beforehand.
    if (const std::string* v = map.Find(key)) {
        // The parser follows the width of the field. A number too wide for it becomes 0 rather
        // than the nearest limit: "3000000000" in a 32-bit field reads as 0, and the range checks
        // then see that 0.
        if constexpr (sizeof(Int) == sizeof(int64_t)) {
            int64_t n;
            TryParseToObsLong(*v, n);
            field = static_cast<Int>(n);
        } else {
            int32_t n;
            TryParseToObsInt(*v, n);
            field = static_cast<Int>(n);
        }
    }
}

// The reference points either into the item or at `scratch`, so it holds only until `scratch` is
// filled again. Callers copy the text at once, which lets one buffer serve a whole loop.
const std::string& PackedText(const ItemInfo& item, std::string& scratch) {
    if (!item.packed.empty()) return item.packed;
    scratch = item.Pack();
    return scratch;
}

// The type test matters as much as the quality: callers use type - 1 as the index into the
// equipment and soldOut slots, and a type outside the gear range has no such slot.
bool IsLegendaryGear(const ItemInfo& item) {
    return item.quality == ItemInfo::QUALITY_LEGENDARY && item.type >= ItemInfo::Type::HELMET &&
           item.type <= ItemInfo::Type::SHIELD;
}

}  // namespace

// The number of the class in the enum is part of the stored key, so renumbering the classes would
// make one class load another's record. SlotClass does the reverse lookup.
std::string PlayerSlotKey(PC pc) { return IndexedKey("p", static_cast<int>(pc)); }

std::string GoodBackupKey(std::string_view key, int n) { return std::string(key) + ".good" + std::to_string(n); }
std::string UnreadableBackupKey(std::string_view key, int n) { return std::string(key) + ".bad" + std::to_string(n); }

// Backups form a short history for each key, with slot 1 the newest, and good and unreadable texts
// are counted apart. Nothing is kept before the store has read its file, or for an empty text.
void KeepBackup(Session& session, std::string_view key, const std::string& text, bool good) {
    PreferenceStore& store = session.store();
    if (!store.HasReadStorage() || text.empty()) return;
    const auto slot = [&](int n) { return good ? GoodBackupKey(key, n) : UnreadableBackupKey(key, n); };
    // Loading the same record again must not fill the history with copies of one text and push the
    // older ones out.
    if (store.GetString(slot(1)) == text) return;
    // Runs from the oldest slot down, so that each text is copied before its slot is overwritten.
    // With three backups, 2 goes to 3, then 1 to 2, and the new text takes 1.
    for (int n = NUM_BACKUPS; n > 1; --n)
        if (store.HasKey(slot(n - 1))) store.SetString(slot(n), store.GetString(slot(n - 1)));
    store.SetString(slot(1), text);
    store.Save();
}

bool TryParseToObsInt(std::string_view str, int32_t& obsNum) { return TryParseInteger(str, obsNum); }
bool TryParseToObsLong(std::string_view str, int64_t& obsNum) { return TryParseInteger(str, obsNum); }

Packer SessionPacker(const Session& session) {
    // Derived once per session: the identifier does not change while the session runs.
    if (session.recordKey.empty()) session.recordKey = Packer::DeviceKey(session.deviceId());
    return Packer(session.recordKey);
}

// ---- player state ---------------------------------------------------------------------------

RecordMap BuildGameStateRecord(const GameState& s, int64_t ticks) {
    // Append does not look for repeats, and Unpack refuses a record that repeats a key, so a new
    // entry needs a key no other entry here uses. The time under "tm" is not read back by
    // ReadPlayerRecord, but it makes two flushes of the same state differ as text.
    RecordMap m;
    m.reserve(16 + GameState::NUM_EQUIP + GameState::NUM_INV + 4);
    m.Append("tm", Decimal(ticks));
    m.Append("mo", Decimal(static_cast<int>(s.gameMode)));
    m.Append("sn", Decimal(s.stageNum));
    m.Append("wn", Decimal(s.waveNum));
    m.Append("en", Decimal(s.enemyNum));
    m.Append("lv", Decimal(s.level));
    m.Append("hp", Decimal(s.health));
    m.Append("xp", Decimal(s.xp));
    m.Append("cn", Decimal(s.coins));
    m.Append("cq", Decimal(s.coins_aquired));
    m.Append("rk", Decimal(s.rank));
    m.Append("rx", Decimal(s.rank_xp));
    m.Append("ek", Decimal(s.enemy_kills));
    m.Append("bk", Decimal(s.boss_kills));
    m.Append("ul", Decimal(s.ulti_level));
    m.Append("dc", Decimal(s.death_count));
    std::string scratch;
    for (int i = 0; i < GameState::NUM_EQUIP; ++i)
        if (s.equip[i]) m.Append(IndexedKey("E", i), PackedText(*s.equip[i], scratch));
    for (int i = 0; i < GameState::NUM_INV; ++i)
        if (s.inv[i]) m.Append(IndexedKey("I", i), PackedText(*s.inv[i], scratch));
    // An inactive stone gets no entry; the reader takes a missing key as off.
    for (int kind = 1; kind < GameState::NUM_STONE_SLOTS; ++kind)
        if (s.stonesActive[kind]) m.Append(IndexedKey("A", kind), "1");
    // Added after the stones, and only while set: records without it read as before.
    if (s.attempt_over) m.Append(KEY_ATTEMPT_OVER, "1");
    // A negative kind means no monster. The three values are written together because the reader
    // drops a kind that comes without health.
    if (s.monster_kind >= 0) {
        m.Append(KEY_MONSTER_KIND, Decimal(s.monster_kind));
        m.Append(KEY_MONSTER_HEALTH, Decimal(s.monster_health));
        m.Append(KEY_MONSTER_MANA, Decimal(s.monster_mana));
    }
    return m;
}

namespace {

// Reads a player-state map into `s` (which holds the fresh state), checking every value
// against what the game can hold.
void ReadPlayerRecord(Session& session, const std::string& key, const RecordMap& map, GameState& s, bool incMode,
                      Repairs& repairs) {
    // The position is checked against the record's own mode, whichever mode is taken.
    Mode recordMode = Mode::NONE;
    if (const std::string* v = map.Find("mo")) {
        int32_t mode;
        // An unparsable mode becomes 0 here and then goes through the same range test as a parsed
        // one, before the cast to the enum.
        TryParseToObsInt(*v, mode);
        if (mode < static_cast<int>(Mode::NONE) || mode > static_cast<int>(Mode::ULTIMATE)) {
            repairs.Note("unknown mode " + std::to_string(mode) + ", no attempt is resumed");
            mode = static_cast<int>(Mode::NONE);
        }
        recordMode = static_cast<Mode>(mode);
    }
    // With incMode false the caller keeps the mode it already set, while the rest of the record is
    // read just the same.
    if (incMode && map.Contains("mo")) s.gameMode = recordMode;
    // Remembered apart from the value, since a level left by the fresh state could otherwise pass
    // for one read from the record.
    const bool hasLevel = map.Contains("lv");
    ReadField(map, "sn", s.stageNum);
    ReadField(map, "wn", s.waveNum);
    ReadField(map, "en", s.enemyNum);
    ReadField(map, "lv", s.level);
    ReadField(map, "hp", s.health);
    ReadField(map, "xp", s.xp);
    ReadField(map, "cn", s.coins);
    ReadField(map, "cq", s.coins_aquired);
    ReadField(map, "rk", s.rank);
    ReadField(map, "rx", s.rank_xp);
    ReadField(map, "ek", s.enemy_kills);
    ReadField(map, "bk", s.boss_kills);
    ReadField(map, "ul", s.ulti_level);
    ReadField(map, "dc", s.death_count);

    constexpr int64_t I64 = std::numeric_limits<int64_t>::max();
    constexpr int32_t I32 = std::numeric_limits<int32_t>::max();
    repairs.Range<int32_t>("rank", s.rank, 0, MAX_RANK);
    repairs.Range<int64_t>("rank experience", s.rank_xp, 0, I64);
    // Has to precede the level repair, which may take this value as the starting level.
    repairs.Range<int32_t>("Boss Lair level", s.ulti_level, 0, I32);
    repairs.Range<int32_t>("deaths", s.death_count, 0, I32);
    // The attempt: a broken level is repaired, never taken as "no attempt", which would start
    // the class afresh and lose its rank.
    if (!hasLevel || s.level < 1) {
        // An Ultimate record with Boss Lair level 12 and a broken level restarts at 12; with Boss
        // Lair level 0, or in another mode, it restarts at 1.
        const int32_t start = recordMode == Mode::ULTIMATE ? std::max(s.ulti_level, 1) : 1;
        repairs.Note((hasLevel ? "level " + std::to_string(s.level) : std::string("no level")) + " -> " +
                     std::to_string(start));
        s.level = start;
    }
    // A player who died has health below 0 more often than not: that is the game's own state,
    // not damage, so it is read as 0 without a note or a backup.
    if (s.health < 0) s.health = 0;
    repairs.Range<int64_t>("experience", s.xp, 0, I64);
    repairs.Range<int64_t>("coins", s.coins, 0, I64);
    repairs.Range<int64_t>("coins gained", s.coins_aquired, 0, I64);
    repairs.Range<int32_t>("kills", s.enemy_kills, 0, I32);
    repairs.Range<int32_t>("boss kills", s.boss_kills, 0, I32);
    // Enemies are numbered from 1, unlike stages and waves, which start at 0.
    repairs.Range<int32_t>("enemy", s.enemyNum, 1, MAX_ENEMY_NUM);
    switch (recordMode) {
        case Mode::STORY:
            repairs.Range<int32_t>("stage", s.stageNum, 0, EnemyInfo::MAIN_STAGES - 1);
            repairs.Range<int32_t>("wave", s.waveNum, 0, EnemyInfo::WAVES_PER_STAGE - 1);
            break;
        case Mode::ENDLESS:
            repairs.Range<int32_t>("stage", s.stageNum, 0, MAX_ENDLESS_STAGE);
            repairs.Range<int32_t>("wave", s.waveNum, 0, EnemyInfo::MWAVES_PER_STAGE - 1);
            break;
        case Mode::ULTIMATE:
            repairs.Range<int32_t>("stage", s.stageNum, 0, (EnemyInfo::NUM_ULTI_STATS - 1) / EnemyInfo::ULTI_PER_STAGE);
            // The last stage may be shorter than the others, so the limit depends on a stage that
            // is already in range; checking the wave first could give a limit below 0. With, say,
            // 23 bosses at 5 to a stage, the last stage is 22 / 5 = 4 and its last wave is min(4,
            // 22 - 20) = 2.
            repairs.Range<int32_t>("wave", s.waveNum, 0,
                                   std::min(EnemyInfo::ULTI_PER_STAGE - 1,
                                            EnemyInfo::NUM_ULTI_STATS - 1 - s.stageNum * EnemyInfo::ULTI_PER_STAGE));
            break;
        // Without an attempt the stage and wave are not checked.
        case Mode::NONE:
            break;
    }
    // An item text the rebuild refuses leaves the slot as the fresh state set it. An item in
    // an equipment slot of another type goes to the inventory.
    std::vector<std::shared_ptr<ItemInfo>> misplaced;
    for (int i = 0; i < GameState::NUM_EQUIP; ++i)
        if (const std::string* v = map.Find(IndexedKey("E", i)))
            if (auto item = ItemInfo::FromPacked(s, session.random(), session.log(), *v)) {
                // Equipment slot i takes the item type numbered i + 1; the same offset turns a
                // type into a slot in the merges below.
                if (static_cast<int>(item->type) == i + 1) {
                    s.equip[i] = std::move(item);
                } else {
                    // The note is written while `item` still owns the object; the move after it
                    // empties the pointer.
                    repairs.Note("an item of type " + std::to_string(static_cast<int>(item->type)) +
                                 " in equipment slot " + std::to_string(i) + " -> inventory");
                    misplaced.push_back(std::move(item));
                }
            }
    for (int i = 0; i < GameState::NUM_INV; ++i)
        if (const std::string* v = map.Find(IndexedKey("I", i)))
            if (auto item = ItemInfo::FromPacked(s, session.random(), session.log(), *v)) s.inv[i] = std::move(item);
    // Waits until the record's own inventory is in place, so a misplaced item takes a free slot.
    // Placed earlier, it could be overwritten by the item the record keeps in that slot.
    for (auto& item : misplaced)
        for (auto& slot : s.inv)
            if (!slot) {
                slot = std::move(item);
                break;
            }
    for (int kind = 1; kind < GameState::NUM_STONE_SLOTS; ++kind) {
        int32_t n = 0;
        const std::string* v = map.Find(IndexedKey("A", kind));
        // Assigned for every kind, also when the key is missing, so no stone set by the fresh
        // state stays active by accident. Any number above 0 counts as on.
        s.stonesActive[kind] = v && TryParseToObsInt(*v, n) && n > 0;
    }
    {
        int32_t n = 0;
        const std::string* v = map.Find(KEY_ATTEMPT_OVER);
        s.attempt_over = v && TryParseToObsInt(*v, n) && n > 0;
    }
    // The monster on screen: kept only whole and in range (the spawn checks it against the
    // position); anything else leaves none, and the next spawn draws a new one.
    if (const std::string* k = map.Find(KEY_MONSTER_KIND)) {
        int32_t kindValue = -1;
        int64_t health = 0;
        int32_t mana = 0;
        const std::string* h = map.Find(KEY_MONSTER_HEALTH);
        const std::string* mm = map.Find(KEY_MONSTER_MANA);
        // Kind 2 with health 150 and no mana entry is restored with mana 0. Health 0 is refused,
        // so a monster already beaten does not come back. The fields of `s` are set only after all
        // the tests pass.
        if (TryParseToObsInt(*k, kindValue) && kindValue >= 0 && kindValue <= 4 && h &&
            TryParseToObsLong(*h, health) && health > 0 && (!mm || TryParseToObsInt(*mm, mana)) && mana >= 0) {
            s.monster_kind = kindValue;
            s.monster_health = health;
            s.monster_mana = mana;
        } else {
            // Logged without a note in `repairs`: losing the monster alone does not make the
            // record count as damaged, and its text can still become a good backup.
            session.log().Write("Save data: record \"" + key + "\" holds an unreadable monster; a new one is drawn");
        }
    }
}

// The fresh state of a class, as a load starts from: with the level at 0 a new attempt also
// clears rank, gear and stones.
void FreshState(Session& session, GameState& s) {
    s.level = 0;
    s.Respawn(session.stats, session.random());
}

}  // namespace

void SyncGameState(Session& session, bool incMode) {
    GameState& s = session.state;
    if (s.playerClass == PC::NONE) return;
    // Clears what an earlier class or attempt left in the state. It is also what the player gets
    // when there is no record or when unpacking throws.
    FreshState(session, s);
    const std::string key = PlayerSlotKey(s.playerClass);
    const std::string text = session.store().GetString(key);
    // A text this short counts as no record at all: the fresh state stands, and there is neither
    // an error nor a backup.
    if (text.size() <= MIN_RECORD_CHARS) return;
    const RecordMap map = UnpackStored(session, key, text);
    Repairs repairs;
    ReadPlayerRecord(session, key, map, s, incMode, repairs);
    // Kept as good only after the whole record has been read and checked; a text that unpacks may
    // still hold values out of range.
    if (repairs.empty()) KeepBackup(session, key, text, true);
    else repairs.Report(session, key, text);
    if (BRAWLMORA_DEMO_MODE) s.SetDemoStats(session.stats);
    // Comes last because the stats are worked out from the level, gear and stones that were just
    // read.
    s.CalcStats(session.stats);
}

void FlushGameState(Session& session, bool toCloud) {
    // May change session.state, so it runs before the record is built. The text packed below then
    // already includes the progress found in the file.
    MergeStoredRecords(session);
    const GameState& s = session.state;
    if (s.playerClass == PC::NONE) return;
    const std::string key = PlayerSlotKey(s.playerClass);
    session.store().SetString(key, SessionPacker(session).Pack(BuildGameStateRecord(s, session.clock().NowTicks())));
    session.store().Save();
    // Follows the local save, so the store has been handed the state before the cloud copy is
    // sent.
    if (toCloud) SaveToCloud(session, static_cast<int>(s.playerClass));
}

// ---- lifetime statistics ----------------------------------------------------------------------

namespace {

// The thirteen entries of one statistics record, in save order.
template <class Visit>
void ForEachStatsField(GameStatistics::Stats& r, Visit&& visit) {
    // One list serves both writing and reading, so a field added here is saved and loaded alike.
    // Its key must be new and must stay as it is once records exist, or the old value is no longer
    // found.
    visit("rk", r.rank);
    visit("rx", r.rank_xp);
    visit("ek", r.enemy_kills);
    visit("bk", r.boss_kills);
    visit("uk", r.ulti_kills);
    visit("ms", r.max_stage_completed);
    visit("ul", r.ulti_level);
    visit("dc", r.death_count);
    visit("cn", r.total_coins);
    visit("Bw", r.best_waves);
    visit("Bk", r.best_kills);
    visit("Bu", r.best_ulti_bosses);
    visit("Bp", r.best_story_points);
}

}  // namespace

RecordMap BuildStatisticsRecord(const Session& session, int64_t ticks) {
    GameStatistics stats = session.stats;  // a copy, so the field visitor can take references
    RecordMap m;
    m.reserve(3 + 4 + 13 * GameStatistics::NUM_RECORDS);
    m.Append("tm", Decimal(ticks));
    m.Append("gm", Decimal(stats.gems));
    m.Append("rp", Decimal(stats.revivals));
    for (int kind = 1; kind < GameStatistics::NUM_STONE_SLOTS; ++kind) m.Append(IndexedKey("S", kind), Decimal(stats.stones[kind]));
    // The record number is appended to the key, as in "rk0" and "rk1". The prefixes differ and
    // contain no digits, so two keys cannot coincide and Append is enough.
    for (int i = 0; i < GameStatistics::NUM_RECORDS; ++i)
        ForEachStatsField(stats.stats[i], [&](std::string_view key, const auto& field) {
            m.Append(IndexedKey(key, i), Decimal(field));
        });
    return m;
}

namespace {

void ReadStatisticsRecord(const RecordMap& map, GameStatistics& st, Repairs& repairs) {
    // `st` must already hold the new-player holdings, since an entry missing from the map keeps
    // the value found there.
    ReadField(map, "gm", st.gems);
    ReadField(map, "rp", st.revivals);
    for (int kind = 1; kind < GameStatistics::NUM_STONE_SLOTS; ++kind) ReadField(map, IndexedKey("S", kind), st.stones[kind]);
    for (int i = 0; i < GameStatistics::NUM_RECORDS; ++i)
        ForEachStatsField(st.stats[i], [&](std::string_view key, auto& field) { ReadField(map, IndexedKey(key, i), field); });

    constexpr int64_t I64 = std::numeric_limits<int64_t>::max();
    constexpr int32_t I32 = std::numeric_limits<int32_t>::max();
    repairs.Range<int64_t>("gems", st.gems, 0, I64);
    repairs.Range<int32_t>("revival potions", st.revivals, 0, I32);
    for (int kind = 1; kind < GameStatistics::NUM_STONE_SLOTS; ++kind)
        repairs.Range<int32_t>("stones", st.stones[kind], 0, I32);
    for (auto& r : st.stats) {
        repairs.Range<int32_t>("rank", r.rank, 0, MAX_RANK);
        repairs.Range<int64_t>("rank experience", r.rank_xp, 0, I64);
        repairs.Range<int64_t>("kills", r.enemy_kills, 0, I64);
        repairs.Range<int64_t>("boss kills", r.boss_kills, 0, I64);
        repairs.Range<int64_t>("Boss Lair kills", r.ulti_kills, 0, I64);
        // A count of finished stages, so MAIN_STAGES itself is allowed, whereas the current stage
        // of a Campaign attempt is an index that ends one lower.
        repairs.Range<int32_t>("stages completed", r.max_stage_completed, 0, EnemyInfo::MAIN_STAGES);
        repairs.Range<int32_t>("Boss Lair level", r.ulti_level, 0, I32);
        repairs.Range<int64_t>("deaths", r.death_count, 0, I64);
        repairs.Range<int64_t>("coins", r.total_coins, 0, I64);
        repairs.Range<int32_t>("best wave", r.best_waves, 0, EnemyInfo::NUM_WAVE_STATS);
        repairs.Range<int64_t>("best kills", r.best_kills, 0, I64);
        repairs.Range<int64_t>("best Boss Lair bosses", r.best_ulti_bosses, 0, EnemyInfo::NUM_ULTI_STATS);
        repairs.Range<int64_t>("best Campaign score", r.best_story_points, 0, I64);
    }
}

}  // namespace

void SyncGameStatistics(Session& session) {
    GameStatistics& st = session.stats;
    // Gives the holdings a player has without a record, and the defaults for entries an existing
    // record lacks.
    st.SetNewPlayerHoldings();
    const std::string text = session.store().GetString(KEY_STATISTICS);
    if (text.size() <= MIN_RECORD_CHARS) return;
    const RecordMap map = UnpackStored(session, KEY_STATISTICS, text);
    Repairs repairs;
    ReadStatisticsRecord(map, st, repairs);
    if (repairs.empty()) KeepBackup(session, KEY_STATISTICS, text, true);
    else repairs.Report(session, KEY_STATISTICS, text);
    // The bonuses are derived from the statistics, so they are worked out after the repairs. An
    // unreadable record leaves through the exception before this point.
    st.CalcBonuses(false, session.games());
}

void FlushGameStatistics(Session& session) {
    // Adds the file's progress to session.stats before the record is built from them.
    MergeStoredRecords(session);
    session.store().SetString(KEY_STATISTICS,
                              SessionPacker(session).Pack(BuildStatisticsRecord(session, session.clock().NowTicks())));
    session.store().Save();
}

// ---- options --------------------------------------------------------------------------------

void LoadOptions(Session& session) {
    PreferenceStore& store = session.store();
    GameState& s = session.state;
    float volume = store.GetFloat(KEY_EFFECTS, 1.0f);
    // Written as a negated range so that NaN, which fails both comparisons, is caught as well.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        session.log().Write("Save data: effects volume out of range; using 1");
        volume = 1.0f;
    }
    s.effectsVolume = volume;
    s.confirmBuy = store.GetInt(KEY_CONFIRM_BUY, 1) != 0;
    s.confirmSell = store.GetInt(KEY_CONFIRM_SELL, 1) != 0;
    s.abilityCounters = store.GetInt(KEY_ABILITY_COUNTERS, 1) != 0;
    int pc = store.GetInt(KEY_PLAYER_CLASS, 0);
    // Tested as a plain number before the cast, because the class later picks the record to load.
    // With 0, no class, SyncGameState returns at once.
    if (pc < static_cast<int>(PC::NONE) || pc > static_cast<int>(PC::CLERIC)) {
        session.log().Write("Save data: the last class played (" + std::to_string(pc) + ") is unknown; none is loaded");
        pc = 0;
    }
    s.playerClass = static_cast<PC>(pc);
}

void SaveOptions(Session& session) {
    // Although the options are not merged themselves, the Save below also writes the store, so
    // waiting records are settled first.
    MergeStoredRecords(session);
    PreferenceStore& store = session.store();
    const GameState& s = session.state;
    store.SetFloat(KEY_EFFECTS, s.effectsVolume);
    store.SetInt(KEY_CONFIRM_BUY, s.confirmBuy ? 1 : 0);
    store.SetInt(KEY_CONFIRM_SELL, s.confirmSell ? 1 : 0);
    store.SetInt(KEY_ABILITY_COUNTERS, s.abilityCounters ? 1 : 0);
    store.SetInt(KEY_PLAYER_CLASS, static_cast<int>(s.playerClass));
    store.Save();
}

// ---- guarded loads --------------------------------------------------------------------------

namespace {

// Turns any standard exception from a load into a log line and false. What the load changed before
// it threw is not undone, so each load sets its defaults first.
template <class F>
bool Guarded(Session& session, F&& load) {
    try {
        load();
        return true;
    } catch (const std::exception& e) {
        session.log().Write(std::string("Corrupt data: ") + e.what());
        return false;
    }
}

}  // namespace

bool GuardedLoadOptions(Session& session) {
    return Guarded(session, [&] { LoadOptions(session); });
}
bool GuardedSyncGameState(Session& session, bool incMode) {
    return Guarded(session, [&] { SyncGameState(session, incMode); });
}
bool GuardedSyncGameStatistics(Session& session) {
    return Guarded(session, [&] { SyncGameStatistics(session); });
}

void LoadSavedGame(Session& session) {
    // Each load is guarded on its own: a broken record never keeps the next from loading.
    GuardedLoadOptions(session);
    // The statistics come before the player state: their achievement bonuses enter the
    // stats and the health limit of a resumed attempt.
    GuardedSyncGameStatistics(session);
    // Depends on the options loaded above for the class. Passing true also resumes the mode stored
    // in the record.
    GuardedSyncGameState(session, true);
}

// ---- a store that comes back ------------------------------------------------------------------

namespace {

// Adds this run's progress (`mine`, built from the fresh state) to the class record the file
// held (`file`): rank experience, deaths and the Boss Lair level are permanent and add up or
// take the higher; the attempt under way is this run's; the file's legendary items the class
// does not own go to their slot (or the inventory).
void MergePlayer(GameState& mine, const GameState& file, const GameStatistics& stats, Random& random) {
    // Adding is right only once for a given conflict: merging the same file record a second time
    // would count its experience and deaths twice.
    mine.rank_xp = SatAdd(file.rank_xp, mine.rank_xp);
    // The combined experience can be enough for a rank that neither side had reached, so the
    // rank-ups are applied again from the higher rank. Taking the maximum keeps the result from
    // falling below either side.
    mine.rank = std::max({mine.rank, file.rank, ApplyRankUps(std::max(mine.rank, file.rank), mine.rank_xp)});
    mine.ulti_level = std::max(mine.ulti_level, file.ulti_level);
    // Added in 64 bits, since the sum of two large 32-bit counts would overflow before it could be
    // limited.
    mine.death_count = SaturateToInt32(int64_t(mine.death_count) + file.death_count);
    mine.CalcStats(stats);  // marks the legendary types owned
    auto place = [&](const std::shared_ptr<ItemInfo>& item) {
        if (!item || !IsLegendaryGear(*item)) return;
        const int slot = static_cast<int>(item->type) - 1;
        if (mine.soldOut[slot]) return;
        // Marked at once, so a second item of the same type from the file is passed over.
        mine.soldOut[slot] = true;
        // Ordinary gear gives way to the legendary item. An artifact already worn stays on, and
        // the item looks for a free inventory slot instead.
        if (!mine.equip[slot] || !mine.equip[slot]->isArtifact()) {
            mine.equip[slot] = item;
            return;
        }
        for (auto& inv : mine.inv)
            if (!inv) {
                inv = item;
                return;
            }
    };
    // Worn items go first, so when the file holds the same type both worn and stored, the worn one
    // is taken.
    for (const auto& item : file.equip) place(item);
    for (const auto& item : file.inv) place(item);
    // Items taken from the file were built against the file's state, so they are worked out again
    // for this one before the totals are.
    for (auto& item : mine.equip)
        if (item) item->CalcStats(mine, random);
    mine.CalcStats(stats);
}

// The same for the lifetime statistics: holdings move by what this run changed them by from
// the new-player holdings it started with; counters add up; bests and ranks take the higher.
void MergeStatistics(GameStatistics& mine, const GameStatistics& file) {
    GameStatistics start;
    start.SetNewPlayerHoldings();
    // If a new player starts with 2 potions, the file holds 5 and this run ended with 4, the
    // result is 5 + (4 - 2) = 7. With the file at 1 and this run at 0 the sum is -1, which becomes
    // 0.
    auto holding = [](int64_t f, int64_t m, int64_t s) { return std::max<int64_t>(0, SatAdd(f, m - s)); };
    mine.gems = holding(file.gems, mine.gems, 0);
    mine.revivals = SaturateToInt32(holding(file.revivals, mine.revivals, start.revivals));
    for (int k = 1; k < GameStatistics::NUM_STONE_SLOTS; ++k)
        mine.stones[k] = SaturateToInt32(holding(file.stones[k], mine.stones[k], start.stones[k]));
    for (int i = 0; i < GameStatistics::NUM_RECORDS; ++i) {
        auto& m = mine.stats[i];
        const auto& f = file.stats[i];
        // Summed before the rank is worked out, because the rank-ups on the next line must see the
        // combined experience.
        m.rank_xp = SatAdd(m.rank_xp, f.rank_xp);
        m.rank = std::max({m.rank, f.rank, ApplyRankUps(std::max(m.rank, f.rank), m.rank_xp)});
        m.enemy_kills = SatAdd(m.enemy_kills, f.enemy_kills);
        m.boss_kills = SatAdd(m.boss_kills, f.boss_kills);
        m.ulti_kills = SatAdd(m.ulti_kills, f.ulti_kills);
        m.death_count = SatAdd(m.death_count, f.death_count);
        m.total_coins = SatAdd(m.total_coins, f.total_coins);
        m.max_stage_completed = std::max(m.max_stage_completed, f.max_stage_completed);
        m.ulti_level = std::max(m.ulti_level, f.ulti_level);
        m.best_waves = std::max(m.best_waves, f.best_waves);
        m.best_kills = std::max(m.best_kills, f.best_kills);
        m.best_ulti_bosses = std::max(m.best_ulti_bosses, f.best_ulti_bosses);
        m.best_story_points = std::max(m.best_story_points, f.best_story_points);
    }
    // The totals are derived from the records, so they are rebuilt once all of these are merged.
    mine.RebuildTotals();
}

// The class of a player-slot key ("p1" … "p4"), or NONE.
PC SlotClass(const std::string& key) {
    // Compares with the keys PlayerSlotKey builds, so reading and writing agree on the format.
    // Backup keys such as "p1.good1" match no class and give NONE.
    for (int c = 1; c <= 4; ++c)
        if (key == PlayerSlotKey(static_cast<PC>(c))) return static_cast<PC>(c);
    return PC::NONE;
}

}  // namespace

// Settles the records that both the file and this run hold. For each key it backs up a class or
// statistics text, merges it into this run's values where it can be read, and hands the store the
// text to keep. The flushes call it before they build a record, so it must not call them in turn.
void MergeStoredRecords(Session& session) {
    PreferenceStore& store = session.store();
    // A copy of the list, so resolving a conflict inside the loop cannot disturb the iteration.
    const std::vector<std::string> conflicts = store.Conflicts();
    if (conflicts.empty()) return;
    SaveGroup group(store);
    for (const std::string& key : conflicts) {
        const std::optional<std::string> fileText = store.ConflictFileText(key);
        if (!fileText) continue;
        std::string reason;
        // A text too short to be a record becomes an empty map, not a failure, so the unreadable
        // branches below are left to texts that really fail to unpack.
        const std::optional<RecordMap> fileMap =
            fileText->size() <= MIN_RECORD_CHARS ? std::optional<RecordMap>(RecordMap{}) : TryUnpack(session, *fileText, &reason);
        const PC pc = SlotClass(key);
        if (key == KEY_STATISTICS) {
            if (fileMap) {
                GameStatistics file;
                // The same starting point MergeStatistics subtracts, so entries missing from the
                // file count as the holdings of a new player.
                file.SetNewPlayerHoldings();
                Repairs repairs;
                ReadStatisticsRecord(*fileMap, file, repairs);
                // Stored before ResolveConflict replaces the record, after which the file's own
                // text could not be fetched for a backup.
                KeepBackup(session, key, *fileText, repairs.empty());
                MergeStatistics(session.stats, file);
                session.stats.CalcBonuses(false, session.games());
            } else {
                KeepBackup(session, key, *fileText, false);
            }
            // Serves both branches: the statistics are the merged ones when the file could be
            // read, and this run's alone when it could not.
            store.ResolveConflict(key, SessionPacker(session).Pack(BuildStatisticsRecord(session, session.clock().NowTicks())));
        } else if (pc != PC::NONE) {
            // This run's record of the class: the session's state for the class played, else
            // the text this run wrote (if any).
            const bool current = pc == session.state.playerClass;
            const std::string mineText = store.GetString(key);
            if (!fileMap) {
                KeepBackup(session, key, *fileText, false);
                // With nothing to merge, this run's record wins: packed anew for the class in
                // play, otherwise the text it wrote earlier.
                store.ResolveConflict(key, current ? SessionPacker(session).Pack(BuildGameStateRecord(session.state, session.clock().NowTicks()))
                                                   : mineText);
                continue;
            }
            GameState file;
            file.playerClass = pc;
            FreshState(session, file);
            Repairs repairs;
            ReadPlayerRecord(session, key, *fileMap, file, true, repairs);
            KeepBackup(session, key, *fileText, repairs.empty());
            GameState scratch;
            GameState* mine = &session.state;
            // A class not in play has no live state, so this run's text is read into `scratch` and
            // merged there; session.state stays untouched.
            if (!current) {
                std::string ignored;
                const auto mineMap = mineText.size() > MIN_RECORD_CHARS ? TryUnpack(session, mineText, &ignored) : std::nullopt;
                if (!mineMap) {
                    store.ResolveConflict(key, *fileText);  // this run has nothing of the class
                    continue;
                }
                scratch.playerClass = pc;
                FreshState(session, scratch);
                Repairs ignoredRepairs;
                // The mode is taken too, because `scratch` is packed again below and its mode goes
                // into the new record. Repairs to this run's own text are not reported.
                ReadPlayerRecord(session, key, *mineMap, scratch, true, ignoredRepairs);
                mine = &scratch;
            }
            // For the class in play this changes the live session, so the running game has the
            // merged rank and gear at once.
            MergePlayer(*mine, file, session.stats, session.random());
            store.ResolveConflict(key, SessionPacker(session).Pack(BuildGameStateRecord(*mine, session.clock().NowTicks())));
        } else {
            // Not built from this run's state: the file's text stays.
            store.ResolveConflict(key, *fileText);
        }
    }
    // The class record and the statistics agree on the class's rank.
    store.Save();
}

void PollSaves(Session& session) {
    session.store().Poll();
    // Polling can let the store read its file, which may bring up records to merge during play
    // rather than at the next flush.
    if (!session.store().Conflicts().empty()) {
        MergeStoredRecords(session);
    }
}

bool FlushPendingSaves(Session& session, int waitMs) {
    MergeStoredRecords(session);
    bool done = session.store().FlushPending(waitMs);
    // The store may have read its file only now: merge what it holds back, and write that too.
    if (!session.store().Conflicts().empty()) {
        MergeStoredRecords(session);
        done = session.store().FlushPending(waitMs);
    }
    return done;
}

// ---- cloud slot -----------------------------------------------------------------------------

std::string BuildCloudSlot(const GameState& s, int slotNum) {
    // Class 2 with rank 5 and 1200 experience gives "2", "5" and "1200" separated by tabs on the
    // first line. The second line holds the packed legendary items, each followed by a tab.
    std::string text = std::to_string(slotNum) + '\t' + Decimal(s.rank) + '\t' + Decimal(s.rank_xp) + '\n';
    std::string scratch;
    for (const auto& item : s.equip)
        if (item && IsLegendaryGear(*item)) text += PackedText(*item, scratch) + '\t';
    for (const auto& item : s.inv)
        if (item && IsLegendaryGear(*item)) text += PackedText(*item, scratch) + '\t';
    return text;
}

void SaveToCloud(Session& session, int slotNum) {
    // Does nothing when the session has no social service. The slot number should be that of the
    // class in play, since the items and rank come from its state and MergeFromCloud refuses data
    // for another class.
    if (SocialAPI* social = FindSocialAPI(session))
        social->SaveData(slotNum, BuildCloudSlot(session.state, slotNum));
}

// Raises the current state to what the cloud copy offers and never lowers rank or experience.
// Nothing is stored here; the result reaches the store with a later flush.
void MergeFromCloud(Session& session, std::string_view data) {
    if (data.empty()) return;
    GameState& s = session.state;
    const auto lines = codecs::Split(data, '\n');
    const auto fields = codecs::Split(lines[0], '\t');
    if (fields.size() < 3) return;
    int32_t slot;
    // Leaves before anything has changed when the data belongs to another class or its number
    // cannot be read.
    if (!TryParseToObsInt(fields[0], slot) || slot != static_cast<int32_t>(s.playerClass)) return;

    int32_t rank;
    if (TryParseToObsInt(fields[1], rank) && rank > s.rank) {
        if (rank > MAX_RANK) {
            session.log().Write("Cloud copy: rank " + std::to_string(rank) + " is above " +
                                std::to_string(MAX_RANK) + "; using " + std::to_string(MAX_RANK));
            rank = MAX_RANK;
        }
        s.rank = std::max(s.rank, rank);
    }
    int64_t rankXp;
    // Judged apart from the rank: either may be taken without the other, and an unreadable number
    // leaves the current value.
    if (TryParseToObsLong(fields[2], rankXp) && rankXp > s.rank_xp) s.rank_xp = rankXp;

    if (lines.size() > 1) {
        for (std::string_view piece : codecs::Split(lines[1], '\t')) {
            // Also drops the empty piece that the tab after the last item would leave.
            if (piece.size() <= 9) continue;
            auto item = ItemInfo::FromPacked(s, session.random(), session.log(), piece);
            // Only real gear slots: a legendary item of type NONE has no slot to go to.
            if (!item || !IsLegendaryGear(*item)) continue;
            const int slotIndex = static_cast<int>(item->type) - 1;
            // A legendary type the class already owns is kept as it is, so the cloud copy cannot
            // replace it.
            if (s.soldOut[slotIndex]) continue;
            s.equip[slotIndex] = std::move(item);
        }
    }
    // Brings the stats in line with the new rank and gear, and marks the added legendary types as
    // owned.
    s.CalcStats(session.stats);
}

}  // namespace bm
