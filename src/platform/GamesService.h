// The front to a platform games service (achievements, leaderboards, sign-in). Desktop builds
// have none: NullGamesService answers "not signed in" and drops every report.
//
// The game reaches the service through the session (`session.games()`); on the desktop that is
// the games-service front (persistence/SocialAPI.h), which decides whether a service is in use
// and passes calls on to a backend implementing this same interface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bm {

// Which games service is in use; it decides which identifier tables the reports use.
enum class GamesProvider : int { UNKNOWN = 0, IOS = 1, GOOGLE = 2, AMAZON = 3 };

class GamesService {
public:
    virtual ~GamesService() = default;
    virtual GamesProvider provider() const { return GamesProvider::UNKNOWN; }
    virtual bool IsAvailable() const = 0;
    virtual bool IsSignedIn() const = 0;
    // Marks an achievement complete (percent 100) or partly done. Fire and forget.
    virtual void ReportAchievement(const std::string& id, double percent) = 0;
    // Posts a score to a leaderboard. Fire and forget.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score) = 0;

    // Backend operations; a service without them keeps the defaults.
    // Sets the client up (default configuration, its own debug log off) and makes it active.
    virtual void Activate() {}
    // Starts a sign-in, silent or asking the player; `done` gets the result on the main thread.
    virtual void Authenticate(bool interactive, std::function<void(bool success)> done) {
        (void)interactive;
        if (done) done(false);
    }
    // The service's own screens.
    virtual void ShowAchievementsScreen() {}
    virtual void ShowLeaderboardsScreen() {}
    // Opens the leaderboard screen at one leaderboard.
    virtual void ShowLeaderboardScreen(const std::string& leaderboardId) { (void)leaderboardId; }
};

class NullGamesService : public GamesService {
public:
    bool IsAvailable() const override { return false; }
    bool IsSignedIn() const override { return false; }
    void ReportAchievement(const std::string&, double) override {}
    void ReportScore(const std::string&, int64_t) override {}
};

}  // namespace bm
