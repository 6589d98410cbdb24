/*
 * Draws the ability bar and the stones dialog offscreen and judges the pictures by mean brightness
 * instead of stored reference images. The fixture builds both on one canvas over an in-memory
 * session. A test then changes the controllers, steps the engine so the change reaches the scene,
 * renders, and compares one rectangle with another or with an earlier picture. Both tests end by
 * requiring that the log shared with the renderer stayed empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "screens/abilities/AbilityController.h"
#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ItemSprites.h"
#include "screens/items/StonesPopup.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Offscreen.h"
#include "scene/GameAssets.h"
#include "scene/AbilityBarBuilder.h"
#include "scene/StonesPopupBuilder.h"

namespace bm {
namespace {

// The bar and the stones dialog on an empty canvas, drawn with the game's own art.
class AbilityBarRenderTest : public ::testing::Test {
protected:
    // The builders take the game and the sprites, so those two are created first. The player's
    // state is filled in after the build but before the single step, so the first frame already
    // runs with a story-mode warrior at full health.
    AbilityBarRenderTest() : session(Session::CreateInMemory()) {
        auto& canvas = engine.ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        sprites = &canvas.CreateChild("ItemSprites").Add<ItemSprites>();
        sprites->LoadCatalog();
        sprites->state = &session->state;
        GameObject& hud = canvas.CreateChild("Hud");
        hud.rect = RectTransform::Fill();
        bar = &BuildAbilityBar(hud, *game, sprites);
        popup = &BuildStonesPopup(canvas, *game, sprites);
        auto& gs = session->state;
        gs.gameMode = GameState::GameMode::STORY;
        gs.playerClass = GameState::PlayerClass::WARRIOR;
        gs.rank = 12;
        gs.max_health = gs.health = 100;
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f, FrameInput{});
    }
    // Each call makes its own renderer, so no drawing state carries over between pictures. With
    // BM_RENDER_DIR set, the frame is also written there as a PNG under the given name.
    sdl::RgbaImage Render(const char* name) {
        sdl::OffscreenRenderer renderer(assets, 360, 640, &log);
        EXPECT_TRUE(renderer.ok());
        if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/" + name + ".png");
        return renderer.Render(engine);
    }
    // Mean brightness of a canvas rectangle.
    static float Brightness(const sdl::RgbaImage& img, Rect r) {
        float sum = 0;
        int n = 0;
        for (int y = int(r.y); y < int(r.Bottom()); ++y)
            for (int x = int(r.x); x < int(r.Right()); ++x) {
                const Color c = img.At(x, y);
                sum += float(c.r + c.g + c.b) / 3.0f;
                ++n;
            }
        // A rectangle that covers no whole pixel gives 0 instead of dividing by zero.
        return n ? sum / float(n) : 0.0f;
    }

    Engine engine;
    AssetSource assets = GameAssets();
    MemoryLog log;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    ItemSprites* sprites = nullptr;
    AbilityController* bar = nullptr;
    StonesPopup* popup = nullptr;
};

TEST_F(AbilityBarRenderTest, CoolingButtonsAreDarkerThanReadyOnes) {
    bar->StartAbilities();
    session->state.stonesActive[1] = true;
    session->state.stonesActive[3] = true;
    bar->UpdateStones();
    Step(1);
    const Rect button = bar->GetAbility(0)->triggerImage->gameObject().CanvasRect();
    // Twelve units come off each side, so only the middle of the button is measured and not its
    // edge.
    const Rect inner{button.x + 12, button.y + 12, button.w - 24, button.h - 24};
    const float cooling = Brightness(Render("ability_bar_cooling"), inner);
    const Rect stone = bar->StoneImage(1)->gameObject().CanvasRect();

    // 0.001 s is shorter than one step of 1/60 s (about 0.0167 s), so the single step below is
    // enough to use up all three cooldowns.
    for (int i = 0; i < 3; ++i) bar->GetAbility(i)->coolRemain = 0.001f;
    Step(1);
    const sdl::RgbaImage ready = Render("ability_bar_ready");
    EXPECT_GT(Brightness(ready, inner), cooling + 5.0f);
    // The stone indicator is drawn: not the empty canvas.
    EXPECT_GT(Brightness(ready, stone), Brightness(ready, Rect{0, 300, 20, 20}) + 5.0f);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(AbilityBarRenderTest, StonesDialogDrawsItsPacks) {
    game->OpenWindow(*popup);
    popup->SetTitle("Stone of Riches");
    popup->SetStone(2);
    static constexpr int kPrices[4] = {30, 145, 275, 650};
    popup->SetPrices(kPrices, nullptr, "");
    Step(1);
    const sdl::RgbaImage img = Render("stones_dialog");
    const Rect pack = popup->images[0]->gameObject().CanvasRect();
    EXPECT_GT(Brightness(img, pack), Brightness(img, Rect{4, 4, 20, 20}) + 10.0f);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
}  // namespace bm
