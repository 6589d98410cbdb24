#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/PopupBuilder.h"
#include "screens/battle/EnemyController.h"
#include "screens/ui/Toaster.h"

namespace bm {
namespace {

class ToasterTest : public ::testing::Test {
protected:
    ToasterTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        cover = &canvas.CreateChild("PauseCover");
        game->pauseCover = cover;
        toaster = &BuildToaster(canvas, "WaveToaster", Rect{12, 150, 336, 60}, game);
        // A fight is on and the cover is down: the game runs.
        session->state.gameMode = GameState::GameMode::STORY;
        session->state.playerClass = GameState::PlayerClass::WARRIOR;
        app.RunFrames(1);
        cover->SetActive(false);
        EXPECT_FALSE(game->IsPaused());
    }
    float Alpha() const { return toaster->canvasGroup->alpha; }
    std::string Shown() const { return Alpha() > 0.0f ? toaster->textItem->text : std::string(); }

    // One span of frames with the same toast visible.
    struct Span {
        std::string text;
        float seconds;
    };
    // Runs frames and records which toast was visible for how long.
    std::vector<Span> Record(float seconds) {
        std::vector<Span> spans;
        const int frames = int(seconds / headless::HeadlessApp::kFrame);
        for (int i = 0; i < frames; ++i) {
            app.RunFrames(1);
            const std::string now = Shown();
            if (now.empty()) continue;
            if (spans.empty() || spans.back().text != now) spans.push_back({now, 0.0f});
            spans.back().seconds += headless::HeadlessApp::kFrame;
        }
        return spans;
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    GameObject* cover = nullptr;
    Toaster* toaster = nullptr;
};

TEST_F(ToasterTest, FiveQueuedToastsShowInOrderAllButLastCut) {
    const std::vector<std::string> texts = {"Wave 1", "BOSS", "LEVEL UP", "NEXT STAGE", "Wave 2"};
    for (const auto& t : texts) toaster->MakeToast(t);
    const auto spans = Record(12.0f);
    ASSERT_EQ(spans.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(spans[i].text, texts[i]);
        if (i + 1 < texts.size()) {
            EXPECT_NEAR(spans[i].seconds, 1.0f, 0.1f);
        } else {
            EXPECT_NEAR(spans[i].seconds, 3.0f, 0.05f);
        }
    }
    EXPECT_TRUE(toaster->pending().empty());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(ToasterTest, LateToastCutsTheOneOnShow) {
    toaster->MakeToast("LEVEL UP");
    app.RunSeconds(0.5f);
    toaster->MakeToast("NEXT STAGE");
    // Four frames of half-second cuts bring 2.5 s down to at most one second.
    app.RunFrames(5);
    EXPECT_EQ(Shown(), "LEVEL UP");
    EXPECT_LE(toaster->timeRemaining(), 1.0f);
    EXPECT_GT(toaster->timeRemaining(), 0.5f);
    app.RunSeconds(1.1f);
    EXPECT_EQ(Shown(), "NEXT STAGE");
}

TEST_F(ToasterTest, BlinksBetweenFullAndSeventyPercent) {
    // The banner starts hidden on its first frame, whatever the layout said.
    toaster->canvasGroup->alpha = 1.0f;
    auto& fresh = BuildToaster(app.engine().ui(), "EnemyToaster", Rect{12, 300, 336, 40}, game);
    fresh.canvasGroup->alpha = 1.0f;
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(fresh.canvasGroup->alpha, 0.0f);

    toaster->MakeToast("Stunned");
    app.RunFrames(1);  // taken up this frame, shown from the next
    EXPECT_EQ(toaster->textItem->text, "Stunned");
    int changes = 0;
    float last = -1.0f;
    for (int i = 0; i < 60; ++i) {
        app.RunFrames(1);
        const float a = Alpha();
        ASSERT_TRUE(a == 0.7f || a == 1.0f) << a;
        if (last >= 0.0f && a != last) ++changes;
        last = a;
    }
    // Six sixths of a second: about six switches, never a frame-by-frame flicker.
    EXPECT_GE(changes, 5);
    EXPECT_LE(changes, 7);
}

TEST_F(ToasterTest, ResetHidesAtOnceAndDropsWaiting) {
    toaster->MakeToast("Wave 1");
    toaster->MakeToast("Wave 2");
    toaster->MakeToast("Wave 3");
    app.RunFrames(3);
    ASSERT_EQ(Shown(), "Wave 1");
    toaster->ResetToast();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(toaster->timeRemaining(), 0.0f);
    EXPECT_TRUE(toaster->pending().empty());
    EXPECT_TRUE(Record(5.0f).empty());
    // It works again afterwards.
    toaster->MakeToast("Wave 1");
    const auto spans = Record(4.0f);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].seconds, 3.0f, 0.05f);
}

TEST_F(ToasterTest, TimeStandsStillWhilePausedButQueuedToastIsTakenUp) {
    toaster->MakeToast("LEVEL UP");
    app.RunSeconds(1.0f);
    const float left = toaster->timeRemaining();
    cover->SetActive(true);
    ASSERT_TRUE(game->IsPaused());
    app.RunSeconds(10.0f);
    EXPECT_FLOAT_EQ(toaster->timeRemaining(), left);
    EXPECT_EQ(Shown(), "LEVEL UP");
    cover->SetActive(false);
    const auto rest = Record(3.0f);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_NEAR(rest[0].seconds, left, 0.05f);

    // A toast queued while paused is taken up and blinks, but its time does not run.
    cover->SetActive(true);
    toaster->MakeToast("Wave 3");
    app.RunFrames(2);
    EXPECT_EQ(Shown(), "Wave 3");
    EXPECT_FLOAT_EQ(toaster->timeRemaining(), 3.0f);
    EXPECT_TRUE(Alpha() == 1.0f || Alpha() == 0.7f);
    // A waiting toast still cuts the one on show while paused, down to about a second.
    toaster->MakeToast("Wave 4");
    app.RunSeconds(2.0f);
    EXPECT_EQ(Shown(), "Wave 3");
    EXPECT_LE(toaster->timeRemaining(), 1.0f);
    EXPECT_GT(toaster->timeRemaining(), 0.0f);
}

TEST_F(ToasterTest, ColourStaysAndLayoutShowTimeCounts) {
    toaster->showTime = 2;
    toaster->SetColor(Color::Hex(0xCC0000));
    toaster->MakeToast("Enraged");
    toaster->MakeToast("Calm");
    const auto spans = Record(5.0f);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[1].seconds, 2.0f, 0.05f);
    EXPECT_EQ(toaster->textItem->color, Color::Hex(0xCC0000));
}

TEST(ToasterWithoutGame, NeverPauses) {
    headless::HeadlessApp app;
    Toaster& t = BuildToaster(app.engine().ui(), "Toast", Rect{0, 0, 360, 40}, nullptr);
    t.MakeToast("Hello");
    app.RunSeconds(3.2f);
    EXPECT_FLOAT_EQ(t.canvasGroup->alpha, 0.0f);
    EXPECT_LE(t.timeRemaining(), 0.0f);
    // The banner never takes a press meant for the fight area below it.
    EXPECT_EQ(app.engine().HitTest(Vec2{180, 20}), nullptr);
}

// A colour with its alpha laid over another.
Color Over(Color top, Color under) {
    const float k = float(top.a) / 255.0f;
    auto mix = [k](uint8_t t, uint8_t u) { return uint8_t(float(t) * k + float(u) * (1.0f - k) + 0.5f); };
    return Color{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

// Whatever colour a toast is given (the monster's "Enemy Frozen" in dark blue, "Enemy Stunned"
// in dark brown, the usual light text), its band sets it off at 3:1 at least, over a dark or a
// light fight behind it.
TEST_F(ToasterTest, EveryToastColourReadsOnItsBand) {
    const Image& band = *app.engine().Find("WaveToasterBand")->Get<Image>();
    const Color colours[] = {toaster->textItem->color, EnemyController::freezeColor, EnemyController::slamColor,
                             colors::White};
    for (Color c : colours) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        toaster->SetColor(c);
        EXPECT_EQ(toaster->textItem->color, c);
        for (Color behind : {colors::Black, colors::White, Color::Hex(0x808080)})
            EXPECT_GE(ContrastRatio(c, Over(band.color, behind)), 3.0f) << "behind " << int(behind.r);
    }
}

}  // namespace
}  // namespace bm
