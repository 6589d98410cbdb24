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
    std::function<std::string()> make;
};

// Every sprite in catalogue order, and the lists built from the same ids.
struct Catalog {
    std::vector<std::string> order;
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> special, str, agil, mag, boss, ulti, back;
    std::vector<std::string> abilities, equip, stones, achievements, classes, bars;

    void Add(std::string id, SpriteSize size, std::function<std::string()> make) {
        order.push_back(id);
        entries.emplace(std::move(id), Entry{size, std::move(make)});
    }
};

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

Catalog Build() {
    Catalog c;
    // Monsters.
    const SpriteSize monster{200, 200, 0.5f, 0.04f};
    const char* typeNames[3] = {"str", "agil", "mag"};
    std::vector<std::string>* lists[3] = {&c.str, &c.agil, &c.mag};
    for (int type = 0; type < 3; ++type) {
        for (int i = 0; i < kMonstersPerType; ++i) {
            std::string id = std::string("monster/") + typeNames[type] + "/" + Two(i);
            c.Add(id, monster, [type, i] { return parts::Monster(type, i % 5, i / 5); });
            lists[type]->push_back(id);
        }
    }
    for (int s = 0; s < 10; ++s) {
        std::string id = "boss/stage/" + Two(s + 1);
        c.Add(id, {260, 260, 0.5f, 0.04f}, [s] { return parts::StageBoss(s); });
        c.boss.push_back(id);
    }
    for (int i = 0; i < 25; ++i) {
        std::string id = "boss/lair/" + Two(i + 1);
        c.Add(id, {280, 280, 0.5f, 0.04f}, [i] { return parts::LairBoss(i); });
        c.ulti.push_back(id);
    }
    c.Add("special/gem", {160, 160, 0.5f, 0.05f}, [] { return parts::GemMonster(); });
    c.special.push_back("special/gem");
    for (int k = 1; k <= 4; ++k) {
        for (bool open : {false, true}) {
            std::string id = "special/chest" + std::to_string(k) + (open ? "/open" : "/closed");
            c.Add(id, {160, 160, 0.5f, 0.05f}, [k, open] { return parts::Chest(k, open); });
            c.special.push_back(id);
        }
    }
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
        std::string name = piece.name;
        SpriteSize size = piece.size;
        c.Add("ui/" + name, size, [name, size] { return parts::Chrome(name, size.width, size.height); });
    }
    for (int q = 0; q <= 4; ++q) {
        std::string name = "quality/" + std::to_string(q);
        c.Add("ui/" + name, {72, 72}, [name] { return parts::Chrome(name, 72, 72); });
    }
    for (const char* bar : kBarNames) c.bars.push_back(std::string("ui/bar/") + bar);
    return c;
}

const Catalog& Get() {
    static const Catalog catalog = Build();
    return catalog;
}

}  // namespace

std::optional<std::string> SvgFor(std::string_view id) {
    const Catalog& c = Get();
    auto it = c.entries.find(id);
    if (it == c.entries.end()) return std::nullopt;
    return it->second.make();
}

std::optional<SpriteSize> SizeOf(std::string_view id) {
    const Catalog& c = Get();
    auto it = c.entries.find(id);
    if (it == c.entries.end()) return std::nullopt;
    return it->second.size;
}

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
