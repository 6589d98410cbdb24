// Frames of the game's window against a bare SDL window presenting cleared frames: one idle
// frame of the game scene (the pointer moves, nothing changes, nothing is drawn) and the idle
// game shown again after its window was exposed. Run under Xvfb or with
// SDL_VIDEODRIVER=offscreen. Start-up against a separate bare program is in bench_sdl_window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/Session.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "flow/StartupController.h"
#include "platform/Log.h"
#include "platform/sdl/BenchSupport.h"
#include "platform/sdl/SdlApp.h"


namespace {

long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using bm::sdl::BareWindow;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ClearAndPresent_Bare(benchmark::State& state) {
    BareWindow bare;
    if (!bare.Open(false)) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) bare.ClearAndPresent();
}

// The game scene (a fresh game: the main menu over the paused fight), loaded and settled in a
// window without vsync.
struct GameWindow {
    bm::MemoryLog log;
    bm::AssetSource assets = bm::GameAssets();
    bm::sdl::SdlApp app{assets, &log};
    std::unique_ptr<bm::Session> session = bm::Session::CreateInMemory(1);
    std::unique_ptr<bm::GameSceneLoad> load;
    bool Open() {
        bm::sdl::WindowOptions options;
        options.vsync = false;
        if (!app.Open(options)) return false;
        load = std::make_unique<bm::GameSceneLoad>(app.engine(), *session);
        while (!load->isDone()) load->Advance();
        // Frames until the menu has settled (the loop then draws nothing more by itself).
        for (int i = 0; i < 600 && !app.engine().IsIdle(); ++i) app.Frame();
        for (int i = 0; i < 3; ++i) app.Frame();
        return app.engine().IsIdle();
    }
};

// A frame of the idle game as the loop runs it: the pointer moves over the window, the engine
// steps, nothing changes, nothing is drawn.
void BM_IdleFrame_Game(benchmark::State& state) {
    GameWindow g;
    if (!g.Open()) {
        state.SkipWithError("no window or the scene is not idle");
        return;
    }
    const long drawn = g.app.presentedFrames();
    int x = 10;
    for (auto _ : state) {
        x = (x + 1) % 200;
        bm::sdl::PushMouseMotion(x, 100);
        g.app.Frame();
    }
    state.counters["drawn"] = double(g.app.presentedFrames() - drawn);
}

// The idle game shown again (its window was exposed), in turn with a bare clear-and-present
// in a second window; medians and their ratio as counters.
void BM_IdleFrameShown_Game(benchmark::State& state) {
    GameWindow g;
    BareWindow bare;
    if (!g.Open() || !bare.Open(false)) {
        state.SkipWithError("no window or the scene is not idle");
        return;
    }
    std::vector<double> bareTimes, gameTimes;
    for (auto _ : state) {
        const long long t0 = SteadyNs();
        bare.ClearAndPresent();
        const long long t1 = SteadyNs();
        bm::sdl::PushWindowExposed();
        g.app.Frame();
        const long long t2 = SteadyNs();
        bareTimes.push_back(double(t1 - t0) * 1e-3);
        gameTimes.push_back(double(t2 - t1) * 1e-3);
        state.SetIterationTime(double(t2 - t1) * 1e-9);
    }
    const double mb = Median(bareTimes), mg = Median(gameTimes);
    state.counters["bare_us"] = mb;
    state.counters["game_us"] = mg;
    state.counters["ratio"] = mb > 0 ? mg / mb : 0.0;
}

}  // namespace

BENCHMARK(BM_ClearAndPresent_Bare)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_IdleFrame_Game)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_IdleFrameShown_Game)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
