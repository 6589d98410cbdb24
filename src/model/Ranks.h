// Rank tables and title lists: the rank-experience thresholds, the six per-rank stat boosts in
// whole percent, the class titles, and the lookups on them. A class's boost is the table value
// times the class factor, computed in single precision and rounded up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/GameState.h"

namespace bm {

inline constexpr int32_t MAX_RANK = 50;
inline constexpr int NUM_RANKS = MAX_RANK + 1;

// RANK_SCORES[r]: the total rank experience at which rank r is left for rank r + 1;
// 0 at rank 50, the last.
inline constexpr std::array<int64_t, NUM_RANKS> RANK_SCORES = {
    25,       100,      250,      500,      1250,     2000,      3000,      4250,     6000,
    8750,     12500,    17500,    25000,    37500,    50000,     75000,     125000,   200000,
    300000,   400000,   500000,   625000,   750000,   1000000,   1250000,   1500000,  1750000,
    2000000,  2250000,  2500000,  2750000,  3000000,  3250000,   3500000,   3750000,  4500000,
    5250000,  6000000,  7000000,  8000000,  9000000,  10000000,  12500000,  17500000, 25000000,
    37500000, 50000000, 75000000, 125000000, 250000000, 0};

inline constexpr std::array<int32_t, NUM_RANKS> RANK_HEALTH_PERCENT = {
    0,   8,   14,  22,  40,  50,  60,  70,  80,  90,  100, 110, 130,  145,  160,  175,  190,
    205, 220, 235, 280, 300, 320, 340, 360, 380, 400, 420, 500, 525,  550,  575,  600,  625,
    650, 675, 800, 830, 860, 890, 920, 950, 980, 1010, 1100, 1135, 1170, 1205, 1240, 1275, 1500};

inline constexpr std::array<int32_t, NUM_RANKS> RANK_ATTACK_PERCENT = {
    0,   4,   8,   15,  27,  33,  40,  47,  53,  60,  67,  73,  87,  97,  107, 117, 127,
    137, 147, 157, 187, 200, 213, 227, 240, 253, 267, 280, 333, 350, 367, 383, 400, 417,
    433, 450, 533, 553, 573, 593, 613, 633, 653, 673, 733, 757, 780, 803, 827, 850, 1000};

inline constexpr std::array<int32_t, NUM_RANKS> RANK_REGEN_PERCENT = {
    0,   4,   6,   11,  20,  25,  30,  35,  40,  45,  50,  55,  65,  73,  80,  88,  95,
    103, 110, 118, 140, 150, 160, 170, 180, 190, 200, 210, 250, 263, 275, 288, 300, 313,
    325, 338, 400, 415, 430, 445, 460, 475, 490, 505, 550, 568, 585, 603, 620, 638, 750};

inline constexpr std::array<int32_t, NUM_RANKS> RANK_AUTO_ATT_PERCENT = {
    0,   20,  40,  60,  80,  100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320,
    340, 360, 380, 400, 420, 440, 460, 480, 500, 520, 540, 560, 580, 600, 620, 640, 660,
    680, 700, 720, 740, 760, 780, 800, 820, 840, 860, 880, 900, 920, 940, 960, 980, 1200};

inline constexpr std::array<int32_t, NUM_RANKS> RANK_XP_PERCENT = {
    0,   2,   4,   6,   12,  16,  20,  24,  28,  32,  36,  40,  50,  56,  62,  68,  74,
    80,  86,  92,  100, 108, 116, 124, 132, 140, 148, 156, 175, 185, 195, 205, 215, 225,
    235, 245, 275, 287, 299, 311, 323, 335, 347, 359, 400, 414, 428, 442, 456, 470, 500};

inline constexpr std::array<int32_t, NUM_RANKS> RANK_COINS_PERCENT = {
    0,    16,   28,   44,   80,   100,  120,  140,  160,  180,  200,  220,  260,
    290,  320,  350,  380,  410,  440,  470,  560,  600,  640,  680,  720,  760,
    800,  840,  1000, 1050, 1100, 1150, 1200, 1250, 1300, 1350, 1600, 1660, 1720,
    1780, 1840, 1900, 1960, 2020, 2200, 2270, 2340, 2410, 2480, 2550, 3000};

inline constexpr int NUM_TITLES = 7;
inline constexpr std::array<const char*, NUM_TITLES> WARRIOR_TITLES = {
    "Page", "Squire", "Swordsman", "Blade Master", "Knight", "Champion", "Warlord"};
inline constexpr std::array<const char*, NUM_TITLES> MAGE_TITLES = {
    "Apprentice", "Journeyman", "Conjurer", "Wizard", "Sorcerer", "Mystic", "Archmage"};
inline constexpr std::array<const char*, NUM_TITLES> ROGUE_TITLES = {
    "Footpad", "Cutthroat", "Scoundrel", "Bandit", "Duelist", "Assassin", "Slayer"};
inline constexpr std::array<const char*, NUM_TITLES> CLERIC_TITLES = {
    "Initiate", "Acolyte", "Inquisitor", "Crusader", "Guardian", "Paladin", "Hero"};

// Title level 0..6 of a rank: (rank + 4) / 8, limited; any integer is accepted.
int32_t RankTitleLevel(int32_t rankParam);
// The class's title at that rank (Warrior titles for any other class value).
std::string RankTitle(GameState::PlayerClass pcParam, int32_t rankParam);
// Title, a space and the rank in brackets: "Scoundrel [13]".
std::string RankName(GameState::PlayerClass pcParam, int32_t rankParam);
// The threshold of the next rank; 0 at the top (no further rank). Any integer is accepted.
int64_t NextRank(int32_t rankParam);

// Rank boosts in whole percent with the class factor applied. A rank outside 0..50 is limited.
int32_t RankBoostHealth(GameState::PlayerClass pc, int32_t rankParam);
int32_t RankBoostAttack(GameState::PlayerClass pc, int32_t rankParam);
int32_t RankBoostRegen(GameState::PlayerClass pc, int32_t rankParam);
int32_t RankBoostAutoAttack(GameState::PlayerClass pc, int32_t rankParam);
int32_t RankBoostXp(GameState::PlayerClass pc, int32_t rankParam);
int32_t RankBoostCoins(GameState::PlayerClass pc, int32_t rankParam);

// The rank-up rule at the end of an attempt: while there is a next rank and rankXp has
// reached it, the rank rises. Returns the new rank.
int32_t ApplyRankUps(int32_t rank, int64_t rankXp);

}  // namespace bm
