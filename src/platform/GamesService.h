// The front to a platform games service (achievements, leaderboards, sign-in). Desktop builds
// have none: NullGamesService answers "not signed in" and drops every report.
#pragma once

#include <cstdint>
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
    // Marks an achievement complete (percent 100) or partly done.
    virtual void ReportAchievement(const std::string& id, double percent) = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score) = 0;
};

class NullGamesService : public GamesService {
public:
    bool IsAvailable() const override { return false; }
    bool IsSignedIn() const override { return false; }
    void ReportAchievement(const std::string&, double) override {}
    void ReportScore(const std::string&, int64_t) override {}
};

}  // namespace bm
