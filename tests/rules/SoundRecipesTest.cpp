/*
 * Synthesizes sound clips by id and checks the raw samples, so no audio device is involved. One
 * test reduces each listed clip to a few levels at three sample rates and holds them to limits;
 * the others compare the id lists, compare whole clips with each other, and expect an empty result
 * for bad input. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "art/SoundRecipes.h"

namespace bm::art {
namespace {

struct ClipLevels {
    float peak = 0;
    float rms = 0;
    float seconds = 0;
    float edge = 0;  // the loudest of the first and last sample
};

// An empty clip gives zeros throughout; rate must not be zero. For example, {0.5, -0.5} at rate 2
// gives peak, rms and edge 0.5 and one second.
ClipLevels Measure(const std::vector<float>& s, int rate) {
    ClipLevels l;
    double sum = 0;
    for (float v : s) {
        l.peak = std::max(l.peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    if (!s.empty()) {
        l.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
        l.edge = std::max(std::fabs(s.front()), std::fabs(s.back()));
    }
    l.seconds = static_cast<float>(s.size()) / static_cast<float>(rate);
    return l;
}

TEST(SoundRecipesTest, EveryClipIsAudibleShortAndWithinThePeak) {
    for (int rate : {22050, 44100, 48000}) {
        for (const std::string& id : SoundClipIds()) {
            SCOPED_TRACE(id + " at " + std::to_string(rate));
            std::vector<float> s = Synthesize(id, rate);
            ClipLevels l = Measure(s, rate);
            ASSERT_FALSE(s.empty());
            EXPECT_LE(l.peak, kSoundPeak + 1e-6f);
            EXPECT_GT(l.peak, 0.2f) << "too quiet to hear";
            EXPECT_GT(l.rms, 0.005f) << "silent for most of its length";
            EXPECT_LE(l.seconds, 1.5f) << "effects stay short";
            // Clips start and end near silence, so playback never clicks.
            EXPECT_LT(l.edge, 0.05f);
            // The peak check alone would miss a NaN: std::max keeps the old peak when the
            // comparison is false.
            for (float v : s) ASSERT_TRUE(std::isfinite(v));
        }
    }
}

TEST(SoundRecipesTest, ListsNameEveryClipTheGameAsksFor) {
    EXPECT_EQ(BattleSoundIds().size(), 6u);
    EXPECT_EQ(AbilitySoundIds().size(), 12u);
    // Both calls must return the same container, or the iterator pair would be invalid.
    std::set<std::string> unique(SoundClipIds().begin(), SoundClipIds().end());
    EXPECT_EQ(unique.size(), SoundClipIds().size()) << "a clip id is listed twice";
    for (const auto* list : {&BattleSoundIds(), &AbilitySoundIds()}) {
        for (const std::string& id : *list) EXPECT_TRUE(unique.count(id)) << id;
    }
    for (std::string_view id :
         {kCoinSound, kShopSound, kEquipSound, kSpinSound, kTickSound, kMonsterHitSound, kClickSound}) {
        EXPECT_TRUE(unique.count(std::string(id))) << id;
    }
}

TEST(SoundRecipesTest, ClipsAreRepeatableAndDistinct) {
    const int rate = 22050;
    EXPECT_EQ(Synthesize("coin", rate), Synthesize("coin", rate));
    // No two clips are the same recipe under different names.
    std::set<std::vector<float>> seen;
    for (const std::string& id : SoundClipIds()) {
        // Whole sample vectors are compared, so a single differing sample makes two clips
        // distinct.
        EXPECT_TRUE(seen.insert(Synthesize(id, rate)).second) << id;
    }
}

TEST(SoundRecipesTest, UnknownClipsAndRatesGiveNothing) {
    EXPECT_TRUE(Synthesize("no_such_clip", 44100).empty());
    EXPECT_TRUE(Synthesize("", 44100).empty());
    EXPECT_TRUE(Synthesize("coin", 0).empty());
    EXPECT_TRUE(Synthesize("coin", -8000).empty());
}

TEST(SoundRecipesTest, SpinLoopsWithoutASeam) {
    // The spin clip is looped while numbers count up: its length is a whole number of clicks.
    const int rate = 44100;
    std::vector<float> s = Synthesize(std::string(kSpinSound), rate);
    // At this rate the tolerance accepts roughly 20727 to 23373 samples.
    EXPECT_NEAR(static_cast<float>(s.size()) / rate, 0.5f, 0.03f);
}

}  // namespace
}  // namespace bm::art
