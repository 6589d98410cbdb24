// The picture generators behind the art catalogue, one family per source file. Each returns a
// complete SVG document whose canvas is the sprite's natural size in layout units.
#pragma once

#include <string>
#include <string_view>

namespace bm::art::parts {

// Monsters (MonsterArt.cpp). type 0 strength, 1 agility, 2 magic; slot 0–4 (wave); stage 0–9.
std::string Monster(int type, int slot, int stage);
std::string StageBoss(int stage);  // 0–9
std::string LairBoss(int index);   // 0–24
std::string GemMonster();
std::string Chest(int level, bool open);  // level 1–4

// Fight backgrounds (SceneArt.cpp). scene 0–9; lair gives the darker Boss Lair variant.
std::string Background(int scene, bool lair);

// Items (ItemArt.cpp). pc 0–3 (Warrior, Mage, Rogue, Cleric), type 1–8, tier 1–4
// (tier 1 serves qualities 0 and 1).
std::string Equipment(int pc, int type, int tier);
std::string Stone(int kind);  // 1–4: XP, COIN, DAMAGE, TRAIN
std::string Coin(bool piece);
std::string Gem(bool piece);
std::string Potion();

// Icons and pictures (IconArt.cpp).
std::string AbilityIcon(int type);      // 1–12
std::string AchievementIcon(int icon);  // 0–13
std::string ClassPortrait(int pc);      // 0–3
std::string DeathPicture();
std::string RevivalPicture();
std::string AppIcon();
std::string HitMarker(bool magic);
std::string Spark();             // a particle of the hit burst
std::string ModeIcon(int mode);  // 0 Campaign, 1 Endless, 2 Boss Lair
std::string Lock();

// Interface chrome (UiArt.cpp), by its name after "ui/", on a canvas of w × h units.
std::string Chrome(std::string_view name, float w, float h);

}  // namespace bm::art::parts
