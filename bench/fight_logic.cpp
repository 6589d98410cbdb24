// Game logic of a busy fight on the headless backend, per frame at 60 frames per second:
// 10 taps and 20 automatic hits per second on a sturdy monster that strikes back once a
// second, a kill every two seconds (with its save, level checks, position and coin pieces) and
// enough extra pieces to keep about 11 coins and gems in the air, with the floating numbers
// all of that makes (each hit's number lives 2 s). Endless mode, so the fight never ends.
// Target: at most 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "support/FightFixture.h"

namespace bm {

struct BusyFight {
    test::FightFixture f{7};
    long frame = 0;

    BusyFight() {
        f.Begin(GameState::GameMode::ENDLESS, GameState::PlayerClass::WARRIOR, false);
        GameState& gs = f.session->state;
        gs.auto_rate = 20.0f;
        gs.max_health = gs.health = 1'000'000'000;
        gs.regen = 3.5f;
        Sturdy();
        for (int i = 0; i < 180; ++i) Frame();  // reach the steady state
    }
    void Sturdy() {
        EnemyInfo::Stats& cs = f.session->enemyInfo.curStats;
        cs.attack = 10;
        cs.attack_delay = 1.0f;
        cs.xp = 0;  // no level-ups: they would reset the stats this fight runs on
        f.enemy->maxHealth = f.enemy->curHealth = 1'000'000'000'000;
    }
    void Frame() {
        ++frame;
        if (frame % 6 == 0) f.app.Tap(test::FightFixture::kFightCentre);
        if (frame % 120 == 0) {
            // The next hit kills; a fresh sturdy monster follows the fade.
            f.enemy->curHealth = 1;
        }
        if (frame % 60 == 30) f.dropper->DropCoins(frame % 120 == 30 ? 8 : 10, 5, 1);
        const bool wasDead = f.enemy->curHealth <= 0;
        f.app.RunFrames(1);
        // Each new monster is made sturdy in the frame it comes.
        if (wasDead && f.enemy->curHealth > 0) Sturdy();
    }
    int Alive(const char* name) const {
        int n = 0;
        for (auto& ch : f.game->dynamicItems->children()) n += ch->activeSelf() && !ch->destroyed() && ch->name() == name;
        return n;
    }
};

void BM_BusyFightFrame(benchmark::State& state) {
    BusyFight fight;
    int coins = 0, numbers = 0;
    long samples = 0;
    for (auto _ : state) {
        fight.Frame();
        if (fight.frame % 30 == 0) {
            coins += fight.Alive("Coin") + fight.Alive("Gem");
            numbers += fight.Alive("FloatingNumber");
            ++samples;
        }
    }
    if (samples > 0) {
        state.counters["coins_alive"] = double(coins) / double(samples);
        state.counters["numbers_alive"] = double(numbers) / double(samples);
    }
    const GameState& gs = fight.f.session->state;
    state.counters["kills_per_s"] = double(gs.enemy_kills + gs.boss_kills) / (double(fight.frame) / 60.0);
    state.counters["hits_per_s"] = double(fight.f.app.audio().Count("monster_hit")) / (double(fight.frame) / 60.0);
    // Both must read 1 for the figure to mean anything.
    state.counters["player_alive"] = gs.health > 0 ? 1.0 : 0.0;
    state.counters["unpaused"] = fight.f.game->IsPaused() ? 0.0 : 1.0;
}
BENCHMARK(BM_BusyFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace bm

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--trace") {
        bm::BusyFight b;
        for (int i = 0; i < 60 * 600; ++i) {
            b.Frame();
            if (b.frame % 1800 == 0)
                std::printf("%ld hp=%lld/%lld lvl=%d kills=%d stage=%d\n", b.frame, (long long)b.f.session->state.health,
                            (long long)b.f.session->state.max_health, b.f.session->state.level,
                            b.f.session->state.enemy_kills, b.f.session->state.stageNum);
        }
        return 0;
    }
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
