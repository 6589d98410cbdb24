// The game in a real window against the bare SDL program (src/platform/sdl/bare/bare_window.cpp, a
// separate binary with nothing of the game), each pair measured in turn in the same run:
//
//   StartToMenu   process start to the main menu on screen (the game) and to the first frame
//                 (bare); and from quitting to the process's end, for both
//   IdleCpu       share of a core over 4 s: the game on its main menu, the bare program
//                 presenting cleared frames at vsync
//   FightCpu      share of a core over 5 s: a busy fight at vsync (10 taps a second, automatic
//                 hits, kills every two seconds, coins, floating numbers), the bare program
//                 presenting one full-window texture at vsync
//   SignalExit    from SIGTERM to the process's end: the game in a fight (resumed from a save
//                 made by this program) and the bare program presenting frames
//   FightMemory   peak resident memory of a process that fights for `minutes` of game time
//                 (fast-forward: kills every second, so monsters, waves, stages and backgrounds
//                 change all the time) against the bare program's
//
// Counters give each side and the ratio. Run under Xvfb (scripts/bench.sh starts one).
//
//   bench_sdl_window                       all of them
//   bench_sdl_window --fight SECONDS       (child) a busy fight at vsync; prints cpu_core
//   bench_sdl_window --fight-memory MIN    (child) the fast-forward fight; prints peak_kb
//   bench_sdl_window --save-fight DIR      (child) starts a fight on the store in DIR and saves it
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Log.h"
#include "platform/sdl/BenchSupport.h"
#include "persistence/DesktopSession.h"
#include "persistence/QuitSave.h"
#include "platform/sdl/SdlApp.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/battle/EnemyController.h"
#include "support/SceneStart.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

fs::path Self() { return fs::read_symlink("/proc/self/exe"); }
fs::path Bare() { return Self().parent_path() / "bare_window"; }
fs::path Game() { return Self().parent_path().parent_path() / "brawlmora"; }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A child process with its standard output on a pipe.
struct Child {
    pid_t pid = 0;
    int out = -1;
    long long started = 0;
    std::string text;

    bool Start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        started = SteadyNs();
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out = fds[0];
        return rc == 0;
    }
    // Reads until a line starting with `key` has come; its number, or -1.
    long long Wait(const std::string& key) {
        for (;;) {
            const size_t at = text.find(key + " ");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) return std::atoll(text.c_str() + at + key.size() + 1);
            char buf[512];
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) return -1;
            text.append(buf, size_t(n));
        }
    }
    // Waits for the end; the time it ended.
    long long End() {
        char buf[512];
        while (read(out, buf, sizeof buf) > 0) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const long long t = SteadyNs();
        close(out);
        return t;
    }
    // Asks the program to quit (SDL turns the signal into a quit event), and makes sure.
    void Stop() {
        kill(pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                close(out);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        End();
    }
};

// CPU seconds (user + system) a process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(f, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::atof(field.c_str());
        if (i == 15) break;
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

long PeakKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Share of a core a running process uses over `seconds`, after `settle` seconds.
double CoreShare(pid_t pid, double settle, double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const double c0 = CpuSeconds(pid);
    const long long t0 = SteadyNs();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return (CpuSeconds(pid) - c0) / (double(SteadyNs() - t0) * 1e-9);
}

fs::path DataDir() {
    const fs::path dir = fs::temp_directory_path() / ("bm_bench_window_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

void BM_StartToMenu(benchmark::State& state) {
    const std::string data = DataDir().string();
    std::vector<double> bare, game, bareExit, gameExit;
    for (auto _ : state) {
        Child b;
        if (!b.Start({Bare().string()})) return state.SkipWithError("no bare program");
        const long long bf = b.Wait("first-frame");
        const long long bq = b.Wait("quit");
        const long long be = b.End();
        Child g;
        if (!g.Start({Game().string(), "--timing", "--frames", "3", "--data-dir", data})) return state.SkipWithError("no game");
        const long long gm = g.Wait("scene-frame");
        const long long gq = g.Wait("quit");
        const long long ge = g.End();
        if (bf < 0 || bq < 0 || gm < 0 || gq < 0) return state.SkipWithError("a program did not report its frames");
        bare.push_back(double(bf - b.started) * 1e-6);
        game.push_back(double(gm - g.started) * 1e-6);
        bareExit.push_back(double(be - bq) * 1e-6);
        gameExit.push_back(double(ge - gq) * 1e-6);
        state.SetIterationTime(double(gm - g.started) * 1e-9);
    }
    state.counters["bare_first_frame_ms"] = Median(bare);
    state.counters["game_menu_ms"] = Median(game);
    state.counters["ratio"] = Median(game) / std::max(1e-9, Median(bare));
    state.counters["bare_exit_ms"] = Median(bareExit);
    state.counters["game_exit_ms"] = Median(gameExit);
    fs::remove_all(data);
}

void BM_IdleCpu(benchmark::State& state) {
    const std::string data = DataDir().string();
    for (auto _ : state) {
        Child g;
        if (!g.Start({Game().string(), "--data-dir", data})) return state.SkipWithError("no game");
        const double game = CoreShare(g.pid, 2.0, 4.0);
        const long gameKb = PeakKb(g.pid);
        g.Stop();
        Child b;
        if (!b.Start({Bare().string(), "--frames", "100000000"})) return state.SkipWithError("no bare program");
        const double bare = CoreShare(b.pid, 1.0, 4.0);
        const long bareKb = PeakKb(b.pid);
        b.Stop();
        state.counters["game_core_pct"] = game * 100.0;
        state.counters["bare_core_pct"] = bare * 100.0;
        state.counters["ratio"] = game / std::max(1e-9, bare);
        state.counters["game_menu_peak_mb"] = double(gameKb) / 1024.0;
        state.counters["bare_peak_mb"] = double(bareKb) / 1024.0;
    }
    fs::remove_all(data);
}

// A child of this program; the value it prints after `key`.
double RunSelf(const std::vector<std::string>& args, const std::string& key) {
    std::vector<std::string> all{Self().string()};
    all.insert(all.end(), args.begin(), args.end());
    Child c;
    if (!c.Start(all)) return -1;
    const long long v = c.Wait(key);
    c.End();
    return double(v);
}

void BM_FightCpu(benchmark::State& state) {
    for (auto _ : state) {
        const double game = RunSelf({"--fight", "5"}, "cpu_permille") / 1000.0;
        Child b;
        if (!b.Start({Bare().string(), "--texture", "--frames", "100000000"})) return state.SkipWithError("no bare program");
        const double bare = CoreShare(b.pid, 1.0, 5.0);
        b.Stop();
        if (game < 0) return state.SkipWithError("the fight did not run");
        state.counters["game_core_pct"] = game * 100.0;
        state.counters["bare_texture_core_pct"] = bare * 100.0;
        state.counters["ratio"] = game / std::max(1e-9, bare);
    }
}

// Milliseconds from SIGTERM to the end of a child that has shown its first frames.
double SignalToEnd(Child& c, const std::string& shown, double settle) {
    if (c.Wait(shown) < 0) return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const long long t0 = SteadyNs();
    kill(c.pid, SIGTERM);
    int status = 0;
    waitpid(c.pid, &status, 0);
    const long long t1 = SteadyNs();
    close(c.out);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? double(t1 - t0) * 1e-6 : -1;
}

void BM_SignalExit(benchmark::State& state) {
    const std::string data = DataDir().string();
    if (RunSelf({"--save-fight", data}, "saved") < 0) return state.SkipWithError("no fight saved");
    std::vector<double> game, bare;
    for (auto _ : state) {
        // The game resumes the saved fight, shows it (held by its notice) and waits for a tap.
        Child g;
        if (!g.Start({Game().string(), "--timing", "--data-dir", data})) return state.SkipWithError("no game");
        const double gms = SignalToEnd(g, "scene-frame", 1.0);
        Child b;
        if (!b.Start({Bare().string(), "--frames", "100000000"})) return state.SkipWithError("no bare program");
        const double bms = SignalToEnd(b, "first-frame", 1.0);
        if (gms < 0 || bms < 0) return state.SkipWithError("a program did not end cleanly on SIGTERM");
        game.push_back(gms);
        bare.push_back(bms);
        state.SetIterationTime(gms * 1e-3);
    }
    state.counters["game_exit_ms"] = Median(game);
    state.counters["bare_exit_ms"] = Median(bare);
    state.counters["ratio"] = Median(game) / std::max(1e-9, Median(bare));
    fs::remove_all(data);
}

void BM_FightMemory(benchmark::State& state) {
    const long minutes = state.range(0);
    for (auto _ : state) {
        const double game = RunSelf({"--fight-memory", std::to_string(minutes)}, "peak_kb");
        Child b;
        if (!b.Start({Bare().string(), "--frames", "120"})) return state.SkipWithError("no bare program");
        b.Wait("first-frame");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const long bare = PeakKb(b.pid);
        b.End();
        if (game <= 0) return state.SkipWithError("the fight did not run");
        state.counters["game_peak_mb"] = game / 1024.0;
        state.counters["bare_peak_mb"] = double(bare) / 1024.0;
        state.counters["ratio"] = game / std::max(1.0, double(bare));
    }
}

// The fight run by the children.
struct Fight {
    bm::MemoryLog log;
    bm::AssetSource assets = bm::GameAssets();
    bm::sdl::SdlApp app{assets, &log};
    std::unique_ptr<bm::Session> session = bm::Session::CreateInMemory(11);
    bm::GameScene* scene = nullptr;
    uint32_t windowId = 0;
    int width = 0, height = 0;
    long frame = 0;

    bool Open(bool vsync) {
        bm::sdl::WindowOptions options;
        options.vsync = vsync;
        if (!app.Open(options)) return false;
        scene = &bm::BuildGameScene(app.engine(), *session);
        for (int i = 0; i < 3; ++i) app.Frame();
        bm::GameController& game = *scene->game;
        bm::test::BeginFight(game, bm::GameState::GameMode::STORY, bm::GameState::PlayerClass::WARRIOR);
        std::string renderer;
        bm::sdl::NewestWindow(&windowId, &width, &height, &renderer);
        return !game.IsPaused();
    }
    // The player never dies; hits come in fast.
    void Sturdy() {
        bm::GameState& gs = session->state;
        gs.auto_rate = 20.0f;
        gs.max_health = gs.health = 1'000'000'000;
        gs.regen = 3.5f;
    }
    // One frame with its taps (10 a second) and a kill every `killEvery` frames.
    void Step(long killEvery, bool sturdyMonster) {
        ++frame;
        Sturdy();
        if (frame % 6 == 0) bm::sdl::PushLeftButton(windowId, true, width / 2, height / 2);
        else if (frame % 6 == 1) bm::sdl::PushLeftButton(windowId, false, width / 2, height / 2);
        bm::EnemyController& enemy = *scene->enemy();
        if (sturdyMonster && enemy.curHealth > 1 && enemy.maxHealth < 1'000'000'000'000) enemy.maxHealth = enemy.curHealth = 1'000'000'000'000;
        if (frame % killEvery == 0 && enemy.curHealth > 0) enemy.curHealth = 1;
        app.Frame();
    }
};

int RunFight(double seconds) {
    Fight f;
    if (!f.Open(true)) return 1;
    for (int i = 0; i < 120; ++i) f.Step(120, true);  // warm up: textures, numbers, coins
    rusage r0{};
    getrusage(RUSAGE_SELF, &r0);
    const long long t0 = SteadyNs();
    while (double(SteadyNs() - t0) * 1e-9 < seconds) f.Step(120, true);
    rusage r1{};
    getrusage(RUSAGE_SELF, &r1);
    auto cpu = [](const rusage& r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    };
    const double share = (cpu(r1) - cpu(r0)) / (double(SteadyNs() - t0) * 1e-9);
    std::printf("cpu_permille %lld\n", static_cast<long long>(share * 1000.0 + 0.5));
    std::printf("presents_per_s %lld\n", static_cast<long long>(double(f.app.presentedFrames()) / (double(SteadyNs() - t0) * 1e-9)));
    std::fflush(stdout);
    return 0;
}

// A fight started on the store in `dir`, hit for a second, and saved as quitting saves it.
int SaveFight(const std::string& dir) {
    bm::DesktopSessionOptions options;
    options.dataDir = dir;
    options.seed = 11;
    std::unique_ptr<bm::Session> session = bm::CreateDesktopSession(options);
    bm::MemoryLog log;
    const bm::AssetSource assets = bm::GameAssets();
    bm::sdl::SdlApp app(assets, &log);
    bm::sdl::WindowOptions window;
    window.hidden = true;
    if (!app.Open(window)) return 1;
    bm::GameScene& scene = bm::BuildGameScene(app.engine(), *session);
    for (int i = 0; i < 3; ++i) app.Frame();
    bm::GameController& game = *scene.game;
    bm::test::BeginFight(game, bm::GameState::GameMode::STORY, bm::GameState::PlayerClass::WARRIOR);
    app.SetFixedStep(1.0f / 60.0f);
    for (int i = 0; i < 60; ++i) app.Frame();
    app.Close();
    if (!bm::SaveOnQuit(*session)) return 1;
    std::printf("saved 1\n");
    std::fflush(stdout);
    return 0;
}

int RunFightMemory(long minutes) {
    Fight f;
    if (!f.Open(false)) return 1;
    f.app.SetFixedStep(1.0f / 60.0f);
    // Where the memory goes, on standard error: the window and scene open, the first seconds of
    // the fight, the end.
    std::fprintf(stderr, "peak after opening: %ld kB\n", PeakKb(getpid()));
    const long frames = minutes * 60 * 60;
    for (long i = 0; i < frames; ++i) {
        f.Step(60, false);
        if (i == 600) std::fprintf(stderr, "peak after 10 s: %ld kB\n", PeakKb(getpid()));
    }
    std::printf("peak_kb %ld\n", PeakKb(getpid()));
    std::fflush(stdout);
    return 0;
}

}  // namespace

BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_IdleCpu)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FightCpu)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SignalExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_FightMemory)->Unit(benchmark::kSecond)->Iterations(1)->Arg(1)->Arg(5)->Arg(30);

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--fight") == 0) return RunFight(std::atof(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--fight-memory") == 0) return RunFightMemory(std::atol(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--save-fight") == 0) return SaveFight(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
