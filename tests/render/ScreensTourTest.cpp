#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "flow/GameController.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/TextMetrics.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/sdl/Offscreen.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "platform/World.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/battle/PlayerController.h"
#include "screens/items/StonesPopup.h"
#include "screens/items/EquipPanel.h"
#include "screens/items/PrepPanel.h"
#include "screens/items/ShopPanel.h"
#include "screens/ui/CharacterPanel.h"
#include "screens/ui/Window.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/Toaster.h"

namespace bm {
namespace {

// The height in canvas units of the rows inside r (canvas units, 720 x 1280 picture) that hold
// anything but the background around the rectangle.
float InkHeight(const sdl::RgbaImage& img, const Rect& r) {
    const float k = float(img.width) / 360.0f;
    const int x0 = int(r.x * k), x1 = int(r.Right() * k), y0 = int(r.y * k), y1 = int(r.Bottom() * k);
    const Color ground = img.At(x0, y0);
    int first = -1, last = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = img.At(x, y);
            if (std::abs(int(c.r) - int(ground.r)) + std::abs(int(c.g) - int(ground.g)) + std::abs(int(c.b) - int(ground.b)) > 90) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return first < 0 ? 0.0f : float(last - first + 1) / k;
}

// Every shown text that must stay on one line (no wrapping) fits its box in the renderer's own
// fonts: at its size, or at half of it when it may shrink. Measured, not looked at.
void ExpectOneLineTextsFit(const GameObject& root, const TextMetrics& metrics, const std::string& screen) {
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->destroyed()) continue;
        for (const auto& ch : o->children()) stack.push_back(ch.get());
        const Text* t = o->Get<Text>();
        if (!t || t->Plain().empty()) continue;
        const Rect box = o->CanvasRect();
        // A wrapping text in a box less than two lines high must stay on one line too.
        const float lineHeight = metrics.Measure("Ag", t->face, t->fontSize, t->bold).y;
        if (t->wrap && (box.h >= 1.8f * lineHeight || t->Plain().find('\n') != std::string::npos)) continue;
        const float size = t->shrinkToFit ? t->fontSize * 0.5f : t->fontSize;
        float line = 0.0f, widest = 0.0f, height = 0.0f;
        for (const TextRun& run : t->Runs()) {
            size_t from = 0;
            for (size_t nl = run.text.find('\n'); ; nl = run.text.find('\n', from)) {
                const Vec2 m = metrics.Measure(std::string_view(run.text).substr(from, nl == std::string::npos ? std::string::npos : nl - from),
                                               t->face, size, t->bold || run.bold);
                line += m.x;
                height = std::max(height, m.y);
                if (nl == std::string::npos) break;
                widest = std::max(widest, line);
                line = 0.0f;
                from = nl + 1;
            }
        }
        widest = std::max(widest, line);
        EXPECT_LE(widest, box.w + 1.0f) << screen << ": " << o->name() << " \"" << t->Plain() << "\" is clipped ("
                                       << widest << " in " << box.w << ")";
    }
}

// Every screen a player meets, in the whole game scene, drawn offscreen. With BM_RENDER_DIR set
// each picture is written there as a PNG (scripts/screens.sh does that for a reviewer).
class ScreensTour : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(renderer.ok());
        // The layouts measure texts in the fonts they are drawn in.
        app.engine().SetTextMetrics(&renderer.textMetrics());
    }

    GameScene& Scene() {
        if (!scene) scene = &BuildGameScene(app.engine(), *session);
        return *scene;
    }
    void Shot(const std::string& name) {
        ExpectOneLineTextsFit(app.engine().ui(), renderer.textMetrics(), name);
        const sdl::RgbaImage img = renderer.Render(app.engine());
        EXPECT_FALSE(img.empty()) << name;
        if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(app.engine(), std::string(dir) + "/" + name + ".png");
    }
    void StartFight(GameState::GameMode mode, GameState::PlayerClass pc) {
        GameScene& s = Scene();
        app.RunFrames(2);
        while (s.game->GetWindowCount() > 0) s.game->CloseWindow();
        s.game->ChooseClass(mode);
        s.game->CloseWindow();
        s.game->StartNewFight(pc);
        while (s.game->GetWindowCount() > 0) s.game->CloseWindow();
        s.game->EndPause();
        app.RunFrames(2);
    }

    std::unique_ptr<Session> session = Session::CreateInMemory(7);
    headless::HeadlessApp app;
    MemoryLog log;
    sdl::OffscreenRenderer renderer{GameAssets(), 720, 1280, &log};
    GameScene* scene = nullptr;
};

TEST_F(ScreensTour, FightAtItsBusiest) {
    session->state.rank = 20;
    StartFight(GameState::GameMode::STORY, GameState::PlayerClass::WARRIOR);
    // Every ability once its first wait is over, so the effect indicators show too.
    app.RunSeconds(10.2f);
    if (GameObject* buttons = app.engine().Find("AbilityButtons"))
        for (auto& b : buttons->children()) app.Tap(b->ScaledCanvasRect().Center()), app.RunFrames(2);
    // Fast taps on the monster for two seconds: numbers, coins, the health bar, a toast or two.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 3 == 0) app.Tap({180.0f + float(frame % 7) * 6.0f, 300.0f});
        app.RunFrames(1);
    }
    Shot("fight_busy");
    // While a toast shows, every number over its band is hidden.
    int checked = 0;
    for (Toaster* t : scene->toasters) {
        if (t->timeRemaining() <= 0.0f) continue;
        const Rect band = t->gameObject().ScaledCanvasRect();
        for (auto& ch : scene->game->dynamicItems->children()) {
            auto* fn = ch->activeSelf() ? ch->Get<FloatingNumber>() : nullptr;
            if (!fn) continue;
            const Vec2 c = camera::WorldToCanvas(ch->WorldPosition());
            if (c.x < band.x || c.x > band.Right() || c.y < band.y || c.y > band.Bottom()) continue;
            EXPECT_TRUE(fn->hidden());
            EXPECT_EQ(fn->textObject->color.a, 0);
            ++checked;
        }
    }
    RecordProperty("numbersOverToasts", checked);
}

class ScoreTour : public ScreensTour, public testing::WithParamInterface<std::tuple<GameState::PlayerClass, int>> {};

TEST_P(ScoreTour, ScoreScreenReadsAtAGlance) {
    const auto [pc, rank] = GetParam();
    StartFight(GameState::GameMode::STORY, pc);
    // The class's rank as the fight runs (starting a fight reads the class's own record).
    session->state.rank = rank;
    session->state.rank_xp = rank ? RANK_SCORES[size_t(rank - 1)] : 0;
    session->state.coins = 4321;
    scene->player()->CheckSurrender();
    app.RunFrames(2);
    for (int question = 0; question < 2; ++question) {  // "Yes" twice: surrender, then no revival
        ASSERT_TRUE(app.RunUntil([&] { return app.TapObject("PopupButton2"); }, 5.0f));
        app.RunFrames(1);
    }
    ASSERT_TRUE(app.RunUntil([&] { return scene->game->TopWindow() == scene->score(); }, 10.0f));
    ASSERT_TRUE(app.RunUntil([&] { return scene->score()->displayDone(); }, 30.0f));
    app.RunFrames(30);
    Shot("score_" + GameState::PlayerClassName(pc) + "_rank" + std::to_string(rank));
    // Every value stays on one line: its ink is no taller than one line of its font.
    const sdl::RgbaImage img = renderer.Render(app.engine());
    for (const char* name : {"RankText", "RankXpText", "NextRankText", "CoinsText", "ScoreText"}) {
        const GameObject* o = app.engine().Find(name);
        ASSERT_NE(o, nullptr) << name;
        const Text& t = *o->Get<Text>();
        const float ink = InkHeight(img, o->ScaledCanvasRect());
        EXPECT_GT(ink, 0.0f) << name;
        EXPECT_LT(ink, 1.5f * t.fontSize) << name << " \"" << t.Plain() << "\" wraps";
    }
}

INSTANTIATE_TEST_SUITE_P(ClassesAndRanks, ScoreTour,
                         testing::Combine(testing::Values(GameState::PlayerClass::WARRIOR, GameState::PlayerClass::MAGE,
                                                          GameState::PlayerClass::ROGUE, GameState::PlayerClass::CLERIC),
                                          testing::Values(0, 20)));

TEST_F(ScreensTour, GearCharacterAndPreparation) {
    StartFight(GameState::GameMode::STORY, GameState::PlayerClass::ROGUE);
    GameScene& s = *scene;
    session->stats.gems = 2000;
    for (Window* w : std::initializer_list<Window*>{s.equip, s.shop, s.character, s.prep()}) {
        ASSERT_NE(w, nullptr);
        while (s.game->GetWindowCount() > 0) s.game->CloseWindow();
        s.game->OpenWindow(*w);
        app.RunFrames(20);
        Shot("panel_" + w->gameObject().name());
    }
}

TEST_F(ScreensTour, DialogsMenusAndPanels) {
    GameScene& s = Scene();
    app.RunFrames(10);
    Shot("main_menu");
    ASSERT_TRUE(app.TapObject("StoryButton"));
    app.RunFrames(10);
    Shot("class_menu");
    for (const char* button : {"AchievementsButton", "StatisticsButton", "SettingsButton", "HelpButton"}) {
        while (s.game->GetWindowCount() > 0) s.game->CloseWindow();
        s.game->OpenWindow(*s.game->mainMenu);
        app.RunFrames(2);
        ASSERT_TRUE(app.TapObject(button)) << button;
        app.RunFrames(10);
        Shot(std::string("panel_") + button);
    }
    StartFight(GameState::GameMode::STORY, GameState::PlayerClass::MAGE);
    s.game->OpenWindow(*s.fightMenu.panel);
    app.RunFrames(10);
    Shot("fight_menu");
    s.game->CloseWindow();
    s.game->CheckQuitGame(0.0f);
    app.RunFrames(30);
    Shot("dialog_quit");
    s.game->CloseWindow();
    session->state.health = 0;
    s.player()->CheckDeathChoice();
    app.RunFrames(30);
    Shot("dialog_death");
    ASSERT_TRUE(app.TapObject("PopupButton2"));  // "Yes": the revival question
    app.RunFrames(30);
    Shot("dialog_revival");
    s.game->CloseWindow();
    StonesPopup& packs = *s.game->stonesPopup;
    s.game->OpenWindow(packs);
    packs.SetTitle("Stone of Riches");
    packs.SetStone(2);
    const int prices[] = {30, 145, 275, 650};
    packs.SetPrices(prices, nullptr, "");
    app.RunFrames(30);
    Shot("dialog_stone_packs");
}

}  // namespace
}  // namespace bm
