#include "persistence/SaveData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "BuildConfig.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "model/ItemInfo.h"
#include "persistence/SocialAPI.h"
#include "platform/Codecs.h"

namespace bm {

namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;

bool IsParseSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <class Int>
bool TryParseInteger(std::string_view str, Int& out) {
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
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    // Parse the magnitude one wider than Int so that the most negative value fits.
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    const uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<Int>::max());
    if (magnitude > maxPositive + (negative ? 1 : 0)) return false;
    out = negative ? static_cast<Int>(0 - magnitude) : static_cast<Int>(magnitude);
    return true;
}

std::string Decimal(int64_t v) { return std::to_string(v); }

// A key made of a prefix and a number: "E3", "A2", "rk0".
std::string IndexedKey(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// The map of a stored record; on failure the text is kept under the backup key first.
RecordMap UnpackStored(Session& session, const std::string& key, const std::string& text) {
    std::optional<RecordMap> map;
    std::string reason;
    try {
        map = SessionPacker(session).Unpack(text);
        if (!map) reason = "does not match its digest (damaged, edited or written on another device)";
    } catch (const UnpackError& e) {
        reason = e.what();
    }
    if (map) return std::move(*map);
    const std::string backup = BackupKey(key);
    session.store().SetString(backup, text);
    session.store().Save();
    throw SaveDataError("record \"" + key + "\" " + reason + "; its text is kept under \"" + backup + "\"");
}

// Sets an integer field from an entry when present (an unparsable value gives 0).
template <class Int>
void ReadField(const RecordMap& map, std::string_view key, Int& field) {
    if (const std::string* v = map.Find(key)) {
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

const std::string& PackedText(const ItemInfo& item, std::string& scratch) {
    if (!item.packed.empty()) return item.packed;
    scratch = item.Pack();
    return scratch;
}

bool IsLegendaryGear(const ItemInfo& item) {
    return item.quality == ItemInfo::QUALITY_LEGENDARY && item.type >= ItemInfo::Type::HELMET &&
           item.type <= ItemInfo::Type::SHIELD;
}

}  // namespace

std::string PlayerSlotKey(PC pc) { return IndexedKey("p", static_cast<int>(pc)); }

std::string BackupKey(std::string_view key) { return std::string(key) + BACKUP_KEY_SUFFIX; }

bool TryParseToObsInt(std::string_view str, int32_t& obsNum) { return TryParseInteger(str, obsNum); }
bool TryParseToObsLong(std::string_view str, int64_t& obsNum) { return TryParseInteger(str, obsNum); }

Packer SessionPacker(const Session& session) { return Packer(Packer::DeviceKey(session.deviceId())); }

// ---- player state ---------------------------------------------------------------------------

RecordMap BuildGameStateRecord(const GameState& s, int64_t ticks) {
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
    for (int kind = 1; kind < GameState::NUM_STONE_SLOTS; ++kind)
        if (s.stonesActive[kind]) m.Append(IndexedKey("A", kind), "1");
    // Added after the stones, and only while set: records without it read as before.
    if (s.attempt_over) m.Append(KEY_ATTEMPT_OVER, "1");
    if (s.monster_kind >= 0) {
        m.Append(KEY_MONSTER_KIND, Decimal(s.monster_kind));
        m.Append(KEY_MONSTER_HEALTH, Decimal(s.monster_health));
        m.Append(KEY_MONSTER_MANA, Decimal(s.monster_mana));
    }
    return m;
}

void SyncGameState(Session& session, bool incMode) {
    GameState& s = session.state;
    if (s.playerClass == PC::NONE) return;
    // The fresh state: with the level at 0 a new attempt also clears rank, gear and stones.
    s.level = 0;
    s.Respawn(session.stats, session.random());

    const std::string key = PlayerSlotKey(s.playerClass);
    const std::string text = session.store().GetString(key);
    if (text.size() <= MIN_RECORD_CHARS) return;
    const RecordMap map = UnpackStored(session, key, text);

    if (incMode) {
        if (const std::string* v = map.Find("mo")) {
            int32_t mode;
            TryParseToObsInt(*v, mode);
            if (mode < static_cast<int>(Mode::NONE) || mode > static_cast<int>(Mode::ULTIMATE)) {
                session.log().Write("Save data: record \"" + key + "\" names an unknown mode " +
                                    std::to_string(mode) + "; no attempt is resumed");
                mode = static_cast<int>(Mode::NONE);
            }
            s.gameMode = static_cast<Mode>(mode);
        }
    }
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
    if (s.rank < 0 || s.rank > MAX_RANK) {
        const int32_t fixed = s.rank < 0 ? 0 : MAX_RANK;
        session.log().Write("Save data: record \"" + key + "\" holds rank " + std::to_string(s.rank) +
                            ", outside 0.." + std::to_string(MAX_RANK) + "; using " + std::to_string(fixed));
        s.rank = fixed;
    }
    // An item text the rebuild refuses leaves the slot as the fresh state set it.
    for (int i = 0; i < GameState::NUM_EQUIP; ++i)
        if (const std::string* v = map.Find(IndexedKey("E", i)))
            if (auto item = ItemInfo::FromPacked(s, session.random(), session.log(), *v)) s.equip[i] = std::move(item);
    for (int i = 0; i < GameState::NUM_INV; ++i)
        if (const std::string* v = map.Find(IndexedKey("I", i)))
            if (auto item = ItemInfo::FromPacked(s, session.random(), session.log(), *v)) s.inv[i] = std::move(item);
    for (int kind = 1; kind < GameState::NUM_STONE_SLOTS; ++kind) {
        int32_t n = 0;
        const std::string* v = map.Find(IndexedKey("A", kind));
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
        if (TryParseToObsInt(*k, kindValue) && kindValue >= 0 && kindValue <= 4 && h &&
            TryParseToObsLong(*h, health) && health > 0 && (!mm || TryParseToObsInt(*mm, mana)) && mana >= 0) {
            s.monster_kind = kindValue;
            s.monster_health = health;
            s.monster_mana = mana;
        } else {
            session.log().Write("Save data: record \"" + key + "\" holds an unreadable monster; a new one is drawn");
        }
    }
    if (BRAWLMORA_DEMO_MODE) s.SetDemoStats(session.stats);
    s.CalcStats(session.stats);
}

void FlushGameState(Session& session, bool toCloud) {
    const GameState& s = session.state;
    if (s.playerClass == PC::NONE) return;
    const std::string key = PlayerSlotKey(s.playerClass);
    session.store().SetString(key, SessionPacker(session).Pack(BuildGameStateRecord(s, session.clock().NowTicks())));
    session.store().Save();
    if (toCloud) SaveToCloud(session, static_cast<int>(s.playerClass));
}

// ---- lifetime statistics ----------------------------------------------------------------------

namespace {

// The thirteen entries of one statistics record, in save order.
template <class Visit>
void ForEachStatsField(GameStatistics::Stats& r, Visit&& visit) {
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
    for (int i = 0; i < GameStatistics::NUM_RECORDS; ++i)
        ForEachStatsField(stats.stats[i], [&](std::string_view key, const auto& field) {
            m.Append(IndexedKey(key, i), Decimal(field));
        });
    return m;
}

void SyncGameStatistics(Session& session) {
    GameStatistics& st = session.stats;
    st.SetNewPlayerHoldings();
    const std::string text = session.store().GetString(KEY_STATISTICS);
    if (text.size() <= MIN_RECORD_CHARS) return;
    const RecordMap map = UnpackStored(session, KEY_STATISTICS, text);
    ReadField(map, "gm", st.gems);
    ReadField(map, "rp", st.revivals);
    for (int kind = 1; kind < GameStatistics::NUM_STONE_SLOTS; ++kind) ReadField(map, IndexedKey("S", kind), st.stones[kind]);
    for (int i = 0; i < GameStatistics::NUM_RECORDS; ++i)
        ForEachStatsField(st.stats[i], [&](std::string_view key, auto& field) { ReadField(map, IndexedKey(key, i), field); });
    st.CalcBonuses(false, session.games());
}

void FlushGameStatistics(Session& session) {
    session.store().SetString(KEY_STATISTICS,
                              SessionPacker(session).Pack(BuildStatisticsRecord(session, session.clock().NowTicks())));
    session.store().Save();
}

// ---- options --------------------------------------------------------------------------------

void LoadOptions(Session& session) {
    PreferenceStore& store = session.store();
    GameState& s = session.state;
    float volume = store.GetFloat(KEY_EFFECTS, 1.0f);
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        session.log().Write("Save data: effects volume out of range; using 1");
        volume = 1.0f;
    }
    s.effectsVolume = volume;
    s.confirmBuy = store.GetInt(KEY_CONFIRM_BUY, 1) != 0;
    s.confirmSell = store.GetInt(KEY_CONFIRM_SELL, 1) != 0;
    s.abilityCounters = store.GetInt(KEY_ABILITY_COUNTERS, 1) != 0;
    int pc = store.GetInt(KEY_PLAYER_CLASS, 0);
    if (pc < static_cast<int>(PC::NONE) || pc > static_cast<int>(PC::CLERIC)) {
        session.log().Write("Save data: the last class played (" + std::to_string(pc) + ") is unknown; none is loaded");
        pc = 0;
    }
    s.playerClass = static_cast<PC>(pc);
}

void SaveOptions(Session& session) {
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
    GuardedSyncGameState(session, true);
}

// ---- cloud slot -----------------------------------------------------------------------------

std::string BuildCloudSlot(const GameState& s, int slotNum) {
    std::string text = std::to_string(slotNum) + '\t' + Decimal(s.rank) + '\t' + Decimal(s.rank_xp) + '\n';
    std::string scratch;
    for (const auto& item : s.equip)
        if (item && IsLegendaryGear(*item)) text += PackedText(*item, scratch) + '\t';
    for (const auto& item : s.inv)
        if (item && IsLegendaryGear(*item)) text += PackedText(*item, scratch) + '\t';
    return text;
}

void SaveToCloud(Session& session, int slotNum) {
    if (SocialAPI* social = FindSocialAPI(session))
        social->SaveData(slotNum, BuildCloudSlot(session.state, slotNum));
}

void MergeFromCloud(Session& session, std::string_view data) {
    if (data.empty()) return;
    GameState& s = session.state;
    const auto lines = codecs::Split(data, '\n');
    const auto fields = codecs::Split(lines[0], '\t');
    if (fields.size() < 3) return;
    int32_t slot;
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
    if (TryParseToObsLong(fields[2], rankXp) && rankXp > s.rank_xp) s.rank_xp = rankXp;

    if (lines.size() > 1) {
        for (std::string_view piece : codecs::Split(lines[1], '\t')) {
            if (piece.size() <= 9) continue;
            auto item = ItemInfo::FromPacked(s, session.random(), session.log(), piece);
            // Only real gear slots: a legendary item of type NONE has no slot to go to.
            if (!item || !IsLegendaryGear(*item)) continue;
            const int slotIndex = static_cast<int>(item->type) - 1;
            if (s.soldOut[slotIndex]) continue;
            s.equip[slotIndex] = std::move(item);
        }
    }
    s.CalcStats(session.stats);
}

}  // namespace bm
