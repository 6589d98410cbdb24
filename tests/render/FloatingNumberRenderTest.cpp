#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/battle/FloatingNumber.h"
#include "support/SceneStart.h"

namespace bm {
namespace {

// Two numbers of one text landing on one spot (the coins of a kill, a tap's hits) are set apart
// by the widths their texts have in the font they are drawn in: the picture shows two numbers
// with clear space between their letters, not one long one ("+932+932"). Two that meet in
// flight one over the other are pushed apart with space between their lines.
TEST(FloatingNumberRenderTest, NumbersLandingTogetherShowApartInTheirFont) {
    using TS = FloatingNumber::TextSize;
    MemoryLog log;
    sdl::OffscreenRenderer renderer{GameAssets(), 720, 1280, &log};
    ASSERT_TRUE(renderer.ok());
    headless::HeadlessApp app;
    app.engine().SetTextMetrics(&renderer.textMetrics());
    auto session = Session::CreateInMemory(7);
    GameScene& scene = BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    test::StartSceneFight(app, scene, GameState::GameMode::STORY, GameState::PlayerClass::WARRIOR);

    // A colour nothing else in the fight has.
    constexpr Color kInk = Color::Hex(0xFF00FF);
    struct Case {
        const char* text;
        TS size;
        bool meet = false;  // the second is moved just under the first after they land
    };
    // A landing coin's value, a heal, a crit past ten thousand, an ordinary hit, a huge one;
    // a crit and a hit meeting in flight.
    const Case cases[] = {{"+932", TS::NORMAL}, {"+4471", TS::BIG}, {"-13.6K", TS::BIG},
                          {"-2975", TS::NORMAL}, {"-1.35M", TS::VERY_BIG},
                          {"-10.3K", TS::BIG, true}, {"-2775", TS::NORMAL, true}};
    constexpr float kY = 300.0f;  // canvas y where they land
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app.RunFrames(90);  // the numbers of the case before are gone
        std::vector<FloatingNumber*> pair;
        for (int i = 0; i < 2; ++i) {
            FloatingNumber* fn = SpawnFloatingNumber(scene.game->floatingNumbers, *scene.game->dynamicItems,
                                                     camera::CanvasToWorld({180.0f, kY}), 0.0f, Vec2{0, 0});
            ASSERT_TRUE(fn);
            fn->gameObject().Get<Body2D>()->gravityScale = 0.0f;
            fn->SetText(c.text, kInk, c.size, 1.0f, 0.2f);
            pair.push_back(fn);
        }
        app.RunFrames(1);
        if (c.meet) {
            // They met in flight, one just under the other: pushed apart, up and down.
            pair[1]->gameObject().position = pair[0]->gameObject().position + Vec2{0.0f, -0.05f};
            app.RunFrames(1);
        }
        // Each number's ink drawn alone: the box of pixels that holds it (the picture is two
        // pixels a unit).
        auto inkBox = [&](FloatingNumber& hide) {
            hide.gameObject().SetActive(false);
            const sdl::RgbaImage img = renderer.Render(app.engine());
            hide.gameObject().SetActive(true);
            int left = img.width, right = -1, top = img.height, bottom = -1;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    const Color p = img.At(x, y);
                    if (p.r > 200 && p.g < 60 && p.b > 200)
                        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                        bottom = std::max(bottom, y);
                }
            return Rect{float(left), float(top), float(right - left + 1), float(bottom - top + 1)};
        };
        const Rect a = inkBox(*pair[1]), b = inkBox(*pair[0]);
        ASSERT_GT(a.w, 0.0f);
        ASSERT_GT(b.w, 0.0f);
        // Side by side, at least a quarter of the font size between them (more than between
        // two letters of one number); one above the other, a tenth.
        const float across = std::max(b.x - a.Right(), a.x - b.Right());
        const float up = std::max(b.y - a.Bottom(), a.y - b.Bottom());
        const float em = pair[0]->textObject->fontSize * pair[0]->gameObject().scale.y * camera::kUnitsPerWorld * 2.0f;
        EXPECT_TRUE(across >= 0.25f * em || up >= 0.1f * em)
            << across << " pixels across and " << up << " up between them at " << em << " pixels a font size";
    }
}

}  // namespace
}  // namespace bm
