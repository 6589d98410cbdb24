/*
 * Plays batches of bot careers and turns them into a report. RunCareers makes one job for each
 * pair of style and class and lets a pool of threads take jobs by an atomic index; each job runs
 * PlayCareer, which plays attempt after attempt in one SimGame and records a CareerRow for each.
 * Once the threads are joined, a single thread merges the rows in job order, derives the milestone
 * hours from them and writes the CSV, SVG and HTML files. ParseStyle stands apart: it turns a
 * style's text into the PlayerStyle that a career is played with.
 */
#include "tools/Career.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>

#include "model/Session.h"
#include "persistence/ComfortOptions.h"
#include "tools/Bot.h"
#include "tools/SimGame.h"
#include "tools/SvgPlot.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using GM = GameState::GameMode;

// Indexed by the class's numeric value, which RunCareers clamps to 0..4 before the lookup.
constexpr const char* kClassColours[5] = {"#777777", "#C0392B", "#2E6FD8", "#2E8A4A", "#D4A017"};

const char* ModeName(GM m) {
    switch (m) {
        case GM::STORY: return "Campaign";
        case GM::ENDLESS: return "Endless";
        case GM::ULTIMATE: return "Boss Lair";
        default: return "-";
    }
}

// The empty result keeps an unreadable value apart from a plain "off", so ParseStyle can refuse
// it. The match is exact: "ON" does not read.
std::optional<bool> Flag(std::string_view v) {
    if (v == "1" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "no" || v == "off") return false;
    return std::nullopt;
}

// Fields go out unquoted, so a comma in a style name would shift the columns; ParseStyle refuses
// such names. The header, the format and the argument list must keep the same order. The problem
// text is left out and reaches only the FAULT lines of RunCareers.
std::string Csv(const std::vector<CareerRow>& rows) {
    std::string s =
        "style,class,attempt,mode,end,rank_before,rank_after,rank_xp_before,rank_xp_after,stage,wave,level,kills,bosses,"
        "coins_earned,coins_spent,gems,items_bought,legendaries,stones_bought,stones_used,revivals,stages_completed,"
        "game_seconds,wall_seconds,ok\n";
    for (const CareerRow& r : rows) {
        char buf[512];
        // The casts to long long make the 64-bit counts match %lld on platforms where int64_t is
        // another type.
        std::snprintf(buf, sizeof buf,
                      "%s,%s,%d,%s,%s,%d,%d,%lld,%lld,%d,%d,%d,%d,%d,%lld,%lld,%lld,%d,%d,%d,%d,%d,%d,%.1f,%.4f,%d\n",
                      r.style.c_str(), GameState::PlayerClassName(r.playerClass).c_str(), r.attempt, ModeName(r.mode),
                      r.end.c_str(), r.rankBefore, r.rankAfter, (long long)r.rankXpBefore, (long long)r.rankXpAfter, r.stage,
                      r.wave, r.level, r.kills, r.bosses, (long long)r.coinsEarned, (long long)r.coinsSpent,
                      (long long)r.gems, r.itemsBought, r.legendaries, r.stonesBought, r.stonesUsed, r.revivals,
                      r.stagesCompleted, r.gameSeconds, r.wallSeconds, r.ok ? 1 : 0);
        s += buf;
    }
    return s;
}

// Binary mode keeps "\n" as it is on every platform. When the file can't be opened, the stream is
// already in a failed state, the write does nothing and the result is false.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return bool(f);
}

// A negative value is the mark Milestones leaves for a milestone that was not reached; 0 is a real
// time and prints as "0.0 h".
std::string Hours(double h) {
    if (h < 0) return "not reached";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f h", h);
    return buf;
}

}  // namespace

// Attempts share one SimGame, so what one attempt earns carries into the next. ok is only ever set
// to false here, so the caller must pass it in as true. The rows played before a failure are still
// returned.
std::vector<CareerRow> PlayCareer(const CareerOptions& o, const PlayerStyle& style, PC pc, uint64_t seed, bool& ok) {
    SimGame game;
    game.seed = seed;
    // The session must exist before Start: without a data directory, SimGame::Launch clears the
    // session it finds and does not create one.
    game.session = Session::CreateInMemory(seed);
    // A player who has switched the damage numbers off (the settings' Comfort box): nothing the
    // bot reads, and the numbers are drawn after the roll, so the fight's random draws and every
    // figure of the report stay as they are; the career runs about twice as fast.
    game.session->store().SetInt(KEY_DAMAGE_NUMBERS, 0);
    // The options must be complete before Start, which hands them to the bot it builds.
    game.options.tapsPerSecond = style.tapsPerSecond;
    game.options.useAbilities = style.abilities;
    game.options.shop = style.shop;
    game.options.useStones = style.stones;
    game.options.useRevivals = style.revive;
    // Both limits are given in minutes and wanted in seconds: the default 1440 minutes become
    // 86400.
    game.options.maxFightSeconds = o.maxMinutes * 60.0;
    game.options.giveUpSeconds = o.giveUpMinutes * 60.0;
    std::vector<CareerRow> rows;
    if (!game.Start()) {
        ok = false;
        return rows;
    }
    // Once the Campaign is done, a player climbs the Boss Lair, but goes back to the Campaign
    // while that earns rank experience faster: each mode is judged by the rank experience per
    // game hour of its latest attempt, and the Boss Lair is tried again at least every
    // BOSS_LAIR_EVERY attempts to see whether the ranks gained since have made it pay.
    double rate[2] = {-1.0, -1.0};  // Campaign, Boss Lair
    // Attempts since the last one in the Boss Lair. Campaign attempts before the Boss Lair opens
    // count too, so the first choice after the Campaign usually finds the limit already passed and
    // goes to the Boss Lair.
    int sinceBossLair = 0;
    for (int n = 1; n <= o.attempts; ++n) {
        const bool campaignDone = game.session->stats.GetStats(pc).max_stage_completed >= 10;
        GM mode = campaignDone ? GM::ULTIMATE : GM::STORY;
        // With BOSS_LAIR_EVERY at 3, a Boss Lair attempt sets the count to 0; the next two
        // attempts may go to the Campaign (0 + 1 and 1 + 1 are below 3), and the third must be the
        // Boss Lair again. A tie in the rates also goes to the Boss Lair.
        if (campaignDone && o.modeByRate && sinceBossLair + 1 < CareerOptions::BOSS_LAIR_EVERY && rate[0] > rate[1])
            mode = GM::STORY;
        const auto wall0 = std::chrono::steady_clock::now();
        const AttemptReport r = game.bot->PlayAttempt(pc, mode);
        CareerRow row;
        row.style = style.name;
        row.playerClass = pc;
        row.attempt = n;
        // The mode comes from the bot's report, not from the mode asked for, and the rates below
        // follow it as well.
        row.mode = r.mode;
        row.end = ToString(r.end);
        row.rankBefore = r.rankBefore;
        row.rankAfter = r.rankAfter;
        row.rankXpBefore = r.rankXpBefore;
        row.rankXpAfter = r.rankXpAfter;
        row.stage = r.stage;
        row.wave = r.wave;
        row.level = r.level;
        row.kills = r.kills;
        row.bosses = r.bosses;
        row.coinsSpent = r.coinsSpent;
        // The report's coins are what is left, so the spent ones are added back: 300 left and 200
        // spent make 500 earned.
        row.coinsEarned = r.coins + r.coinsSpent;
        row.gems = r.gems;
        row.itemsBought = r.itemsBought;
        row.legendaries = r.legendariesOwned;
        row.stonesBought = r.stonesBought;
        row.stonesUsed = r.stonesUsed;
        row.revivals = r.revivals;
        // Read from the class's lifetime record, so it can be higher than the stage this attempt
        // reached. The milestones and untilCampaignDone rely on that.
        row.stagesCompleted = game.session->stats.GetStats(pc).max_stage_completed;
        row.gameSeconds = r.seconds;
        row.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        row.ok = r.ok() && r.backToMenu;
        // The first cause that applies is kept, in this order: the bot's failure, its first fault,
        // then a missing return to the main menu.
        row.problem = !r.failure.empty()  ? r.failure
                      : !r.faults.empty() ? r.faults.front()
                      : !r.backToMenu     ? std::string("the attempt did not return to the main menu")
                                          : std::string();
        if (!row.ok) {
            // The last dialogs answered say how it got there.
            row.problem += "; last dialogs:";
            // Starts at the eighth dialog from the end: of 11 dialogs, index 3 to 10. The size is
            // compared first because an unsigned subtraction below zero would wrap round to a huge
            // index.
            for (size_t i = r.dialogs.size() > 8 ? r.dialogs.size() - 8 : 0; i < r.dialogs.size(); ++i)
                row.problem += " [" + r.dialogs[i] + "]";
        }
        rows.push_back(row);
        // The comparison serves as the index: false is 0, the Campaign, and true is 1, the Boss
        // Lair. Gaining 1500 experience in 1800 seconds gives 3000 an hour. An attempt with no
        // game time is skipped, as it would divide by zero, and the earlier rate stays.
        if (row.gameSeconds > 0 && (r.mode == GM::STORY || r.mode == GM::ULTIMATE))
            rate[r.mode == GM::ULTIMATE] = double(row.rankXpAfter - row.rankXpBefore) / (row.gameSeconds / 3600.0);
        sinceBossLair = r.mode == GM::ULTIMATE ? 0 : sinceBossLair + 1;
        if (o.untilCampaignDone && row.stagesCompleted >= 10) break;
        // After a failed attempt the next one gets a newly launched app and a new bot. If even
        // that launch fails, the career ends with the rows it has.
        if (!row.ok) {
            ok = false;
            if (!game.Start()) break;
        }
    }
    return rows;
}

// Keys left out keep the defaults of PlayerStyle, and a key given twice takes its last value. The
// first error ends the parse, with error set and no style returned.
std::optional<PlayerStyle> ParseStyle(std::string_view text, std::string& error) {
    PlayerStyle s;
    const size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text as the name.
    s.name = std::string(text.substr(0, colon));
    if (s.name.empty() || s.name.find(',') != std::string::npos) {
        error = "a style needs a name without commas";
        return std::nullopt;
    }
    std::string_view rest = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    // Each pass cuts one item off the front: "taps=8,shop=0" gives "taps=8" and leaves "shop=0". A
    // trailing comma leaves nothing and is accepted, but an empty item between two commas fails as
    // not key=value.
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            error = "not key=value: ";
            error += item;
            return std::nullopt;
        }
        const std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "taps") {
            char* end = nullptr;
            // strtod needs a terminated string, which a string_view into the middle of the text is
            // not.
            const std::string v(value);
            const double t = std::strtod(v.c_str(), &end);
            // The end pointer rejects trailing characters such as "5x". The range is tested in its
            // negated form so that NaN, which fails every comparison, is refused too.
            if (v.empty() || *end != '\0' || !(t >= 0.5 && t <= 20.0)) {
                error = "taps must be a number from 0.5 to 20, not \"" + v + "\"";
                return std::nullopt;
            }
            s.tapsPerSecond = float(t);
            continue;
        }
        // The value is read before the key is known, but the key is checked first, so an unknown
        // key is reported even when its value is bad as well.
        const std::optional<bool> f = Flag(value);
        bool* target = key == "abilities" ? &s.abilities
                       : key == "shop"    ? &s.shop
                       : key == "stones"  ? &s.stones
                       : key == "revive"  ? &s.revive
                                          : nullptr;
        if (!target) {
            error = "unknown style key \"" + std::string(key) + "\"";
            return std::nullopt;
        }
        if (!f) {
            error = std::string(key) + " must be 0 or 1, not \"" + std::string(value) + "\"";
            return std::nullopt;
        }
        *target = *f;
    }
    return s;
}

// The order is a contract with the reached array in Milestones, which has one condition for each
// name at the same index. A new milestone needs a change in both places.
const std::vector<std::string>& MilestoneNames() {
    static const std::vector<std::string> names = {"Rank 5",        "Rank 10",     "Rank 20",     "Endless open",
                                                   "Campaign done", "Boss Lair 5", "Boss Lair 10", "Boss Lair 25"};
    return names;
}

// A milestone is dated to the end of the attempt that reached it, as the rows hold nothing finer.
// With attempts of 1800 and 5400 seconds that end at ranks 4 and 6, "Rank 5" falls at 0.5 + 1.5 =
// 2.0 hours.
std::vector<double> Milestones(const std::vector<CareerRow>& career) {
    std::vector<double> at(MilestoneNames().size(), -1.0);
    double hours = 0.0;
    for (const CareerRow& r : career) {
        hours += r.gameSeconds / 3600.0;
        // The boss milestones look at the bosses of a single Boss Lair attempt; they are not
        // summed over the career.
        const bool reached[8] = {r.rankAfter >= 5,
                                 r.rankAfter >= 10,
                                 r.rankAfter >= 20,
                                 r.stagesCompleted >= 4,
                                 r.stagesCompleted >= 10,
                                 r.mode == GM::ULTIMATE && r.bosses >= 5,
                                 r.mode == GM::ULTIMATE && r.bosses >= 10,
                                 r.mode == GM::ULTIMATE && r.bosses >= 25};
        for (size_t i = 0; i < at.size(); ++i)
            if (at[i] < 0 && reached[i]) at[i] = hours;
    }
    return at;
}

// The result is also 1 when a file could not be written, not only when a career failed.
int RunCareers(const CareerOptions& o, std::FILE* out) {
    // Carries a career's input to a worker and its result back. The style is an index into the
    // options' styles, which both the labels and the line widths use.
    struct Job {
        size_t style;
        PC pc;
        uint64_t seed;
        std::vector<CareerRow> rows;
        bool ok = true;
    };
    std::vector<Job> jobs;
    // The job's position is part of its seed: with seed 1 the first jobs get 1000003, 1007922 and
    // 1015841. Adding or reordering styles or classes therefore changes the seeds of the jobs that
    // move.
    for (size_t s = 0; s < o.styles.size(); ++s)
        for (PC pc : o.classes) jobs.push_back({s, pc, o.seed * 1000003u + jobs.size() * 7919u, {}, true});

    const auto wall0 = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min(jobs.size(), size_t(o.threads > 0 ? unsigned(o.threads) : cores));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            // The atomic increment gives each index to exactly one worker, which then writes to
            // that job alone, so no lock is needed. The jobs vector must not grow while the pool
            // runs, or the workers' references would dangle.
            for (size_t j = next++; j < jobs.size(); j = next++)
                jobs[j].rows = PlayCareer(o, o.styles[jobs[j].style], jobs[j].pc, jobs[j].seed, jobs[j].ok);
        });
    // The rows may be read only after the joins, which make the workers' writes visible here.
    for (auto& t : pool) t.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    // Merged in job order, not in the order the careers finished, so the row order of career.csv
    // does not depend on the thread count.
    std::vector<CareerRow> all;
    bool ok = true;
    double gameSeconds = 0.0;
    for (const Job& j : jobs) {
        all.insert(all.end(), j.rows.begin(), j.rows.end());
        ok = ok && j.ok;
        for (const CareerRow& r : j.rows) gameSeconds += r.gameSeconds;
    }

    // With an error code, create_directories does not throw; a directory that can't be made shows
    // up as failed writes below.
    std::error_code ec;
    std::filesystem::create_directories(o.dir, ec);
    bool written = WriteFile(o.dir / "career.csv", Csv(all));

    // The milestone table: one row per career.
    const auto& names = MilestoneNames();
    std::string mcsv = "style,class";
    std::string md = "| style | class |";
    std::string rule = "|---|---|";
    for (const auto& n : names) mcsv += "," + n + " (game hours)", md += " " + n + " |", rule += "---|";
    mcsv += "\n";
    md += "\n" + rule + "\n";
    std::vector<plot::Bars> bars;
    std::vector<plot::Series> rank, stage;
    for (const Job& j : jobs) {
        const std::string cls = GameState::PlayerClassName(j.pc);
        // The style's name is added only when there are several styles to tell apart.
        const std::string label = o.styles.size() > 1 ? o.styles[j.style].name + " " + cls : cls;
        const std::vector<double> at = Milestones(j.rows);
        mcsv += o.styles[j.style].name + "," + cls;
        md += "| " + o.styles[j.style].name + " | " + cls + " |";
        // An unreached milestone becomes an empty field in the CSV and "not reached" in the
        // Markdown table.
        for (double h : at) {
            char buf[32];
            std::snprintf(buf, sizeof buf, ",%.2f", h);
            mcsv += h < 0 ? std::string(",") : std::string(buf);
            md.append(" ").append(Hours(h)).append(" |");
        }
        mcsv += "\n";
        md += "\n";
        const std::string colour = kClassColours[std::clamp(int(j.pc), 0, 4)];
        bars.push_back({label, colour, at});
        // Dashes tell apart the classes that climb alike and run together (the Mage and the
        // Rogue, the Warrior and the Cleric): the dashed line is drawn over the solid one, which
        // shows through its gaps. Line widths tell the styles apart.
        static constexpr const char* kClassDashes[5] = {"", "", "", "8 5", "10 4 2 4"};
        // Picked by the style's index modulo 4, so a fifth style shares the first one's width.
        static constexpr double kStyleWidths[4] = {2.5, 1.25, 4.0, 0.75};
        plot::Series rs{label, colour, {{0.0, 0.0}}, true, kClassDashes[std::clamp(int(j.pc), 0, 4)],
                        kStyleWidths[j.style % 4]};
        // The careers' dots at one stage (most of all at the Boss Lair's end) stand a little
        // apart, one row per career, so that no class's dots hide another's.
        const double k = double(&j - jobs.data()) - double(jobs.size() - 1) / 2.0;
        // k centres the careers around zero: for 4 jobs it runs -1.5, -0.5, 0.5, 1.5, and the step
        // of 2.5 gives shifts from -3.75 to 3.75. Above 4 jobs the step shrinks to 10 / jobs,
        // which keeps the whole spread below 10.
        plot::Series ss{label, colour, {}, false, "", 2, k * std::min(2.5, 10.0 / double(jobs.size()))};
        double hours = 0.0;
        for (const CareerRow& r : j.rows) {
            hours += r.gameSeconds / 3600.0;
            rs.points.emplace_back(hours, double(r.rankAfter));
            // Campaign stages count 1..10; a Boss Lair attempt counts 10 plus its bosses / 2.5.
            ss.points.emplace_back(double(r.attempt), r.mode == GM::ULTIMATE ? 10.0 + double(r.bosses) / 2.5 : double(r.stage));
        }
        rank.push_back(rs);
        stage.push_back(ss);
    }
    // WriteFile stands on the left of && here and below, so that each file is still attempted
    // after an earlier one failed.
    written = WriteFile(o.dir / "milestones.csv", mcsv) && written;
    written = WriteFile(o.dir / "rank.svg", plot::XyChart("Rank over play time", "game hours (cumulative)", "rank", rank)) &&
              written;
    written = WriteFile(o.dir / "stage.svg",
                        plot::XyChart("Stage reached per attempt (Boss Lair: 10 + bosses / 2.5)", "attempt", "stage",
                                      stage)) &&
              written;
    written =
        WriteFile(o.dir / "milestones.svg", plot::BarChart("Time to each milestone", "game hours", names, bars)) && written;
    std::string html =
        "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Brawlmora balance report</title>\n"
        "<style>body{font-family:sans-serif;max-width:820px;margin:2em auto}table{border-collapse:collapse}"
        "td,th{border:1px solid #ccc;padding:3px 6px;font-size:13px}</style></head><body>\n"
        "<h1>Brawlmora balance report</h1>\n";
    char summary[256];
    // o.attempts is the limit for each career; one that stops early has fewer rows. The line
    // printed to out gives the number really played.
    std::snprintf(summary, sizeof summary,
                  "<p>%zu careers of %d attempts, seed %llu: %.0f game hours played in %.1f s of wall time.</p>\n",
                  jobs.size(), o.attempts, (unsigned long long)o.seed, gameSeconds / 3600.0, wall);
    html += summary;
    html += "<h2>Styles</h2><ul>\n";
    for (const PlayerStyle& s : o.styles) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "<li>%s: %.1f taps a second, abilities %s, shopping %s, stones %s, revivals %s</li>\n",
                      s.name.c_str(), double(s.tapsPerSecond), s.abilities ? "on" : "off", s.shop ? "on" : "off",
                      s.stones ? "on" : "off", s.revive ? "on" : "off");
        html += buf;
    }
    html += "</ul>\n<img src=\"milestones.svg\" alt=\"time to each milestone\">\n<img src=\"rank.svg\" alt=\"rank over play "
            "time\">\n<img src=\"stage.svg\" alt=\"stage reached per attempt\">\n<h2>Milestones (game hours)</h2>\n<table>\n";
    html += "<tr><th>style</th><th>class</th>";
    for (const auto& n : names) html += "<th>" + n + "</th>";
    html += "</tr>\n";
    for (const Job& j : jobs) {
        html += "<tr><td>" + o.styles[j.style].name + "</td><td>" + GameState::PlayerClassName(j.pc) + "</td>";
        for (double h : Milestones(j.rows)) html += "<td>" + Hours(h) + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n<p>Every attempt: <a href=\"career.csv\">career.csv</a>; milestones: <a "
            "href=\"milestones.csv\">milestones.csv</a>.</p>\n</body></html>\n";
    written = WriteFile(o.dir / "index.html", html) && written;

    std::fprintf(out, "%s", md.c_str());
    std::fprintf(out, "report: %zu careers, %zu attempts, %.0f game hours in %.1f s on %zu threads; written to %s\n",
                 jobs.size(), all.size(), gameSeconds / 3600.0, wall, workers, o.dir.string().c_str());
    if (!written) std::fprintf(out, "report: could not write every file in %s\n", o.dir.string().c_str());
    // The only place where the problem text, with the last dialogs, is shown.
    for (const CareerRow& r : all)
        if (!r.ok)
            std::fprintf(out, "FAULT: %s %s attempt %d: %s\n", r.style.c_str(),
                         GameState::PlayerClassName(r.playerClass).c_str(), r.attempt, r.problem.c_str());
    return ok && written ? 0 : 1;
}

}  // namespace bm
