// A drawn frame of a busy fight and a frame of a still one against a bare clear-and-present,
// in the same run and in turn, each in a window of its own (the game's two of the whole game
// scene, the bare one made with plain SDL calls). The game's windows step the engine by 1/60 s
// and run the loop's whole frame (input, step, record, draw what changed, present):
//
//   idle  a Campaign fight paused under its cover, the toasts gone, nothing moving: nothing
//         changes, so nothing is drawn or presented (idle_presented reads 0);
//   busy  a Campaign fight with 10 taps a second on the monster, 20 automatic hits a second, a
//         kill every two seconds (with its coin pieces and the death fade) and extra pieces
//         thrown so that about 11 coins and gems are in the air, with the floating numbers all
//         of that makes: about 80 alive, as each hit's number lasts two seconds, or at most 30
//         (the oldest put back in the pool) for the load the target is stated for, or none
//         (to see what the numbers cost);
//   bare  clear and present.
//
// Reported as counters (real time per frame, microseconds): idle_p50, busy_p50/p99, bare_p50/p99
// and busy_ratio_p50/p99, idle_ratio_p50 = game / bare. The benchmark's own time is the busy
// frame. Run under Xvfb or with SDL_VIDEODRIVER=offscreen; the renderer in use is the label.
//
//   bench_sdl_fight_frame            the benchmark
//   bench_sdl_fight_frame --trace [cap]   ten seconds of the busy fight, one line a second
//   bench_sdl_fight_frame --screenshot FILE.png [frames]   the busy fight (30 numbers at most)
//                                    after its warm-up and `frames` more (default 30), as a PNG
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/SoundRecipes.h"
#include "screens/battle/CoinController.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/battle/ObjectPool.h"
#include "screens/battle/PlayerController.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/sdl/BenchSupport.h"
#include "platform/sdl/SdlApp.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/ui/Toaster.h"
#include "support/SceneStart.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[at];
}

// Counts the sounds the game asks for, so the hit rate can be checked; plays nothing.
class CountingAudio : public bm::AudioDevice {
public:
    int Play(const std::string& clip, float, float) override {
        ++plays[clip];
        return 0;
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    std::map<std::string, long> plays;
};

// The whole game scene in a window without vsync, fixed 1/60 s steps, a Campaign fight of a
// Warrior started through the game controller and its pause ended.
struct FightWindow {
    bm::MemoryLog log;
    bm::AssetSource assets = bm::GameAssets();
    bm::sdl::SdlApp app{assets, &log};
    std::unique_ptr<bm::Session> session = bm::Session::CreateInMemory(7);
    bm::GameScene* scene = nullptr;
    CountingAudio audio;

    bool Open() {
        bm::sdl::WindowOptions options;
        options.vsync = false;
        if (!app.Open(options)) return false;
        app.engine().SetAudio(&audio);
        app.SetFixedStep(kStep);
        scene = &bm::BuildGameScene(app.engine(), *session);
        for (int i = 0; i < 3; ++i) app.Frame();
        bm::GameController& game = *scene->game;
        bm::test::BeginFight(game, bm::GameState::GameMode::STORY, bm::GameState::PlayerClass::WARRIOR);
        app.Frame();
        return !game.IsPaused();
    }
    bm::GameState& state() { return session->state; }
    int Alive(const char* name) const {
        int n = 0;
        for (auto& ch : scene->game->dynamicItems->children()) n += ch->activeSelf() && !ch->destroyed() && ch->name() == name;
        return n;
    }
};

// The busy side: taps arrive as mouse presses in the middle of the window (the middle of the
// monster), the monster is sturdy and harmless enough that the fight goes on for ever.
struct BusyFight {
    FightWindow w;
    long frame = 0;
    // Above 0: the oldest floating numbers beyond this many go back to the pool each frame;
    // below 0: every one goes back at once (what the fight costs without its numbers).
    int maxNumbers = 0;
    long taps = 0;
    long tapsSeen = 0;
    uint32_t windowId = 0;
    int width = 0, height = 0;

    void Sturdy() {
        bm::GameState& gs = w.state();
        gs.auto_rate = 20.0f;
        gs.max_health = gs.health = 1'000'000'000;
        gs.regen = 3.5f;
        bm::EnemyInfo::Stats& cs = w.session->enemyInfo.curStats;
        cs.attack = 10;
        cs.attack_delay = 1.0f;
        cs.mattack_delay = 0.0f;
        cs.xp = 0;  // no level-ups: they would reset the stats this fight runs on
        w.scene->enemy()->maxHealth = w.scene->enemy()->curHealth = 1'000'000'000'000;
    }
    // Everything but the frame itself: the presses and the fight's own changes.
    void Prepare() {
        ++frame;
        if (frame % 6 == 0) {
            bm::sdl::PushLeftButton(windowId, true, width / 2, height / 2);
            ++taps;
        } else if (frame % 6 == 1) {
            bm::sdl::PushLeftButton(windowId, false, width / 2, height / 2);
        }
        // The next hit kills; a fresh sturdy monster follows the fade.
        if (frame % 120 == 0) w.scene->enemy()->curHealth = 1;
        if (frame % 60 == 30) w.scene->enemy()->coinDropper->DropCoins(frame % 120 == 30 ? 8 : 10, 5, 1);
        wasDead_ = w.scene->enemy()->curHealth <= 0;
    }
    void Finish() {
        tapsSeen += w.scene->player()->TappedThisFrame();
        if (wasDead_ && w.scene->enemy()->curHealth > 0) Sturdy();
        if (maxNumbers != 0) TrimNumbers();
    }
    void TrimNumbers() {
        std::vector<bm::FloatingNumber*> alive;
        for (auto& ch : w.scene->game->dynamicItems->children())
            if (ch->activeSelf() && !ch->destroyed() && ch->name() == "FloatingNumber")
                if (auto* fn = ch->Get<bm::FloatingNumber>()) alive.push_back(fn);
        const size_t keep = size_t(std::max(maxNumbers, 0));
        if (alive.size() <= keep) return;
        std::sort(alive.begin(), alive.end(),
                  [](const bm::FloatingNumber* a, const bm::FloatingNumber* b) { return a->expireTime < b->expireTime; });
        bm::ObjectPool& pool = bm::ObjectPool::Instance(w.app.engine());
        for (size_t i = 0; i + keep < alive.size(); ++i) pool.Recycle(alive[i]->gameObject());
    }
    void Frame() {
        Prepare();
        w.app.Frame();
        Finish();
    }

private:
    bool wasDead_ = false;
};

// The idle side: the fight paused under its cover, run until nothing moves any more.
struct IdleFight {
    FightWindow w;
    bool Open() {
        if (!w.Open()) return false;
        // Toasts stand still under the cover: the wave's toast ends first.
        auto toasting = [this] {
            for (const bm::Toaster* t : w.scene->toasters)
                if (t && (t->timeRemaining() > 0.0f || !t->pending().empty())) return true;
            return false;
        };
        for (int i = 0; i < 900 && toasting(); ++i) w.app.Frame();
        w.scene->pauseCover()->SetActive(true);
        for (int i = 0; i < 900 && !w.app.engine().IsIdle(); ++i) w.app.Frame();
        return w.app.engine().IsIdle();
    }
};

struct Pair {
    explicit Pair(int maxNumbers) { busy->maxNumbers = maxNumbers; }
    std::unique_ptr<IdleFight> idle = std::make_unique<IdleFight>();
    std::unique_ptr<BusyFight> busy = std::make_unique<BusyFight>();
    bm::sdl::BareWindow bare;
    std::string renderer;
    std::string error;
    bool Open() {
        if (!bare.Open(false)) {
            error = "no bare window";
            return false;
        }
        if (!idle->Open()) {
            error = "no window, or the paused fight does not come to rest";
            return false;
        }
        // The busy window opens second: its id and size place the presses.
        if (!busy->w.Open()) {
            error = "no window for the busy fight, or its fight does not start";
            return false;
        }
        if (!bm::sdl::NewestWindow(&busy->windowId, &busy->width, &busy->height, &renderer)) {
            error = "no window";
            return false;
        }
        busy->Sturdy();
        // Steady state: the first kills, pieces and numbers, every sprite size rasterised once.
        for (int i = 0; i < 360; ++i) busy->Frame();
        return true;
    }
};

void BM_BusyAgainstIdleFrame(benchmark::State& state) {
    Pair p(int(state.range(0)));
    if (!p.Open()) {
        state.SkipWithError(p.error.empty() ? "cannot open the windows" : p.error.c_str());
        return;
    }
    BusyFight& busy = *p.busy;
    IdleFight& idle = *p.idle;
    const long framesBefore = busy.frame;
    const long seenBefore = busy.tapsSeen;
    const int64_t killsBefore = int64_t(busy.w.state().enemy_kills);
    const long hitsBefore = busy.w.audio.plays[std::string(bm::art::kMonsterHitSound)];
    const long idleDrawnBefore = idle.w.app.presentedFrames();
    std::vector<double> idleUs, busyUs, bareUs;
    double coins = 0, gems = 0, numbers = 0;
    long samples = 0;
    bool stayedIdle = true;
    for (auto _ : state) {
        // Turn about which goes first, so neither always follows the other.
        const int first = int(busy.frame % 3);
        double idleT = 0, busyT = 0, bareT = 0;
        for (int k = 0; k < 3; ++k) {
            const int which = (first + k) % 3;
            if (which == 2) {
                const long long t0 = SteadyNs();
                p.bare.ClearAndPresent();
                bareT = double(SteadyNs() - t0) * 1e-3;
            } else if (which == 0) {
                const long long t0 = SteadyNs();
                idle.w.app.Frame();
                idleT = double(SteadyNs() - t0) * 1e-3;
            } else {
                busy.Prepare();
                const long long t0 = SteadyNs();
                busy.w.app.Frame();
                busyT = double(SteadyNs() - t0) * 1e-3;
                busy.Finish();
            }
        }
        idleUs.push_back(idleT);
        bareUs.push_back(bareT);
        busyUs.push_back(busyT);
        state.SetIterationTime(busyT * 1e-6);
        stayedIdle = stayedIdle && idle.w.app.engine().IsIdle();
        if (busy.frame % 30 == 0) {
            coins += busy.w.Alive("Coin");
            gems += busy.w.Alive("Gem");
            numbers += busy.w.Alive("FloatingNumber");
            ++samples;
        }
    }
    const double seconds = double(busy.frame - framesBefore) * double(kStep);
    const double i50 = Percentile(idleUs, 0.5), i99 = Percentile(idleUs, 0.99);
    const double b50 = Percentile(busyUs, 0.5), b99 = Percentile(busyUs, 0.99);
    state.counters["idle_p50_us"] = i50;
    state.counters["idle_p99_us"] = i99;
    state.counters["busy_p50_us"] = b50;
    state.counters["busy_p99_us"] = b99;
    const double c50 = Percentile(bareUs, 0.5), c99 = Percentile(bareUs, 0.99);
    state.counters["bare_p50_us"] = c50;
    state.counters["bare_p99_us"] = c99;
    // Against a bare clear-and-present in a window of its own, in turn with the game's frames.
    state.counters["busy_ratio_p50"] = c50 > 0 ? b50 / c50 : 0.0;
    state.counters["busy_ratio_p99"] = c99 > 0 ? b99 / c99 : 0.0;
    state.counters["idle_ratio_p50"] = c50 > 0 ? i50 / c50 : 0.0;
    if (samples > 0) {
        state.counters["pieces_alive"] = (coins + gems) / double(samples);
        state.counters["numbers_alive"] = numbers / double(samples);
    }
    if (seconds > 0) {
        state.counters["taps_per_s"] = double(busy.tapsSeen - seenBefore) / seconds;
        const long hits = busy.w.audio.plays[std::string(bm::art::kMonsterHitSound)] - hitsBefore;
        state.counters["hits_per_s"] = double(hits) / seconds;
        state.counters["kills_per_s"] = double(int64_t(busy.w.state().enemy_kills) - killsBefore) / seconds;
    }
    // The still fight presents nothing (0), and both sides must be what they claim (1).
    state.counters["idle_presented"] = double(idle.w.app.presentedFrames() - idleDrawnBefore) / double(std::max<size_t>(1, idleUs.size()));
    state.counters["idle_still"] = stayedIdle ? 1.0 : 0.0;
    state.counters["busy_fighting"] = !busy.w.scene->game->IsPaused() && busy.w.state().health > 0 ? 1.0 : 0.0;
    state.SetLabel(p.renderer);
}

}  // namespace

// numbers_cap 30: the oldest numbers beyond 30 are put away, as in the load the target names;
// numbers_cap 0: every number the fight makes stays for its whole life (about 80 alive);
// numbers_cap -1: no numbers at all, so the difference to the others is what they cost.
BENCHMARK(BM_BusyAgainstIdleFrame)
    ->ArgName("numbers_cap")
    ->Arg(30)
    ->Arg(0)
    ->Arg(-1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--trace") == 0) {
        Pair p(argc > 2 ? std::atoi(argv[2]) : 0);
        if (!p.Open()) {
            std::fprintf(stderr, "%s\n", p.error.c_str());
            return 1;
        }
        BusyFight& b = *p.busy;
        for (int s = 0; s < 10; ++s) {
            long long ns = 0;
            for (int i = 0; i < 60; ++i) {
                b.Prepare();
                const long long t0 = SteadyNs();
                b.w.app.Frame();
                ns += SteadyNs() - t0;
                b.Finish();
            }
            std::printf("%ld frames: %.0f us/frame, coins %d gems %d numbers %d, taps seen %ld/%ld, hits %ld, stage %d wave %d enemy %d\n",
                        b.frame, double(ns) / 60e3, b.w.Alive("Coin"), b.w.Alive("Gem"), b.w.Alive("FloatingNumber"), b.tapsSeen,
                        b.taps, b.w.audio.plays[std::string(bm::art::kMonsterHitSound)], b.w.state().stageNum,
                        b.w.state().waveNum, b.w.state().enemyNum);
        }
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--screenshot") == 0) {
        Pair p(30);
        if (!p.Open()) {
            std::fprintf(stderr, "%s\n", p.error.c_str());
            return 1;
        }
        BusyFight& b = *p.busy;
        const int frames = argc > 3 ? std::atoi(argv[3]) : 30;
        for (int i = 0; i < frames; ++i) b.Frame();
        b.w.app.RequestScreenshot(argv[2]);
        for (int i = 0; i < 5 && !b.w.app.screenshotWritten(); ++i) b.Frame();
        if (!b.w.app.screenshotWritten()) {
            std::fprintf(stderr, "no screenshot written\n");
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
