#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "tools/Career.h"
#include "tools/SvgPlot.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using GM = GameState::GameMode;

TEST(CareerStyleTest, StylesReadFromTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
        float taps;
        bool abilities, shop, revive;
    };
    const Case cases[] = {
        {"casual", true, 5.0f, true, true, true},
        {"lazy:taps=2,abilities=0,shop=no,revive=0", true, 2.0f, false, false, false},
        {"keen:taps=12.5", true, 12.5f, true, true, true},
        {"fast:taps=25", false, 0, false, false, false},
        {"fast:taps=abc", false, 0, false, false, false},
        {"odd:colour=1", false, 0, false, false, false},
        {"odd:shop", false, 0, false, false, false},
        {"odd:shop=2", false, 0, false, false, false},
        {":taps=3", false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto s = ParseStyle(c.text, error);
        ASSERT_EQ(s.has_value(), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_FLOAT_EQ(s->tapsPerSecond, c.taps) << c.text;
        EXPECT_EQ(s->abilities, c.abilities) << c.text;
        EXPECT_EQ(s->shop, c.shop) << c.text;
        EXPECT_EQ(s->revive, c.revive) << c.text;
    }
}

TEST(CareerMilestonesTest, FirstTimeEachIsReachedInCumulativeGameHours) {
    auto row = [](GM mode, int rankAfter, int stages, int bosses, double minutes) {
        CareerRow r;
        r.mode = mode;
        r.rankAfter = rankAfter;
        r.stagesCompleted = stages;
        r.bosses = bosses;
        r.gameSeconds = minutes * 60.0;
        return r;
    };
    const std::vector<CareerRow> career = {
        row(GM::STORY, 3, 1, 1, 30),      // 0.5 h
        row(GM::STORY, 5, 4, 4, 30),      // 1.0 h: rank 5, Endless open
        row(GM::STORY, 9, 10, 10, 60),    // 2.0 h: Campaign done (ten Campaign bosses are not the Boss Lair)
        row(GM::ULTIMATE, 10, 10, 6, 30), // 2.5 h: rank 10, Boss Lair 5
    };
    const std::vector<double> at = Milestones(career);
    ASSERT_EQ(at.size(), MilestoneNames().size());
    const double want[] = {1.0, 2.5, -1, 1.0, 2.0, 2.5, -1, -1};
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], want[i], 1e-9) << MilestoneNames()[i];
}

TEST(SvgPlotTest, AxesStepInRoundNumbers) {
    const struct { double max; int ticks; double step; } cases[] = {
        {10, 5, 2}, {7, 5, 2}, {1, 5, 0.2}, {120, 6, 20}, {0.9, 6, 0.2}, {0, 5, 1}, {12, 5, 2.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(plot::NiceStep(c.max, c.ticks), c.step) << c.max;
    const std::string svg = plot::XyChart("t", "x", "y <rank>", {{"a & b", "#112233", {{0, 0}, {1, 2}}, true, "6 3"}});
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("y &lt;rank&gt;"), std::string::npos);
    EXPECT_NE(svg.find("a &amp; b"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray=\"6 3\""), std::string::npos);
}

// Two careers that climb alike give lines on top of each other: both must still show. The
// solid line goes under the dashed one (whatever their order), and each line's name stands at
// its end, above it, apart from the other's and inside the plot.
TEST(SvgPlotTest, LinesThatRunTogetherBothShowWithTheirNames) {
    const std::vector<std::pair<double, double>> alike = {{0, 0}, {5, 40}, {10, 50}};
    const std::string svg = plot::XyChart("t", "x", "y",
                                          {{"Rogue", "#2E8A4A", alike, true, "8 5", 2.5},
                                           {"Mage", "#2E6FD8", alike, true, "", 2.5},
                                           {"slow Warrior", "#C0392B", {{0, 0}, {40, 50}}, true, "", 2.5}});
    EXPECT_LT(svg.find("stroke=\"#2E6FD8\" stroke-width"), svg.find("stroke=\"#2E8A4A\" stroke-width"))
        << "the solid line is drawn first";
    auto label = [&svg](const std::string& name) {
        const size_t end = svg.find(">" + name + "</text>");
        EXPECT_NE(end, std::string::npos) << name;
        const size_t at = svg.rfind("<text x=\"", end);
        double x = -1, y = -1;
        EXPECT_EQ(std::sscanf(svg.c_str() + at, "<text x=\"%lf\" y=\"%lf\"", &x, &y), 2) << name;
        return std::pair{x, y};
    };
    // The dot at the end of the line of that colour.
    auto endDot = [&svg](const std::string& colour) {
        double x = -1, y = -1;
        for (size_t p = svg.find("<circle cx=\""); p != std::string::npos; p = svg.find("<circle cx=\"", p + 1))
            if (svg.compare(svg.find("fill=\"", p) + 6, colour.size(), colour) == 0)
                std::sscanf(svg.c_str() + p, "<circle cx=\"%lf\" cy=\"%lf\"", &x, &y);
        return std::pair{x, y};
    };
    const auto [mx, my] = label("Mage");
    const auto [rx, ry] = label("Rogue");
    const auto [wx, wy] = label("slow Warrior");
    const auto [mageEndX, mageEndY] = endDot("#2E6FD8");
    const auto [rogueEndX, rogueEndY] = endDot("#2E8A4A");
    ASSERT_GT(mageEndX, 0);
    EXPECT_EQ(mageEndX, rogueEndX);
    EXPECT_EQ(mageEndY, rogueEndY);
    EXPECT_GE(std::abs(my - ry), 12.0) << "the names at one end do not overlap";
    EXPECT_LT(my, mageEndY);
    EXPECT_LT(ry, rogueEndY);
    EXPECT_GE(mx, mageEndX - 1);
    // The line that ends at the right edge has its name inside the plot, clear of the legend.
    EXPECT_LE(wx + 7.0 * 12, 590.0);
    EXPECT_GT(wy, 0);
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Two short careers written to a folder; the same seed plays the same careers whatever the
// number of threads.
TEST(CareerReportTest, WritesTheReportAndASeedReproducesItOnAnyNumberOfThreads) {
    // A folder of this process's own: other test runs may be going on beside this one.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("brawlmora-career-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    CareerOptions o;
    o.classes = {PC::WARRIOR, PC::CLERIC};
    o.styles = {PlayerStyle{}};
    o.attempts = 2;
    o.seed = 11;
    o.maxMinutes = 8.0;
    std::FILE* sink = std::tmpfile();
    o.dir = base / "one";
    o.threads = 1;
    EXPECT_EQ(RunCareers(o, sink), 0);
    o.dir = base / "two";
    o.threads = 2;
    EXPECT_EQ(RunCareers(o, sink), 0);
    std::fclose(sink);
    for (const char* f : {"career.csv", "milestones.csv", "rank.svg", "stage.svg", "milestones.svg", "index.html"})
        EXPECT_TRUE(std::filesystem::exists(base / "one" / f)) << f;
    // Every column but the wall time agrees.
    auto withoutWall = [](std::string csv) {
        std::string out;
        std::istringstream in(csv);
        for (std::string line; std::getline(in, line);) {
            const size_t last = line.rfind(',');
            const size_t wall = line.rfind(',', last - 1);
            out += line.substr(0, wall) + line.substr(last) + "\n";
        }
        return out;
    };
    const std::string one = Slurp(base / "one" / "career.csv");
    EXPECT_EQ(withoutWall(one), withoutWall(Slurp(base / "two" / "career.csv")));
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1 + 2 * 2);  // the header and four attempts
    EXPECT_NE(Slurp(base / "one" / "index.html").find("milestones.svg"), std::string::npos);
    std::filesystem::remove_all(base);
}

// From a fresh save, a player who taps at a human rate, fires the abilities, shops, uses stones
// and drinks the revival potions, and plays every attempt to its end, completes the Campaign
// with every class within a bounded number of attempts. Measured over nine seeds, the four
// classes took 5 to 13 attempts (6.0 to 14.1 game hours); the bound leaves room above that.
// A class takes 1-2 s in the release build and about 40 s under the sanitizers.
class CampaignCareerTest : public ::testing::TestWithParam<PC> {};

constexpr int kCampaignAttemptBound = 20;

TEST_P(CampaignCareerTest, EveryClassCompletesTheCampaignWithinTheBound) {
    const PC pc = GetParam();
    CareerOptions o;
    o.attempts = kCampaignAttemptBound;
    o.untilCampaignDone = true;
    // The seeds the report gives each class for --seed 1 (Warrior, Mage, Rogue, Cleric).
    const uint64_t seed = 1000003u + uint64_t(int(pc) - 1) * 7919u;
    bool ok = true;
    const std::vector<CareerRow> career = PlayCareer(o, PlayerStyle{}, pc, seed, ok);
    ASSERT_FALSE(career.empty());
    EXPECT_TRUE(ok);
    for (const CareerRow& r : career) EXPECT_TRUE(r.ok) << "attempt " << r.attempt << ": " << r.problem;
    const CareerRow& last = career.back();
    // The career in one line: attempt, how it ended, stage and wave.
    std::string path;
    for (const CareerRow& r : career) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %d:%s@%d-%d", r.attempt, r.end.c_str(), r.stage, r.wave);
        path += buf;
    }
    ASSERT_GE(last.stagesCompleted, 10) << GameState::PlayerClassName(pc) << " did not complete the Campaign in "
                                        << kCampaignAttemptBound << " attempts:" << path;
    // The attempt that did it ran the Campaign to its last boss; none before it had.
    EXPECT_EQ(last.mode, GM::STORY);
    EXPECT_EQ(last.end, "completed");
    EXPECT_EQ(last.bosses, 10);
    for (size_t i = 0; i + 1 < career.size(); ++i) EXPECT_LT(career[i].stagesCompleted, 10) << path;
    // Ranks only rise along the way.
    for (size_t i = 1; i < career.size(); ++i) EXPECT_GE(career[i].rankBefore, career[i - 1].rankBefore) << path;
}

INSTANTIATE_TEST_SUITE_P(Classes, CampaignCareerTest, ::testing::Values(PC::WARRIOR, PC::MAGE, PC::ROGUE, PC::CLERIC),
                         [](const ::testing::TestParamInfo<PC>& p) { return GameState::PlayerClassName(p.param); });

}  // namespace
}  // namespace bm
