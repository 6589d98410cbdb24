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
#include "screens/abilities/AbilityController.h"
#include "support/SceneStart.h"
#include "tools/SimGame.h"

namespace bm {
namespace {

// The numbers of a busy fight in the whole scene: they keep off the toasts, spread out and are
// thinned past a count.
class FloatingNumberFieldTest : public testing::Test {
protected:
    FloatingNumberFieldTest() : session(Session::CreateInMemory(3)), scene(BuildGameScene(app.engine(), *session)) {
        app.RunFrames(2);
        test::StartSceneFight(app, scene, GameState::GameMode::STORY, GameState::PlayerClass::WARRIOR);
    }
    FloatingNumber* Spawn(Vec2 canvasPos, const char* text = "-12",
                          FloatingNumber::TextSize size = FloatingNumber::TextSize::NORMAL) {
        GameObject& parent = *scene.game->dynamicItems;
        FloatingNumber* fn =
            SpawnFloatingNumber(scene.game->floatingNumbers, parent, camera::CanvasToWorld(canvasPos), 0.0f, Vec2{0, 0});
        fn->SetText(text, colors::White, size, 5.0f, 1.0f);
        fn->gameObject().Get<Body2D>()->gravityScale = 0.0f;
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

// The canvas box a number's text covers at least: its glyphs are never narrower than half
// the font size, nor lower than two thirds of it.
Rect LeastTextBox(const FloatingNumber& fn) {
    const GameObject& o = fn.gameObject();
    const float size = fn.textObject->fontSize;
    const float w = float(fn.textObject->text.size()) * 0.5f * size * o.scale.x * camera::kUnitsPerWorld;
    const float h = 0.66f * size * o.scale.y * camera::kUnitsPerWorld;
    const Vec2 c = camera::WorldToCanvas(o.WorldPosition());
    return Rect{c.x - 0.5f * w, c.y - 0.5f * h, w, h};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

TEST_F(FloatingNumberFieldTest, NumbersLandingTogetherDoNotCoverEachOtherNorLeaveTheScreen) {
    using TS = FloatingNumber::TextSize;
    struct Case {
        const char* text;
        TS size;
        float x;  // canvas x where they all land
        int count;
    };
    // A tap's numbers, a rogue's crits past ten thousand, a slam's huge number, and numbers
    // landing at the screen's sides.
    const Case cases[] = {
        {"-52", TS::NORMAL, 180.0f, 4},  {"-13.2K", TS::BIG, 180.0f, 4},
        {"-1.35M", TS::VERY_BIG, 180.0f, 2}, {"-13.4K", TS::BIG, 8.0f, 3},
        {"+460", TS::NORMAL, 352.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app.RunFrames(60);  // the numbers of the case before are old by now
        std::vector<FloatingNumber*> spawned;
        for (int i = 0; i < c.count; ++i) spawned.push_back(Spawn({c.x, 300.0f}, c.text, c.size));
        for (size_t i = 0; i < spawned.size(); ++i) {
            const Rect a = LeastTextBox(*spawned[i]);
            EXPECT_GE(a.x, 0.0f) << i;
            EXPECT_LE(a.Right(), camera::kCanvasWidth) << i;
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(a, LeastTextBox(*spawned[j]))) << i << " on " << j;
        }
    }
}

TEST_F(FloatingNumberFieldTest, ANumberDriftingSidewaysStopsAtTheScreensSide) {
    for (float vx : {-3.0f, 3.0f}) {
        FloatingNumber* fn = Spawn({180.0f, 300.0f}, "-13.4K", FloatingNumber::TextSize::BIG);
        fn->gameObject().Get<Body2D>()->velocity = Vec2{vx, 0.0f};
        app.RunFrames(120);
        const Rect box = LeastTextBox(*fn);
        EXPECT_GE(box.x, 0.0f) << vx;
        EXPECT_LE(box.Right(), camera::kCanvasWidth) << vx;
    }
}

TEST_F(FloatingNumberFieldTest, NumbersMeetingInFlightArePushedApart) {
    // Two numbers placed apart that fly into each other and hover at the same height.
    FloatingNumber* left = Spawn({120.0f, 300.0f}, "-29");
    FloatingNumber* right = Spawn({240.0f, 300.0f}, "-30");
    app.RunFrames(30);
    ASSERT_FALSE(Overlap(LeastTextBox(*left), LeastTextBox(*right)));
    right->gameObject().position = left->gameObject().position + Vec2{0.05f, 0.02f};
    app.RunFrames(2);
    EXPECT_FALSE(Overlap(LeastTextBox(*left), LeastTextBox(*right)));
}

TEST_F(FloatingNumberFieldTest, NewerNumbersDrawOverOlderOnes) {
    const Vec2 at{180.0f, 300.0f};
    FloatingNumber* first = Spawn(at);
    FloatingNumber* second = Spawn(at);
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

// A busy Boss Lair: a veteran Cleric holds the tap key down and fires every ability as soon as
// it is ready, against a boss that outlives the test, so the numbers never stop.
class FloatingNumberFieldBusyTest : public testing::Test {
protected:
    FloatingNumberFieldBusyTest() : session(Session::CreateInMemory(5)) {
        WriteVeteranSave(*session, 20, true);
        scene = &BuildGameScene(app.engine(), *session);
        app.RunFrames(2);
        test::StartSceneFight(app, *scene, GameState::GameMode::ULTIMATE, GameState::PlayerClass::CLERIC);
        scene->enemy()->maxHealth = scene->enemy()->curHealth = 1'000'000'000'000;
        app.HoldTapKey(true);
    }
    // One frame of the fight with every ability fired; the numbers that show in it.
    std::vector<FloatingNumber*> Step() {
        for (GameKey k : {GameKey::Ability1, GameKey::Ability2, GameKey::Ability3}) app.PressKey(k);
        app.RunFrames(1);
        std::vector<FloatingNumber*> shown;
        for (auto& ch : scene->game->dynamicItems->children()) {
            auto* fn = ch->Get<FloatingNumber>();
            if (fn && ch->activeSelf() && !fn->hidden() && fn->textObject->color.a > 0) shown.push_back(fn);
        }
        return shown;
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameScene* scene = nullptr;
};

// Of all the numbers that fly (hits, heals, landing coins pushed about by the crowd), none
// shows over the boss's name or bars, nor over the player's bars and buttons.
TEST_F(FloatingNumberFieldBusyTest, NumbersKeepOffTheBossNameAndBars) {
    ASSERT_EQ(scene->ability()->AbilityCount(), 3);
    std::vector<GameObject*> keepClear;
    for (const char* name : {"MonsterName", "EnemyHealth", "EnemyMana", "PlayerHealth", "PlayerXp", "AbilityButton0",
                             "AbilityButton1", "AbilityButton2"}) {
        GameObject* o = app.engine().Find(name);
        ASSERT_TRUE(o) << name;
        keepClear.push_back(o);
    }
    ASSERT_TRUE(keepClear[2]->activeInHierarchy()) << "a boss shows its mana";
    int seen = 0, covering = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        for (FloatingNumber* fn : Step()) {
            ++seen;
            const Rect box = LeastTextBox(*fn);
            for (GameObject* o : keepClear)
                if (o->activeInHierarchy() && Overlap(box, o->ScaledCanvasRect())) {
                    ++covering;
                    ADD_FAILURE() << fn->textObject->text << " at " << box.x << "," << box.y << " over " << o->name()
                                  << " in frame " << frame;
                }
            if (covering > 5) return;
        }
    }
    EXPECT_GT(seen, 1000) << "the fight was busy";
}

// However many numbers fly, each one that shows in full can be read: none lies on another.
// Numbers crowding the band under the boss's bars (they rise and hover there) give way, the
// older one fading out.
TEST_F(FloatingNumberFieldBusyTest, NumbersShownInFullNeverLieOnEachOther) {
    int seen = 0, covering = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        std::vector<FloatingNumber*> full;
        for (FloatingNumber* fn : Step())
            if (float(app.engine().time()) < fn->expireTime) full.push_back(fn);
        seen += int(full.size());
        for (size_t i = 0; i < full.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const Rect a = LeastTextBox(*full[i]), b = LeastTextBox(*full[j]);
                if (!Overlap(a, b)) continue;
                ++covering;
                ADD_FAILURE() << full[i]->textObject->text << " at " << a.x << "," << a.y << " on "
                              << full[j]->textObject->text << " at " << b.x << "," << b.y << " in frame " << frame;
            }
        if (covering > 5) return;
    }
    EXPECT_GT(seen, 1000) << "the fight was busy";
}

}  // namespace
}  // namespace bm
