// The balance report: the bot plays careers (many attempts in a row on one save, one per class
// and player style), and the report says how long a player of that style takes to rank up, to
// open Endless, to finish the Campaign and to climb the Boss Lair. Careers run on threads of
// their own; each has its own save, random source and game, so a seed reproduces every career.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameState.h"

namespace bm {

// How a player plays.
struct PlayerStyle {
    std::string name = "player";
    float tapsPerSecond = 5.0f;
    bool abilities = true;
    bool shop = true;
    bool stones = true;
    bool revive = true;
};

// "NAME" or "NAME:key=value,...", keys taps (per second, 0.5..20), abilities, shop, stones and
// revive (0 or 1). Nothing and a reason for a text that does not read.
std::optional<PlayerStyle> ParseStyle(std::string_view text, std::string& error);

struct CareerOptions {
    std::filesystem::path dir;
    std::vector<GameState::PlayerClass> classes;
    std::vector<PlayerStyle> styles;
    int attempts = 100;
    uint64_t seed = 1;
    // Game minutes an attempt may fight before the bot ends it: a guard only, as a player plays
    // an attempt to its end.
    double maxMinutes = 24.0 * 60.0;
    // Game minutes without progress (no kill, the monster's health no lower) after which the bot
    // gives the attempt up.
    double giveUpMinutes = 10.0;
    // Careers played at once (0: one per core).
    int threads = 0;
    // A career ends with the attempt that completes the Campaign (else it goes on in the Boss
    // Lair).
    bool untilCampaignDone = false;
    // After the Campaign: the mode that earns rank experience faster (see PlayCareer); off, the
    // Boss Lair every time.
    bool modeByRate = true;
    static constexpr int BOSS_LAIR_EVERY = 3;
};

// One attempt of a career, as career.csv has it.
struct CareerRow {
    std::string style;
    GameState::PlayerClass playerClass = GameState::PlayerClass::NONE;
    int attempt = 0;
    GameState::GameMode mode = GameState::GameMode::NONE;
    std::string end;
    int rankBefore = 0, rankAfter = 0;
    int64_t rankXpBefore = 0, rankXpAfter = 0;
    int stage = 0, wave = 0, level = 0, kills = 0, bosses = 0;
    int64_t coinsEarned = 0, coinsSpent = 0, gems = 0;
    int itemsBought = 0, legendaries = 0, stonesBought = 0, stonesUsed = 0, revivals = 0;
    // What the class's lifetime record holds after the attempt.
    int stagesCompleted = 0;
    double gameSeconds = 0.0, wallSeconds = 0.0;
    bool ok = true;
    // Why it did not run cleanly (the bot's first fault or why it gave up).
    std::string problem;
};

// One career of a class: attempts in a row on a fresh save, the Campaign until it is done, then
// the Boss Lair. ok turns false when an attempt got stuck or the bot saw a fault.
std::vector<CareerRow> PlayCareer(const CareerOptions& options, const PlayerStyle& style, GameState::PlayerClass pc,
                                  uint64_t seed, bool& ok);

// The milestones of the report, in order, and the game hours of a career at which each was first
// reached (below 0: not reached).
const std::vector<std::string>& MilestoneNames();
std::vector<double> Milestones(const std::vector<CareerRow>& career);

// Plays every career, writes DIR/career.csv, DIR/milestones.csv, the three charts and
// DIR/index.html, and prints the milestone table (Markdown) to out. Exit status: 0, or 1 when an
// attempt got stuck or the bot saw a fault.
int RunCareers(const CareerOptions& options, std::FILE* out);

}  // namespace bm
