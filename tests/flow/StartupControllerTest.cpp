#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "model/Session.h"
#include "flow/StartupController.h"
#include "persistence/Packer.h"
#include "platform/headless/HeadlessApp.h"

namespace bm {
namespace {

// A load whose progress follows a script, one value per Advance; done after the last.
class ScriptedLoad : public SceneLoad {
public:
    explicit ScriptedLoad(std::vector<float> steps) : steps_(std::move(steps)) {}
    void Advance() override { ++advanced_; }
    float progress() const override {
        if (advanced_ == 0) return 0.0f;
        return steps_[std::min(size_t(advanced_), steps_.size()) - 1];
    }
    bool isDone() const override { return size_t(advanced_) > steps_.size(); }
    int advanced() const { return advanced_; }

private:
    std::vector<float> steps_;
    int advanced_ = 0;
};

TEST(StartupProgressTest, FollowsTheLoadUntil89ThenCreepsTowards99) {
    struct Case {
        float shown;
        float load;
        float next;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},     {0.0f, 0.5f, 0.5f},         {0.5f, 0.3f, 0.3f},  // follows, even backwards
        {0.88f, 0.95f, 0.95f},  {0.89f, 0.1f, 0.2f + 0.8f * 0.89f},            // from 0.89 on: creeps
        {0.95f, 1.0f, 0.96f},   {0.99f, 0.0f, 0.99f},       {0.0f, 1.0f, 0.99f},  // capped at 0.99
        {0.0f, 7.0f, 0.99f},    {0.3f, NAN, 0.0f},          {0.3f, -1.0f, 0.0f},  // bad load reports
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " / " << c.load);
        EXPECT_FLOAT_EQ(StartupController::NextProgress(c.shown, c.load), c.next);
    }
}

TEST(StartupProgressTest, PercentRoundsHalvesToEvenAndNeverShows100) {
    struct Case {
        float p;
        const char* text;
    };
    const Case cases[] = {{0.0f, "0%"},    {0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"},
                          {0.994f, "99%"}, {0.5f, "50%"},   {0.99f, "99%"}};
    for (const Case& c : cases) EXPECT_EQ(StartupController::PercentText(c.p), c.text) << c.p;
    // The creep converges on 1 but the cap holds it at 99.
    float p = 0.89f;
    for (int i = 0; i < 200; ++i) {
        p = StartupController::NextProgress(p, 1.0f);
        ASSERT_NE(StartupController::PercentText(p), "100%");
    }
    EXPECT_EQ(StartupController::PercentText(p), "99%");
}

class StartupControllerTest : public testing::Test {
protected:
    void SetUp() override {
        session = Session::CreateInMemory(1);
        controller = &BuildStartupScreen(app.engine().ui(), *session);
        controller->startLoad = [this] {
            ++started;
            auto l = std::make_unique<ScriptedLoad>(script);
            load = l.get();
            return std::unique_ptr<SceneLoad>(std::move(l));
        };
        controller->onLoaded = [this](SceneLoad&) {
            ++loaded;
            advancedWhenLoaded = load->advanced();
        };
    }
    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    StartupController* controller = nullptr;
    ScriptedLoad* load = nullptr;
    std::vector<float> script;
    int started = 0;
    int loaded = 0;
    // The load goes with the start-up screen; what it had done is noted as it hands over.
    int advancedWhenLoaded = -1;
};

TEST_F(StartupControllerTest, DerivesTheDeviceKeyAtCreation) {
    EXPECT_EQ(controller->deviceKey(), Packer::DeviceKey(session->deviceId()));
    EXPECT_EQ(controller->deviceKey().size(), Packer::KEY_SIZE);
}

TEST_F(StartupControllerTest, StartsTheLoadOnceTheScreenWasShownForAFrame) {
    script = {0.5f, 1.0f};
    app.RunFrames(1);  // the first frame starts the routine, which waits for the next
    EXPECT_EQ(started, 0);
    app.RunFrames(1);
    EXPECT_EQ(started, 1);
}

TEST_F(StartupControllerTest, ShowsEachFrameThenHandsOverAndGoes) {
    script = {0.25f, 0.6f, 0.9f, 0.95f, 1.0f};
    ASSERT_TRUE(app.RunUntil([&] { return started > 0; }, 1.0f));
    const Text* text = controller->percentText;
    const Image* image = controller->percentImage;
    std::vector<std::string> shown{text->text};
    float lastFill = image->fillAmount;
    while (loaded == 0) {
        app.RunFrames(1);
        // The frame the load finishes in also destroys the screen: read nothing of it then.
        if (loaded == 0) {
            shown.push_back(text->text);
            lastFill = image->fillAmount;
        }
        ASSERT_LT(shown.size(), 20u);
    }
    // 0.25, 0.6, 0.9, then the creep from 0.9 (0.92, 0.936) whatever the load says.
    const std::vector<std::string> expected{"25%", "60%", "90%", "92%", "94%"};
    EXPECT_EQ(shown, expected);
    EXPECT_FLOAT_EQ(lastFill, 0.2f + 0.8f * 0.92f);
    EXPECT_EQ(loaded, 1);
    app.RunFrames(1);
    EXPECT_FALSE(app.IsShown("StartupScreen"));
    EXPECT_EQ(app.engine().ui().Find("StartupScreen"), nullptr);
}

TEST_F(StartupControllerTest, LoadDoneAtOnceSwitchesWithoutShowingAnything) {
    script = {};
    std::string seen;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            if (loaded > 0) return true;  // the screen is gone with the frame that loaded
            seen = controller->percentText->text;
            return false;
        },
        1.0f));
    EXPECT_EQ(seen, "0%");
    EXPECT_EQ(advancedWhenLoaded, 1);
}

}  // namespace
}  // namespace bm
