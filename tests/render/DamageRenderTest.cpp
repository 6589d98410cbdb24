#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Offscreen.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/battle/EnemyController.h"

namespace bm {
namespace {

// Blocks of 8 x 8 pixels whose average colour differs by more than 40 in a channel. The
// software renderer samples a scaled copy cut by a clip a fraction of a pixel differently from
// the same copy drawn whole, so edges crossing a redrawn rectangle may move by a pixel (at most
// 32 in a block's average); a piece left behind or missing (a number, a coin) shows far more.
long DifferentBlocks(const sdl::RgbaImage& a, const sdl::RgbaImage& b) {
    constexpr int kBlock = 8;
    long n = 0;
    const size_t pitch = size_t(a.width) * 4;
    for (int by = 0; by + kBlock <= a.height; by += kBlock)
        for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
            int sum[2][3] = {};
            for (int y = by; y < by + kBlock; ++y) {
                const uint8_t* ra = a.pixels.data() + size_t(y) * pitch;
                const uint8_t* rb = b.pixels.data() + size_t(y) * pitch;
                for (int x = bx * 4; x < (bx + kBlock) * 4; x += 4)
                    for (int c = 0; c < 3; ++c) sum[0][c] += ra[x + c], sum[1][c] += rb[x + c];
            }
            bool differs = false;
            for (int c = 0; c < 3; ++c) differs = differs || std::abs(sum[0][c] - sum[1][c]) > 40 * kBlock * kBlock;
            n += differs;
        }
    return n;
}

// One picture kept from frame to frame and drawn again only where the frame changed must look
// exactly like the frame drawn whole: through the menus and a busy fight with hits, coins,
// floating numbers, the death fade and a new monster.
TEST(DamageRenderTest, RedrawingOnlyWhatChangedLooksLikeDrawingItAll) {
    MemoryLog log;
    sdl::OffscreenRenderer whole(GameAssets(), 360, 640, &log);
    sdl::OffscreenRenderer partial(GameAssets(), 360, 640, &log);
    ASSERT_TRUE(whole.ok());
    ASSERT_TRUE(partial.ok());

    auto session = Session::CreateInMemory(5);
    Engine engine;
    GameScene& scene = BuildGameScene(engine, *session);
    long partialFrames = 0, unchangedFrames = 0, compared = 0;
    auto frame = [&](const FrameInput& in, bool compare) {
        engine.Step(1.0f / 60.0f, in);
        whole.RecordFrame(engine);
        whole.DrawRecorded(true);
        const size_t damage = partial.RecordFrame(engine);
        partialFrames += damage > 0;
        unchangedFrames += damage == 0;
        partial.DrawRecorded(compared == 0 && partialFrames == 1);
        if (!compare) return;
        ++compared;
        ASSERT_EQ(DifferentBlocks(whole.Pixels(), partial.Pixels()), 0) << "frame " << engine.frameCount();
    };
    // The first frame is drawn whole on both.
    partial.RecordFrame(engine);
    partial.DrawRecorded(true);
    for (int i = 0; i < 20; ++i) frame(FrameInput{}, i % 5 == 4);

    GameController& game = *scene.game;
    game.ChooseClass(GameState::GameMode::STORY);
    for (int i = 0; i < 20; ++i) frame(FrameInput{}, i % 5 == 4);
    while (game.GetWindowCount() > 0) game.CloseWindow();
    game.StartNewFight(GameState::PlayerClass::WARRIOR);
    game.EndPause();
    for (int i = 0; i < 280; ++i) {
        FrameInput in;
        if (i % 6 == 0) in.touches.push_back(Touch{1, TouchPhase::Began, Vec2{180, 300}});
        if (i % 6 == 1) in.touches.push_back(Touch{1, TouchPhase::Ended, Vec2{180, 300}});
        if (i == 100 || i == 220) scene.enemy()->curHealth = 1;  // the next hit kills
        frame(in, i % 7 == 3);
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, 40);
    EXPECT_GT(partialFrames, 100);
}

}  // namespace
}  // namespace bm
