/*
 * Takes the score screen of a Rogue's story game through its rank-up and new-ability dialogs, and
 * checks that each one really draws something. The session lives in memory, and the controller,
 * panel and popup are built on one engine and wired together before the panel opens. Taps and
 * frames then drive the engine from one window to the next, and a picture is rendered at each
 * stop. The steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/sdl/Offscreen.h"
#include "scene/GameAssets.h"
#include "scene/MenuBuilder.h"
#include "scene/PopupBuilder.h"
#include "scene/ScorePanelBuilder.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/MainMenuController.h"
#include "screens/ui/PopupDialog.h"

namespace bm {
namespace {

// Counts pixels that differ from the panel's own fill: text, lines, the bar.
int DetailPixels(const sdl::RgbaImage& img, int y0, int y1) {
    // The pixel at (4, y0) stands for the fill, so it must lie on plain ground: with ink there,
    // the fill itself would count as detail. A pixel counts when its three channel differences add
    // up to more than 60, so 20 on each is still fill.
    const Color fill = img.At(4, y0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color c = img.At(x, y);
            if (std::abs(int(c.r) - int(fill.r)) + std::abs(int(c.g) - int(fill.g)) + std::abs(int(c.b) - int(fill.b)) > 60) ++n;
        }
    return n;
}

// Steps an engine the way the window does, with an optional tap in the first frame.
void StepFrames(Engine& engine, int frames, bool tapFirst = false, Vec2 at = {180, 300}) {
    for (int i = 0; i < frames; ++i) {
        FrameInput in;
        if (i == 0 && tapFirst) {
            // Press and release in the same frame make one complete tap, with nothing left held
            // for the frames after it.
            in.touches.push_back(Touch{0, TouchPhase::Began, at, false});
            in.touches.push_back(Touch{0, TouchPhase::Ended, at, false});
        }
        engine.Step(1.0f / 60.0f, in);
    }
}

TEST(ScoreRenderTest, ScoreScreenAndRankDialogDraw) {
    Engine engine;
    auto session = Session::CreateInMemory();
    auto& canvas = engine.ui();
    auto& game = canvas.CreateChild("Game").Add<GameController>(*session);
    game.mainMenu = &BuildMainMenu(canvas, game, {});
    ScorePanel& panel = BuildScorePanel(canvas, game);
    game.mainPopup = &BuildPopupDialog(canvas, &game);
    auto& gs = session->state;
    // Class and rank decide the dialogs that follow: the last check needs a Rogue who rises far
    // enough to gain an ability.
    gs.playerClass = GameState::PlayerClass::ROGUE;
    gs.gameMode = GameState::GameMode::STORY;
    gs.rank = 3;
    gs.rank_xp = 400;
    gs.coins = 123456;
    gs.boss_kills = 5;
    session->stats.rankXpBonus = 12;
    game.OpenWindow(panel);
    StepFrames(engine, 2, true);
    StepFrames(engine, 120);

    const AssetSource assets = GameAssets();
    sdl::OffscreenRenderer renderer(assets);
    ASSERT_TRUE(renderer.ok());
    const char* dir = std::getenv("BM_RENDER_DIR");
    const sdl::RgbaImage screen = renderer.Render(engine);
    ASSERT_FALSE(screen.empty());
    if (dir) renderer.WritePng(engine, std::string(dir) + "/score.png");
    EXPECT_GT(DetailPixels(screen, 60, 540), 2000);

    // This tap must leave the panel finished and the popup on top, otherwise the next picture
    // would show the wrong window.
    StepFrames(engine, 3, true);
    ASSERT_TRUE(panel.displayDone());
    ASSERT_EQ(game.TopWindow(), game.mainPopup);
    StepFrames(engine, 30);
    const sdl::RgbaImage dialog = renderer.Render(engine);
    if (dir) renderer.WritePng(engine, std::string(dir) + "/score_rankup.png");
    EXPECT_GT(DetailPixels(dialog, 150, 490), 2000);
    // The dialog's backdrop dims the score lines around it.
    EXPECT_LT(int(dialog.At(4, 100).r) + dialog.At(4, 100).g + dialog.At(4, 100).b,
              int(screen.At(4, 100).r) + screen.At(4, 100).g + screen.At(4, 100).b);

    // Rank 3 to 8 unlocks the Rogue's second ability: its dialog draws with the ability's icon.
    StepFrames(engine, 2, true, engine.Find("PopupButton1")->ScaledCanvasRect().Center());
    StepFrames(engine, 30);
    // The same popup object serves both dialogs, so its title is what tells that the second has
    // replaced the first.
    EXPECT_EQ(engine.Find("PopupTitle")->Get<Text>()->Plain(), "NEW ABILITY");
    const sdl::RgbaImage ability = renderer.Render(engine);
    if (dir) renderer.WritePng(engine, std::string(dir) + "/score_ability.png");
    EXPECT_GT(DetailPixels(ability, 150, 490), 1500);
}

}  // namespace
}  // namespace bm
