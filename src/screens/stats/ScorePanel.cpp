/*
 * Works out what a run is worth, counts it up on screen and commits it to the player's record.
 * OnEnable computes the values once and starts DisplayLoop, which shows the lines, fills the rank
 * bar and, after a rise in rank, opens a dialog whose OK button leads through ShowNewAbility, one
 * ability per press. The loop only reads the game state; NextPanel writes the rank, the statistics
 * and the save from the values OnEnable computed. Presses counted in Update shorten the display in
 * two stages.
 */
#include "screens/stats/ScorePanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "screens/abilities/AbilityController.h"
#include "model/AbilityInfo.h"
#include "art/ArtCatalog.h"
#include "screens/ui/GameFlow.h"
#include "model/FightRules.h"
#include "model/Numbers.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "model/ItemInfo.h"
#include "persistence/SaveData.h"
#include "platform/Engine.h"
#include "model/GameStatistics.h"
#include "screens/ui/StatusBar.h"
#include "screens/ui/PopupDialog.h"


namespace bm {

namespace {

constexpr const char* kGood = "<color=#009900>";
constexpr const char* kHeading = "<color=#B97C2B>";
constexpr const char* kEnd = "</color>";

// The points of a coin amount: whole multiples of 500, rounded toward zero.
int64_t CoinPoints(int64_t coins) { return coins / ScorePanel::COINS_PER_POINT; }

}  // namespace

// ---- values --------------------------------------------------------------------------------

// Damaged kill counts (negative or huge) give 0 or the largest score, never a wrapped one.
int64_t ScorePanel::GoalPoints(GameState::GameMode mode, int32_t bossKills, int32_t enemyKills) {
    using GM = GameState::GameMode;
    // Widened first, so that adding one to the largest 32-bit count cannot overflow.
    const int64_t b = bossKills;
    const int64_t k = enemyKills;
    switch (mode) {
        case GM::STORY: {
            if (b <= 0) return 0;
            // 3^(b - 1) in single precision, truncated, times 50.
            const float power = std::pow(3.0f, static_cast<float>(b - 1));
            // Three boss kills give 3^2 = 9, so 450 points.
            return SatMul(TruncToInt64(power), 50);
        }
        case GM::ENDLESS:
            if (k <= 0) return 0;
            // The sum 1 + 2 + ... + k: ten kills give 10 * 11 / 2 = 55 points.
            return SatMul(k, k + 1) / 2;
        default:
            if (b <= 0) return 0;
            // Three boss kills give 3 * 4 * 2500 = 30000 points.
            return SatMul(SatMul(b, b + 1), 2500);
    }
}

std::string ScorePanel::BonusLabel(int32_t percent) {
    return std::string(kGood) + "Bonus (" + std::to_string(percent) + "%) :" + kEnd;
}

ScorePanel::Values ScorePanel::ComputeValues(const GameState& state, const GameStatistics& stats) {
    using GM = GameState::GameMode;
    Values v;
    // Negative coins count as none, and the remainder is dropped: 1999 coins give 3 points.
    v.lines[COINS] = CoinPoints(std::max<int64_t>(state.coins, 0));

    int64_t sell = 0;
    auto addItem = [&sell](const std::shared_ptr<ItemInfo>& item) {
        // Empty slots and artifacts add nothing, and a negative price cannot lower the sum.
        if (item && !item->isArtifact()) sell = SatAdd(sell, std::max<int64_t>(item->GetSellPrice(), 0));
    };
    for (const auto& item : state.equip) addItem(item);
    for (const auto& item : state.inv) addItem(item);
    // Converted once for the whole sum, so two items selling for 300 each give 1 point, where
    // converting them singly would give 0.
    v.lines[ITEMS] = CoinPoints(sell);

    v.goalLabel = state.gameMode == GM::ENDLESS ? "Enemies :" : state.gameMode == GM::STORY ? "Stages :" : "Bosses :";
    v.lines[GOAL] = GoalPoints(state.gameMode, state.boss_kills, state.enemy_kills);
    v.lines[SCORE] = SatAdd(SatAdd(v.lines[COINS], v.lines[ITEMS]), v.lines[GOAL]);

    // The percentages are added, not multiplied: a rankXpBonus of 10 with the stone and the belt
    // makes 80.
    int32_t p = stats.rankXpBonus;
    if (state.stonesActive[static_cast<size_t>(ItemInfo::Stone::TRAIN)]) p += 50;
    if (state.isArtifactEquiped(ItemInfo::Type::BELT)) p += 20;
    v.bonusPercent = p;
    // Rounded up, so a score of 101 at 50% earns 51; a negative percentage earns 0 instead of
    // costing points.
    v.lines[BONUS] = std::max<int64_t>(
        CeilToInt64(static_cast<float>(v.lines[SCORE]) * static_cast<float>(p) / 100.0f), 0);
    // The bar's end point and the amount NextPanel commits are both this sum.
    v.newRankXp = SatAdd(SatAdd(state.rank_xp, v.lines[SCORE]), v.lines[BONUS]);
    return v;
}

// ---- dialog contents -------------------------------------------------------------------------

ScorePanel::ScoreDialog ScorePanel::RankUpDialog(const GameState& state, int32_t oldRank, int32_t rank) {
    const auto pc = state.playerClass;
    ScoreDialog d;
    d.title = std::string(kHeading) + "NEW RANK" + kEnd;
    d.description = std::string(kHeading) + GameState::RankName(pc, oldRank) + kEnd + " → " + kGood +
                    GameState::RankName(pc, rank) + kEnd;
    using Boost = int32_t (GameState::*)(int32_t) const;
    struct Row {
        const char* label;
        Boost boost;
    };
    static constexpr Row rows[] = {
        {"Health boost", &GameState::RankBoostHealth},
        {"Attack boost", &GameState::RankBoostAttack},
        {"Regenerate boost", &GameState::RankBoostRegen},
        {"Auto attacks boost", &GameState::RankBoostAutoAttack},
        {"Exp boost", &GameState::RankBoostXp},
        {"Coin drop boost", &GameState::RankBoostCoins},
    };
    for (const Row& r : rows) {
        const int32_t before = (state.*r.boost)(oldRank);
        const int32_t after = (state.*r.boost)(rank);
        // The second number is the increase, not the new value: a boost going from 10 to 15 is
        // passed as 10 and 5. AbilityDialog passes both full values instead.
        d.lines.push_back({r.label, static_cast<float>(before), static_cast<float>(after - before), false, "%", true});
    }
    return d;
}

ScorePanel::ScoreDialog ScorePanel::AbilityDialog(const GameState& state, const GameStatistics& stats, int a) {
    using AT = AbilityInfo::AbilityType;
    const auto pc = state.playerClass;
    const AbilityInfo::Stats& s = AbilityInfo::GetStats(pc, a);
    // Three numbers make a tier, so ability 4 is the upgrade of ability 1.
    const bool upgrade = a >= 3;
    // Zero-valued stats stand in for the missing lower tier; p refers to this object, so it must
    // live as long as p does.
    const AbilityInfo::Stats none{};
    const AbilityInfo::Stats& p = upgrade ? AbilityInfo::GetStats(pc, a - 3) : none;

    ScoreDialog d;
    d.abilityLines = true;
    d.title = std::string(kHeading) + (upgrade ? "ABILITY UPGRADE" : "NEW ABILITY") + kEnd;
    d.description = kHeading;
    // In an upgrade the heading colour ends after the old name and the new name turns green; a new
    // ability's name keeps the heading colour.
    if (upgrade) d.description += AbilityInfo::GetName(pc, a - 3) + kEnd + " → " + kGood;
    d.description += AbilityInfo::GetName(pc, a) + kEnd;
    const auto& sprites = art::AbilitySprites();
    const size_t icon = static_cast<size_t>(AbilityInfo::GetSpriteIndex(s.type));
    // An index past the list leaves the sprite empty, and OpenDialog then sets no image.
    if (icon < sprites.size()) d.sprite = sprites[icon];

    auto line = [&d](const char* label, int from, int to, bool withSign, const char* suffix, bool good) {
        d.lines.push_back({label, static_cast<float>(from), static_cast<float>(to), withSign, suffix, good});
    };
    switch (s.type) {
        case AT::REINFORCE:
            // The stored value is a reduction, hence the minus: 20 is passed as -20.
            line("Damage taken", -p.val1, -s.val1, true, "%", true);
            break;
        case AT::BERSERKER:
            line("Damage", p.val1, s.val1, true, "%", true);
            // More damage taken is the price of a new Berserker; an upgrade lowers it.
            line("Damage taken", p.val2, s.val2, true, "%", upgrade);
            break;
        case AT::MAGE_ARMOR:
            line("Damage", p.val1, s.val1, true, "%", true);
            line("Damage taken", -p.val2, -s.val2, true, "%", true);
            break;
        case AT::FLURRY:
            line("Attacks per second", p.val1, s.val1, false, "", true);
            break;
        case AT::EVASION:
            line("Chance of evading", p.val1, s.val1, false, "%", true);
            break;
        case AT::HEAL:
            line("Heal", p.val1, s.val1, false, "%", true);
            line("Extra per second", p.val2, s.val2, false, "%", true);
            break;
        case AT::DIVINE_SHIELD:
            line("Charges", p.val1, s.val1, false, "", true);
            break;
        case AT::SHIELD_SLAM:
        case AT::ICE_NOVA:
        case AT::FIREBALL:
        case AT::POISON:
        case AT::HOLY_SHOCK:
            line("Damage", p.val1, s.val1, false, "%", true);
            break;
        case AT::NONE:
            break;
    }
    // Without a tier below, "from" is 0 so the new values show alone.
    if (s.duration > 0) {
        // The artifact's two seconds go onto both tiers, so 10 to 12 becomes 12 to 14 and the
        // difference stays true.
        const int e = state.isArtifactEquiped(ItemInfo::Type::LEGS) ? 2 : 0;
        line("Duration", upgrade ? p.duration + e : 0, s.duration + e, false, "s", true);
    }
    if (s.cooldown > 0) {
        // Taken off both tiers for the same reason: with the boots and a cooldownBonus of 1, 30 to
        // 25 becomes 26 to 21.
        const int c = (state.isArtifactEquiped(ItemInfo::Type::BOOTS) ? 3 : 0) + stats.cooldownBonus;
        line("Cooldown", upgrade ? p.cooldown - c : 0, s.cooldown - c, false, "s", true);
    }
    return d;
}

// ---- the panel -------------------------------------------------------------------------------

void ScorePanel::Awake() {
    // The OK button made in OpenDialog refers to this operation by name, so it has to be
    // registered under the same constant.
    RegisterOp(OP_SHOW_NEW_ABILITY, [this] { ShowNewAbility(); });
}

Text* ScorePanel::SpinText(int n) const {
    switch (n) {
        case COINS: return coinsText;
        case ITEMS: return itemsText;
        case GOAL: return bossesText;
        case SCORE: return scoreText;
        default: return bonusText;
    }
}

void ScorePanel::OnEnable() {
    if (!game) return;
    Session& session = game->session();
    GameState& state = session.state;
    displayDone_ = false;

    if (game->ability) game->ability->StopAbilities();

    values_ = ComputeValues(state, session.stats);
    resultPending_ = true;
    if (bossesLabel) bossesLabel->text = values_.goalLabel;
    if (bonusLabel) bonusLabel->text = BonusLabel(values_.bonusPercent);
    // Equal counts mean no ability is waiting; ShowRankUp opens the range if the rank rises.
    oldNumAbils_ = newNumAbils_ = AbilityInfo::UnlockedCount(state.rank);
    ShowRank(state.rank, static_cast<double>(state.rank_xp));

    for (int n = 0; n < NUM_LINES; ++n) {
        Text* t = SpinText(n);
        if (!t) continue;
        GameObject* line = t->gameObject().parent();
        // The parent is hidden so that the label goes with its number. A text placed directly on
        // the panel is left alone, or the whole panel would vanish.
        if (line && line != &gameObject()) line->SetActive(false);
    }
    game->adverts().PrepareFullScreenAdvert();

    // Cleared before the loop starts, as the loop reads it from its first line on.
    skipDisplay_ = 0;
    shownFrame_ = engine().frameCount();
    // An earlier loop must end first, or two would write the same texts.
    StopAllRoutines();
    StartRoutine(DisplayLoop());
}

void ScorePanel::OnDisable() {
    // Leaving in mid-count ends the loop before it reaches its own stop calls, so the sounds are
    // stopped here.
    StopAllRoutines();
    StopSpinSound();
    if (tickSound) tickSound->Stop();
}

void ScorePanel::Update(float) {
    // The press whose release opened the panel (a quick tap can bring both in one frame) is
    // not a request to skip.
    if (engine().frameCount() == shownFrame_) return;
    // A new press of the primary pointer: a touch or the left mouse button (id -2 is the right).
    for (const Touch& t : engine().input().touches) {
        if (t.phase == TouchPhase::Began && t.id != -2) {
            ++skipDisplay_;
            // Several fingers landing in one frame count as one press, otherwise they could skip
            // both stages at once.
            break;
        }
    }
}

// Called on each waiting frame of the display loop; spinPlaying_ keeps it from restarting a sound
// that was stopped on purpose.
void ScorePanel::KeepSpinSound() {
    // The spin clip is short and made to loop: start it again whenever it has run out.
    if (spinSound && spinPlaying_ && !spinSound->isPlaying()) spinSound->Play();
}

void ScorePanel::StartSpinSound() {
    spinPlaying_ = true;
    if (spinSound) spinSound->Play();
}

void ScorePanel::StopSpinSound() {
    spinPlaying_ = false;
    if (spinSound) spinSound->Stop();
}

void ScorePanel::SetVolumes() {
    if (!game) return;
    const float v = game->session().state.effectsVolume;
    if (spinSound) spinSound->volume = v;
    if (tickSound) tickSound->volume = v;
}

// Draws the bar between the thresholds of the previous and the next rank: with 100 and 300, an
// experience of 150 fills 50 of 200. Experience past the next threshold is capped to a full bar.
// Where NextRank gives nothing above zero, the text reads "None" and the bar stays empty.
void ScorePanel::ShowRank(int32_t rank, double rankXp) {
    const auto pc = game ? game->session().state.playerClass : GameState::PlayerClass::NONE;
    const int64_t next = GameState::NextRank(rank);
    if (rankText) rankText->text = std::string(kGood) + GameState::RankName(pc, rank) + kEnd;
    if (rankXpText) rankXpText->text = std::string(kGood) + std::to_string(static_cast<int64_t>(rankXp)) + kEnd;
    if (nextRankText) nextRankText->text = next > 0 ? std::to_string(next) : "None";
    const int64_t prev = rank > 0 ? GameState::NextRank(rank - 1) : 0;
    if (scoreBar) {
        if (next > 0)
            scoreBar->SetBar(static_cast<float>(std::min(rankXp, static_cast<double>(next)) - static_cast<double>(prev)),
                             static_cast<float>(next - prev));
        else
            scoreBar->SetBar(0.0f, 1.0f);
    }
}

// Runs as a routine across frames. Each line gets its parent shown again, then either counts up or
// appears at once; the rank bar follows. It works on values_ and local copies, so ending it early
// leaves the game state untouched.
Routine ScorePanel::DisplayLoop() {
    SetVolumes();
    for (int n = 0; n < NUM_LINES; ++n) {
        const int64_t v = values_.lines[static_cast<size_t>(n)];
        // A bonus of zero stays hidden, as OnEnable left it.
        if (n == BONUS && v == 0) continue;
        Text* text = SpinText(n);
        if (text && text->gameObject().parent() && text->gameObject().parent() != &gameObject())
            text->gameObject().parent()->SetActive(true);

        // A value of 0 or 1 has nothing to count through, so it appears at once with the tick, as
        // the lines after GOAL do.
        if (n <= GOAL && v > 1) {
            if (skipDisplay_ == 0) StartSpinSound();
            // Small values finish early instead of crawling through the full SPIN_TIME.
            const float total = std::min(static_cast<float>(v) / MIN_RATE, SPIN_TIME);
            float t = 0.0f;
            while (t < total) {
                t += engine().deltaTime();
                if (skipDisplay_ > 0) t = total;
                // A cosine curve that starts and ends slowly: for 1000 points, a quarter of the
                // time shows 147 and half of it about 500.
                const double fraction =
                    t >= total ? 1.0 : (1.0 - std::cos(std::numbers::pi * static_cast<double>(t / total))) / 2.0;
                // The last step writes v itself, so no rounding from the curve remains on screen.
                const int64_t shown = t >= total ? v : static_cast<int64_t>(std::ceil(fraction * static_cast<double>(v)));
                if (text) text->text = std::to_string(shown);
                if (t < total) {
                    KeepSpinSound();
                    co_await NextFrame();
                }
            }
            StopSpinSound();
            // The pause is cut into tenths of a second so that a press ends it quickly.
            for (int i = 0; i < 2 && skipDisplay_ == 0; ++i) co_await Wait(0.1f);
        } else {
            if (skipDisplay_ == 0 && tickSound) tickSound->Play();
            if (text) text->text = n == BONUS ? std::string(kGood) + std::to_string(v) + kEnd : std::to_string(v);
            for (int i = 0; i < 10 && skipDisplay_ == 0; ++i) co_await Wait(0.1f);
            if (tickSound) tickSound->Stop();
        }
    }
    // From here 1 means the lines are done, whether by a press or by themselves. Another press
    // makes it 2 and completes the bar; two presses during the lines do so straight away.
    if (skipDisplay_ == 0) skipDisplay_ = 1;

    // The rank bar, over every rank it crosses. It counts in double precision: rank experience
    // runs to hundreds of millions, where a float step of a few units per frame would round
    // away and the bar would never reach its end.
    const GameState& state = game->session().state;
    const double target = static_cast<double>(values_.newRankXp);
    int32_t r = state.rank;
    double x = static_cast<double>(state.rank_xp);
    StartSpinSound();
    // A large gain takes about BAR_TIME, a small one less, because the speed never drops below
    // MIN_RATE.
    const double speed = std::max((target - x) / BAR_TIME, static_cast<double>(MIN_RATE));
    while (x < target) {
        x += speed * engine().deltaTime();
        // Landing exactly on the target ends the loop and stops the bar overshooting the result.
        if (x > target || skipDisplay_ >= 2) x = target;
        // Drawn before r advances, so a crossed rank is seen with a full bar. One frame may cross
        // several ranks, which is why r is raised in a loop.
        ShowRank(r, x);
        while (GameState::NextRank(r) > 0 && x >= static_cast<double>(GameState::NextRank(r))) ++r;
        if (x < target) {
            KeepSpinSound();
            co_await NextFrame();
        }
    }
    // Draws the final rank, which the last pass may have reached only after drawing; with nothing
    // gained it is the only draw after the lines.
    ShowRank(r, x);
    StopSpinSound();
    displayDone_ = true;
    // state.rank still holds the old rank, since NextPanel is what replaces it.
    if (r > state.rank) ShowRankUp(state.rank, r);
}

void ScorePanel::OpenDialog(const ScoreDialog& d) {
    if (!game || !game->mainPopup) return;
    PopupDialog& dialog = game->OpenMainPopup(d.title);
    dialog.CloseControl(false, 300);
    dialog.SetDescription(d.description);
    if (!d.sprite.empty()) dialog.SetImageSprite(d.sprite);
    for (const DeltaLine& l : d.lines) {
        if (d.abilityLines)
            dialog.SetAbilityDelta(l.label, l.from, l.to, l.withSign, l.suffix, l.isGood);
        else
            dialog.SetDelta(l.label, l.from, l.to, l.withSign, l.suffix);
    }
    // Each OK comes back through ShowNewAbility, which opens the next dialog until no ability is
    // left.
    dialog.SetButton(1, "OK", &gameObject(), OP_SHOW_NEW_ABILITY);
}

void ScorePanel::ShowRankUp(int32_t oldRank, int32_t rank) {
    if (!game) return;
    // Abilities from the old count up to, but not including, the new one are those just unlocked.
    oldNumAbils_ = AbilityInfo::UnlockedCount(oldRank);
    newNumAbils_ = AbilityInfo::UnlockedCount(rank);
    OpenDialog(RankUpDialog(game->session().state, oldRank, rank));
}

void ScorePanel::ShowNewAbility() {
    if (!game || oldNumAbils_ >= newNumAbils_) return;
    // Advancing while reading gives each ability one dialog: counts of 3 and 5 show abilities 3
    // and 4, and the next press finds nothing to open.
    const int a = oldNumAbils_++;
    OpenDialog(AbilityDialog(game->session().state, game->session().stats, a));
}

void ScorePanel::NextPanel() {
    // Only a result computed when the panel was shown is committed, and only once: a stray call
    // must not overwrite the rank experience with a stale or empty result.
    if (!game || !resultPending_) return;
    resultPending_ = false;
    Session& session = game->session();
    GameState& state = session.state;
    // Worked out while state still holds the old rank and experience; overwriting those first
    // would falsify the commit.
    const rules::ScoreCommit commit = rules::CommitScore(state, values_.newRankXp);
    state.rank = commit.rank;
    state.rank_xp = commit.rankXp;
    // Must come before gameMode is reset below, or the statistics would be handed a run without a
    // mode.
    session.stats.UpdateStats(state, commit.gained, session.games());
    state.gameMode = GameState::GameMode::NONE;
    state.attempt_over = false;
    {
        // The class record and the statistics it folded into are written together.
        SaveGroup group(session.store());
        FlushGameState(session, true);
        FlushGameStatistics(session);
    }

    // The result is saved by now, so leaving for the menu cannot lose it.
    game->CloseWindow();
    game->OpenWindow(*game->mainMenu);
    game->adverts().ShowFullScreenAdvert();
}

}  // namespace bm
