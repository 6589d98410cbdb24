#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/ui/SettingsPanel.h"
#include "screens/ui/HelpPanel.h"

namespace bm {
namespace {

// The settings and help screens drawn with the game's art: every sprite they name exists and
// they are far from blank. BM_RENDER_DIR keeps the pictures.
TEST(SettingsRenderTest, SettingsAndHelpScreens) {
    test::SceneRender r;
    ASSERT_TRUE(r.renderer.ok());
    GameScene& scene = BuildGameScene(r.engine, *r.session);
    r.Frames(3);
    scene.game->OpenWindow(*scene.settings);
    r.Frames(3);
    EXPECT_GT(r.Colours(r.Render("settings_panel")), 200u);
    scene.game->CloseWindow();
    scene.game->GotoHelpSection("Abilities");
    r.Frames(3);
    EXPECT_GT(r.Colours(r.Render("help_panel")), 200u);
    r.ExpectNoMissingSprites();
}

}  // namespace
}  // namespace bm
