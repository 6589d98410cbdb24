// Save data: record layout and order, loading and flushing the player state, the statistics
// and the options, the guarded loads with their backups, and the cloud slot text and merge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Session.h"
#include "model/ItemInfo.h"
#include "persistence/SaveData.h"
#include "platform/Codecs.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;
using Type = ItemInfo::Type;

// A session over a given store, as a new process start on the same device would see it.
std::unique_ptr<Session> SessionOn(const MemoryStore& store, const std::string& device = "test-device") {
    SessionServices s;
    s.random = std::make_unique<SeededRandom>(7);
    s.clock = std::make_unique<FixedClock>();
    // The store is copied, so the session starts from what is stored now, and its own writes,
    // backups among them, do not reach the store passed in. Anything a test sets by hand has to be
    // set before this call.
    s.store = std::make_unique<MemoryStore>(store);
    s.log = std::make_unique<MemoryLog>();
    s.deviceId = device;
    return std::make_unique<Session>(std::move(s));
}

// Gives each test a session of its own over an empty store. Tests change the state or the store
// directly, run the load or flush functions on the session, and then look at the raw store, at the
// log, or at a second session opened by SessionOn to stand for a restart.
class SaveDataTest : public ::testing::Test {
protected:
    SaveDataTest() : session(SessionOn(MemoryStore{})) {}

    MemoryStore& store() { return dynamic_cast<MemoryStore&>(session->store()); }
    MemoryLog& log() { return dynamic_cast<MemoryLog&>(session->log()); }
    GameState& state() { return session->state; }

    std::shared_ptr<ItemInfo> Item(Type type, int quality, int baseLevel = 5) {
        return std::make_shared<ItemInfo>(state(), session->random(), baseLevel, type, quality, 0);
    }
    // Begins an attempt of the class in the mode, as a new fight does.
    void Begin(PC pc, Mode mode) {
        state().playerClass = pc;
        state().gameMode = mode;
        // The class has to be set first, since it selects the slot: p1 Warrior, p2 Mage, p3 Rogue,
        // p4 Cleric. The sync resets the state and then applies the stored record, so fields a
        // test wants to set must be set after Begin. Passing false keeps the mode chosen here
        // instead of the stored one.
        SyncGameState(*session, false);
    }
    RecordMap Stored(const std::string& key) {
        auto map = SessionPacker(*session).Unpack(store().GetString(key));
        // EXPECT is used because ASSERT needs a void function. An unreadable record is reported as
        // a failure and replaced by an empty map, so the caller can go on.
        EXPECT_TRUE(map);
        return map ? *map : RecordMap{};
    }
    std::vector<std::string> Keys(const RecordMap& m) {
        std::vector<std::string> keys;
        for (const auto& e : m) keys.push_back(e.first);
        return keys;
    }

    std::unique_ptr<Session> session;
};

// ---- parsing --------------------------------------------------------------------------------

TEST(TryParseTest, DecimalIntegersWithSpaceAndSign) {
    // Spaces, tabs and line ends around the number are allowed, as are one sign and leading zeros;
    // other characters reject the whole text. The limits are those of int32_t, so 2147483647
    // passes and 2147483648 fails.
    const struct { const char* text; bool ok; int64_t value; } cases[] = {
        {"42", true, 42},        {"  42 ", true, 42},     {"\t-5\r\n", true, -5}, {"+7", true, 7},
        {"-0", true, 0},         {"007", true, 7},        {"", false, 0},         {"   ", false, 0},
        {"-", false, 0},         {"+-1", false, 0},       {"1 2", false, 0},      {"12x", false, 0},
        {"0x10", false, 0},      {"1.5", false, 0},       {"1e3", false, 0},      {"٣", false, 0},
        {"-2147483648", true, -2147483648LL},             {"2147483647", true, 2147483647LL},
        {"2147483648", false, 0}, {"-2147483649", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at 99 to show that a failed parse overwrites the output with 0 and does not leave
        // the old value.
        int32_t n = 99;
        EXPECT_EQ(TryParseToObsInt(c.text, n), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(n, c.value) << '"' << c.text << '"';
    }
    int64_t big = 1;
    EXPECT_TRUE(TryParseToObsLong("-9223372036854775808", big));
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_TRUE(TryParseToObsLong(" 9223372036854775807", big));
    EXPECT_EQ(big, INT64_MAX);
    EXPECT_FALSE(TryParseToObsLong("9223372036854775808", big));
    EXPECT_EQ(big, 0);
    EXPECT_TRUE(TryParseToObsLong("3000000000", big));
    EXPECT_EQ(big, 3000000000LL);
}

// ---- first start and options ----------------------------------------------------------------

TEST_F(SaveDataTest, FirstStartWithAnEmptyStore) {
    LoadSavedGame(*session);
    EXPECT_EQ(state().effectsVolume, 1.0f);
    EXPECT_TRUE(state().confirmBuy);
    EXPECT_TRUE(state().confirmSell);
    EXPECT_TRUE(state().abilityCounters);
    EXPECT_EQ(state().playerClass, PC::NONE);
    EXPECT_EQ(state().gameMode, Mode::NONE);
    EXPECT_EQ(state().level, 0);  // nothing loaded: the first frame begins an attempt
    // A new player holds three revivals and three of each stone, the stones being numbered from 1
    // to 4.
    EXPECT_EQ(session->stats.revivals, 3);
    for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(session->stats.stones[kind], 3);
    EXPECT_EQ(session->stats.gems, 0);
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_TRUE(store().Values().empty());  // loading writes nothing
}

TEST_F(SaveDataTest, OptionsRoundTripAndBadClassValue) {
    state().effectsVolume = 0.25f;
    state().confirmBuy = false;
    state().confirmSell = true;
    state().abilityCounters = false;
    state().playerClass = PC::ROGUE;
    SaveOptions(*session);
    EXPECT_EQ(store().SaveCount(), 1);
    EXPECT_EQ(store().GetInt("confirmbuy", -1), 0);
    EXPECT_EQ(store().GetInt("confirmsell", -1), 1);
    EXPECT_EQ(store().GetInt("playerClass", -1), 3);

    auto next = SessionOn(store());
    LoadOptions(*next);
    EXPECT_EQ(next->state.effectsVolume, 0.25f);
    EXPECT_FALSE(next->state.confirmBuy);
    EXPECT_TRUE(next->state.confirmSell);
    EXPECT_FALSE(next->state.abilityCounters);
    EXPECT_EQ(next->state.playerClass, PC::ROGUE);

    // Any non-zero flag is true; a class number the game does not know loads no class.
    store().SetInt("confirmbuy", 5);
    store().SetInt("playerClass", 9);
    auto odd = SessionOn(store());
    LoadOptions(*odd);
    EXPECT_TRUE(odd->state.confirmBuy);
    EXPECT_EQ(odd->state.playerClass, PC::NONE);
    EXPECT_TRUE(dynamic_cast<MemoryLog&>(odd->log()).Contains("last class played"));
}

// ---- player state ---------------------------------------------------------------------------

TEST_F(SaveDataTest, PlayerStateRecordOrderAndRoundTrip) {
    Begin(PC::MAGE, Mode::STORY);
    GameState& s = state();
    s.stageNum = 3, s.waveNum = 2, s.enemyNum = 4, s.level = 17, s.health = 1234, s.xp = 56;
    s.coins = 7890, s.coins_aquired = 9999, s.rank = 7, s.rank_xp = 3500, s.enemy_kills = 81;
    s.boss_kills = 3, s.ulti_level = 12, s.death_count = 2;
    s.equip[2] = Item(Type::GLOVES, 2);
    s.equip[5] = nullptr;
    s.inv[0] = Item(Type::BOOTS, 1);
    s.inv[23] = Item(Type::HELMET, 4);
    s.stonesActive[1] = true;
    s.stonesActive[3] = true;
    const std::string glovesText = s.equip[2]->packed;
    FlushGameState(*session, false);
    EXPECT_EQ(store().SaveCount(), 1);

    const RecordMap rec = Stored("p2");
    // Entries keep the order in which the flush writes them. Empty places get no key: E5 was
    // cleared, the inventory goes from I0 to I23, and A2 and A4 are missing because those stones
    // are inactive.
    const std::vector<std::string> expected = {"tm", "mo", "sn", "wn", "en", "lv", "hp", "xp", "cn", "cq", "rk",
                                               "rx", "ek", "bk", "ul", "dc", "E0", "E1", "E2", "E3", "E7",
                                               "I0", "I23", "A1", "A3"};
    EXPECT_EQ(Keys(rec), expected);
    EXPECT_EQ(*rec.Find("tm"), std::to_string(FixedClock::kDefaultTicks));
    EXPECT_EQ(*rec.Find("mo"), "1");
    EXPECT_EQ(*rec.Find("A1"), "1");
    EXPECT_EQ(*rec.Find("E2"), glovesText);

    // A new process start on the same device resumes the attempt.
    store().SetInt("playerClass", 2);
    // The playerClass option just set, 2 for the Mage, must be in place before SessionOn copies
    // the store; LoadSavedGame uses it to choose slot p2.
    auto next = SessionOn(store());
    LoadSavedGame(*next);
    const GameState& t = next->state;
    EXPECT_EQ(t.playerClass, PC::MAGE);
    EXPECT_EQ(t.gameMode, Mode::STORY);
    EXPECT_EQ(std::vector<int64_t>({t.stageNum, t.waveNum, t.enemyNum, t.level, t.xp, t.coins, t.coins_aquired, t.rank,
                                    t.rank_xp, t.enemy_kills, t.boss_kills, t.ulti_level, t.death_count}),
              std::vector<int64_t>({3, 2, 4, 17, 56, 7890, 9999, 7, 3500, 81, 3, 12, 2}));
    // Loaded health is held to the maximum worked out for the loaded level and gear, so 1234 comes
    // back only if that maximum allows it.
    EXPECT_EQ(t.health, std::min<int64_t>(1234, t.max_health));
    ASSERT_TRUE(t.equip[2]);
    EXPECT_EQ(t.equip[2]->type, Type::GLOVES);
    EXPECT_EQ(t.equip[2]->quality, 2);
    ASSERT_TRUE(t.inv[0] && t.inv[23]);
    EXPECT_EQ(t.inv[23]->quality, 4);
    EXPECT_EQ(t.inv[23]->type, Type::HELMET);
    EXPECT_TRUE(t.stonesActive[1] && t.stonesActive[3]);
    EXPECT_FALSE(t.stonesActive[2] || t.stonesActive[4]);
    EXPECT_TRUE(t.soldOut[0]);  // the legendary helmet in the inventory counts as owned
    EXPECT_TRUE(dynamic_cast<MemoryLog&>(next->log()).Lines().empty());
}

TEST_F(SaveDataTest, EmptyLegsSlotReloadsWithStartingLegsAtProcessStart) {
    Begin(PC::WARRIOR, Mode::ENDLESS);
    state().level = 30;
    // The record gets no E5 and no E1 from these two empty slots, so on reload no saved item
    // replaces what the fresh state put there.
    state().equip[5] = nullptr;  // legs
    state().equip[1] = nullptr;  // chest
    state().equip[0] = Item(Type::HELMET, 3, 30);
    FlushGameState(*session, false);
    store().SetInt("playerClass", 1);

    auto next = SessionOn(store());
    LoadSavedGame(*next);
    const GameState& t = next->state;
    EXPECT_EQ(t.gameMode, Mode::ENDLESS);
    EXPECT_EQ(t.level, 30);
    // The fresh state ran with the mode still NONE, so Campaign starting gear filled the slots
    // before the saved items went in.
    for (int slot : {1, 5}) {
        ASSERT_TRUE(t.equip[slot]) << slot;
        EXPECT_EQ(t.equip[slot]->quality, 0);
        // Base level 1 tells the starting gear from anything made for the saved level 30.
        EXPECT_EQ(t.equip[slot]->base_level, 1);
    }
    EXPECT_EQ(t.equip[5]->type, Type::LEGS);
    EXPECT_EQ(t.equip[0]->quality, 3);
}

TEST_F(SaveDataTest, ResumedAttemptKeepsItsAchievementHealthAtProcessStart) {
    // The Warrior's 25 Boss Lair bosses give +15% health; the attempt was saved at full health.
    session->stats.stats[1].best_ulti_bosses = 25;
    // The bonus must exist before CalcStats runs below; otherwise boosted would hold the plain
    // maximum and the test would prove nothing.
    session->stats.CalcBonuses(false, session->games());
    ASSERT_EQ(session->stats.healthBonus, 15);
    FlushGameStatistics(*session);
    Begin(PC::WARRIOR, Mode::STORY);
    state().level = 10;
    state().CalcStats(session->stats);
    state().health = state().max_health;
    const int64_t boosted = state().max_health;
    FlushGameState(*session, false);
    store().SetInt("playerClass", 1);

    auto next = SessionOn(store());
    LoadSavedGame(*next);
    EXPECT_EQ(next->stats.healthBonus, 15);
    EXPECT_EQ(next->state.max_health, boosted);
    // Health is capped at the maximum when loaded. Were that done before the statistics bonus
    // counted, the attempt would come back with the lower, unboosted health.
    EXPECT_EQ(next->state.health, boosted);
}

TEST_F(SaveDataTest, StoneEntriesNeedAValueAboveZero) {
    RecordMap rec;
    rec.Set("lv", "4");
    rec.Set("A1", "1");
    rec.Set("A2", "0");
    rec.Set("A3", "x");
    rec.Set("A4", " 2 ");
    // Written before Begin, whose sync then reads it. Level 4 below proves that the record was
    // accepted, so the inactive stones come from their values: 0 is not above zero and x does not
    // parse, while 2 between spaces does.
    store().SetString("p1", SessionPacker(*session).Pack(rec));
    Begin(PC::WARRIOR, Mode::STORY);
    EXPECT_EQ(state().level, 4);
    EXPECT_TRUE(state().stonesActive[1]);
    EXPECT_FALSE(state().stonesActive[2]);
    EXPECT_FALSE(state().stonesActive[3]);
    EXPECT_TRUE(state().stonesActive[4]);
}

// The mark of an attempt waiting for its score screen comes last and only while set, so a
// record of a running attempt is as it always was; a record without it reads as not ended.
TEST_F(SaveDataTest, EndedAttemptMarkIsWrittenLastAndOnlyWhileSet) {
    Begin(PC::MAGE, Mode::STORY);
    FlushGameState(*session, false);
    EXPECT_FALSE(Stored("p2").Contains("ao"));
    state().attempt_over = true;
    FlushGameState(*session, false);
    const std::vector<std::string> keys = Keys(Stored("p2"));
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "ao");
    EXPECT_EQ(*Stored("p2").Find("ao"), "1");
    state() = GameState{};
    Begin(PC::MAGE, Mode::STORY);
    EXPECT_TRUE(state().attempt_over);

    const struct {
        const char* value;
        bool ended;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"x", false}};
    // A null value stands for a record without the ao entry. Unparsable text reads as 0 and so
    // counts as not ended.
    for (const auto& c : cases) {
        RecordMap rec;
        rec.Set("lv", "4");
        if (c.value) rec.Set("ao", c.value);
        store().SetString("p1", SessionPacker(*session).Pack(rec));
        state() = GameState{};
        Begin(PC::WARRIOR, Mode::STORY);
        EXPECT_EQ(state().attempt_over, c.ended) << (c.value ? c.value : "(none)");
    }
}

// The monster on screen is written after the attempt's other entries while one is kept, and
// read back only whole and in range; anything else leaves none (with one log line).
TEST_F(SaveDataTest, MonsterOnScreenRoundTripsAndDamagedOnesAreDropped) {
    Begin(PC::ROGUE, Mode::STORY);
    state().monster_kind = 4;
    state().monster_health = 1234;
    state().monster_mana = 2;
    FlushGameState(*session, false);
    const std::vector<std::string> keys = Keys(Stored("p3"));
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()), (std::vector<std::string>{"mk", "mh", "mm"}));
    state() = GameState{};
    Begin(PC::ROGUE, Mode::STORY);
    EXPECT_EQ(state().monster_kind, 4);
    EXPECT_EQ(state().monster_health, 1234);
    EXPECT_EQ(state().monster_mana, 2);

    const struct {
        const char* kind;
        const char* health;
        const char* mana;
        int32_t wantKind;
    } cases[] = {
        {"1", "50", "0", 1}, {"1", "50", nullptr, 1}, {"5", "50", "0", -1}, {"-1", "50", "0", -1},
        {"x", "50", "0", -1}, {"2", "0", "0", -1},   {"2", nullptr, "0", -1}, {"2", "50", "-3", -1},
    };
    // A wantKind of -1 means no monster. Kinds 5, -1 and x are refused, health has to be present
    // and above zero, and mana may be missing but not negative.
    for (const auto& c : cases) {
        RecordMap rec;
        rec.Set("lv", "4");
        rec.Set("mk", c.kind);
        if (c.health) rec.Set("mh", c.health);
        if (c.mana) rec.Set("mm", c.mana);
        store().SetString("p1", SessionPacker(*session).Pack(rec));
        state() = GameState{};
        Begin(PC::WARRIOR, Mode::STORY);
        EXPECT_EQ(state().monster_kind, c.wantKind) << c.kind << " " << (c.health ? c.health : "-");
        // Only the monster is dropped; the rest of the record is still applied.
        EXPECT_EQ(state().level, 4);
    }
}

TEST_F(SaveDataTest, UnparsableNumbersReadAsZeroAndAbsentOnesStayFresh) {
    RecordMap rec;
    rec.Set("hp", "12x");
    rec.Set("cn", "");
    rec.Set("rk", "999");  // out of range: the highest rank
    store().SetString("p3", SessionPacker(*session).Pack(rec));
    // Left-over values from before the sync: the coins entry is present but empty and reads as 0,
    // xp has no entry and takes the fresh value, so neither 5 nor 77 may remain.
    state().coins = 5;
    state().xp = 77;
    Begin(PC::ROGUE, Mode::STORY);
    EXPECT_EQ(state().coins, 0);
    EXPECT_EQ(state().xp, 0);       // fresh
    EXPECT_EQ(state().level, 1);    // fresh
    EXPECT_EQ(state().enemyNum, 1); // fresh
    // A rank past the end is cut to 50 and logged, which keeps it usable as an index into the rank
    // tables.
    EXPECT_EQ(state().rank, 50);
    EXPECT_TRUE(log().Contains("rank 999"));
}

TEST_F(SaveDataTest, SyncWithoutModeKeepsTheMenuChoice) {
    Begin(PC::CLERIC, Mode::ENDLESS);
    state().level = 9;
    FlushGameState(*session, false);
    state().gameMode = Mode::ULTIMATE;  // chosen in the menu
    // The record in p4 still says ENDLESS. With false the sync leaves the mode alone and the level
    // is still 9; with true the mode comes from the record as well.
    SyncGameState(*session, false);
    EXPECT_EQ(state().gameMode, Mode::ULTIMATE);
    EXPECT_EQ(state().level, 9);
    SyncGameState(*session, true);
    EXPECT_EQ(state().gameMode, Mode::ENDLESS);
}

TEST_F(SaveDataTest, SlotsOfDifferentClassesStayApart) {
    Begin(PC::WARRIOR, Mode::STORY);
    state().rank = 5;
    FlushGameState(*session, false);
    Begin(PC::MAGE, Mode::STORY);
    EXPECT_EQ(state().rank, 0);
    state().rank = 9;
    FlushGameState(*session, false);
    Begin(PC::WARRIOR, Mode::STORY);
    EXPECT_EQ(state().rank, 5);
}

TEST_F(SaveDataTest, FlushWithoutAClassWritesOnlyTheStatistics) {
    state().playerClass = PC::NONE;
    // Without a class there is no slot to write to, so neither value of the flag touches the store
    // or saves it. The statistics belong to no single class and are written all the same.
    FlushGameState(*session, false);
    FlushGameState(*session, true);
    EXPECT_TRUE(store().Values().empty());
    EXPECT_EQ(store().SaveCount(), 0);
    FlushGameStatistics(*session);
    EXPECT_TRUE(store().HasKey("s"));
    EXPECT_EQ(store().Values().size(), 1u);
    EXPECT_EQ(store().SaveCount(), 1);
}

// ---- statistics -----------------------------------------------------------------------------

TEST_F(SaveDataTest, StatisticsRecordOrderAndRoundTrip) {
    GameStatistics& st = session->stats;
    st.gems = 1500;
    st.revivals = 0;
    // Only entries 1 to 4 have keys, S1 to S4. Entry 0 stays 0 because the record would not carry
    // another value into the comparison below.
    st.stones = {0, 1, 0, 7, 2};
    // Values depend on the record index, so records swapped between classes show up. total_coins
    // starts above the 32-bit range to prove that it is kept as a 64-bit number.
    for (int i = 0; i < GameStatistics::NUM_RECORDS; ++i) {
        auto& r = st.stats[i];
        r.rank = 10 + i, r.rank_xp = 1000 * i, r.enemy_kills = 5000 + i, r.boss_kills = 40 + i, r.ulti_kills = i;
        r.max_stage_completed = i, r.ulti_level = 3 * i, r.death_count = 7 + i, r.total_coins = 3000000000LL + i;
        r.best_waves = 20 + i, r.best_kills = 300 + i, r.best_ulti_bosses = i, r.best_story_points = 12345 + i;
    }
    FlushGameStatistics(*session);
    const RecordMap rec = Stored("s");
    // tm, gm and rp make 3, the stones 4, and each of the 5 records has 13 fields: 72 entries in
    // all.
    ASSERT_EQ(rec.size(), 3u + 4u + 13u * 5u);
    const std::vector<std::string> keys = Keys(rec);
    // The first 21 keys are the 7 leading ones, the 13 of record 0, and rk1, which shows that
    // records follow one another whole instead of being grouped by field.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 21),
              std::vector<std::string>({"tm", "gm", "rp", "S1", "S2", "S3", "S4", "rk0", "rx0", "ek0", "bk0", "uk0",
                                        "ms0", "ul0", "dc0", "cn0", "Bw0", "Bk0", "Bu0", "Bp0", "rk1"}));
    EXPECT_EQ(keys.back(), "Bp4");
    EXPECT_EQ(*rec.Find("ek2"), "5002");  // the Mage's monster kills
    EXPECT_EQ(*rec.Find("cn4"), "3000000004");

    auto next = SessionOn(store());
    SyncGameStatistics(*next);
    EXPECT_EQ(next->stats.gems, 1500);
    EXPECT_EQ(next->stats.revivals, 0);
    EXPECT_EQ(next->stats.stones, st.stones);
    EXPECT_EQ(next->stats.stats, st.stats);
    // Achievements and bonuses are recomputed from what was loaded.
    GameStatistics expected = next->stats;
    // The record holds no achievements or bonuses. Recalculating a copy from the loaded counts
    // must change nothing, which shows that the load had already done so.
    NullGamesService quiet;
    expected.CalcBonuses(false, quiet);
    EXPECT_EQ(next->stats.haveAchList, expected.haveAchList);
    EXPECT_EQ(next->stats.damageBonus, expected.damageBonus);
}

// ---- unreadable records ---------------------------------------------------------------------

struct CorruptCase {
    const char* name;
    // Builds the bad text for a given session, whose key some cases need. It is a plain function
    // pointer, so the lambdas in the table cannot capture anything.
    std::string (*make)(const Session&);
    const char* reason;
};

std::string PackedWith(const std::string& key, const RecordMap& m) { return Packer(key).Pack(m); }
// Level 40 and rank 12 differ from a fresh state's 1 and 0, so values taken over from a rejected
// record would be noticed.
RecordMap SomeRecord() {
    RecordMap m;
    m.Set("lv", "40");
    m.Set("rk", "12");
    return m;
}

// A later test picks entries by position, 0 for bad Base64 and 3 for the foreign device, so the
// order matters.
const CorruptCase kCorrupt[] = {
    {"bad base64", [](const Session&) { return std::string("this is not a packed record at all!!"); }, "Base64"},
    {"bad padding", [](const Session&) { return codecs::Base64Encode(std::string(32, '\x55')); }, "padding"},
    {"digest mismatch",
     [](const Session& s) {
         std::string t = SessionPacker(s).Pack(SomeRecord());
         // The fourth character is swapped for another letter, so the text remains valid Base64 of
         // the same length and the damage comes out only after decoding.
         t[3] = t[3] == 'A' ? 'B' : 'A';
         return t;
     },
     ""},
    {"foreign device", [](const Session&) { return PackedWith(Packer::DeviceKey("someone else's phone"), SomeRecord()); },
     ""},
    {"repeated key",
     [](const Session& s) {
         // Written by hand: the game's own packer never repeats a key.
         const std::string payload = "lv\t40\nlv\t41";
         // The block is the 16-byte digest followed by the payload, with digest byte i % 16 added
         // to payload byte i. Digest and key are both right here, which leaves the repeated lv as
         // the only reason to refuse the record.
         const std::string d = codecs::Md5(payload);
         std::string block = d;
         for (size_t i = 0; i < payload.size(); ++i) block.push_back(char(payload[i] + d[i % 16]));
         return codecs::Base64Encode(*codecs::DesEncrypt(SessionPacker(s).key(), block));
     },
     "repeats the key"},
};

TEST_F(SaveDataTest, UnreadablePlayerStateIsBackedUpLoggedAndStartsFresh) {
    for (const auto& c : kCorrupt) {
        SCOPED_TRACE(c.name);
        // Each case needs its own session, because a single log line and the name p1.bad1 are
        // expected only when nothing was logged or backed up before.
        auto s = SessionOn(MemoryStore{});
        auto& st = dynamic_cast<MemoryStore&>(s->store());
        auto& lg = dynamic_cast<MemoryLog&>(s->log());
        const std::string text = c.make(*s);
        st.SetString("p1", text);
        st.SetInt("playerClass", 1);
        st.SetString("s", SessionPacker(*s).Pack([] { RecordMap m; m.Set("gm", "77"); return m; }()));
        LoadSavedGame(*s);
        // The failed player-state load does not stop the statistics load.
        EXPECT_EQ(s->stats.gems, 77);
        ASSERT_EQ(lg.Lines().size(), 1u);
        EXPECT_EQ(lg.Lines()[0].rfind("Corrupt data: ", 0), 0u) << lg.Lines()[0];
        EXPECT_NE(lg.Lines()[0].find(c.reason), std::string::npos) << lg.Lines()[0];
        EXPECT_NE(lg.Lines()[0].find("p1.bad1"), std::string::npos);
        EXPECT_EQ(st.GetString("p1.bad1"), text);
        // The fresh state stays; the next flush overwrites the slot, the backup survives.
        EXPECT_EQ(s->state.level, 1);
        EXPECT_EQ(s->state.rank, 0);
        FlushGameState(*s, false);
        EXPECT_NE(st.GetString("p1"), text);
        EXPECT_TRUE(SessionPacker(*s).Unpack(st.GetString("p1")));
        EXPECT_EQ(st.GetString("p1.bad1"), text);
    }
}

TEST_F(SaveDataTest, UnreadableStatisticsKeepNewPlayerHoldingsAndTheNewestBackup) {
    store().SetString("s", kCorrupt[0].make(*session));
    // Spent revivals are set first so that the 3 below can only come from the reset that goes with
    // a failed load.
    session->stats.revivals = 0;
    session->stats.gems = 12;
    EXPECT_FALSE(GuardedSyncGameStatistics(*session));
    EXPECT_EQ(session->stats.revivals, 3);
    EXPECT_EQ(session->stats.stones[2], 3);
    EXPECT_TRUE(log().Contains("Corrupt data: record \"s\""));
    // A second unreadable text goes on top; the first is kept below it.
    const std::string first = store().GetString("s");
    const std::string second = kCorrupt[3].make(*session);
    store().SetString("s", second);
    EXPECT_FALSE(GuardedSyncGameStatistics(*session));
    EXPECT_EQ(store().GetString("s.bad1"), second);
    EXPECT_EQ(store().GetString("s.bad2"), first);
}

TEST_F(SaveDataTest, ShortTextsCountAsNoRecord) {
    store().SetString("p4", "twenty chars exactly");  // 20 characters
    store().SetString("s", "");
    Begin(PC::CLERIC, Mode::STORY);
    // True means that nothing went wrong: an absent record is no failed load, so there is no log
    // line and no backup, although the text in p4 is not a packed record.
    EXPECT_TRUE(GuardedSyncGameStatistics(*session));
    EXPECT_EQ(state().level, 1);
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_FALSE(store().HasKey("p4.bad1"));
}

// ---- cloud slot -----------------------------------------------------------------------------

class CloudTest : public SaveDataTest {
protected:
    // Begin comes first because its sync would reset the rank. The Warrior is class 1, the number
    // at the start of the slot texts below.
    void SetUp() override {
        Begin(PC::WARRIOR, Mode::STORY);
        state().rank = 7;
        state().rank_xp = 3500;
    }
};

TEST_F(CloudTest, SlotText) {
    // The first line holds class, rank and rank experience, separated by tabs. With no legendary
    // item owned, nothing follows the line end.
    EXPECT_EQ(BuildCloudSlot(state(), 1), "1\t7\t3500\n");
    auto sword = Item(Type::WEAPON, 4), belt = Item(Type::BELT, 4);
    state().equip[3] = sword;
    state().inv[6] = belt;
    state().inv[2] = Item(Type::BOOTS, 3);  // not legendary
    // Worn items come before the inventory, and a tab follows each item, the last one too. Quality
    // 4 is legendary, so the boots of quality 3 are left out.
    EXPECT_EQ(BuildCloudSlot(state(), 1), "1\t7\t3500\n" + sword->packed + "\t" + belt->packed + "\t");
}

TEST_F(CloudTest, RankAndRankXpAreOnlyRaisedEachOnItsOwn) {
    const struct { const char* line; int rank; int64_t rankXp; } cases[] = {
        {"1\t5\t1000", 7, 3500},   // lower: nothing lowers
        {"1\t9\t1000", 9, 3500},   // rank up only
        {"1\t5\t9000", 7, 9000},   // rank experience up only
        {"1\tx\t4000\n", 7, 4000}, // an unparsable field changes nothing of its own
        {" 1 \t8\t3501\r", 8, 3501},
    };
    for (const auto& c : cases) {
        state().rank = 7;
        state().rank_xp = 3500;
        // Each field ends as the larger of the cloud and the local value: 9 and 1000 against 7 and
        // 3500 give 9 and 3500. Blanks and a carriage return around a number are ignored, so the
        // last case counts too.
        MergeFromCloud(*session, c.line);
        EXPECT_EQ(state().rank, c.rank) << c.line;
        EXPECT_EQ(state().rank_xp, c.rankXp) << c.line;
    }
}

TEST_F(CloudTest, OtherClassesAndMalformedFirstLinesChangeNothing) {
    // The first five are refused in turn: another class, no text at all, a missing field, an empty
    // first line, a class that is no number. The last is good and serves as the control; it also
    // shows that the first line needs no line end.
    for (const char* text : {"2\t9\t5000", "", "1\t9", "\n1\t9\t5000", "one\t9\t5000", "1\t9\t5000"}) {
        state().rank = 7;
        state().max_health = 1;  // would be recomputed by a merge that gets past the first line
        MergeFromCloud(*session, text);
        if (std::string(text) == "1\t9\t5000") {
            EXPECT_EQ(state().rank, 9);
            EXPECT_GT(state().max_health, 1);
        } else {
            EXPECT_EQ(state().rank, 7) << text;
            EXPECT_EQ(state().max_health, 1) << text;
        }
    }
}

TEST_F(CloudTest, LegendaryHelmetOnlyWhenTheClassOwnsNone) {
    auto cloudHelmet = Item(Type::HELMET, 4, 20);
    const std::string text = "1\t7\t3500\n" + cloudHelmet->packed + "\t";
    // Owned (in the inventory): not restored.
    state().inv[4] = Item(Type::HELMET, 4, 3);
    // Run after each change made to the inventory by hand, so that what the state derives from its
    // items is up to date when the merge asks whether a legendary helmet is owned.
    state().CalcStats(session->stats);
    auto ordinary = state().equip[0];
    MergeFromCloud(*session, text);
    // Pointers are compared, so even an equal copy put in its place would fail.
    EXPECT_EQ(state().equip[0], ordinary);
    // Not owned: it replaces the ordinary helmet, which is gone.
    state().inv[4] = nullptr;
    state().CalcStats(session->stats);
    MergeFromCloud(*session, text);
    ASSERT_TRUE(state().equip[0]);
    EXPECT_NE(state().equip[0], ordinary);
    EXPECT_EQ(state().equip[0]->quality, 4);
    EXPECT_EQ(state().equip[0]->type, Type::HELMET);
    EXPECT_TRUE(state().soldOut[0]);
    for (const auto& item : state().inv) EXPECT_NE(item, ordinary);
}

TEST_F(CloudTest, SecondLineSkipsShortPiecesNonLegendaryItemsAndTheTrailingTab) {
    auto ring = Item(Type::GLOVES, 4), plain = Item(Type::BOOTS, 2);
    auto stone = std::make_shared<ItemInfo>(state(), session->random(), 1, Type::STONE, 4, 0);
    const std::string before = state().equip[6] ? state().equip[6]->packed : "";
    // The gloves come last, after short, ordinary, empty and unreadable pieces, so they are
    // restored only if a bad piece is skipped and does not end the loop. The trailing tab leaves
    // one more empty piece.
    const std::string text = "1\t7\t3500\n1:2:3\t" + plain->packed + "\t\t" + stone->packed + "\t" +
                             "0:0:0:4:1:0:0:0\t" + "garbage-text-here\t" + ring->packed + "\t";
    MergeFromCloud(*session, text);
    ASSERT_TRUE(state().equip[2]);
    EXPECT_EQ(state().equip[2]->type, Type::GLOVES);
    EXPECT_EQ(state().equip[2]->quality, 4);
    EXPECT_EQ(state().equip[6] ? state().equip[6]->packed : "", before);  // boots untouched
}

}  // namespace
}  // namespace bm
