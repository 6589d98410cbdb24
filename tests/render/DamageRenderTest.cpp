#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/SceneRenderer.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/battle/EnemyController.h"

namespace bm {
namespace {

// One picture kept from frame to frame and drawn again only where the frame changed must look
// exactly like the frame drawn whole: through the menus and a busy fight with hits, coins,
// floating numbers, the death fade and a new monster.
struct Canvas {
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Canvas() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::SceneRenderer> scene;
};

// Pixels that differ by more than 2 in a colour channel.
long DifferentPixels(SDL_Surface* a, SDL_Surface* b) {
    constexpr int kTol = 2;
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            const bool d = std::abs(ra[x] - rb[x]) > kTol || std::abs(ra[x + 1] - rb[x + 1]) > kTol || std::abs(ra[x + 2] - rb[x + 2]) > kTol;
            n += d;
        }
    }
    return n;
}

TEST(DamageRenderTest, RedrawingOnlyWhatChangedLooksLikeDrawingItAll) {
    MemoryLog log;
    Canvas whole, partial;
    ASSERT_NE(whole.renderer, nullptr);
    ASSERT_NE(partial.renderer, nullptr);
    whole.scene = std::make_unique<sdl::SceneRenderer>(whole.renderer, GameAssets(), &log);
    partial.scene = std::make_unique<sdl::SceneRenderer>(partial.renderer, GameAssets(), &log);

    auto session = Session::CreateInMemory(5);
    Engine engine;
    GameScene& scene = BuildGameScene(engine, *session);
    long partialFrames = 0, unchangedFrames = 0, compared = 0;
    auto frame = [&](const FrameInput& in, bool compare) {
        engine.Step(1.0f / 60.0f, in);
        whole.scene->Draw(engine);
        partial.scene->Record(engine);
        const std::vector<SDL_Rect> damage = partial.scene->Damage();
        partialFrames += !damage.empty();
        unchangedFrames += damage.empty();
        partial.scene->Execute(compared == 0 && partialFrames == 1 ? nullptr : &damage);
        partial.scene->EndFrame();
        if (!compare) return;
        SDL_RenderFlush(whole.renderer);
        SDL_RenderFlush(partial.renderer);
        ++compared;
        // The software renderer samples a scaled copy that is cut by a clip a fraction of a
        // pixel differently, so edges of sprites crossing a redrawn rectangle may differ a
        // little; a piece left behind or missing (a number, a coin: hundreds of pixels) may not.
        ASSERT_LE(DifferentPixels(whole.surface, partial.surface), 360 * 640 / 1000) << "frame " << engine.frameCount();
    };
    // The first frame is drawn whole on both.
    partial.scene->Record(engine);
    partial.scene->Execute(nullptr);
    partial.scene->EndFrame();
    for (int i = 0; i < 20; ++i) frame(FrameInput{}, i % 5 == 4);

    GameController& game = *scene.game;
    game.ChooseClass(GameState::GameMode::STORY);
    for (int i = 0; i < 20; ++i) frame(FrameInput{}, i % 5 == 4);
    while (game.GetWindowCount() > 0) game.CloseWindow();
    game.StartNewFight(GameState::PlayerClass::WARRIOR);
    game.EndPause();
    for (int i = 0; i < 400; ++i) {
        FrameInput in;
        if (i % 6 == 0) in.touches.push_back(Touch{1, TouchPhase::Began, Vec2{180, 300}});
        if (i % 6 == 1) in.touches.push_back(Touch{1, TouchPhase::Ended, Vec2{180, 300}});
        if (i == 150 || i == 300) scene.enemy->curHealth = 1;  // the next hit kills
        frame(in, i % 7 == 3);
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, 50);
    EXPECT_GT(partialFrames, 100);
}

}  // namespace
}  // namespace bm
