// The art catalogue: every picture of the game, addressed by a text id ("monster/str/07",
// "equip/warrior/weapon/q2", "ui/close"), as SVG text generated on request, with its natural
// size in layout units of the 360 × 640 canvas. The sprite lists the scene hands to the game's
// components are arrays of these ids, in the order the components index them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm::art {

// Natural size of a sprite in layout units, and its pivot as a fraction of the size from the
// left and the bottom edge ((0.5, 0) is the bottom centre; monsters stand on their feet there).
struct SpriteSize {
    float width = 0;
    float height = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

// The SVG document of a sprite, or nothing for an unknown id.
std::optional<std::string> SvgFor(std::string_view id);
// The natural size of a sprite, or nothing for an unknown id.
std::optional<SpriteSize> SizeOf(std::string_view id);
// Every sprite id, each once, in catalogue order.
std::vector<std::string> AllSpriteIds();
// What the fight display calls the creature a monster sprite shows ("Swamp Troll", "Goblin
// Warlord", "Frost Lich", "Iron-bound Chest"); empty for a sprite that is no monster.
std::string MonsterName(std::string_view id);

// Sprite lists of the monster side. Special sprites: 0 the gem monster, 2k − 1 the closed and
// 2k the opened chest of chest level k (k = 1 … 4).
inline constexpr int kNumSpecSprites = 9;
inline constexpr int kMonstersPerType = 50;  // element (stage mod 10) × 5 + wave
// Backgrounds are portrait, 360 × 640: they cover the whole screen (5.625 × 10 world units
// centred on the origin) with the floor line at layout y 384, which is world y −1.
inline constexpr int kNumBackgrounds = 20;  // stage mod 10, then 10 + stage mod 10 in the Boss Lair
inline constexpr float kLayoutUnitsPerWorldUnit = 64.0f;
inline constexpr float kFloorLineY = 384.0f;
const std::vector<std::string>& SpecSprites();
const std::vector<std::string>& StrSprites();
const std::vector<std::string>& AgilSprites();
const std::vector<std::string>& MagSprites();
const std::vector<std::string>& BossSprites();  // ten stage bosses
const std::vector<std::string>& UltiSprites();  // 25 Boss Lair bosses
const std::vector<std::string>& BackSprites();

// Ability icons, indexed by ability type − 1 (12).
const std::vector<std::string>& AbilitySprites();
// Equipment: 128 = for each class (Warrior, Mage, Rogue, Cleric), for each type HELMET … SHIELD,
// four sprites for the qualities 0 and 1 together, 2, 3, 4.
const std::vector<std::string>& EquipSprites();
// Stones XP, COIN, DAMAGE, TRAIN (4).
const std::vector<std::string>& StoneSprites();
// Achievement icons by icon number (14): monster kills, boss kills, coins, the Campaign of each
// class, the Boss Lair of each class, Endless, Campaign points, ranks.
const std::vector<std::string>& AchievementSprites();
// One picture per class, element class − 1 (4).
const std::vector<std::string>& PlayerClassImages();
// Status bar fills indexed by the bar type Health, Mana, XP, Prestige (4).
const std::vector<std::string>& BarSprites();

// Single pictures.
inline constexpr std::string_view kDeathImage = "picture/death";
inline constexpr std::string_view kRevivalImage = "picture/revival";
inline constexpr std::string_view kAttackHit = "fx/hit/attack";
inline constexpr std::string_view kMagicHit = "fx/hit/magic";
inline constexpr std::string_view kSpark = "fx/spark";  // a particle of the hit burst
inline constexpr std::string_view kCoinPiece = "piece/coin";
inline constexpr std::string_view kGemPiece = "piece/gem";
inline constexpr std::string_view kCoinIcon = "icon/coin";
inline constexpr std::string_view kGemIcon = "icon/gem";
inline constexpr std::string_view kPotionIcon = "icon/potion";
inline constexpr std::string_view kAppIcon = "icon/app";
// The main menu's mode buttons and the padlock of a locked button.
inline constexpr std::string_view kModeCampaign = "mode/campaign";
inline constexpr std::string_view kModeEndless = "mode/endless";
inline constexpr std::string_view kModeLair = "mode/lair";
inline constexpr std::string_view kLock = "ui/lock";

// Interface chrome.
inline constexpr std::string_view kPanelFrame = "ui/panel";
inline constexpr std::string_view kDialogFrame = "ui/dialog";
inline constexpr std::string_view kButtonAccept = "ui/button/accept";
inline constexpr std::string_view kButtonDecline = "ui/button/decline";
inline constexpr std::string_view kButtonNeutral = "ui/button/neutral";
inline constexpr std::string_view kButtonPressed = "ui/button/pressed";
inline constexpr std::string_view kCloseCross = "ui/close";
inline constexpr std::string_view kArrowOpen = "ui/arrow/open";    // a collapsed group: press to open
inline constexpr std::string_view kArrowClose = "ui/arrow/close";  // an expanded group: press to close
inline constexpr std::string_view kBarFrame = "ui/bar/frame";
inline constexpr std::string_view kPauseCover = "ui/pause";
inline constexpr std::string_view kItemSlot = "ui/slot";
inline constexpr std::string_view kCoolOverlay = "ui/cool";
inline constexpr std::string_view kCheckboxOff = "ui/checkbox/off";
inline constexpr std::string_view kCheckboxOn = "ui/checkbox/on";
inline constexpr std::string_view kMenuButton = "ui/menu";
inline constexpr std::string_view kTapArea = "ui/tap";

}  // namespace bm::art
