// The game's window against a bare SDL program that opens a window and presents cleared
// frames: process start to the first presented frame, and one idle frame of the game scene
// against one clear-and-present frame. Run under Xvfb or with SDL_VIDEODRIVER=offscreen.
//
//   bench_sdl_frame                      all benchmarks
//   bench_sdl_frame --bare-first-frame   the bare program: one cleared frame, then quit
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Session.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "flow/StartupController.h"
#include "platform/Log.h"
#include "platform/sdl/BenchSupport.h"
#include "platform/sdl/SdlApp.h"

extern char** environ;

namespace {

long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using bm::sdl::BareWindow;

// The bare program: plain SDL calls only, reporting when its first frame was presented.
int BareFirstFrame() {
    return bm::sdl::RunBareFirstFrame([] {
        std::printf("first-frame %lld\n", SteadyNs());
        std::fflush(stdout);
    });
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Runs a program and returns the seconds from just before its start to the first frame it
// reports, or a negative number on failure.
double SpawnToFirstFrame(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const long long start = SteadyNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return -1;
    }
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = out.find("first-frame ");
    if (at == std::string::npos) return -1;
    const long long when = std::atoll(out.c_str() + at + 12);
    return double(when - start) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Bare program and game started in turn, so both see the same machine; the medians and their
// ratio are reported as counters.
void BM_StartToFirstFrame(benchmark::State& state) {
    const std::vector<std::string> bare{SelfPath(), "--bare-first-frame"};
    const auto game = std::filesystem::path(SelfPath()).parent_path().parent_path() / "brawlmora";
    const auto data = std::filesystem::temp_directory_path() / "bm_bench_data";
    const std::vector<std::string> gameArgs{game.string(), "--timing", "--frames", "1", "--data-dir", data.string()};
    std::vector<double> bareTimes, gameTimes;
    for (auto _ : state) {
        const double b = SpawnToFirstFrame(bare);
        const double g = SpawnToFirstFrame(gameArgs);
        if (b < 0 || g < 0) {
            state.SkipWithError("a program did not report its first frame");
            return;
        }
        bareTimes.push_back(b);
        gameTimes.push_back(g);
        state.SetIterationTime(g);
    }
    const double mb = Median(bareTimes), mg = Median(gameTimes);
    state.counters["bare_ms"] = mb * 1e3;
    state.counters["game_ms"] = mg * 1e3;
    state.counters["ratio"] = mb > 0 ? mg / mb : 0.0;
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
// in a second window; medians and their ratio as counters. full_redraw_us is the scene drawn
// anyway, as on a frame where something changes.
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
    std::vector<double> fullTimes;
    g.app.SetFixedStep(1.0f / 60.0f);
    for (int i = 0; i < 100; ++i) {
        const long long t0 = SteadyNs();
        g.app.Frame();
        fullTimes.push_back(double(SteadyNs() - t0) * 1e-3);
    }
    const double mb = Median(bareTimes), mg = Median(gameTimes);
    state.counters["bare_us"] = mb;
    state.counters["game_us"] = mg;
    state.counters["ratio"] = mb > 0 ? mg / mb : 0.0;
    state.counters["full_redraw_us"] = Median(fullTimes);
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_ClearAndPresent_Bare)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_IdleFrame_Game)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_IdleFrameShown_Game)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-first-frame") == 0) return BareFirstFrame();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
