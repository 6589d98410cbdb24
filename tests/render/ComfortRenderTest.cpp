// The comfort options as the player sees them, drawn offscreen: larger text, damage numbers
// off, reduced flashing (toasts and the monster's hit flash), the pause on a lost focus, the
// comparison lines' rise and fall marks; and texts drawn sharp at any window size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "RenderSupport.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/sdl/Offscreen.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/battle/EnemyController.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/Toaster.h"

namespace bm {
namespace {

// One fight on its own engine, drawn at 360 x 640 (one pixel per canvas unit).
struct Fight {
    explicit Fight(const std::function<void(GameState::Comfort&)>& options = nullptr) {
        scene = &BuildGameScene(engine, *session);
        Frames(5);
        while (scene->game->GetWindowCount() > 0) scene->game->CloseWindow();
        session->state.gameMode = GameState::GameMode::STORY;
        scene->game->StartNewFight(GameState::PlayerClass::WARRIOR);
        if (options) options(session->state.comfort);
        scene->game->ApplyComfort();
        session->state.auto_rate = 0.0f;
        scene->enemy()->maxHealth = scene->enemy()->curHealth = 1'000'000'000'000;
        scene->game->EndPause();
        // Past the wave's toast, so nothing but what a test does moves.
        Frames(300);
    }
    void Frames(int n, FrameInput in = {}) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1.0f / 60.0f, in);
            in = FrameInput{};
        }
    }
    void PressTap() {
        FrameInput in;
        in.keys.push_back(GameKey::Tap);
        Frames(1, in);
    }
    sdl::RgbaImage Render(const std::string& name) {
        sdl::RgbaImage img = renderer.Render(engine);
        if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/" + name + ".png");
        return img;
    }

    std::unique_ptr<Session> session = Session::CreateInMemory(1);
    Engine engine;
    MemoryLog log;
    sdl::OffscreenRenderer renderer{GameAssets(), 360, 640, &log};
    GameScene* scene = nullptr;
};

int Differing(const sdl::RgbaImage& a, const sdl::RgbaImage& b, const Rect& r) {
    int n = 0;
    for (int y = int(r.y); y < int(r.Bottom()); ++y)
        for (int x = int(r.x); x < int(r.Right()); ++x) {
            const Color p = a.At(x, y), q = b.At(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
        }
    return n;
}

int Bright(const sdl::RgbaImage& img, const Rect& r) {
    int n = 0;
    for (int y = int(r.y); y < int(r.Bottom()); ++y)
        for (int x = int(r.x); x < int(r.Right()); ++x) {
            const Color c = img.At(x, y);
            n += c.r > 200 && c.g > 200 && c.b > 190;
        }
    return n;
}

// Mean green of the pixels in a rectangle (the hit flash tints the monster towards red).
double MeanGreen(const sdl::RgbaImage& img, const Rect& r) {
    double sum = 0.0;
    int n = 0;
    for (int y = int(r.y); y < int(r.Bottom()); ++y)
        for (int x = int(r.x); x < int(r.Right()); ++x, ++n) sum += img.At(x, y).g;
    return n ? sum / n : 0.0;
}

const Rect kTopBand{0, 0, 360, 110};
const Rect kMonster{90, 200, 180, 190};

TEST(ComfortRenderTest, LargerTextDrawsTheFightDisplayAStepUp) {
    Fight f;
    ASSERT_TRUE(f.renderer.ok());
    const sdl::RgbaImage normal = f.Render("comfort_text_normal");
    f.session->state.comfort.largerText = true;
    f.scene->game->ApplyComfort();
    f.Frames(2);
    const sdl::RgbaImage larger = f.Render("comfort_text_larger");
    // Glyph areas grow by the square of the step (1.44) where there is room; captions in tight
    // boxes shrink back to what fits, never below their normal size.
    EXPECT_GT(Bright(larger, kTopBand), Bright(normal, kTopBand) * 23 / 20);
    // Off again: the picture of before, not a drifted one.
    f.session->state.comfort.largerText = false;
    f.scene->game->ApplyComfort();
    f.Frames(2);
    EXPECT_EQ(Differing(f.Render("comfort_text_again"), normal, kTopBand), 0);
}

TEST(ComfortRenderTest, DamageNumbersOffDrawNoNumbersOverTheMonster) {
    // The same fight twice, the same hit, the option the only difference.
    Fight on;
    Fight off([](GameState::Comfort& c) { c.damageNumbers = false; });
    for (Fight* f : {&on, &off}) {
        f->PressTap();
        f->Frames(20);  // the hit's flash and jolt are over; the number still flies
    }
    const sdl::RgbaImage withNumbers = on.Render("comfort_numbers_on");
    const sdl::RgbaImage without = off.Render("comfort_numbers_off");
    EXPECT_GT(Differing(withNumbers, without, Rect{0, 100, 360, 330}), 40);
    // Once the number is gone the two fights look the same again.
    on.Frames(120);
    off.Frames(120);
    EXPECT_EQ(Differing(on.Render("comfort_numbers_on_later"), off.Render("comfort_numbers_off_later"),
                        Rect{0, 100, 360, 330}),
              0);
}

TEST(ComfortRenderTest, ReducedFlashingKeepsToastsAndHitsSteady) {
    Fight normal;
    Fight steady([](GameState::Comfort& c) { c.reduceFlashing = true; });
    // A hit: the monster flashes towards red in the normal fight only; the jolt is the same.
    for (Fight* f : {&normal, &steady}) {
        f->PressTap();
        f->Frames(2);
    }
    const double flashGreen = MeanGreen(normal.Render("comfort_hit_flash"), kMonster);
    const double steadyGreen = MeanGreen(steady.Render("comfort_hit_steady"), kMonster);
    EXPECT_GT(steadyGreen, flashGreen + 3.0);

    // A toast: two frames a sixth of a second apart blink in the normal fight and look the
    // same with reduced flashing.
    auto blink = [](Fight& f, const char* name) {
        f.Frames(150);  // the hit's number has flown
        f.scene->toasters[2]->MakeToast("LEVEL UP");
        f.Frames(3);
        const sdl::RgbaImage a = f.Render(std::string(name) + "_a");
        f.Frames(10);
        const sdl::RgbaImage b = f.Render(std::string(name) + "_b");
        return Differing(a, b, Rect{0, 100, 360, 380});
    };
    EXPECT_GT(blink(normal, "comfort_toast_blinks"), 100);
    EXPECT_EQ(blink(steady, "comfort_toast_steady"), 0);
}

TEST(ComfortRenderTest, ALostFocusShowsThePauseCover) {
    Fight f;
    const sdl::RgbaImage running = f.Render("comfort_focus_running");
    FrameInput lost;
    lost.focusLost = true;
    f.Frames(1, lost);
    f.Frames(2);
    EXPECT_TRUE(f.scene->game->IsPaused());
    EXPECT_GT(Differing(f.Render("comfort_focus_paused"), running, Rect{0, 0, 360, 640}), 5000);
}

TEST(ComfortRenderTest, ComparisonLinesShowTheirRiseAndFallMarks) {
    Fight f;
    PopupDialog& d = f.scene->game->OpenMainPopup("Compare");
    d.SetDelta("Health", 100, 50, false, "");
    d.SetDelta("Attack", 100, -50, false, "");
    d.SetDelta("Regen", 2, 0, true, "/s");
    f.Frames(30);
    const sdl::RgbaImage img = f.Render("comfort_delta_marks");
    // The rise in green, the fall in red, each with its triangle; the unchanged line plain.
    EXPECT_GT(test::CountNear(img, Rect{0, 0, 360, 640}, Color::Hex(0x009900), 40), 20);
    EXPECT_GT(test::CountNear(img, Rect{0, 0, 360, 640}, Color::Hex(0xCC0000), 40), 20);
}

// Texts are rasterised at the window's own scale: at four times the canvas a text keeps crisp
// edges (few part-covered pixels against solid ones), as it does at one time.
TEST(ComfortRenderTest, TextIsSharpAtAnyWindowScale) {
    for (int scale : {1, 4}) {
        SCOPED_TRACE(scale);
        Engine engine;
        MemoryLog log;
        sdl::OffscreenRenderer renderer{GameAssets(), 360 * scale, 640 * scale, &log};
        ASSERT_TRUE(renderer.ok());
        GameObject& bg = engine.ui().CreateChild("Ground");
        bg.rect = RectTransform::Fill();
        bg.Add<Image>(Color::Hex(0x000000));
        GameObject& o = engine.ui().CreateChild("Sample");
        o.rect = RectTransform::At(20, 20, 320, 60);
        Text& t = o.Add<Text>("Brawlmora HEAL 1234", 28.0f, Color::Hex(0xFFFFFF));
        t.align = HAlign::Left;
        engine.Step(1.0f / 60.0f, FrameInput{});
        const sdl::RgbaImage img = renderer.Render(engine);
        int solid = 0, partial = 0, top = 1 << 30, bottom = -1;
        for (int y = 20 * scale; y < 80 * scale; ++y)
            for (int x = 20 * scale; x < 340 * scale; ++x) {
                const int v = img.At(x, y).g;
                if (v > 230) ++solid;
                else if (v > 25) ++partial;
                if (v > 25) top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GT(solid, 0);
        // A raster stretched four times would have about as many grey edge pixels as white ones.
        EXPECT_LT(double(partial) / double(solid), scale == 1 ? 1.5 : 0.45);
        // And the text takes the window's scale: its height in pixels grows with the window.
        EXPECT_NEAR(double(bottom - top + 1) / double(scale), 26.0, 8.0);
    }
}

}  // namespace
}  // namespace bm
