/*
 * Runs the mixer on SDL's dummy driver, which needs no sound device, and follows voices as they
 * wait, play, are stopped or end. Two clocks are involved: sound plays out in real time, while a
 * delay counts the engine's frame time and moves on only with Step. The tests call Update before
 * asking whether time has changed a voice's state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/MixerAudio.h"

namespace bm {
namespace {

// Two clips: a blip of 10 ms and a tone of 3 s; "silent" has no samples.
AssetSource Clips() {
    AssetSource a;
    a.clipIds = [] { return std::vector<std::string>{"blip", "tone", "silent"}; };
    a.sound = [](std::string_view clip, int rate) {
        // One hundredth of the rate is 10 ms: at 44100 samples a second that makes 441 samples.
        if (clip == "blip") return std::vector<float>(size_t(rate / 100), 0.5f);
        if (clip == "tone") return std::vector<float>(size_t(rate * 3), 0.1f);
        return std::vector<float>{};
    };
    return a;
}

// The dummy driver plays in real time: wait (up to a generous limit) for a voice to end.
bool EndsWithin(sdl::MixerAudio& audio, int voice, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Update runs before each question, so that a voice that has played out is noticed.
        audio.Update();
        if (!audio.IsPlaying(voice)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver when audio is opened, so this has to come before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio.Open(Clips(), &log)) << (log.Lines().empty() ? "" : log.Lines().back());
        audio.SetClock(&engine);
    }
    // The mixer is given pointers to the engine and the log, so both are declared before it and
    // outlive it.
    Engine engine;
    MemoryLog log;
    sdl::MixerAudio audio;
};

TEST_F(MixerAudioTest, PlaysKnownClipsStopsAndEnds) {
    EXPECT_EQ(audio.clipCount(), 2u);  // the clip without samples is left out
    EXPECT_EQ(audio.Play("nothing", 1.0f, 0.0f), -1);
    EXPECT_EQ(audio.Play("silent", 1.0f, 0.0f), -1);

    // The tone lasts 3 s, so it cannot run out by itself before the checks around Stop.
    const int tone = audio.Play("tone", 0.5f, 0.0f);
    ASSERT_GE(tone, 0);
    EXPECT_TRUE(audio.IsPlaying(tone));
    EXPECT_FALSE(audio.IsWaiting(tone));
    audio.Stop(tone);
    EXPECT_FALSE(audio.IsPlaying(tone));

    const int blip = audio.Play("blip", 1.0f, 0.0f);
    ASSERT_GE(blip, 0);
    EXPECT_NE(blip, tone);
    EXPECT_TRUE(EndsWithin(audio, blip, 5.0));
}

TEST_F(MixerAudioTest, DelayedVoiceWaitsForTheFrameClock) {
    const int voice = audio.Play("tone", 1.0f, 0.5f);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(audio.IsWaiting(voice));
    EXPECT_TRUE(audio.HasWaiting());
    EXPECT_TRUE(audio.IsPlaying(voice));  // a voice waiting for its time counts as playing
    // These steps take next to no real time; the delay of 0.5 s sees only the 0.02 s passed to
    // each one.
    for (int i = 0; i < 20; ++i) engine.Step(0.02f, FrameInput{});  // 0.4 s
    audio.Update();
    EXPECT_TRUE(audio.IsWaiting(voice));
    for (int i = 0; i < 10; ++i) engine.Step(0.02f, FrameInput{});  // 0.6 s
    audio.Update();
    EXPECT_FALSE(audio.IsWaiting(voice));
    EXPECT_FALSE(audio.HasWaiting());
    EXPECT_TRUE(audio.IsPlaying(voice));
    // Stopping a waiting voice means it never starts.
    const int later = audio.Play("tone", 1.0f, 1.0f);
    audio.Stop(later);
    // 60 steps of 0.02 s are 1.2 s, past the delay of 1 s, so the voice would be playing by now
    // had it not been stopped.
    for (int i = 0; i < 60; ++i) engine.Step(0.02f, FrameInput{});
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(later));
}

TEST(MixerAudioNoDeviceTest, StartsSilentWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Declared outside the block, so the log can be read after the mixer is destroyed and the
    // count includes lines from its whole life.
    MemoryLog log;
    {
        sdl::MixerAudio audio;
        EXPECT_FALSE(audio.Open(Clips(), &log));
        EXPECT_EQ(audio.Play("blip", 1.0f, 0.0f), -1);
        EXPECT_FALSE(audio.IsPlaying(0));
    }
    // The variable belongs to the whole process, so it is set back before an ASSERT can leave the
    // test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("silent"), std::string::npos);
}

}  // namespace
}  // namespace bm
