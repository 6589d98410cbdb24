#include <gtest/gtest.h>

#include <vector>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/World.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/ui/Toaster.h"

namespace bm {
namespace {

// The numbers of a busy fight in the whole scene: they keep off the toasts, spread out and are
// thinned past a count.
class FloatingNumberFieldTest : public testing::Test {
protected:
    FloatingNumberFieldTest() : session(Session::CreateInMemory(3)), scene(BuildGameScene(app.engine(), *session)) {
        app.RunFrames(2);
        while (scene.game->GetWindowCount() > 0) scene.game->CloseWindow();
        scene.game->ChooseClass(GameState::GameMode::STORY);
        scene.game->CloseWindow();
        scene.game->StartNewFight(GameState::PlayerClass::WARRIOR);
        while (scene.game->GetWindowCount() > 0) scene.game->CloseWindow();
        scene.game->EndPause();
        app.RunFrames(1);
    }
    FloatingNumber* Spawn(Vec2 canvasPos) {
        GameObject& parent = *scene.game->dynamicItems;
        FloatingNumber* fn =
            SpawnFloatingNumber(scene.game->floatingNumbers, parent, camera::CanvasToWorld(canvasPos), 0.0f, Vec2{0, 0});
        fn->gameObject().Get<Body2D>()->gravityScale = 0.0f;
        fn->SetText("-12", colors::White, FloatingNumber::TextSize::NORMAL, 5.0f, 1.0f);
        return fn;
    }
    std::vector<FloatingNumber*> Live() {
        std::vector<FloatingNumber*> out;
        for (auto& ch : scene.game->dynamicItems->children())
            if (ch->activeSelf())
                if (auto* fn = ch->Get<FloatingNumber>()) out.push_back(fn);
        return out;
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameScene& scene;
};

TEST_F(FloatingNumberFieldTest, NoNumberShowsOverAToastOnScreen) {
    Toaster& wave = *scene.enemy()->waveToaster;
    wave.ResetToast();
    app.RunFrames(1);
    const Rect band = wave.gameObject().ScaledCanvasRect();
    FloatingNumber* inBand = Spawn(band.Center());
    FloatingNumber* below = Spawn({band.Center().x, band.Bottom() + 60.0f});
    app.RunFrames(1);
    EXPECT_FALSE(inBand->hidden()) << "no toast, nothing to keep clear";

    wave.MakeToast("WAVE 2");
    app.RunFrames(2);
    EXPECT_TRUE(inBand->hidden());
    EXPECT_EQ(inBand->textObject->color.a, 0);
    EXPECT_FALSE(below->hidden());
    EXPECT_GT(below->textObject->color.a, 0);

    // Once the toast is gone the number shows again.
    wave.ResetToast();
    app.RunFrames(2);
    EXPECT_FALSE(inBand->hidden());
    EXPECT_GT(inBand->textObject->color.a, 0);
}

TEST_F(FloatingNumberFieldTest, ANumberLandingOnAYoungOneMovesAside) {
    const Vec2 at{180.0f, 300.0f};
    FloatingNumber* first = Spawn(at);
    FloatingNumber* second = Spawn(at);
    const Vec2 a = first->gameObject().position, b = second->gameObject().position;
    EXPECT_GE(std::abs(a.x - b.x), FloatingNumberField::SPREAD_DISTANCE - 1e-4f);
    // Newer numbers draw over older ones: they come later among their parent's children.
    const auto& kids = scene.game->dynamicItems->children();
    size_t iFirst = 0, iSecond = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (kids[i].get() == &first->gameObject()) iFirst = i;
        if (kids[i].get() == &second->gameObject()) iSecond = i;
    }
    EXPECT_LT(iFirst, iSecond);
}

TEST_F(FloatingNumberFieldTest, PastTheCapTheOldestNumbersGo) {
    std::vector<FloatingNumber*> spawned;
    for (int i = 0; i < FloatingNumberField::MAX_NUMBERS + 5; ++i) {
        spawned.push_back(Spawn({40.0f + float(i % 6) * 50.0f, 250.0f + float(i / 6) * 40.0f}));
        app.RunFrames(1);
    }
    const std::vector<FloatingNumber*> live = Live();
    EXPECT_EQ(int(live.size()), FloatingNumberField::MAX_NUMBERS);
    // The five oldest went back to the pool; the newest are all there.
    for (size_t i = spawned.size() - size_t(FloatingNumberField::MAX_NUMBERS); i < spawned.size(); ++i)
        EXPECT_NE(std::find(live.begin(), live.end(), spawned[i]), live.end()) << i;
}

}  // namespace
}  // namespace bm
