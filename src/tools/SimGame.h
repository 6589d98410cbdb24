// One running game for the simulator and the balance report: the headless backend, the game
// scene on it and the bot that plays it. Started again after a stuck attempt and whenever the bot
// restarts it, as a player would restart the application: a new launch keeps nothing but the save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "tools/Bot.h"

namespace bm {

struct SimGame {
    // The save lives in this session's memory store, or in a store file in dataDir; a file is
    // opened anew by every launch, through a new session, as a new process would.
    std::unique_ptr<Session> session;
    std::optional<std::filesystem::path> dataDir;
    uint64_t seed = 1;
    // Launch through the start-up screen, as the game does, rather than building the scene at once.
    bool startup = false;
    BotOptions options;
    std::unique_ptr<headless::HeadlessApp> app;
    GameScene* scene = nullptr;
    std::unique_ptr<Bot> bot;

    // A new launch on the same save: false when the start-up screen never gave way to the game.
    bool Launch();
    // Launches and hands the game to a new bot.
    bool Start();
};

// The save of a player who has played every class to the given rank (and through the Campaign),
// written the way the game writes it.
void WriteVeteranSave(Session& session, int rank, bool campaignDone);

}  // namespace bm
