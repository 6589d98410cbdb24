// A player made of code: it plays whole attempts of the game scene the way a person would,
// only by tapping what is on screen. From the main menu it picks the mode and the class,
// dismisses the pause cover, taps the monster at a steady rate and presses every ability
// button that is ready, answers every dialog (a death is accepted, with or without the revival
// potions first), skips the spinning numbers of the score screen, reads its lines and
// continues to the main menu. On request it also restarts the game along the way and mixes in
// random taps and back presses.
//
// It reads the game's state only to check the screen against it and to report: the captions
// of the fight, the score lines, the rank-up dialogs, what a restart kept. It watches itself:
// an attempt whose screen stops changing for a while, or that does not end in time even after
// a surrender, is given up with a description of what is on top. The simulator and the flow
// tests drive it on the headless backend; it needs nothing but the engine, the scene and a
// pair of hands (a tap and a frame step, optionally the back key and a restart).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameState.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace bm {

class Engine;
class GameObject;
class GameScene;
class Text;
class Window;

// What the bot does with its hands.
struct BotHands {
    // A press and its release at a canvas point, delivered with the next frame.
    std::function<void(Vec2)> tap;
    // Runs one frame of the given length.
    std::function<void(float)> frame;
    // The device's back key, with the next frame. Optional: only the wild presses use it.
    std::function<void()> back;
    // Closes the game and starts it again on the same save, then calls Rebind with the new
    // engine and scene. Optional: without it the bot never restarts.
    std::function<void()> restart;
    // The mouse wheel over a canvas point, by notches (negative: the list moves on downwards),
    // with the next frame. Optional: without it the bot buys only what is in view.
    std::function<void(Vec2, float)> wheel = nullptr;
};

struct BotOptions {
    // Length of one frame; the bot looks at the screen once per frame.
    float frameTime = 0.125f;
    float tapsPerSecond = 8.0f;
    // Game time an attempt may fight before the bot surrenders through the in-fight menu.
    double maxFightSeconds = 30.0 * 60.0;
    // A fight that has gone nowhere for this long (game time: no kill, and the monster's health
    // no lower than before) is given up the same way, as a player gives up a monster they can
    // neither beat nor lose to; 0: never.
    double giveUpSeconds = 0.0;
    // Game time after that bound within which the attempt must be back on the main menu.
    double endGraceSeconds = 120.0;
    // An attempt whose screen shows no change for this long is stuck.
    double stuckSeconds = 60.0;
    // Game time between two visits of the Items screen and the shop (the first one comes after
    // this much fighting too).
    double shopEverySeconds = 20.0;
    // Restarts the game (BotHands::restart) after this much fighting time, again and again;
    // 0: never. The resumed fight must hold the progress the save had.
    double restartEverySeconds = 0.0;
    // Restarts once on each moment that ends an attempt: the death question (then the revival,
    // when it comes, must give a fight with its ability bar), the dialog of a completed mode
    // (the last boss must be paid once) and the score screen (which must come back unchanged).
    bool restartAtScore = false;
    // Wild presses: on this share of its looks (0..1) the bot taps a random point of the
    // screen or presses the back key instead of its plan, as a careless player would. The game
    // must never be left without a way on.
    float wildShare = 0.0f;
    uint32_t wildSeed = 1;
    // At death: drink the account's revival potions and, once they are gone, try once to buy
    // more with gems, before accepting the death. Off: every death is accepted at once.
    bool useRevivals = false;
    // A player style: whether the bot fires the abilities, shops (sells what it does not need,
    // buys upgrades and legendaries) and uses its stones before a fight.
    bool useAbilities = true;
    bool shop = true;
    bool useStones = true;
};

struct AttemptReport {
    using PC = GameState::PlayerClass;
    using GM = GameState::GameMode;
    enum class End { NONE, DIED, SURRENDERED, COMPLETED };

    PC playerClass = PC::NONE;
    GM requestedMode = GM::NONE;
    GM mode = GM::NONE;
    End end = End::NONE;
    // Where the attempt ended (stage and wave from 1) and what it gathered.
    int32_t stage = 0;
    int32_t wave = 0;
    int32_t enemy = 0;
    int32_t kills = 0;
    int32_t bosses = 0;
    int32_t level = 0;
    int64_t coins = 0;
    // The score screen's lines as shown.
    int64_t coinPoints = 0;
    int64_t itemPoints = 0;
    int64_t goalPoints = 0;
    int64_t score = 0;
    int64_t bonus = 0;
    int64_t shownRankXp = 0;
    int32_t rankBefore = 0;
    int32_t rankAfter = 0;
    int64_t rankXpBefore = 0;
    int64_t rankXpAfter = 0;
    // Game time from the first tap of the attempt to its return to the main menu.
    double seconds = 0.0;
    int taps = 0;
    int abilityPresses = 0;
    int revivals = 0;
    // What the attempt bought and spent: coins on gear, items bought, legendary items owned at
    // its end, stones bought (in packs) and stones still on when the fight began.
    int64_t coinsSpent = 0;
    int itemsBought = 0;
    int legendariesOwned = 0;
    int stonesBought = 0;
    int stonesUsed = 0;
    // The account's gems at the end of the attempt.
    int64_t gems = 0;
    int restarts = 0;
    int wildPresses = 0;
    // The game asked to quit (a "Yes" to the exit question); it was started again.
    int quits = 0;
    // The times the bot went back to the class menu from the preparation screen.
    int prepBacks = 0;
    bool reachedScore = false;
    bool backToMenu = false;
    // Why the attempt was given up; empty when it ran to the main menu.
    std::string failure;
    // Wrong things seen on the way (texts that disagree with each other, unknown dialogs).
    std::vector<std::string> faults;
    // What the bot chose differently from what it was asked (a locked mode).
    std::vector<std::string> notes;
    // The dialog titles answered, in order.
    std::vector<std::string> dialogs;

    bool ok() const { return failure.empty() && faults.empty(); }
};

std::string ToString(AttemptReport::End end);

class Bot {
public:
    Bot(Engine& engine, GameScene& scene, BotHands hands, BotOptions options = {});

    // Plays one attempt from wherever the game stands (the main menu, or a fight resumed from
    // the save) until it is back on the main menu, or gives it up.
    AttemptReport PlayAttempt(GameState::PlayerClass pc, GameState::GameMode mode);

    // The game was started anew (after BotHands::restart): the engine and scene to play on.
    void Rebind(Engine& engine, GameScene& scene);

    // What is on screen: the open windows from the top down, the dialog's title and buttons.
    std::string DescribeScreen() const;

private:
    struct Signature {
        const Window* top = nullptr;
        int windows = 0;
        bool cover = false;
        std::string title;
        std::string rankXp;
        int64_t enemyHealth = 0;
        int64_t health = 0;
        int64_t xp = 0;
        int64_t coins = 0;
        int32_t kills = 0;
        int32_t level = 0;
        int32_t position = 0;
        bool operator==(const Signature&) const = default;
    };

    // After every frame: what happened, whatever pressed it (the fight's start, the question
    // that ends it, the score screen), and the fight's captions.
    void Observe(AttemptReport& r);
    // One look at the screen and at most a few taps.
    void Act(AttemptReport& r);
    void Fight(AttemptReport& r);
    void AnswerDialog(AttemptReport& r);
    void ReadScore(AttemptReport& r);
    // The preparation screen: every stone in stock on, a pack bought with spare gems, now and
    // then back to the class menu, else the fight.
    void Prepare(AttemptReport& r);
    // Every text shown: no placeholder left unfilled, no colour tag left open.
    void ScanTexts(AttemptReport& r);
    // The fight's captions against the state they show (coins, bars, position).
    void CheckHud(AttemptReport& r);
    // No more bosses than the mode has, and nothing gained after its last one.
    void CheckFinalPayment(AttemptReport& r);
    struct Watch;
    // A shown text that still differs from what it should show once that has stood for a while.
    void Expect(AttemptReport& r, std::string_view what, const std::string& shown, const std::string& want);
    void Expect(AttemptReport& r, Watch& w, std::string_view what, const std::string& shown, const std::string& want);
    // Forgets what the captions showed (a new attempt, a restart).
    void ForgetWatches();
    // Closes the game, starts it again and compares the reloaded attempt with the one left.
    void Restart(AttemptReport& r);
    // Taps the centre of the named interface object if it is shown, enabled and not covered.
    bool Press(const std::string& name);
    bool Pressable(const GameObject* o) const;
    void TapAt(Vec2 p) { hands_.tap(p); }
    std::string Text(const std::string& name) const;
    bool Shown(const std::string& name) const;
    Signature Look() const;
    void Fault(AttemptReport& r, std::string what);
    // Shopping, from the fight: the Items screen first (equip what is better, sell the rest),
    // then the shop (the best affordable upgrade of every slot, a legendary item when the gems
    // allow) and back to the fight. True when it used the look.
    bool GoShopping(AttemptReport& r);
    // Gems kept back from stones and potions for the next legendary item.
    int64_t GemReserve() const;
    void UseItems(AttemptReport& r);
    void UseShop(AttemptReport& r);
    // The dialogs of both screens; false for one it does not know (the general answers apply).
    bool AnswerGearDialog(AttemptReport& r);
    // Presses an entry's buy button, turning the wheel over the list until it is in view.
    bool PressInList(const std::string& entry, const std::string& button);

    Engine* engine_;
    GameScene* scene_;
    BotHands hands_;
    BotOptions options_;

    // Per attempt.
    GameState::PlayerClass pc_ = GameState::PlayerClass::NONE;
    GameState::GameMode mode_ = GameState::GameMode::NONE;
    bool fighting_ = false;
    double fightStart_ = 0.0;
    // The kills and position of the fight when they last changed, and when.
    int64_t progress_ = -1;
    double progressAt_ = 0.0;
    int64_t lowestHealth_ = 0;
    bool wantSurrender_ = false;
    double tapCredit_ = 0.0;
    bool scoreSeen_ = false;
    int skipTaps_ = 0;
    bool scoreRead_ = false;
    // The score screen has been seen in this attempt (before any restart on it), and a question
    // that ends the attempt was seen.
    bool scoreOnce_ = false;
    bool endSeen_ = false;
    // Dialogs answered over the score screen: rank-ups and new or better abilities.
    int rankDialogs_ = 0;
    int abilityDialogs_ = 0;
    // The last screen whose texts were read for leftovers.
    std::string lastScanned_;
    std::string lastRankXp_;
    double rankXpSince_ = 0.0;
    bool continued_ = false;
    std::string lastDialog_;
    // The revival offer: a purchase was tried, a pack was chosen, no potion is to be had.
    bool triedBuy_ = false;
    bool packChosen_ = false;
    bool noRevival_ = false;
    // The preparation screen: a pack is being chosen for this kind, the pack size waiting for
    // its confirmation, the screens seen so far (the second and every fifth after it are left
    // backwards), the indicators to check once the fight shows.
    int prepBuying_ = 0;
    int prepPack_ = 0;
    int prepScreens_ = 0;
    bool prepBackedOut_ = false;
    bool checkStones_ = false;
    // Stones in stock and on when the bot went back; all of them in stock at the next showing.
    int prepStonesAtBack_ = -1;
    // Restarts: fight time of the last one, one on the score screen done.
    double lastRestart_ = 0.0;
    bool restartedAtScore_ = false;
    bool restartedAtDeath_ = false;
    bool restartedAtEnd_ = false;
    // What the attempt held when the dialog of its completed mode first showed; -1 before.
    int32_t finalBosses_ = -1;
    int64_t finalCoins_ = 0;
    int32_t finalKills_ = 0;
    int64_t scoreBeforeRestart_ = -1;
    struct Watch {
        std::string want;
        // Values it had before, with the time each stopped being right.
        std::vector<std::pair<std::string, double>> recent;
        // Told once per attempt.
        bool reported = false;
    };
    std::map<std::string, Watch, std::less<>> watches_;
    // The captions of the fight's display checked after every frame: each is found by name once
    // and kept while it lives (the display is built once with the scene), with its watch.
    struct Caption {
        Caption(const char* n, bool b = false) : name(n), bar(b) {}
        const char* name;
        // A status bar's label, else the object's own text.
        bool bar;
        Ref<GameObject> object;
        const bm::Text* text = nullptr;
        Watch watch;
        // It showed what it should with this text, and nothing has changed since.
        bool passed = false;
        std::string passedText;
    };
    enum { COIN_CAPTION, GEM_CAPTION, HEALTH_CAPTION, XP_CAPTION, MONSTER_CAPTION, STAGE_CAPTION, ENEMY_CAPTION, CAPTIONS };
    Caption captions_[CAPTIONS] = {{"CoinDisplay"},    {"GemDisplay"}, {"PlayerHealth", true}, {"PlayerXp", true},
                                   {"EnemyHealth", true}, {"StageNum"},   {"EnemyNum"}};
    // The caption's object, found again once it is gone; null when there is none.
    GameObject* Find(Caption& c);
    // What it shows ("(no caption)" for a bar without its label).
    std::string Shows(Caption& c);
    // Expect for a caption (what it shows up to " /" when cut). One that shows the same text as
    // when it last showed the value wanted, which has not changed either, passes at once.
    void Check(AttemptReport& r, Caption& c, std::string_view what, const std::string& want, bool cut = false);
    // The counters' texts as they should read, made again only when the number changes.
    struct Formatted {
        int64_t value = -1;
        int64_t second = -1;
        std::string text;
        const std::string& Of(int64_t v);
    };
    Formatted coinsText_, gemsText_, healthText_, xpText_, monsterText_, stageText_, killsText_, enemyText_;
    std::mt19937 wild_;
    // Game time the bot has played on all engines it was given.
    double now_ = 0.0;
    // Shopping: where the bot is on its way through the gear screens, when it goes next, the
    // coins before the last buy press, the looks spent in the shop on this visit.
    enum class Gear { NONE, ITEMS, TO_SHOP, SHOP };
    Gear gear_ = Gear::NONE;
    double nextShop_ = 0.0;
    int64_t coinsAtBuy_ = 0;
    bool gemBuy_ = false;
    int shopLooks_ = 0;
};

}  // namespace bm
