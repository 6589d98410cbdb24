#include "tools/Bot.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "model/AbilityInfo.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/PlayerController.h"
#include "flow/GameController.h"
#include "model/Numbers.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "screens/items/EquipPanel.h"
#include "screens/items/PrepPanel.h"
#include "screens/items/ShopGroupController.h"
#include "screens/items/ShopItemController.h"
#include "screens/items/ShopPanel.h"
#include "screens/items/StonesPopup.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scene/GameScene.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/StatusBar.h"

namespace bm {

namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

// The digits of a shown number ("1350", "-12"); 0 when there are none.
int64_t ShownNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] != '-' && (text[i] < '0' || text[i] > '9')) ++i;
    int64_t v = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), v);
    return v;
}

const char* ModeButton(GM mode) {
    switch (mode) {
        case GM::ENDLESS: return "EndlessButton";
        case GM::ULTIMATE: return "UltimateButton";
        default: return "StoryButton";
    }
}

std::string ClassButton(PC pc) { return GameState::PlayerClassName(pc) + "Button"; }

// The name of the ability bar's button i (looked for after every frame).
std::string AbilityButtonName(int i) {
    static const std::string kNames[] = {"AbilityButton0", "AbilityButton1", "AbilityButton2", "AbilityButton3",
                                         "AbilityButton4", "AbilityButton5", "AbilityButton6", "AbilityButton7"};
    return i >= 0 && i < 8 ? kNames[i] : "AbilityButton" + std::to_string(i);
}

// How long a caption may show a value that has just stopped being right.
constexpr double kCaptionLag = 3.0;

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// What an item is worth to the bot: a legendary item more than anything else, otherwise its coin
// value at its item level, a little less without the extra attribute of the first quality.
double Worth(const ItemInfo* item) {
    if (!item) return 0.0;
    if (item->quality == ItemInfo::QUALITY_LEGENDARY) return 1e30;
    const double value = double(item->GetCoinValue(float(item->attrib_levels[0])));
    return item->quality == 0 ? 0.9 * value : value;
}

// An offer costs what an item of the middle of its level range is worth; a roll may come out
// lower. Bought only when it is clearly better than what is worn.
constexpr double kUpgradeMargin = 1.5;
// Looks the bot may spend in the shop on one visit.
constexpr int kShopLooks = 400;

}  // namespace

std::string ToString(AttemptReport::End end) {
    switch (end) {
        case AttemptReport::End::DIED: return "died";
        case AttemptReport::End::SURRENDERED: return "surrendered";
        case AttemptReport::End::COMPLETED: return "completed";
        default: return "-";
    }
}

Bot::Bot(Engine& engine, GameScene& scene, BotHands hands, BotOptions options)
    : engine_(&engine), scene_(&scene), hands_(std::move(hands)), options_(options), wild_(options.wildSeed) {}

void Bot::Rebind(Engine& engine, GameScene& scene) {
    engine_ = &engine;
    scene_ = &scene;
    for (Caption& c : captions_) c.object = nullptr, c.text = nullptr;
}

GameObject* Bot::Find(Caption& c) {
    if (GameObject* o = c.object.get()) return o;
    GameObject* o = engine_->Find(c.name);
    c.object = o;
    c.text = nullptr;
    c.passed = false;
    if (!o) return nullptr;
    if (!c.bar) c.text = o->GetInChildren<bm::Text>();
    else if (StatusBar* bar = o->Get<StatusBar>()) c.text = bar->label;
    return o;
}

std::string Bot::Shows(Caption& c) {
    if (!Find(c) || !c.text) return c.bar ? std::string("(no caption)") : std::string();
    return c.text->Plain();
}

void Bot::Check(AttemptReport& r, Caption& c, std::string_view what, const std::string& want, bool cut) {
    const bm::Text* t = Find(c) ? c.text : nullptr;
    if (t && c.passed && want == c.watch.want && t->text == c.passedText) return;
    // A text without tags shows as it is.
    std::string plain;
    const std::string* shown = &plain;
    if (!t) plain = c.bar ? "(no caption)" : "";
    else if (t->text.find('<') == std::string::npos) shown = &t->text;
    else plain = t->Plain();
    if (cut) plain = shown->substr(0, shown->find(" /")), shown = &plain;
    Expect(r, c.watch, what, *shown, want);
    c.passed = t && *shown == want;
    if (c.passed) c.passedText = t->text;
}

void Bot::ForgetWatches() {
    watches_.clear();
    for (Caption& c : captions_) c.watch = Watch{};
}

std::string Bot::Text(const std::string& name) const {
    GameObject* o = engine_->Find(name);
    if (!o) return "";
    if (auto* t = o->GetInChildren<bm::Text>()) return t->Plain();
    return "";
}

bool Bot::Shown(const std::string& name) const {
    GameObject* o = engine_->Find(name);
    return o && o->activeInHierarchy();
}

bool Bot::Pressable(const GameObject* o) const {
    if (!o || !o->activeInHierarchy()) return false;
    for (const GameObject* p = o; p; p = p->parent()) {
        if (auto* b = p->Get<Button>(); b && !b->interactable) return false;
        if (auto* g = p->Get<CanvasGroup>(); g && (!g->interactable || g->alpha <= 0.0f)) return false;
    }
    // Nothing else may lie over its centre.
    const GameObject* hit = engine_->HitTest(o->ScaledCanvasRect().Center());
    for (const GameObject* h = hit; h; h = h->parent())
        if (h == o) return true;
    return false;
}

bool Bot::Press(const std::string& name) {
    GameObject* o = engine_->Find(name);
    if (!Pressable(o)) return false;
    TapAt(o->ScaledCanvasRect().Center());
    return true;
}

void Bot::Fault(AttemptReport& r, std::string what) {
    for (const auto& f : r.faults)
        if (f == what) return;
    r.faults.push_back(std::move(what));
}

std::string Bot::DescribeScreen() const {
    std::string s = "windows (top first):";
    const auto& roots = engine_->ui().children();
    bool any = false;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        const GameObject& o = **it;
        if (!o.activeSelf() || o.destroyed()) continue;
        static constexpr std::string_view kParts[] = {"Scene", "GameController", "Player", "Sounds"};
        bool part = false;
        for (auto p : kParts) part = part || o.name() == p;
        if (part) continue;
        s += " " + o.name();
        any = true;
    }
    if (!any) s += " none";
    s += "; window stack " + std::to_string(scene_->game->GetWindowCount());
    if (Shown("PopupDialog")) {
        s += "; dialog \"" + Text("PopupTitle") + "\" buttons:";
        bool anyButton = false;
        for (int i = 0; i < PopupDialog::NUM_BUTTONS; ++i) {
            const std::string b = "PopupButton" + std::to_string(i);
            if (!Shown(b)) continue;
            s += " [" + Text(b) + (Pressable(engine_->Find(b)) ? "" : ", not pressable") + "]";
            anyButton = true;
        }
        if (!anyButton) s += " none";
    }
    const GameState& gs = scene_->session.state;
    s += "; player health " + std::to_string(gs.health) + "/" + std::to_string(gs.max_health);
    if (scene_->enemy())
        s += ", monster health " + std::to_string(scene_->enemy()->curHealth) + "/" + std::to_string(scene_->enemy()->maxHealth);
    return s;
}

Bot::Signature Bot::Look() const {
    Signature s;
    const GameState& gs = scene_->session.state;
    s.top = scene_->game->TopWindow();
    s.windows = scene_->game->GetWindowCount();
    s.cover = scene_->pauseCover() && scene_->pauseCover()->activeSelf();
    if (Shown("PopupDialog")) s.title = Text("PopupTitle") + "|" + Text("PopupDesc");
    if (Shown("ScorePanel")) s.rankXp = Text("RankXpText");
    s.enemyHealth = scene_->enemy() ? scene_->enemy()->curHealth : 0;
    s.health = gs.health;
    s.xp = gs.xp;
    s.coins = gs.coins;
    s.kills = gs.enemy_kills;
    s.level = gs.level;
    s.position = (gs.stageNum * 64 + gs.waveNum) * 64 + gs.enemyNum;
    return s;
}

AttemptReport Bot::PlayAttempt(PC pc, GM mode) {
    AttemptReport r;
    r.playerClass = pc;
    r.requestedMode = mode;
    pc_ = pc;
    mode_ = mode;
    fighting_ = wantSurrender_ = false;
    scoreSeen_ = scoreRead_ = continued_ = false;
    skipTaps_ = 0;
    tapCredit_ = 0.0;
    triedBuy_ = packChosen_ = noRevival_ = false;
    prepBuying_ = prepPack_ = 0;
    prepBackedOut_ = checkStones_ = false;
    prepStonesAtBack_ = -1;
    restartedAtScore_ = restartedAtDeath_ = restartedAtEnd_ = false;
    finalBosses_ = -1;
    scoreOnce_ = endSeen_ = false;
    rankDialogs_ = abilityDialogs_ = 0;
    lastScanned_.clear();
    scoreBeforeRestart_ = -1;
    ForgetWatches();
    lastRankXp_.clear();
    lastDialog_.clear();

    const double start = now_;
    Observe(r);
    Signature seen = Look();
    double lastChange = start;
    for (;;) {
        const double now = now_;
        if ((continued_ || scoreSeen_) && scene_->game->TopWindow() == scene_->game->mainMenu) {
            // (A wild press may hit the continue button before the bot has read the score.)
            if (!continued_) r.notes.push_back("a wild press continued from the score screen");
            r.backToMenu = true;
            break;
        }
        if (now - lastChange > options_.stuckSeconds) {
            r.failure = "no change on screen for " + std::to_string(int(options_.stuckSeconds)) + " s: " + DescribeScreen();
            break;
        }
        const double limit = options_.maxFightSeconds + options_.endGraceSeconds;
        if ((fighting_ && now - fightStart_ > limit) || now - start > limit + options_.endGraceSeconds) {
            r.failure = "the attempt did not end within " + std::to_string(int(limit)) + " s: " + DescribeScreen();
            break;
        }
        Act(r);
        if (!r.failure.empty()) break;
        hands_.frame(options_.frameTime);
        now_ += double(options_.frameTime);
        if (engine_->quitRequested()) {
            // The player said yes to leaving; the next launch must pick the attempt up.
            ++r.quits;
            if (!hands_.restart) {
                r.failure = "the game quit";
                break;
            }
            Restart(r);
        }
        Observe(r);
        const Signature look = Look();
        if (!(look == seen)) {
            seen = look;
            lastChange = now_;
        }
    }
    r.seconds = now_ - (fighting_ ? fightStart_ : start);
    const GameState& gs = scene_->session.state;
    r.rankAfter = gs.rank;
    r.rankXpAfter = gs.rank_xp;
    if (r.backToMenu && scoreRead_ && r.wildPresses == 0) {
        // One rank-up dialog when the rank rose, then one per ability the new rank brings.
        const int ranks = r.rankAfter > r.rankBefore ? 1 : 0;
        const int abilities = AbilityInfo::UnlockedCount(r.rankAfter) - AbilityInfo::UnlockedCount(r.rankBefore);
        if (rankDialogs_ != ranks || abilityDialogs_ != abilities)
            Fault(r, "rank " + std::to_string(r.rankBefore) + " to " + std::to_string(r.rankAfter) + " showed " +
                         std::to_string(rankDialogs_) + " rank-up and " + std::to_string(abilityDialogs_) +
                         " ability dialogs instead of " + std::to_string(ranks) + " and " + std::to_string(abilities));
    }
    if (r.backToMenu && scoreRead_ && r.rankXpAfter != r.shownRankXp)
        Fault(r, "the score screen showed rank experience " + std::to_string(r.shownRankXp) + " but " +
                     std::to_string(r.rankXpAfter) + " was kept");
    return r;
}

void Bot::Observe(AttemptReport& r) {
    GameController& game = *scene_->game;
    const GameState& gs = scene_->session.state;
    const Window* top = game.TopWindow();
    if (!fighting_ && !top && gs.gameMode != GM::NONE && gs.playerClass != PC::NONE) {
        fighting_ = true;
        fightStart_ = lastRestart_ = progressAt_ = now_;
        progress_ = -1;
        nextShop_ = now_ + options_.shopEverySeconds;
        gear_ = Gear::NONE;
        r.playerClass = gs.playerClass;
        r.mode = gs.gameMode;
        r.rankBefore = gs.rank;
        r.rankXpBefore = gs.rank_xp;
    }
    // How the attempt ends: the last of these questions before the score screen decides. (The
    // death question also comes after a restart on the score screen; by then it is decided.)
    if (top == scene_->popup() && !scoreOnce_) {
        const std::string title = Text("PopupTitle");
        if (title == "Death!") r.end = AttemptReport::End::DIED, endSeen_ = true;
        else if (title == "Surrender?") r.end = AttemptReport::End::SURRENDERED, endSeen_ = true;
        else if (title == "Enemies Defeated!" || title == "Unlocked Boss Lair") r.end = AttemptReport::End::COMPLETED, endSeen_ = true;
        if (r.end == AttemptReport::End::COMPLETED && finalBosses_ < 0)
            finalBosses_ = gs.boss_kills, finalCoins_ = gs.coins_aquired, finalKills_ = gs.enemy_kills;
    }
    CheckFinalPayment(r);
    if (top == scene_->score() && !scoreSeen_) {
        scoreSeen_ = true;
        r.reachedScore = true;
        if (!fighting_) {
            r.playerClass = gs.playerClass;
            r.mode = gs.gameMode;
            r.rankBefore = gs.rank;
            r.rankXpBefore = gs.rank_xp;
        }
        r.stage = gs.stageNum + 1;
        r.wave = gs.waveNum + 1;
        r.enemy = gs.enemyNum;
        r.kills = gs.enemy_kills;
        r.bosses = gs.boss_kills;
        r.level = gs.level;
        r.coins = gs.coins;
        r.gems = scene_->session.stats.gems;
        r.legendariesOwned = 0;
        for (const auto& it : gs.equip) r.legendariesOwned += it && it->quality == ItemInfo::QUALITY_LEGENDARY;
        for (const auto& it : gs.inv) r.legendariesOwned += it && it->quality == ItemInfo::QUALITY_LEGENDARY;
        if (!scoreOnce_ && !endSeen_)
            Fault(r, "the score screen opened without a death, surrender or completed mode");
        scoreOnce_ = true;
    }
    // The fight's captions, after every frame in which they show (under the cover too).
    if (fighting_ && !top) CheckHud(r);
    ScanTexts(r);
}

void Bot::ScanTexts(AttemptReport& r) {
    // Once per screen: the top window and the dialog's title stand for it.
    const Window* top = scene_->game->TopWindow();
    std::string key = top ? top->gameObject().name() : std::string("fight");
    if (Shown("PopupDialog")) key += "|" + Text("PopupTitle") + "|" + Text("PopupDesc");
    if (key == lastScanned_) return;
    lastScanned_ = key;
    std::vector<const GameObject*> stack{&engine_->ui()};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->destroyed()) continue;
        if (const auto* t = o->Get<bm::Text>()) {
            const std::string plain = t->Plain();
            for (std::string_view bad : {"%PC%", "%MODE%", "<color", "</color>"})
                if (Contains(plain, bad))
                    Fault(r, "the text of " + o->name() + " reads \"" + plain + "\"");
        }
        for (const auto& ch : o->children()) stack.push_back(ch.get());
    }
}

void Bot::Act(AttemptReport& r) {
    if (options_.wildShare > 0.0f && !continued_ &&
        std::uniform_real_distribution<float>(0.0f, 1.0f)(wild_) < options_.wildShare) {
        ++r.wildPresses;
        if (hands_.back && std::uniform_int_distribution<int>(0, 3)(wild_) == 0) {
            hands_.back();
        } else {
            TapAt(Vec2{std::uniform_real_distribution<float>(0.0f, camera::kCanvasWidth)(wild_),
                       std::uniform_real_distribution<float>(0.0f, camera::kCanvasHeight)(wild_)});
        }
        return;
    }
    GameController& game = *scene_->game;
    const Window* top = game.TopWindow();
    if (!top) {
        Fight(r);
        return;
    }
    if (top == scene_->popup()) {
        // The dialogs of the gear screens, which stay open under them (also when a wild press
        // opened one).
        const bool overGear = (scene_->equip && scene_->equip->gameObject().activeSelf()) ||
                              (scene_->shop && scene_->shop->gameObject().activeSelf());
        if (overGear && AnswerGearDialog(r)) return;
        AnswerDialog(r);
        return;
    }
    if (top == scene_->equip) {
        UseItems(r);
        return;
    }
    if (top == scene_->shop) {
        UseShop(r);
        return;
    }
    if (top == scene_->score()) {
        ReadScore(r);
        return;
    }
    if (top == game.mainMenu) {
        // (Again after a wild press on the class menu's back button.)
        if (fighting_) Fault(r, "the main menu came back before the attempt's score screen");
        if (!Pressable(engine_->Find(ModeButton(mode_)))) {
            // A locked mode: a player would play the Campaign to open it.
            if (mode_ != GM::STORY) r.notes.push_back(std::string(ModeButton(mode_)) + " is locked: played the Campaign");
            mode_ = GM::STORY;
        }
        Press(ModeButton(mode_));
        return;
    }
    if (top == game.classMenu) {
        if (mode_ != GM::STORY && !Pressable(engine_->Find(ClassButton(pc_)))) {
            // The mode is open, but not yet for this class: back, and the Campaign instead.
            r.notes.push_back("the " + GameState::PlayerClassName(pc_) + " has not opened " +
                              std::string(ModeButton(mode_)) + " yet: played the Campaign");
            mode_ = GM::STORY;
            Press("ClassMenuBackButton");
            return;
        }
        if (!Press(ClassButton(pc_))) {
            r.failure = "the " + GameState::PlayerClassName(pc_) + " cannot be chosen: " + Text(GameState::PlayerClassName(pc_) + "Line1") +
                        " " + Text(GameState::PlayerClassName(pc_) + "Line2");
            // Back to the main menu; the attempt loop stops on the failure below.
            Press("ClassMenuBackButton");
        }
        return;
    }
    if (top == scene_->fightMenu.panel) {
        Press(wantSurrender_ ? "EndFightButton" : "ResumeButton");
        return;
    }
    if (scene_->prep() && top == scene_->prep()) {
        Prepare(r);
        return;
    }
    if (game.stonesPopup && top == game.stonesPopup && prepBuying_ > 0) {
        // Stones for the preparation: the largest pack the gems pay for.
        const int64_t gems = scene_->session.stats.gems;
        int pack = 0;
        for (int b = 0; b < int(PrepPanel::STONE_PRICES.size()); ++b)
            if (gems >= int64_t(PrepPanel::STONE_PRICES[size_t(b)]) * 10) pack = b;
        prepBuying_ = 0;
        if (Press("StonesPack" + std::to_string(pack))) prepPack_ = PrepPanel::STONE_MULTIPLIER[size_t(pack)];
        return;
    }
    if (game.stonesPopup && top == game.stonesPopup) {
        // The revival packs: the smallest one, once; otherwise leave.
        if (triedBuy_ && !packChosen_ && Press("StonesPack0")) packChosen_ = true;
        else if (Press("StonesClose")) noRevival_ = noRevival_ || triedBuy_;
        return;
    }
    // Some other window: its own back control (every window frame has one), else the back key.
    if (!Press(top->gameObject().name() + "BackButton") && hands_.back) hands_.back();
}

void Bot::Prepare(AttemptReport& r) {
    const GameStatistics& stats = scene_->session.stats;
    const GameState& gs = scene_->session.state;
    const auto& entries = scene_->prep()->entries();
    const auto button = [](int kind) {
        return "PrepPanel/PrepStones/PrepStone" + std::to_string(kind) + "/ShopItemBuyButton";
    };
    int held = 0, stock = 0;
    for (int k = 1; k <= PrepPanel::NUM_STONES; ++k) {
        stock += stats.stones[size_t(k)];
        held += stats.stones[size_t(k)] + int(gs.stonesActive[size_t(k)]);
    }
    if (prepStonesAtBack_ >= 0) {
        // Back on the screen after going back from it: every stone that was on is in stock again.
        if (stock != prepStonesAtBack_)
            Fault(r, "going back left " + std::to_string(stock) + " stones in stock of " +
                         std::to_string(prepStonesAtBack_));
        prepStonesAtBack_ = -1;
    }
    for (int k = 1; options_.useStones && k <= PrepPanel::NUM_STONES; ++k) {
        if (gs.stonesActive[size_t(k)] || stats.stones[size_t(k)] <= 0) continue;
        if (size_t(k) <= entries.size() && entries[size_t(k - 1)]->buyText &&
            entries[size_t(k - 1)]->buyText->text != "USE")
            Fault(r, "a stone in stock does not offer USE: " + entries[size_t(k - 1)]->buyText->text);
        Press(button(k));
        return;
    }
    // Spare gems (more than a revival pack and a stone would cost, on top of what is kept for
    // the next legendary item) buy a pack of a kind that has run out.
    for (int k = 1; options_.useStones && k <= PrepPanel::NUM_STONES; ++k) {
        if (gs.stonesActive[size_t(k)] || stats.stones[size_t(k)] > 0 || stats.gems < GemReserve() + 1750) continue;
        if (Press(button(k))) prepBuying_ = k;
        return;
    }
    for (int k = 1; k <= PrepPanel::NUM_STONES; ++k)
        if (gs.stonesActive[size_t(k)] && size_t(k) <= entries.size() && entries[size_t(k - 1)]->status &&
            entries[size_t(k - 1)]->status->text != "Ready")
            Fault(r, "an active stone reads \"" + entries[size_t(k - 1)]->status->text + "\" instead of Ready");
    // Now and then a player changes their mind: back to the class menu (the stones come back).
    if (!prepBackedOut_ && ++prepScreens_ % 5 == 2) {
        prepBackedOut_ = true;
        prepStonesAtBack_ = held;
        ++r.prepBacks;
        if (prepScreens_ % 10 == 7 && hands_.back) hands_.back();
        else Press("PrepPanelBackButton");
        return;
    }
    if (Press("PrepStartButton")) {
        for (int k = 1; k <= PrepPanel::NUM_STONES; ++k) r.stonesUsed += gs.stonesActive[size_t(k)];
        checkStones_ = true;
    }
}

int64_t Bot::GemReserve() const {
    // A shopping player saves gems for the legendary items (they stay with the class) before
    // spending them on what lasts one attempt: the price of the cheapest one still to own.
    if (!options_.shop) return 0;
    const GameState& gs = scene_->session.state;
    int64_t reserve = 0;
    for (int t = 1; t <= ItemInfo::NUM_EQUIP; ++t) {
        if (gs.soldOut[size_t(t - 1)]) continue;
        const int64_t price = int64_t(ItemInfo::ARTIFACT_PRICES[size_t(t)]) * 100;
        if (reserve == 0 || price < reserve) reserve = price;
    }
    return reserve;
}

void Bot::Fight(AttemptReport& r) {
    GameScene& s = *scene_;
    if (!fighting_) return;  // Observe notes the start of the fight
    if (checkStones_) {
        // The fight shows an indicator for every stone that is on.
        checkStones_ = false;
        const GameState& gs = s.session.state;
        for (int k = 1; k <= PrepPanel::NUM_STONES; ++k) {
            const GameObject* o = engine_->Find("StoneIndicator" + std::to_string(k));
            if (gs.stonesActive[size_t(k)] != (o && o->activeSelf()))
                Fault(r, "stone " + std::to_string(k) + (gs.stonesActive[size_t(k)] ? " is on without" : " is off with") +
                             " its indicator");
        }
    }
    if (s.pauseCover() && s.pauseCover()->activeInHierarchy()) {
        Press("PauseCover");
        return;
    }
    if (options_.restartEverySeconds > 0.0 && hands_.restart && now_ - lastRestart_ >= options_.restartEverySeconds) {
        Restart(r);
        return;
    }
    // Progress: a kill, a new position, or the monster's health lower than it has been since.
    // The health of a dead monster (fading out) counts for nothing: the next monster's counts
    // from its first look, so a monster after a kill whose health keeps falling is progress.
    const GameState& state = s.session.state;
    const int64_t progress = (int64_t(state.enemy_kills) + state.boss_kills) * 4096 + state.stageNum * 64 + state.waveNum;
    const int64_t monsterHealth = s.enemy() ? s.enemy()->curHealth : 0;
    if (progress != progress_)
        progress_ = progress, progressAt_ = now_, lowestHealth_ = std::numeric_limits<int64_t>::max();
    if (monsterHealth > 0 && monsterHealth < lowestHealth_) lowestHealth_ = monsterHealth, progressAt_ = now_;
    const bool stalled = options_.giveUpSeconds > 0.0 && now_ - progressAt_ > options_.giveUpSeconds;
    if (now_ - fightStart_ > options_.maxFightSeconds || stalled) {
        // Time is up, or the fight goes nowhere: end it from the in-fight menu.
        if (stalled && !wantSurrender_)
            r.notes.push_back("gave up: no progress for " + std::to_string(int(options_.giveUpSeconds)) + " s");
        wantSurrender_ = true;
        Press("MenuButton");
        return;
    }
    if (GoShopping(r)) return;
    tapCredit_ += double(options_.frameTime) * double(options_.tapsPerSecond);
    if (tapCredit_ < 1.0) return;
    tapCredit_ -= 1.0;
    // The monster where it stands on screen.
    GameObject* monster = engine_->world().Find("Monster");
    auto* sprite = monster ? monster->GetInChildren<SpriteRenderer>() : nullptr;
    if (sprite) {
        const Rect w = sprite->WorldRect();
        TapAt(camera::WorldToCanvas(Vec2{w.x + w.w / 2.0f, w.y + w.h / 2.0f}));
        ++r.taps;
    } else {
        Fault(r, "no monster to tap in the fight");
    }
    for (int i = 0; options_.useAbilities; ++i) {
        GameObject* button = engine_->Find(AbilityButtonName(i));
        if (!button) break;
        GameObject* cool = button->Find("Cool");
        if (cool && cool->activeSelf()) continue;
        if (!Pressable(button)) continue;
        TapAt(button->ScaledCanvasRect().Center());
        ++r.abilityPresses;
    }
}

bool Bot::GoShopping(AttemptReport& r) {
    (void)r;
    if (!options_.shop) return false;
    // Back in the fight on some other way (a wild press): the visit is over.
    if (gear_ == Gear::ITEMS || gear_ == Gear::SHOP) gear_ = Gear::NONE;
    if (gear_ == Gear::TO_SHOP) {
        gear_ = Gear::NONE;
        if (!Press("HudShopButton")) return false;
        gear_ = Gear::SHOP;
        shopLooks_ = 0;
        return true;
    }
    if (now_ < nextShop_) return false;
    nextShop_ = now_ + options_.shopEverySeconds;
    if (!Press("HudItemsButton")) return false;
    gear_ = Gear::ITEMS;
    return true;
}

void Bot::UseItems(AttemptReport& r) {
    (void)r;
    if (gear_ != Gear::ITEMS) {
        Press("EquipPanelBackButton");
        return;
    }
    const GameState& gs = scene_->session.state;
    // Whatever is better than what is worn goes on, one item a look.
    for (size_t i = 0; i < gs.inv.size(); ++i) {
        const ItemInfo* it = gs.inv[i].get();
        const int slot = it ? int(it->type) - 1 : -1;
        if (slot < 0 || slot >= ItemInfo::NUM_EQUIP) continue;
        if (Worth(it) > Worth(gs.equip[size_t(slot)].get())) {
            Press("InvSlot" + std::to_string(i));
            return;
        }
    }
    // The rest is sold, but for artifacts, which cannot be.
    for (const auto& it : gs.inv) {
        if (it && !it->isArtifact()) {
            Press("SellAllButton");
            return;
        }
    }
    if (Press("EquipPanelBackButton")) gear_ = Gear::TO_SHOP;
}

void Bot::UseShop(AttemptReport& r) {
    (void)r;
    const ShopPanel& shop = *scene_->shop;
    if (gear_ != Gear::SHOP || ++shopLooks_ > kShopLooks) {
        if (Press("ShopPanelBackButton")) gear_ = Gear::NONE;
        return;
    }
    const GameState& gs = scene_->session.state;
    const int64_t gems = scene_->session.stats.gems;
    const bool room = std::any_of(gs.inv.begin(), gs.inv.end(), [](const auto& it) { return !it; });
    const auto& entries = shop.shopItems();
    // The next purchase: a legendary item the gems pay for, else the best coin offer of a slot
    // that is clearly better than what is worn there.
    int target = -1;
    for (int t = 1; room && t <= ItemInfo::NUM_EQUIP && target < 0; ++t) {
        const ItemInfo* worn = gs.equip[size_t(t - 1)].get();
        const auto first = size_t((t - 1) * ShopPanel::ITEMS_PER_GROUP);
        if (first + 3 >= entries.size()) break;
        const auto& legendary = entries[first + 3]->item();
        if (legendary && !gs.soldOut[size_t(t - 1)] && gems >= legendary->GetBuyPrice()) {
            target = int(first + 3);
            break;
        }
        for (int q = 3; q >= 1; --q) {
            const auto& offer = entries[first + size_t(q - 1)]->item();
            if (!offer) continue;
            const int64_t price = offer->GetBuyPrice();
            if (price <= gs.coins && double(price) > kUpgradeMargin * Worth(worn)) {
                target = int(first) + q - 1;
                break;
            }
        }
    }
    if (target < 0) {
        if (Press("ShopPanelBackButton")) gear_ = Gear::NONE;
        return;
    }
    const int group = target / ShopPanel::ITEMS_PER_GROUP;
    if (!shop.shopGroups()[size_t(group)]->shown) {
        PressInList("ShopGroup" + std::to_string(group + 1), "");
        return;
    }
    if (PressInList("ShopItem" + std::to_string(target), "ShopItemBuyButton")) {
        coinsAtBuy_ = gs.coins;
        gemBuy_ = entries[size_t(target)]->item()->quality == ItemInfo::QUALITY_LEGENDARY;
    }
}

bool Bot::PressInList(const std::string& entry, const std::string& button) {
    GameObject* o = engine_->Find(entry);
    if (o && !button.empty()) o = o->Find(button);
    if (!o || !o->activeInHierarchy()) return false;
    if (Pressable(o)) {
        TapAt(o->ScaledCanvasRect().Center());
        return true;
    }
    // Out of view: the wheel over the list, towards it.
    const ScrollView* list = o->GetInParent<ScrollView>();
    if (!list || !hands_.wheel) return false;
    const Rect view = list->gameObject().ScaledCanvasRect();
    hands_.wheel(view.Center(), o->ScaledCanvasRect().Center().y > view.Center().y ? -1.0f : 1.0f);
    return false;
}

bool Bot::AnswerGearDialog(AttemptReport& r) {
    auto caption = [this](int b) {
        const std::string name = "PopupButton" + std::to_string(b);
        return Shown(name) ? Text(name) : std::string();
    };
    // Only a question over the Items screen or the shop is the shopping's own: a death or a
    // revival question in the fight has nothing under it.
    if (scene_->game->GetWindowCount() < 2) return false;
    const std::string b0 = caption(0), b1 = caption(1), b2 = caption(2);
    const std::string title = Text("PopupTitle");
    int button = -1;
    bool bought = false;
    if (b0 == "Keep" && b2 == "Equip") {
        // What was bought: it goes on at once (only upgrades are bought).
        button = 2;
        bought = true;
    } else if (b2 == "Equip" || b2 == "Yes") {
        // An inventory item to put on; selling the inventory; a purchase.
        button = 2;
    } else if (b2 == "Unequip" || (b0 == "Sell" && b2.empty())) {
        // A worn item (a wild press tapped it): it stays on.
        const std::string key = title + "|" + Text("PopupDesc");
        if (key != lastDialog_) {
            lastDialog_ = key;
            r.dialogs.push_back(title);
        }
        Press("PopupClose");
        return true;
    } else if (b1 == "OK" && (title == "Inventory Full" || title == "Not Enough Coins" || title == "Not Enough Gems" ||
                              title == "Inventory Sell All")) {
        button = 1;
        if (gear_ == Gear::SHOP) shopLooks_ = kShopLooks;  // nothing more to buy on this visit
    } else {
        return false;
    }
    const std::string key = title + "|" + Text("PopupDesc");
    if (key != lastDialog_) {
        lastDialog_ = key;
        r.dialogs.push_back(title);
    }
    if (!Press("PopupButton" + std::to_string(button))) return true;  // not pressable yet
    if (bought) {
        ++r.itemsBought;
        if (!gemBuy_) r.coinsSpent += coinsAtBuy_ - scene_->session.state.coins;
    }
    return true;
}

const std::string& Bot::Formatted::Of(int64_t v) {
    if (v != value || text.empty()) {
        value = v;
        text = FormatNum(float(v), false);
    }
    return text;
}

void Bot::Expect(AttemptReport& r, std::string_view what, const std::string& shown, const std::string& want) {
    auto at = watches_.find(what);
    if (at == watches_.end()) at = watches_.emplace(std::string(what), Watch{}).first;
    Expect(r, at->second, what, shown, want);
}

void Bot::Expect(AttemptReport& r, Watch& w, std::string_view what, const std::string& shown, const std::string& want) {
    // Captions may lag a moment behind (the coins follow a kill 0.8 s later, the position
    // the dead monster's fade): a value that was right within the last three seconds passes.
    if (w.want != want) {
        w.recent.emplace_back(std::move(w.want), now_);
        w.want = want;
    }
    if (!w.recent.empty()) std::erase_if(w.recent, [this](const auto& v) { return now_ - v.second > kCaptionLag; });
    if (shown == want || w.reported) return;
    for (const auto& v : w.recent)
        if (v.first == shown) return;
    w.reported = true;
    Fault(r, std::string(what) + " shows \"" + shown + "\" instead of \"" + want + "\"");
}

void Bot::CheckFinalPayment(AttemptReport& r) {
    const GameState& gs = scene_->session.state;
    if (gs.gameMode == GM::NONE) return;
    // A mode has ten Campaign bosses or 25 in the Boss Lair, and its last one is paid once: from
    // its dialog on nothing more is killed or gained, over restarts too.
    const int32_t most = gs.gameMode == GM::STORY ? 10 : gs.gameMode == GM::ULTIMATE ? 25 : -1;
    if (most > 0 && gs.boss_kills > most)
        Fault(r, "the attempt counts " + std::to_string(gs.boss_kills) + " bosses, more than the mode has");
    if (finalBosses_ >= 0 && (gs.boss_kills != finalBosses_ || gs.coins_aquired != finalCoins_ || gs.enemy_kills != finalKills_))
        Fault(r, "the last boss was paid again: bosses " + std::to_string(finalBosses_) + " -> " +
                     std::to_string(gs.boss_kills) + ", coins gained " + std::to_string(finalCoins_) + " -> " +
                     std::to_string(gs.coins_aquired));
}

void Bot::CheckHud(AttemptReport& r) {
    const GameState& gs = scene_->session.state;
    // A running fight has a button for every ability slot its rank opens, also after a
    // revival (and one after a restart).
    if (gs.health > 0 && !(scene_->pauseCover() && scene_->pauseCover()->activeSelf())) {
        int want = 0;
        for (int slot = 0; slot < AbilityInfo::SLOTS; ++slot) want += AbilityInfo::SlotAbility(gs.rank, slot) >= 0;
        int shown = 0;
        while (engine_->Find(AbilityButtonName(shown))) ++shown;
        if (shown != want)
            Fault(r, "the ability bar shows " + std::to_string(shown) + " buttons instead of " + std::to_string(want) +
                         (r.revivals > 0 ? " (after a revival)" : ""));
    }
    auto slash = [](Formatted& f, int64_t cur, int64_t max) -> const std::string& {
        // Made again only when a number changes (the pair as one key: the current value in the
        // text's own cache, the maximum beside it).
        if (f.value != cur || f.second != max || f.text.empty()) {
            f.value = cur;
            f.second = max;
            f.text = std::to_string(std::max<int64_t>(cur, 0)) + " / " + std::to_string(max);
        }
        return f.text;
    };
    auto stage = [](Formatted& f, int64_t stageNum, int64_t waveNum) -> const std::string& {
        if (f.value != stageNum || f.second != waveNum || f.text.empty()) {
            f.value = stageNum;
            f.second = waveNum;
            f.text = "Stage " + std::to_string(stageNum + 1) + " - " + std::to_string(waveNum + 1);
        }
        return f.text;
    };
    auto count = [](Formatted& f, const char* prefix, int64_t n) -> const std::string& {
        if (f.value != n || f.text.empty()) {
            f.value = n;
            f.text = prefix + std::to_string(n);
        }
        return f.text;
    };
    Caption* c = captions_;
    Check(r, c[COIN_CAPTION], "the coin counter", coinsText_.Of(gs.coins));
    Check(r, c[GEM_CAPTION], "the gem counter", gemsText_.Of(scene_->session.stats.gems));
    Check(r, c[HEALTH_CAPTION], "the health bar", slash(healthText_, gs.health, gs.max_health));
    Check(r, c[XP_CAPTION], "the experience bar", slash(xpText_, gs.xp, gs.NextLevelXp()));
    if (scene_->enemy() && scene_->enemy()->curHealth > 0)
        Check(r, c[MONSTER_CAPTION], "the monster's health bar",
              slash(monsterText_, scene_->enemy()->curHealth, scene_->enemy()->maxHealth));
    static const std::string kEndless = "Endless";
    if (GameObject* o = Find(c[STAGE_CAPTION]); o && o->activeInHierarchy())
        Check(r, c[STAGE_CAPTION], "the stage caption",
              gs.gameMode == GM::ENDLESS ? kEndless : stage(stageText_, gs.stageNum, gs.waveNum));
    if (GameObject* o = Find(c[ENEMY_CAPTION]); o && o->activeInHierarchy()) {
        if (gs.gameMode == GM::ENDLESS)
            Check(r, c[ENEMY_CAPTION], "the kill caption",
                  count(killsText_, "Killed: ", int64_t(gs.enemy_kills) + gs.boss_kills));
        else
            Check(r, c[ENEMY_CAPTION], "the enemy caption", count(enemyText_, "Enemy ", gs.enemyNum), true);
    }
}

void Bot::AnswerDialog(AttemptReport& r) {
    const std::string title = Text("PopupTitle");
    const std::string desc = Text("PopupDesc");
    const std::string key = title + "|" + desc;
    if (key != lastDialog_) {
        lastDialog_ = key;
        r.dialogs.push_back(title);
        if (scoreSeen_ && title == "NEW RANK") ++rankDialogs_;
        if (scoreSeen_ && (title == "NEW ABILITY" || title == "ABILITY UPGRADE")) ++abilityDialogs_;
    }
    if (options_.restartAtScore && hands_.restart && !scoreOnce_) {
        // The moments that end an attempt, once each: closed there, the game must come back to
        // the same question (a death) or go on to the score screen (a completed mode).
        const bool deathQuestion = title == "Death!" && !Contains(desc, "Are you sure");
        const bool modeDone = title == "Enemies Defeated!" || title == "Unlocked Boss Lair";
        if ((deathQuestion && !restartedAtDeath_) || (modeDone && !restartedAtEnd_)) {
            (deathQuestion ? restartedAtDeath_ : restartedAtEnd_) = true;
            Restart(r);
            return;
        }
    }
    int button = -1;
    const bool revive = options_.useRevivals && !noRevival_;
    bool drink = false;
    if (title == "Death!") {
        if (Contains(desc, "Are you sure")) button = 2;  // the death confirmed
        else button = revive ? 2 : 0;                     // the revival, or declined
    } else if (title == "Use Revival") {
        if (Contains(desc, "no revival potions")) {
            // Once to the potion packs, when the gems pay for a potion on top of what is kept
            // for the next legendary item; after that the death is accepted.
            const bool affordable =
                scene_->session.stats.gems >= GemReserve() + 10 * int64_t(PlayerController::REVIVAL_PRICES[0]);
            button = revive && !triedBuy_ && affordable ? 2 : 0;
            if (button == 2) triedBuy_ = true;
            else noRevival_ = true;
        } else {
            button = revive ? 2 : 0;
            drink = revive;
        }
    } else if (prepPack_ > 0 && (title == "Buy Confirmation" || title == "Not Enough Gems")) {
        // Stones for the preparation: bought when the gems suffice.
        if (Press(title == "Buy Confirmation" ? "PopupButton2" : "PopupButton1")) {
            if (title == "Buy Confirmation") r.stonesBought += prepPack_;
            prepPack_ = 0;
        }
        return;
    } else if (title == "Buy Confirmation") {
        button = revive ? 2 : 0;
        if (button == 0) noRevival_ = true;
    } else if (title == "Not Enough Gems") {
        noRevival_ = true;
        button = 1;
    } else if (title == "Save progress and exit?") {
        button = 0;
    } else if (title == "Surrender?") {
        button = wantSurrender_ ? 2 : 0;
    } else if (title == "Enemies Defeated!" || title == "Unlocked Boss Lair") {
        button = 1;
    } else if (title == "NEW RANK" || title == "NEW ABILITY" || title == "ABILITY UPGRADE" || title == "Unlocked Endless" ||
               title == "Progress not saved") {
        button = 1;
    } else {
        Fault(r, "a dialog the bot does not know: \"" + title + "\"");
    }
    if (button >= 0 && Press("PopupButton" + std::to_string(button))) {
        if (drink) {
            ++r.revivals;
            r.end = AttemptReport::End::NONE;  // the fight goes on
            endSeen_ = false;
            if (scoreOnce_) {
                // Asked again after a restart on the score screen, the player may drink and
                // fight on: the attempt is not over after all.
                r.notes.push_back("revived after its score screen (a restart before continue)");
                scoreOnce_ = false;
                scoreBeforeRestart_ = -1;
            }
        }
        return;
    }
    if (button >= 0 && Shown("PopupButton" + std::to_string(button))) return;  // not pressable yet
    // The expected button is missing (it may still be held back): any other shown button.
    if (button < 0 || !scene_->popup()->HasDelayedButtons())
        for (int b : {1, 0, 2})
            if (Press("PopupButton" + std::to_string(b))) return;
}

void Bot::ReadScore(AttemptReport& r) {
    const double now = now_;
    const GameState& gs = scene_->session.state;
    // Two taps: the first skips the numbers, the second the rank bar.
    if (skipTaps_ < 2) {
        if (Press("ScoreTitle") || Press("ScorePanel")) ++skipTaps_;
        else TapAt(Vec2{180.0f, 30.0f}), ++skipTaps_;
        return;
    }
    // Wait until the rank experience stops moving.
    const std::string rankXp = Text("RankXpText");
    if (rankXp != lastRankXp_) {
        lastRankXp_ = rankXp;
        rankXpSince_ = now;
        return;
    }
    if (now - rankXpSince_ < 0.5) return;
    if (!scoreRead_) {
        scoreRead_ = true;
        r.coinPoints = ShownNumber(Text("CoinsText"));
        r.itemPoints = ShownNumber(Text("ItemsText"));
        r.goalPoints = ShownNumber(Text("BossesText"));
        r.score = ShownNumber(Text("ScoreText"));
        r.bonus = Shown("BonusLine") ? ShownNumber(Text("BonusText")) : 0;
        r.shownRankXp = ShownNumber(rankXp);
        if (r.coinPoints + r.itemPoints + r.goalPoints != r.score)
            Fault(r, "score lines " + std::to_string(r.coinPoints) + " + " + std::to_string(r.itemPoints) + " + " +
                         std::to_string(r.goalPoints) + " do not add up to the score " + std::to_string(r.score));
        if (r.coinPoints != gs.coins / 500)
            Fault(r, "the coins line shows " + std::to_string(r.coinPoints) + " for " + std::to_string(gs.coins) + " coins");
        if (r.shownRankXp != r.rankXpBefore + r.score + r.bonus)
            Fault(r, "rank experience " + std::to_string(r.shownRankXp) + " is not " + std::to_string(r.rankXpBefore) +
                         " + score " + std::to_string(r.score) + " + bonus " + std::to_string(r.bonus));
        const std::string goal = Text("BossesLabel");
        const std::string want = gs.gameMode == GM::ENDLESS ? "Enemies :" : gs.gameMode == GM::STORY ? "Stages :" : "Bosses :";
        if (goal != want) Fault(r, "the goal line reads \"" + goal + "\" instead of \"" + want + "\"");
        // The rank the bar reached, its name and the next threshold ("None" at the top).
        const int32_t rank = ApplyRankUps(r.rankBefore, r.shownRankXp);
        const std::string name = GameState::RankName(gs.playerClass, rank);
        if (Text("RankText") != name)
            Fault(r, "the rank line reads \"" + Text("RankText") + "\" instead of \"" + name + "\"");
        const int64_t next = GameState::NextRank(rank);
        const std::string nextText = next > 0 ? std::to_string(next) : "None";
        if (Text("NextRankText") != nextText)
            Fault(r, "the next rank line reads \"" + Text("NextRankText") + "\" instead of \"" + nextText + "\"");
    }
    if (options_.restartAtScore && hands_.restart && !restartedAtScore_) {
        // Closed before continue: the next start finds the dead player and asks again.
        restartedAtScore_ = true;
        Restart(r);
        scoreSeen_ = scoreRead_ = false;
        rankDialogs_ = abilityDialogs_ = 0;
        skipTaps_ = 0;
        lastRankXp_.clear();
        // The same dialogs come again on the reopened score screen and count afresh.
        lastDialog_.clear();
        scoreBeforeRestart_ = r.score;
        return;
    }
    if (scoreBeforeRestart_ >= 0 && r.score != scoreBeforeRestart_)
        Fault(r, "the score changed from " + std::to_string(scoreBeforeRestart_) + " to " + std::to_string(r.score) +
                     " over a restart");
    if (Press("ContinueButton")) continued_ = true;
}

void Bot::Restart(AttemptReport& r) {
    const GameState before = scene_->session.state;
    hands_.restart();
    ++r.restarts;
    lastRestart_ = now_;
    ForgetWatches();
    const GameState& after = scene_->session.state;
    struct Field {
        const char* name;
        int64_t was, is;
    };
    const Field fields[] = {
        {"class", int64_t(before.playerClass), int64_t(after.playerClass)},
        {"mode", int64_t(before.gameMode), int64_t(after.gameMode)},
        {"stage", before.stageNum, after.stageNum},
        {"wave", before.waveNum, after.waveNum},
        {"enemy", before.enemyNum, after.enemyNum},
        {"kills", before.enemy_kills, after.enemy_kills},
        {"bosses", before.boss_kills, after.boss_kills},
        {"level", before.level, after.level},
        {"coins", before.coins, after.coins},
        {"rank experience", before.rank_xp, after.rank_xp},
    };
    for (const Field& f : fields)
        if (f.was != f.is)
            Fault(r, "a restart changed the " + std::string(f.name) + " from " + std::to_string(f.was) + " to " +
                         std::to_string(f.is));
    // Health regained since the last hit is not saved (regeneration writes nothing), so the
    // resumed fight may hold less, never more, and a living player stays alive.
    // (The health a killing blow leaves below 0 reads back as 0.)
    if (after.health > std::max<int64_t>(before.health, 0) || (before.health > 0) != (after.health > 0))
        Fault(r, "a restart changed the health from " + std::to_string(before.health) + " to " +
                     std::to_string(after.health));
}

}  // namespace bm
