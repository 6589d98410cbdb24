// Headless simulator: the bot plays whole attempts of the game on the headless backend, with an
// in-memory save, and prints one line per attempt and a summary.
//
//   brawlmora-sim --attempts N --class warrior|mage|rogue|cleric|all
//                 --mode story|endless|ultimate --seed S --max-minutes M [--verbose]
//
// Exit status 0 when every attempt ran from the main menu to the score screen and back without
// a fault; 1 when an attempt got stuck or the bot saw something wrong; 2 for bad arguments.
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <type_traits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameState.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "flow/StartupController.h"
#include "persistence/DesktopSession.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "tools/Bot.h"
#include "tools/Career.h"
#include "tools/SimGame.h"
#include "scene/GameScene.h"

namespace {

using bm::AttemptReport;
using GM = bm::GameState::GameMode;
using PC = bm::GameState::PlayerClass;

// Turns the command line into settings, then takes one of two paths. With a report folder,
// RunCareers does the work and gives the exit code. Otherwise one SimGame is opened on a memory or
// file save, its bot plays the attempts one after another, and each report is printed and added to
// running totals. The attempts share that save, so what one leaves there is what the next begins
// with. Arguments are parsed before a session exists, and the rank save and the bot's limits are
// set before Start. Stuck attempts, faults and certain log lines decide the exit code.
struct Args {
    int attempts = 4;
    std::vector<PC> classes{PC::WARRIOR, PC::MAGE, PC::ROGUE, PC::CLERIC};
    GM mode = GM::STORY;
    uint64_t seed = 1;
    double maxMinutes = 30.0;
    bool verbose = false;
    bool revive = false;
    float wild = 0.0f;
    bool startup = false;
    // A store file in this folder instead of the in-memory save.
    std::optional<std::filesystem::path> dataDir;
    // Game minutes of fighting between restarts of the game (0: never).
    double restartMinutes = 0.0;
    // The balance report: careers written to this folder, one per class and style.
    std::optional<std::filesystem::path> reportDir;
    // Empty when no --style was given; Run then plays one default-built style.
    std::vector<bm::PlayerStyle> styles;
    // The parser accepts 1 to 256, so 0 can only mean that the option was not given.
    int threads = 0;
    // Tells a typed "--attempts 4" from the default 4: a report plays 100 attempts unless the
    // number was given.
    bool attemptsGiven = false;
    // Keeps the 30-minute default above out of the report, whose own limit stands unless one was
    // typed.
    bool maxMinutesGiven = false;
    // Every class at this rank (0: a fresh account), with the Campaign completed or not.
    int veteranRank = 0;
    // Has an effect only with a rank above 0, since Run writes no rank save otherwise.
    bool campaignDone = false;
};

// The caller picks the stream: standard output when help was asked for, standard error after a bad
// argument.
void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: brawlmora-sim [--attempts N] [--class warrior|mage|rogue|cleric|all]\n"
                 "                     [--mode story|endless|ultimate] [--seed S] [--max-minutes M]\n"
                 "                     [--revive] [--rank R | --veteran R] [--restart-every M]\n"
                 "                     [--wild P] [--data-dir DIR] [--startup]\n"
                 "                     [--verbose]\n"
                 "  --attempts N     attempts to play (default 4)\n"
                 "  --class C        the class of every attempt, or all in turn (default all)\n"
                 "  --mode M         the mode; a locked mode is played as the Campaign (default story)\n"
                 "  --seed S         seed of the game's random source (default 1)\n"
                 "  --max-minutes M  game minutes an attempt may fight before the bot surrenders (default 30)\n"
                 "  --revive         at death drink the revival potions (and try once to buy more)\n"
                 "  --rank R         start from a save where every class has rank R (default: a fresh save)\n"
                 "  --veteran R      the same, and every class has completed the Campaign, so that Endless\n"
                 "                   and Boss Lair are open\n"
                 "  --restart-every M  restart the game after every M game minutes of fighting, and once on\n"
                 "                   each death question, completed-mode dialog and score screen; the\n"
                 "                   resumed attempt must hold what the save had\n"
                 "  --wild P         on a share P (0..1) of its looks the bot taps a random point or\n"
                 "                   presses the back key instead; a \"Yes\" to leaving restarts the game\n"
                 "  --data-dir DIR   keep the save in the game's store file in DIR instead of in memory\n"
                 "                   (it goes on from what DIR holds)\n"
                 "  --startup        every launch goes through the start-up screen, as the game's does\n"
                 "  --verbose        also print the dialogs of each attempt and the game's log\n"
                 "\n"
                 "balance report: brawlmora-sim --report DIR [--attempts N] [--class C] [--seed S]\n"
                 "                              [--style NAME[:key=value,...]]... [--threads T]\n"
                 "  --report DIR     play one career (N attempts in a row on a fresh save, default 100) per\n"
                 "                   class and style; write DIR/career.csv, milestones.csv, rank.svg,\n"
                 "                   stage.svg, milestones.svg and index.html; print the milestone table.\n"
                 "                   Every attempt is played to its end (death or the mode completed); the\n"
                 "                   bot gives one up only after 10 game minutes without progress, or at\n"
                 "                   --max-minutes (default 1440 here)\n"
                 "  --style S        a player style, repeatable: NAME or NAME:taps=5,abilities=1,shop=1,\n"
                 "                   stones=1,revive=1 (taps a second 0.5..20; the others 0 or 1)\n"
                 "  --threads T      careers played at once (default: one per core)\n");
}

// A whole number or a finite decimal number in [lo, hi] for an option; otherwise one line
// naming the option, the value and what it takes.
template <class T>
bool ParseValue(std::string_view option, std::string_view text, T lo, T hi, T& out) {
    // Parsed into a local first, so a refused value leaves the caller's setting as it was.
    T v{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use and still reports success, so "12x"
    // yields 12 with ptr on the x; comparing ptr with the end refuses it. Leading spaces and a
    // plus sign are refused by from_chars itself, as is a minus sign for an unsigned type.
    bool ok = !text.empty() && ec == std::errc() && ptr == end && v >= lo && v <= hi;
    // For floating-point types from_chars also reads the words "inf" and "nan"; neither may pass
    // as a number.
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(v);
    if (!ok) {
        std::fprintf(stderr, "brawlmora-sim: %.*s needs %s from %s to %s, not '%.*s'\n", int(option.size()),
                     option.data(), std::is_floating_point_v<T> ? "a number" : "a whole number",
                     std::to_string(lo).c_str(), std::to_string(hi).c_str(), int(text.size()), text.data());
        return false;
    }
    out = v;
    return true;
}

// The counterpart of ParseValue's message for options that take words. It returns false every
// time, so a caller can report and give up in one return statement.
bool Refuse(std::string_view option, std::string_view text, const char* what) {
    std::fprintf(stderr, "brawlmora-sim: %.*s needs %s, not '%.*s'\n", int(option.size()), option.data(), what,
                 int(text.size()), text.data());
    return false;
}

// Stops at the first bad argument and may leave the settings half filled, so they are of use only
// when it returns true. A repeated option replaces its earlier value, except --style, which adds
// to the list.
bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it again as an option. In "--seed --verbose" the second word becomes the seed's
        // text and is refused as a number. The view points into argv, which lasts as long as the
        // process.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "brawlmora-sim: %s needs a value\n", argv[i]);
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            // Ends the process here, so arguments after --help are not looked at.
            std::exit(0);
        } else if (arg == "--verbose") {
            a.verbose = true;
        } else if (arg == "--restart-every") {
            // At least one second of fighting between restarts.
            if (!value(v) || !ParseValue(arg, v, 1.0 / 60.0, 1e6, a.restartMinutes)) return false;
        } else if (arg == "--wild") {
            // ParseValue deduces a single type from its bounds and its target. The share is
            // therefore read as a double against 0.0 and 1.0 and narrowed to the float setting
            // afterwards.
            double wild = 0.0;
            if (!value(v) || !ParseValue(arg, v, 0.0, 1.0, wild)) return false;
            a.wild = float(wild);
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) return Refuse(arg, v, "a folder");
            a.dataDir = std::filesystem::path(std::string(v));
        } else if (arg == "--report" && value(v)) {
            a.reportDir = std::filesystem::path(std::string(v));
        } else if (arg == "--style" && value(v)) {
            std::string error;
            auto style = bm::ParseStyle(v, error);
            if (!style) {
                std::fprintf(stderr, "brawlmora-sim: --style %s: %s\n", std::string(v).c_str(), error.c_str());
                return false;
            }
            a.styles.push_back(*style);
        } else if (arg == "--threads") {
            if (!value(v) || !ParseValue(arg, v, 1, 256, a.threads)) return false;
        } else if (arg == "--startup") {
            a.startup = true;
        } else if (arg == "--revive") {
            a.revive = true;
        } else if (arg == "--veteran" || arg == "--rank") {
            if (!value(v) || !ParseValue(arg, v, 1, 50, a.veteranRank)) return false;
            // The two options share one rank, so the later one on the line decides both the rank
            // and whether the Campaign counts as completed.
            a.campaignDone = arg == "--veteran";
        } else if (arg == "--attempts") {
            if (!value(v) || !ParseValue(arg, v, 1, 1000000, a.attempts)) return false;
            a.attemptsGiven = true;
        } else if (arg == "--class" && value(v)) {
            // Each branch puts at least one class in the list, which Run relies on when it divides
            // by the list's size.
            if (v == "all") a.classes = {PC::WARRIOR, PC::MAGE, PC::ROGUE, PC::CLERIC};
            else if (v == "warrior") a.classes = {PC::WARRIOR};
            else if (v == "mage") a.classes = {PC::MAGE};
            else if (v == "rogue") a.classes = {PC::ROGUE};
            else if (v == "cleric") a.classes = {PC::CLERIC};
            else return Refuse(arg, v, "warrior, mage, rogue, cleric or all");
        } else if (arg == "--mode" && value(v)) {
            if (v == "story") a.mode = GM::STORY;
            else if (v == "endless") a.mode = GM::ENDLESS;
            else if (v == "ultimate") a.mode = GM::ULTIMATE;
            else return Refuse(arg, v, "story, endless or ultimate");
        } else if (arg == "--seed") {
            // The zero is cast so that both bounds have the seed's type; the whole 64-bit range is
            // allowed.
            if (!value(v) || !ParseValue(arg, v, uint64_t(0), std::numeric_limits<uint64_t>::max(), a.seed)) return false;
        } else if (arg == "--max-minutes") {
            if (!value(v) || !ParseValue(arg, v, 1.0 / 60.0, 1e6, a.maxMinutes)) return false;
            a.maxMinutesGiven = true;
        } else {
            std::fprintf(stderr, "brawlmora-sim: unknown option '%s'\n", argv[i]);
            return false;
        }
    }
    return true;
}

// The names printed differ from the words --mode takes: "story" shows as Campaign and "ultimate"
// as Boss Lair.
const char* ModeName(GM m) {
    switch (m) {
        case GM::STORY: return "Campaign";
        case GM::ENDLESS: return "Endless";
        case GM::ULTIMATE: return "Boss Lair";
        default: return "-";
    }
}

// Rounds to the nearest second by adding a half before the cut: 125.6 becomes 126 and prints as
// "2m06s". Minutes are not carried into hours, so 3600 seconds print as "60m00s".
std::string Clock(double seconds) {
    const long s = long(seconds + 0.5);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ldm%02lds", s / 60, s % 60);
    return buf;
}

// Only the counters that belong to the mode are shown. The boss number is one above the report's
// count, so a count of 0 prints "boss 1".
std::string Where(const AttemptReport& r) {
    switch (r.mode) {
        case GM::STORY:
        case GM::ENDLESS: return "stage " + std::to_string(r.stage) + " wave " + std::to_string(r.wave);
        case GM::ULTIMATE: return "boss " + std::to_string(r.bosses + 1);
        default: return "-";
    }
}

}  // namespace

namespace {
// Declared ahead so that main can stand above the body; reopening the unnamed namespace below
// defines this same function.
int Run(int argc, char** argv);
}  // namespace

int main(int argc, char** argv) {
    // A second copy on the same data folder is told so and stops, as the game does.
    try {
        // Run has its own catch around the opening of the session. This one covers the rest of it,
        // such as the careers of a report and later calls of Start.
        return Run(argc, argv);
    } catch (const bm::DataFolderInUse& e) {
        std::fprintf(stderr, "brawlmora-sim: %s\n", e.what());
        return bm::DataFolderInUse::EXIT_CODE;
    }
}

namespace {

// Returns the exit code: 2 for bad arguments, 1 for trouble in play, the code of DataFolderInUse
// when the folder is taken, or whatever RunCareers gives.
int Run(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        Usage(stderr);
        return 2;
    }
    if (args.reportDir) {
        // A report returns from this block before the single game below is set up, so settings
        // such as the mode, the data folder and the wild share are not passed on to it.
        bm::CareerOptions career;
        career.dir = *args.reportDir;
        career.classes = args.classes;
        career.styles = args.styles.empty() ? std::vector<bm::PlayerStyle>{bm::PlayerStyle{}} : args.styles;
        career.attempts = args.attemptsGiven ? args.attempts : 100;
        career.seed = args.seed;
        if (args.maxMinutesGiven) career.maxMinutes = args.maxMinutes;
        career.threads = args.threads;
        return bm::RunCareers(career, stdout);
    }
    bm::SimGame game;
    game.seed = args.seed;
    game.dataDir = args.dataDir;
    game.startup = args.startup;
    try {
        game.session =
            args.dataDir ? bm::CreateDesktopSession({args.dataDir, args.seed}) : bm::Session::CreateInMemory(args.seed);
    } catch (const bm::DataFolderInUse& e) {
        std::fprintf(stderr, "brawlmora-sim: %s\n", e.what());
        return bm::DataFolderInUse::EXIT_CODE;
    }
    // Written into the open session before Start, so that the game comes up on these ranks. With
    // --data-dir the write goes to the session opened on that folder.
    if (args.veteranRank > 0) bm::WriteVeteranSave(*game.session, args.veteranRank, args.campaignDone);
    // The command line counts in minutes and the bot in seconds: the default 30 becomes 1800.
    game.options.maxFightSeconds = args.maxMinutes * 60.0;
    game.options.useRevivals = args.revive;
    game.options.restartEverySeconds = args.restartMinutes * 60.0;
    // Any restart interval also turns on the restart at the score screen; there is no separate
    // option for it.
    game.options.restartAtScore = args.restartMinutes > 0.0;
    game.options.wildShare = args.wild;
    // Keeps the low 32 bits only, so two seeds that differ by a multiple of 2^32 give the same
    // wild seed, while the session still gets all 64 bits.
    game.options.wildSeed = uint32_t(args.seed);
    if (!game.Start()) {
        std::printf("STUCK: the start-up screen did not give way to the game\n");
        return 1;
    }

    // Started after the first launch, so the time in the summary leaves that launch out but
    // includes restarts made during the attempts.
    const auto wallStart = std::chrono::steady_clock::now();
    int stuck = 0, faulty = 0, reached = 0, died = 0, surrendered = 0, completed = 0;
    int stonesBought = 0, stonesUsed = 0, prepBacks = 0;
    double gameSeconds = 0.0;
    int64_t bestScore = 0;
    int64_t coinsSpent = 0;
    int itemsBought = 0;
    int legendaries = 0;
    for (int n = 1; n <= args.attempts; ++n) {
        // Attempts are numbered from 1 for the printout, hence the minus one. With four classes
        // attempt 5 gives 4 % 4 = 0 and is the Warrior's turn again.
        const PC pc = args.classes[size_t(n - 1) % args.classes.size()];
        AttemptReport r = game.bot->PlayAttempt(pc, args.mode);
        gameSeconds += r.seconds;
        reached += r.reachedScore;
        // Each comparison adds 0 or 1. An attempt with some other end adds to none of the three,
        // so together they can fall short of the number of attempts.
        died += r.end == AttemptReport::End::DIED;
        surrendered += r.end == AttemptReport::End::SURRENDERED;
        completed += r.end == AttemptReport::End::COMPLETED;
        if (r.score > bestScore) bestScore = r.score;
        stonesBought += r.stonesBought;
        stonesUsed += r.stonesUsed;
        prepBacks += r.prepBacks;
        coinsSpent += r.coinsSpent;
        itemsBought += r.itemsBought;
        // A highest value and not a sum: the report tells how many are owned, so adding the
        // attempts up would count the same items again.
        legendaries = std::max(legendaries, r.legendariesOwned);
        // The mode and class come from the report and not from the request, since a locked mode is
        // played as the Campaign. The casts to long long match %lld whatever type the fields have.
        std::printf(
            "attempt %d: %-7s %-9s %-11s %-16s kills %d level %d coins %lld score %lld rank %d -> %d (rank exp %lld -> "
            "%lld) time %s\n",
            n, bm::GameState::PlayerClassName(r.playerClass).c_str(), ModeName(r.mode), bm::ToString(r.end).c_str(),
            Where(r).c_str(), r.kills, r.level, (long long)r.coins, (long long)r.score, r.rankBefore, r.rankAfter,
            (long long)r.rankXpBefore, (long long)r.rankXpAfter, Clock(r.seconds).c_str());
        std::printf("  gear: %d items bought for %lld coins, %d legendary items owned\n", r.itemsBought,
                    (long long)r.coinsSpent, r.legendariesOwned);
        for (const auto& note : r.notes) std::printf("  note: %s\n", note.c_str());
        for (const auto& fault : r.faults) std::printf("  FAULT: %s\n", fault.c_str());
        if (args.verbose) {
            std::string d;
            for (const auto& t : r.dialogs) {
                if (!d.empty()) d += ", ";
                d += t;
            }
            std::printf("  taps %d, ability presses %d, revivals %d, restarts %d, wild presses %d, quits %d; dialogs: %s\n",
                        r.taps, r.abilityPresses, r.revivals, r.restarts, r.wildPresses, r.quits,
                        d.empty() ? "none" : d.c_str());
        }
        // Counts attempts with faults, not the faults themselves; an attempt can be both faulty
        // and stuck.
        faulty += !r.faults.empty();
        // A failure is tested first and the missing return to the menu only after it, so one
        // attempt adds at most one to stuck. Both branches start the game again for the next
        // attempt; if that fails, the run ends with 1 and prints no summary.
        if (!r.failure.empty()) {
            ++stuck;
            std::printf("  STUCK, attempt abandoned: %s\n", r.failure.c_str());
            // Restart the game on the same save, as a player would.
            if (!game.Start()) return 1;
        } else if (!r.backToMenu) {
            ++stuck;
            std::printf("  STUCK: the attempt did not return to the main menu\n");
            if (!game.Start()) return 1;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::printf("summary: %d attempts, %d reached the score screen (%d died, %d surrendered, %d completed), "
                "%d stuck, %d with faults; best score %lld; game time %s in %.2f s\n",
                args.attempts, reached, died, surrendered, completed, stuck, faulty, (long long)bestScore,
                Clock(gameSeconds).c_str(), wall);
    std::printf("stones: %d bought, %d used; back from the preparation screen: %d\n", stonesBought, stonesUsed,
                prepBacks);
    std::printf("gear: %lld coins spent, %d items bought, at most %d legendary items owned at an attempt's end\n",
                (long long)coinsSpent, itemsBought, legendaries);
    std::string ranks;
    // Lists all four classes, including those --class left out, as the session holds them after
    // the last attempt.
    for (PC pc : {PC::WARRIOR, PC::MAGE, PC::ROGUE, PC::CLERIC}) {
        const auto& s = game.session->stats.GetStats(pc);
        char buf[96];
        std::snprintf(buf, sizeof buf, " %s %d (%lld)", bm::GameState::PlayerClassName(pc).c_str(), int(s.rank),
                      (long long)s.rank_xp);
        ranks += buf;
    }
    std::printf("ranks:%s\n", ranks.c_str());
    // A callback that named an operation its target lacks, or a scene built with a piece
    // missing, is a wiring fault.
    bool wiringFault = false;
    // The log can be read back only when it is a MemoryLog. For another kind the cast gives null,
    // the block is passed over and the wiring check has no say in the exit code.
    if (auto* log = dynamic_cast<bm::MemoryLog*>(&game.session->log())) {
        if (args.verbose) {
            std::printf("game log (%zu lines):\n", log->Lines().size());
            for (const auto& line : log->Lines()) std::printf("  %s\n", line.c_str());
        }
        // Runs without --verbose too, because it affects the exit code and not just the printout.
        for (const auto& line : log->Lines()) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test: a line that merely mentions one of the two texts further on is passed
            // over.
            if (line.rfind(bm::Engine::kUnknownOperation, 0) != 0 && line.rfind(bm::GameScene::kMissingWiring, 0) != 0)
                continue;
            std::printf("fault: %s\n", line.c_str());
            wiringFault = true;
        }
    }
    // Death and surrender are ordinary ends and leave the code at 0.
    return (stuck || faulty || wiringFault) ? 1 : 0;
}

}  // namespace
