// Cold start of the art: making every SVG text, rasterising every sprite once at the size a
// 720 × 1280 window draws it (twice the layout size), and, for comparison, loading the same
// pictures back from a cache of PNG files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "platform/sdl/BenchSupport.h"
#include "platform/sdl/SvgRaster.h"

namespace {

// Multiplies both sides of a sprite, so the pixels to fill grow with its square: a 50 by 40 sprite
// is drawn at 100 by 80, four times the area. The casts below drop any fraction of a pixel.
constexpr float kWindowScale = 2.0f;

// Rasterises one sprite at the window's scale and frees it; returns its pixel count.
long RasteriseOnce(const std::string& id) {
    // Both lookups are dereferenced without a check, so id must be one the catalogue knows. The
    // SvgFor call is part of what the callers time, not just the drawing.
    bm::art::SpriteSize size = *bm::art::SizeOf(id);
    return bm::sdl::RasteriseOnce(*bm::art::SvgFor(id), static_cast<int>(size.width * kWindowScale),
                                  static_cast<int>(size.height * kWindowScale));
}

void BM_BuildAllSvgText(benchmark::State& state) {
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& id : bm::art::AllSpriteIds()) bytes += bm::art::SvgFor(id)->size();
        // The sum is handed over so that the compiler cannot drop the loop that made it.
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["sprites"] = static_cast<double>(bm::art::AllSpriteIds().size());
}
BENCHMARK(BM_BuildAllSvgText)->Unit(benchmark::kMillisecond);

void BM_RasteriseEverySprite(benchmark::State& state) {
    for (auto _ : state) {
        long pixels = 0;
        for (const std::string& id : bm::art::AllSpriteIds()) pixels += RasteriseOnce(id);
        benchmark::DoNotOptimize(pixels);
    }
}
// A fixed three passes replace the library's own search for an iteration count, which keeps a slow
// benchmark short; the reported time is their mean.
BENCHMARK(BM_RasteriseEverySprite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The sprites one fight screen needs: a background, one monster, the bars, coins and icons.
void BM_RasteriseFirstFightScreen(benchmark::State& state) {
    // Built before the timed loop. The indexing needs at least one background, one monster and
    // three ability sprites in the catalogue.
    const std::vector<std::string> ids = {bm::art::BackSprites()[0],
                                          bm::art::StrSprites()[0],
                                          "ui/bar/frame",
                                          "ui/bar/health",
                                          "ui/bar/xp",
                                          "icon/coin",
                                          "icon/gem",
                                          "ui/menu",
                                          bm::art::AbilitySprites()[0],
                                          bm::art::AbilitySprites()[1],
                                          bm::art::AbilitySprites()[2],
                                          "ui/cool",
                                          "piece/coin"};
    for (auto _ : state) {
        long pixels = 0;
        for (const std::string& id : ids) pixels += RasteriseOnce(id);
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_RasteriseFirstFightScreen)->Unit(benchmark::kMillisecond);

void BM_LoadEverySpriteFromPngCache(benchmark::State& state) {
    const std::string dir = "/tmp";
    std::vector<std::string> files;
    for (const std::string& id : bm::art::AllSpriteIds()) {
        std::string name = id;
        // Slashes would name folders that don't exist, so "ui/bar/frame" becomes
        // /tmp/bm_cache_ui_bar_frame.png.
        for (char& c : name) c = c == '/' ? '_' : c;
        std::string path = dir + "/bm_cache_" + name + ".png";
        bm::art::SpriteSize size = *bm::art::SizeOf(id);
        // Uses the same scaled size as RasteriseOnce, so both benchmarks handle equal pictures.
        // Writing happens before the loop and is not timed.
        bm::sdl::WriteSvgPng(*bm::art::SvgFor(id), static_cast<int>(size.width * kWindowScale),
                             static_cast<int>(size.height * kWindowScale), path);
        files.push_back(path);
    }
    for (auto _ : state) {
        long pixels = 0;
        // The files were written moments ago, so reads may come from the system's file cache and
        // not the disk.
        for (const std::string& path : files) pixels += bm::sdl::LoadPngOnce(path);
        benchmark::DoNotOptimize(pixels);
    }
    for (const std::string& path : files) std::remove(path.c_str());
}
BENCHMARK(BM_LoadEverySpriteFromPngCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration makes the whole set of clips afresh, so the time is for all of them together, not
// per clip.
void BM_SynthesiseEverySound(benchmark::State& state) {
    for (auto _ : state) {
        size_t samples = 0;
        for (const std::string& id : bm::art::SoundClipIds())
            samples += bm::art::Synthesize(id, 44100).size();
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
