// The games-service front: provider from the installer, sign-in with pending work, screens,
// reports, and the cloud requests that stop after the signed-in test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/Session.h"
#include "persistence/DesktopSession.h"
#include "persistence/SaveData.h"
#include "persistence/SocialAPI.h"

namespace bm {
namespace {

using Provider = SocialAPI::Provider;

// A backend that records what it is asked and answers sign-ins when the test says so.
class FakeService : public GamesService {
public:
    // Available even where the front must not use it, so a missing call is the doing of SocialAPI
    // and not of this fake.
    bool IsAvailable() const override { return true; }
    bool IsSignedIn() const override { return signedIn; }
    void ReportAchievement(const std::string& id, double percent) override {
        calls.push_back("achievement " + id + " " + std::to_string(int(percent)));
    }
    void ReportScore(const std::string& id, int64_t score) override {
        calls.push_back("score " + id + " " + std::to_string(score));
    }
    void Activate() override { calls.push_back("activate"); }
    // Gives no answer by itself: the callback waits in pending until Answer is called, so a test
    // can look at the state between request and reply. There is room for one callback, and a
    // second request replaces the first.
    void Authenticate(bool interactive, std::function<void(bool)> done) override {
        calls.push_back(interactive ? "sign-in" : "silent sign-in");
        pending = std::move(done);
    }
    void ShowAchievementsScreen() override { calls.push_back("achievements screen"); }
    void ShowLeaderboardsScreen() override { calls.push_back("leaderboards screen"); }
    void ShowLeaderboardScreen(const std::string& id) override { calls.push_back("leaderboard " + id); }

    // Delivers the answer to the last sign-in.
    void Answer(bool ok) {
        // Set before the callback runs, because the front may ask IsSignedIn from within it.
        signedIn = ok;
        // The callback is taken out and pending emptied before the call, so that a sign-in started
        // from inside the callback can store its own without having it wiped afterwards. With
        // nothing pending, only the flag changes.
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(ok);
    }

    bool signedIn = false;
    std::function<void(bool)> pending;
    std::vector<std::string> calls;
};

class FixedInstaller : public InstallerQuery {
public:
    // An empty optional means that no installer is reported.
    explicit FixedInstaller(std::optional<std::string> name) : name_(std::move(name)) {}
    std::optional<std::string> GetInstallerPackage() override { return name_; }

private:
    std::optional<std::string> name_;
};

// The api owns the service and the pointer here only looks in, so it must not be used once the api
// is gone. Each dialog is stored as title, text and button joined by bars.
struct Front {
    FakeService* service;
    std::unique_ptr<SocialAPI> api;
    std::vector<std::string> dialogs;
};

// The Front lives on the heap because the dialog callback keeps its address, which would go stale
// if the struct itself were moved. The raw service pointer is taken before ownership passes to the
// front. Creating the front already picks the provider and, for Google, starts a silent sign-in,
// so calls may not be empty on return.
std::unique_ptr<Front> MakeFront(std::optional<std::string> installer) {
    auto f = std::make_unique<Front>();
    auto service = std::make_unique<FakeService>();
    f->service = service.get();
    f->api = std::make_unique<SocialAPI>(std::move(service), std::make_unique<FixedInstaller>(std::move(installer)));
    f->api->openMessageDialog = [fp = f.get()](const std::string& t, const std::string& d, const std::string& b) {
        fp->dialogs.push_back(t + "|" + d + "|" + b);
    };
    return f;
}

// A shared beginning is not enough: two of the names start like a Google one and still count as
// unknown. Google's provider uses the service as soon as the front exists, while Amazon's leaves
// it alone at that point.
TEST(SocialAPITest, ProviderFromTheInstaller) {
    const struct { std::optional<std::string> installer; Provider provider; std::vector<std::string> calls; } cases[] = {
        {std::nullopt, Provider::UNKNOWN, {}},
        {"com.amazon.venezia", Provider::AMAZON, {}},
        {"com.android.vending", Provider::GOOGLE, {"activate", "silent sign-in"}},
        {"com.google.android.feedback", Provider::GOOGLE, {"activate", "silent sign-in"}},
        {"com.googlefake", Provider::UNKNOWN, {}},
        {"com.android.vendingx", Provider::UNKNOWN, {}},
        {"org.fdroid.fdroid", Provider::UNKNOWN, {}},
    };
    for (const auto& c : cases) {
        auto f = MakeFront(c.installer);
        EXPECT_EQ(f->api->provider(), c.provider) << c.installer.value_or("none");
        EXPECT_EQ(f->service->calls, c.calls) << c.installer.value_or("none");
    }
}

TEST(SocialAPITest, DesktopHasNoServiceAndEveryCallIsQuiet) {
    auto f = MakeFront(std::nullopt);
    SocialAPI& api = *f->api;
    f->service->signedIn = true;  // even a signed-in backend is never used
    api.ShowAchievements();
    api.ShowLeaderboards();
    api.ShowLeaderboard("board");
    api.ReportAchievement("ach");
    api.ReportScore("board", 5);
    EXPECT_TRUE(f->service->calls.empty());
    EXPECT_FALSE(api.IsSignedIn());
    // Without a provider the requests are dropped and not kept for later, so none of the pending
    // marks is set.
    EXPECT_FALSE(api.showLeaderboards || api.showAchievements || api.showLeaderboardId);

    // The session the desktop game runs with uses this front.
    auto session = CreateDesktopSession({std::filesystem::temp_directory_path() / "bm-social-test", 1});
    // The cast gives null if the session holds another kind of GamesService, and the assertion
    // catches that before the provider is read.
    auto* front = dynamic_cast<SocialAPI*>(&session->games());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->provider(), Provider::UNKNOWN);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "bm-social-test");
}

TEST(SocialAPITest, LeaderboardsSignInRejectedShowsNotSignedInOnce) {
    // Creating this front leaves its silent sign-in open, so the first Answer below belongs to
    // that one.
    auto f = MakeFront("com.android.vending");
    f->service->Answer(false);  // the silent sign-in fails
    // No screen has been asked for yet, so the failed silent attempt is not mentioned to the
    // player.
    EXPECT_TRUE(f->dialogs.empty());
    f->api->ShowLeaderboards();
    EXPECT_TRUE(f->api->showLeaderboards);
    f->service->Answer(false);
    ASSERT_EQ(f->dialogs.size(), 1u);
    EXPECT_EQ(f->dialogs[0], "Not Signed In|Cannot show Leaderboards as signin was rejected|OK");
    EXPECT_FALSE(f->api->showLeaderboards);
    // A later rejection without the pending flag shows nothing.
    f->api->ShowAchievements();
    f->service->Answer(false);
    // The message belongs to the leaderboards alone: a rejected achievements request clears its
    // flag without a dialog, and the count stays at 1.
    EXPECT_EQ(f->dialogs.size(), 1u);
    EXPECT_FALSE(f->api->showAchievements);
}

// Three screens start three sign-ins, but the fake keeps only the last callback. One answer still
// serves them all, because the wishes are stored as flags in the front and not in the separate
// callbacks.
TEST(SocialAPITest, SuccessfulSignInRunsEveryPendingRequest) {
    auto f = MakeFront("com.android.vending");
    // Drops the activation and the silent sign-in recorded while the front was created.
    f->service->calls.clear();
    f->api->ShowAchievements();
    f->api->ShowLeaderboards();
    f->api->ShowLeaderboard("endless_kills");
    std::vector<std::string> loaded;
    // The load is noted with its slot and callback but adds no sign-in of its own, so four
    // requests give only three below.
    f->api->LoadData(3, [&loaded](const std::string& data) { loaded.push_back(data); }, false);
    EXPECT_TRUE(f->api->requestLoadData);
    EXPECT_EQ(f->api->loadSlotNum, 3);
    EXPECT_TRUE(f->api->onLoaded);
    f->service->Answer(true);
    EXPECT_EQ(f->service->calls,
              std::vector<std::string>({"sign-in", "sign-in", "sign-in", "achievements screen", "leaderboards screen",
                                        "leaderboard endless_kills"}));
    EXPECT_FALSE(f->api->showAchievements || f->api->showLeaderboards || f->api->showLeaderboardId ||
                 f->api->requestLoadData);
    // Signed in now: screens open at once; a load request makes no callback and waits for nothing.
    f->service->calls.clear();
    f->api->ShowLeaderboards();
    f->api->LoadData(1, [&loaded](const std::string& data) { loaded.push_back(data); }, true);
    EXPECT_FALSE(f->api->requestLoadData);
    // Covers both loads: neither the one that waited for the sign-in nor the later one has handed
    // over data.
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(f->service->calls, std::vector<std::string>({"leaderboards screen"}));
}

TEST(SocialAPITest, ReportsNeedAServiceAndASignedInPlayer) {
    auto google = MakeFront("com.android.vending");
    google->service->calls.clear();
    google->api->ReportAchievement("a1");
    google->api->ReportScore("b1", 10);
    EXPECT_TRUE(google->service->calls.empty());  // not signed in
    // Reports made before this are lost and not queued: a1 and b1 appear once in the list below,
    // from the calls after the sign-in.
    google->service->Answer(true);
    google->api->ReportAchievement("a1");
    google->api->ReportScore("b1", 10);
    // Reports from the statistics arrive through the GamesService face of the front.
    GamesService& asService = *google->api;
    asService.ReportScore("b2", 20);
    EXPECT_EQ(google->service->calls, std::vector<std::string>({"achievement a1 100", "score b1 10", "score b2 20"}));

    auto amazon = MakeFront("com.amazon.venezia");
    // Set directly, since an Amazon front has started no sign-in that could be answered.
    amazon->service->signedIn = true;
    amazon->api->ReportAchievement("a1");
    amazon->api->ReportScore("b1", 10);
    EXPECT_EQ(amazon->service->calls, std::vector<std::string>({"achievement a1 100", "score b1 10"}));
    // The one-leaderboard screen is the Google service's only.
    amazon->api->ShowLeaderboard("b1");
    EXPECT_EQ(amazon->service->calls.size(), 2u);
}

TEST(SocialAPITest, FlushToCloudHandsTheSlotOverAndStoresNoCopy) {
    SessionServices s;
    auto service = std::make_unique<FakeService>();
    // Taken before the move, because the front will own the service and the session the front.
    FakeService* fake = service.get();
    s.games = std::make_unique<SocialAPI>(std::move(service), std::make_unique<FixedInstaller>("com.android.vending"));
    s.store = std::make_unique<MemoryStore>();
    s.clock = std::make_unique<FixedClock>();
    s.log = std::make_unique<MemoryLog>();
    Session session(std::move(s));
    fake->Answer(true);
    session.state.playerClass = GameState::PlayerClass::ROGUE;
    session.state.gameMode = GameState::GameMode::STORY;
    SyncGameState(session, false);
    FlushGameState(session, true);
    const auto& values = dynamic_cast<MemoryStore&>(session.store()).Values();
    // Also protects the next check, which reads the first entry and needs one to exist.
    ASSERT_EQ(values.size(), 1u);  // only the slot "p3"; the cloud text is kept nowhere
    EXPECT_EQ(values.begin()->first, "p3");
}

}  // namespace
}  // namespace bm
