// The game in a browser page: the start-up scene with its loading screen, then the game scene,
// on the browser backend, with its saves in the page's storage. The page passes "--seed N" when
// its address asks for one (?seed=N).
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flow/StartupController.h"
#include "model/Session.h"
#include "persistence/SaveExport.h"
#include "persistence/SocialAPI.h"
#include "platform/SceneLoad.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebStore.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"

namespace {

std::optional<uint64_t> SeedFromArgs(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) != "--seed") continue;
        const std::string_view v = argv[i + 1];
        if (v.empty() || v.size() > 19) return std::nullopt;
        uint64_t n = 0;
        for (char c : v) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + uint64_t(c - '0');
        }
        return n;
    }
    return std::nullopt;
}

// The session of a browser: the page's storage and its device identifier, the machine's
// clock, a seeded random source, no games service, and the browser's downloads and file
// picker for exported saves.
std::unique_ptr<bm::Session> CreateWebSession(std::optional<uint64_t> seed) {
    bm::SessionServices s;
    s.log = std::make_unique<bm::ConsoleLog>();
    auto store = std::make_unique<bm::web::WebStore>(s.log.get());
    s.deviceId = store->DeviceId();
    s.store = std::move(store);
    s.clock = std::make_unique<bm::SystemClock>();
    const uint64_t fromTime = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    s.random = std::make_unique<bm::SeededRandom>(seed ? *seed : fromTime);
    s.games = std::make_unique<bm::SocialAPI>(std::make_unique<bm::NullGamesService>(), std::make_unique<bm::NoInstallerQuery>());
    s.exports = std::make_unique<bm::web::WebFiles>(bm::MAX_EXPORT_CHARS);
    return std::make_unique<bm::Session>(std::move(s));
}

// Everything the page runs: it lives as long as the page, after main has returned.
struct WebGame {
    std::unique_ptr<bm::Session> session;
    bm::AssetSource assets;
    std::unique_ptr<bm::web::WebApp> app;
};

}  // namespace

int main(int argc, char** argv) {
    auto* game = new WebGame;
    game->session = CreateWebSession(SeedFromArgs(argc, argv));
    game->assets = bm::GameAssets();
    game->app = std::make_unique<bm::web::WebApp>(game->assets, &game->session->log());
    if (!game->app->Open()) return 1;

    bm::Engine& engine = game->app->engine();
    bm::Session& session = *game->session;
    bm::StartupController& startup = bm::BuildStartupScreen(engine.ui(), session);
    startup.startLoad = [&engine, &session]() -> std::unique_ptr<bm::SceneLoad> {
        return std::make_unique<bm::GameSceneLoad>(engine, session);
    };
    game->app->Start();
    return 0;
}
