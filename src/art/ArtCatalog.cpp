/*
 * Builds one in-memory catalogue of sprite ids on first use and answers lookups against it. Build
 * registers each id with its size and a closure that calls a generator in parts, so no SVG is
 * drawn until SvgFor runs the closure. Add keeps the registration order while the map serves
 * lookups, and the sprite lists are filled in the same loops, which makes loop order part of how
 * callers index them. MonsterName stands apart: it works a display name out of the id text alone,
 * so it must be kept in step with how Build forms ids.
 */
#include "art/ArtCatalog.h"

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "art/ArtParts.h"

namespace bm::art {
namespace {

struct Entry {
    SpriteSize size;
    // Holds its arguments by value, because it is called long after the loop variables in Build
    // are gone.
    std::function<std::string()> make;
};

// Every sprite in catalogue order, and the lists built from the same ids.
struct Catalog {
    // Kept beside the map because the map sorts its keys as text and so loses the registration
    // order.
    std::vector<std::string> order;
    // The transparent comparator lets find take a string_view without building a temporary
    // std::string.
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> special, str, agil, mag, boss, ulti, back;
    std::vector<std::string> abilities, equip, stones, achievements, classes, bars;

    // Ids must be unique: a repeated id would be appended to order again, while emplace would keep
    // the first entry and drop the new one.
    void Add(std::string id, SpriteSize size, std::function<std::string()> make) {
        // The copy into order has to come first, since the next line moves id away.
        order.push_back(id);
        entries.emplace(std::move(id), Entry{size, std::move(make)});
    }
};

// Pads to two digits, so 7 gives "07" and 25 gives "25"; this keeps ids at a fixed width.
std::string Two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

constexpr std::array<const char*, 4> kClassNames = {"warrior", "mage", "rogue", "cleric"};
constexpr std::array<const char*, 8> kTypeNames = {"helmet", "chest", "gloves", "weapon",
                                                   "belt",   "legs",  "boots",  "shield"};
constexpr std::array<const char*, 4> kStoneNames = {"xp", "coin", "damage", "train"};
constexpr std::array<const char*, 12> kAbilityNames = {
    "shield_slam", "reinforce", "berserker", "ice_nova",   "fireball", "mage_armor",
    "poison",      "flurry",    "evasion",   "holy_shock", "heal",     "divine_shield"};
constexpr std::array<const char*, 14> kAchievementNames = {
    "kills",           "boss_kills",   "coins",     "campaign/warrior", "campaign/mage", "campaign/rogue",
    "campaign/cleric", "lair/warrior", "lair/mage", "lair/rogue",       "lair/cleric",   "endless",
    "points",          "ranks"};
// Each name needs a matching "bar/" row in kChrome, because Build only lists these ids in bars and
// does not register them there.
constexpr std::array<const char*, 4> kBarNames = {"health", "mana", "xp", "prestige"};

// Chrome pieces with their sizes; the pictures come from parts::Chrome by the name after "ui/".
struct ChromePiece {
    const char* name;
    SpriteSize size;
};
constexpr std::array<ChromePiece, 21> kChrome = {{
    {"panel", {336, 560}},
    {"dialog", {320, 400}},
    {"button/accept", {140, 48}},
    {"button/decline", {140, 48}},
    {"button/neutral", {140, 48}},
    {"button/pressed", {140, 48}},
    {"close", {44, 44}},
    {"arrow/open", {32, 32}},
    {"arrow/close", {32, 32}},
    {"bar/frame", {240, 20}},
    {"bar/health", {240, 20}},
    {"bar/mana", {240, 20}},
    {"bar/xp", {240, 20}},
    {"bar/prestige", {240, 20}},
    {"pause", {360, 640}},
    {"slot", {72, 72}},
    {"cool", {72, 72}},
    {"checkbox/off", {32, 32}},
    {"checkbox/on", {32, 32}},
    {"menu", {44, 44}},
    {"tap", {96, 96}},
}};

// Fills the catalogue group by group. Generators mostly count from 0 while many ids count from 1,
// so the loops convert between the two in the id or in the closure.
Catalog Build() {
    Catalog c;
    // Monsters.
    const SpriteSize monster{200, 200, 0.5f, 0.04f};
    const char* typeNames[3] = {"str", "agil", "mag"};
    // Parallel to typeNames: the same type index picks the id segment and the list that receives
    // the id.
    std::vector<std::string>* lists[3] = {&c.str, &c.agil, &c.mag};
    for (int type = 0; type < 3; ++type) {
        for (int i = 0; i < kMonstersPerType; ++i) {
            std::string id = std::string("monster/") + typeNames[type] + "/" + Two(i);
            // The number packs wave slot and stage: 37 gives slot 37 % 5 = 2 and stage 37 / 5 = 7.
            // MonsterName unpacks it the same way.
            c.Add(id, monster, [type, i] { return parts::Monster(type, i % 5, i / 5); });
            lists[type]->push_back(id);
        }
    }
    for (int s = 0; s < 10; ++s) {
        // The id is one-based and the generator zero-based, so "boss/stage/01" draws StageBoss(0).
        std::string id = "boss/stage/" + Two(s + 1);
        c.Add(id, {260, 260, 0.5f, 0.04f}, [s] { return parts::StageBoss(s); });
        c.boss.push_back(id);
    }
    for (int i = 0; i < 25; ++i) {
        std::string id = "boss/lair/" + Two(i + 1);
        c.Add(id, {280, 280, 0.5f, 0.04f}, [i] { return parts::LairBoss(i); });
        c.ulti.push_back(id);
    }
    // The gem goes in before the chests so that it takes index 0 of the special list.
    c.Add("special/gem", {160, 160, 0.5f, 0.05f}, [] { return parts::GemMonster(); });
    c.special.push_back("special/gem");
    for (int k = 1; k <= 4; ++k) {
        // Closed precedes open, so chest k lands at 2k − 1 and 2k; chest 3 is at 5 closed and 6
        // open.
        for (bool open : {false, true}) {
            std::string id = "special/chest" + std::to_string(k) + (open ? "/open" : "/closed");
            c.Add(id, {160, 160, 0.5f, 0.05f}, [k, open] { return parts::Chest(k, open); });
            c.special.push_back(id);
        }
    }
    // The lair loop is the outer one, so the ten stage backgrounds fill indices 0 to 9 and the ten
    // lair ones 10 to 19.
    for (int lair = 0; lair < 2; ++lair) {
        for (int s = 0; s < 10; ++s) {
            std::string id = std::string(lair ? "back/lair/" : "back/stage/") + Two(s + 1);
            c.Add(id, {360, 640}, [s, lair] { return parts::Background(s, lair != 0); });
            c.back.push_back(id);
        }
    }
    // Items.
    for (int pc = 0; pc < 4; ++pc) {
        for (int t = 0; t < 8; ++t) {
            // With tier innermost, an item sits at pc × 32 + t × 4 + tier − 1.
            // "equip/mage/weapon/q2" has pc 1, t 3 and tier 2, which gives 32 + 12 + 1 = 45.
            for (int tier = 1; tier <= 4; ++tier) {
                std::string id = std::string("equip/") + kClassNames[pc] + "/" + kTypeNames[t] + "/q" +
                                 std::to_string(tier);
                c.Add(id, {96, 96}, [pc, t, tier] { return parts::Equipment(pc, t + 1, tier); });
                c.equip.push_back(id);
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        std::string id = std::string("stone/") + kStoneNames[k];
        c.Add(id, {96, 96}, [k] { return parts::Stone(k + 1); });
        c.stones.push_back(id);
    }
    // These single pictures are reached by their id constants and join no sprite list.
    c.Add(std::string(kCoinPiece), {24, 24}, [] { return parts::Coin(true); });
    c.Add(std::string(kGemPiece), {24, 24}, [] { return parts::Gem(true); });
    c.Add(std::string(kCoinIcon), {32, 32}, [] { return parts::Coin(false); });
    c.Add(std::string(kGemIcon), {32, 32}, [] { return parts::Gem(false); });
    c.Add(std::string(kPotionIcon), {96, 96}, [] { return parts::Potion(); });
    // Icons and pictures.
    for (int a = 0; a < 12; ++a) {
        std::string id = std::string("ability/") + kAbilityNames[a];
        c.Add(id, {96, 96}, [a] { return parts::AbilityIcon(a + 1); });
        c.abilities.push_back(id);
    }
    for (int i = 0; i < 14; ++i) {
        std::string id = std::string("ach/") + kAchievementNames[i];
        c.Add(id, {96, 96}, [i] { return parts::AchievementIcon(i); });
        c.achievements.push_back(id);
    }
    for (int pc = 0; pc < 4; ++pc) {
        std::string id = std::string("class/") + kClassNames[pc];
        c.Add(id, {128, 128}, [pc] { return parts::ClassPortrait(pc); });
        c.classes.push_back(id);
    }
    c.Add(std::string(kDeathImage), {128, 128}, [] { return parts::DeathPicture(); });
    c.Add(std::string(kRevivalImage), {128, 128}, [] { return parts::RevivalPicture(); });
    c.Add(std::string(kAttackHit), {160, 160}, [] { return parts::HitMarker(false); });
    c.Add(std::string(kMagicHit), {160, 160}, [] { return parts::HitMarker(true); });
    c.Add(std::string(kSpark), {32, 32}, [] { return parts::Spark(); });
    c.Add(std::string(kModeCampaign), {96, 96}, [] { return parts::ModeIcon(0); });
    c.Add(std::string(kModeEndless), {96, 96}, [] { return parts::ModeIcon(1); });
    c.Add(std::string(kModeLair), {96, 96}, [] { return parts::ModeIcon(2); });
    c.Add(std::string(kLock), {32, 32}, [] { return parts::Lock(); });
    c.Add(std::string(kAppIcon), {192, 192}, [] { return parts::AppIcon(); });
    // Chrome.
    for (const ChromePiece& piece : kChrome) {
        // The name is copied into a std::string that the closure owns, and the size is captured
        // too, so the picture is drawn at exactly the size SizeOf reports.
        std::string name = piece.name;
        SpriteSize size = piece.size;
        c.Add("ui/" + name, size, [name, size] { return parts::Chrome(name, size.width, size.height); });
    }
    for (int q = 0; q <= 4; ++q) {
        std::string name = "quality/" + std::to_string(q);
        c.Add("ui/" + name, {72, 72}, [name] { return parts::Chrome(name, 72, 72); });
    }
    // The kChrome loop has already registered these ids; here they are only gathered in bar type
    // order.
    for (const char* bar : kBarNames) c.bars.push_back(std::string("ui/bar/") + bar);
    return c;
}

// The function-local static is built once, on the first call, and C++ makes that initialisation
// thread-safe. Nothing changes it afterwards, so the list references handed out below stay valid
// while the program runs.
const Catalog& Get() {
    static const Catalog catalog = Build();
    return catalog;
}

}  // namespace

std::optional<std::string> SvgFor(std::string_view id) {
    const Catalog& c = Get();
    auto it = c.entries.find(id);
    if (it == c.entries.end()) return std::nullopt;
    // The generator runs on every call and nothing is cached, so a caller that needs the picture
    // repeatedly should keep the result.
    return it->second.make();
}

// Reads the stored size without generating the picture.
std::optional<SpriteSize> SizeOf(std::string_view id) {
    const Catalog& c = Get();
    auto it = c.entries.find(id);
    if (it == c.entries.end()) return std::nullopt;
    return it->second.size;
}

namespace {

// The fifteen base creatures in catalogue order (type × 5 + wave slot), the stage lands they
// are coloured for, the Boss Lair designs and their colourings, and the chests.
constexpr std::array<std::string_view, 15> kCreatureNames = {
    "Ogre", "Golem", "Boar", "Troll", "Minotaur", "Goblin", "Wolf", "Bat", "Lizard", "Spider",
    "Cultist", "Eye", "Shroom", "Ghost", "Sorcerer"};
constexpr std::array<std::string_view, 10> kStageLands = {"Meadow", "Forest", "Hill",    "Desert", "Swamp",
                                                          "Cave",   "Snow",   "Volcano", "Ruin",   "Citadel"};
// The creature each stage's boss is a champion of (as the boss pictures are drawn).
constexpr std::array<int, 10> kStageBossBase = {0, 5, 1, 8, 12, 9, 3, 4, 13, 14};
// Designs repeat within each group of five lair bosses, and the colouring changes from one group
// to the next.
constexpr std::array<std::string_view, 5> kLairDesigns = {"Dragon", "Demon", "Lich", "Knight", "Hydra"};
constexpr std::array<std::string_view, 5> kLairColourings = {"Ember", "Void", "Venom", "Frost", "Gilded"};
constexpr std::array<std::string_view, 4> kChestNames = {"Wooden Chest", "Iron-bound Chest", "Silver Chest",
                                                         "Golden Chest"};

// The number after the last '/' of an id, or -1.
int Tail(std::string_view id) {
    const size_t slash = id.rfind('/');
    // A trailing slash must be refused here, otherwise the empty remainder would pass the loop and
    // count as 0, a valid monster number.
    if (slash == std::string_view::npos || slash + 1 >= id.size()) return -1;
    int n = 0;
    for (char ch : id.substr(slash + 1)) {
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n;
}

}  // namespace

// Parses the id without looking it up, so padding is not checked and "monster/str/7" gets the same
// name as "monster/str/07". For "monster/agil/23", 23 / 5 = 4 gives Swamp and 1 × 5 + 23 % 5 = 8
// gives Lizard. For "boss/lair/18", 17 / 5 = 3 gives Frost and 17 % 5 = 2 gives Lich.
std::string MonsterName(std::string_view id) {
    // An id shorter than the prefix simply compares unequal, as substr stops at the end of the
    // text.
    const auto starts = [id](std::string_view p) { return id.substr(0, p.size()) == p; };
    // Chest ids end in a word, so n is −1 for them; the chest test below does not use it.
    const int n = Tail(id);
    const char* types[3] = {"monster/str/", "monster/agil/", "monster/mag/"};
    for (int type = 0; type < 3; ++type)
        if (starts(types[type]) && n >= 0 && n < kMonstersPerType)
            return std::string(kStageLands[size_t(n / 5)]) + " " + std::string(kCreatureNames[size_t(type * 5 + n % 5)]);
    if (starts("boss/stage/") && n >= 1 && n <= 10)
        return std::string(kCreatureNames[size_t(kStageBossBase[size_t(n - 1)])]) + " Warlord";
    if (starts("boss/lair/") && n >= 1 && n <= 25)
        return std::string(kLairColourings[size_t((n - 1) / 5)]) + " " + std::string(kLairDesigns[size_t((n - 1) % 5)]);
    if (id == "special/gem") return "Gem Hoarder";
    for (int k = 1; k <= 4; ++k)
        if (starts("special/chest" + std::to_string(k) + "/")) return std::string(kChestNames[size_t(k - 1)]);
    return {};
}

// Returns a copy, unlike the list accessors below, which return references into the shared
// catalogue.
std::vector<std::string> AllSpriteIds() {
    return Get().order;
}

const std::vector<std::string>& SpecSprites() {
    return Get().special;
}
const std::vector<std::string>& StrSprites() {
    return Get().str;
}
const std::vector<std::string>& AgilSprites() {
    return Get().agil;
}
const std::vector<std::string>& MagSprites() {
    return Get().mag;
}
const std::vector<std::string>& BossSprites() {
    return Get().boss;
}
const std::vector<std::string>& UltiSprites() {
    return Get().ulti;
}
const std::vector<std::string>& BackSprites() {
    return Get().back;
}
const std::vector<std::string>& AbilitySprites() {
    return Get().abilities;
}
const std::vector<std::string>& EquipSprites() {
    return Get().equip;
}
const std::vector<std::string>& StoneSprites() {
    return Get().stones;
}
const std::vector<std::string>& AchievementSprites() {
    return Get().achievements;
}
const std::vector<std::string>& PlayerClassImages() {
    return Get().classes;
}
const std::vector<std::string>& BarSprites() {
    return Get().bars;
}

}  // namespace bm::art
