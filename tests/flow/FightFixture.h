// A small fight scene on the headless backend: the game controller with its pause cover and
// loose-object container, the enemy side with captions, bars, toasters and a coin dropper, the
// player side with its counters, bars, toaster, hit markers and sounds, and pooled
// floating-number and coin templates. Tests start a fight with Begin(), then tap, run frames
// or call the controllers directly. The random source is scripted (fallback seeded).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/battle/CoinController.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/battle/ObjectPool.h"
#include "screens/battle/PlayerController.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/PopupBuilder.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/StatusBar.h"
#include "screens/ui/Toaster.h"

namespace bm::test {

class FightFixture {
public:
    static constexpr Vec2 kFightCentre{180.0f, 320.0f};
    // An attack that kills any monster with one hit.
    static constexpr int64_t kOneHit = 1'000'000'000'000'000;
    inline static const std::vector<std::string> kBattleSounds = {"hurt", "female_hurt", "death",
                                                                  "female_death", "revival", "tada"};

    // A fresh in-memory session whose random source is a scripted one (kept by the session).
    static std::unique_ptr<Session> ScriptedSession(ScriptedRandom*& scripted, uint64_t fallbackSeed) {
        auto s = Session::CreateInMemory(fallbackSeed);
        auto r = std::make_unique<ScriptedRandom>(fallbackSeed);
        scripted = r.get();
        s->SetRandom(std::move(r));
        return s;
    }

    explicit FightFixture(uint64_t seed = 1) : session(ScriptedSession(random, seed)) {
        Engine& e = app.engine();
        GameObject& canvas = e.ui();
        GameObject& world = e.world();

        GameObject& gameObj = canvas.CreateChild("Game");
        game = &gameObj.Add<GameController>(*session);
        GameObject& hud = canvas.CreateChild("Hud");
        game->hud = &hud;
        game->pauseCover = &canvas.CreateChild("PauseCover");
        game->pauseCover->SetActive(false);
        game->dynamicItems = &world.CreateChild("DynamicItems");
        game->floatingNumbers = [](GameObject& parent) -> GameObject& {
            GameObject& o = parent.CreateChild("FloatingNumber");
            auto& text = o.Add<Text>();
            o.Add<Body2D>();
            o.Add<FloatingNumber>().textObject = &text;
            return o;
        };
        game->floatingPool = &ObjectPool::Instance(e);
        game->floatingPool->CreatePool(game->floatingNumbers);

        // Enemy side.
        GameObject& enemyObj = world.CreateChild("Enemy");
        enemyObj.position = Vec2{0.0f, 1.0f};
        enemyObj.Add<SpriteRenderer>("", Vec2{3.0f, 3.0f});
        enemyObj.Add<AudioSource>("monster_hit");
        enemy = &enemyObj.Add<EnemyController>(*session);
        enemy->game = game;
        enemy->hitParticles = &world.CreateChild("HitParticles").Add<ParticleEmitter>();
        enemy->background = &world.CreateChild("Background").Add<SpriteRenderer>();
        enemy->stageNumDisplay = &hud.CreateChild("StageNum").Add<Text>();
        enemy->enemyNumDisplay = &hud.CreateChild("EnemyNum").Add<Text>();
        for (int i = 0; i < EnemyInfo::NUM_SPEC_SPRITES; ++i) enemy->specSprites.push_back("special/" + std::to_string(i));
        for (int i = 0; i < EnemyInfo::NUM_TYPE_SPRITES; ++i) {
            enemy->strSprites.push_back("str/" + std::to_string(i));
            enemy->agilSprites.push_back("agil/" + std::to_string(i));
            enemy->magSprites.push_back("mag/" + std::to_string(i));
        }
        for (int i = 0; i < 10; ++i) enemy->bossSprites.push_back("boss/" + std::to_string(i));
        for (int i = 0; i < 25; ++i) enemy->ultiSprites.push_back("ulti/" + std::to_string(i));
        for (int i = 0; i < EnemyInfo::NUM_BACK_SPRITES; ++i) enemy->backSprites.push_back("back/" + std::to_string(i));

        GameObject& dropperObj = enemyObj.CreateChild("CoinDropper");
        dropperObj.Add<AudioSource>("coins");
        dropper = &dropperObj.Add<CoinDropper>(*session);
        dropper->game = game;
        const Prefab* numbers = &game->floatingNumbers;
        dropper->coinTemplate = [numbers](GameObject& parent) -> GameObject& {
            GameObject& o = parent.CreateChild("Coin");
            o.Add<SpriteRenderer>("coin", Vec2{0.3f, 0.3f});
            o.Add<Body2D>();
            auto& c = o.Add<CoinController>();
            c.floatingNumbers = numbers;
            c.valueColor = Color::Hex(0xFFD700);
            return o;
        };
        dropper->gemTemplate = [numbers](GameObject& parent) -> GameObject& {
            GameObject& o = parent.CreateChild("Gem");
            o.Add<SpriteRenderer>("gem", Vec2{0.3f, 0.3f});
            o.Add<Body2D>();
            auto& c = o.Add<CoinController>();
            c.floatingNumbers = numbers;
            c.valueColor = Color::Hex(0x00FFFF);
            return o;
        };
        enemy->coinDropper = dropper;

        // Player side.
        GameObject& playerObj = canvas.CreateChild("Player");
        player = &playerObj.Add<PlayerController>(*session);
        player->game = game;
        player->coinDisplay = &hud.CreateChild("CoinDisplay").Add<Text>();
        player->gemDisplay = &hud.CreateChild("GemDisplay").Add<Text>();
        player->attackHit = &hud.CreateChild("AttackHit");
        player->attackHit->SetActive(false);
        player->magicHit = &hud.CreateChild("MagicHit");
        player->magicHit->SetActive(false);
        player->hitAudio = &playerObj.CreateChild("HitAudio").Add<AudioSource>();
        player->mainEventAudio = &playerObj.CreateChild("EventAudio").Add<AudioSource>();
        player->battleSounds = kBattleSounds;
        player->playerClassImages = {"class/warrior", "class/mage", "class/rogue", "class/cleric"};

        const std::vector<std::string> bars = {"bar/health", "bar/mana", "bar/xp", "bar/prestige"};
        enemy->healthBar = &MakeStatusBar(hud, "EnemyHealth", RectTransform::At(52, 8, 256, 16), StatusBar::Type::Health, bars);
        enemy->manaBar = &MakeStatusBar(hud, "EnemyMana", RectTransform::At(52, 28, 256, 16), StatusBar::Type::Mana, bars);
        player->healthBar = &MakeStatusBar(hud, "PlayerHealth", RectTransform::At(52, 600, 256, 16), StatusBar::Type::Health, bars);
        player->xpBar = &MakeStatusBar(hud, "PlayerXp", RectTransform::At(52, 620, 256, 16), StatusBar::Type::XP, bars);
        enemy->waveToaster = &BuildToaster(hud, "WaveToaster", Rect{0, 100, 360, 40}, game);
        enemy->enemyToaster = &BuildToaster(hud, "EnemyToaster", Rect{0, 150, 360, 40}, game);
        player->toaster = &BuildToaster(hud, "PlayerToaster", Rect{0, 540, 360, 40}, game);
        game->mainPopup = &BuildPopupDialog(canvas, game);
        game->player = player;
        game->enemy = enemy;
        app.audio().Clear();
    }

    // Starts a fight of the class in the mode at the attempt's first position, with a strong
    // enough character when `oneHitKills` is set. The first frame has already run.
    void Begin(GameState::GameMode mode, GameState::PlayerClass pc = GameState::PlayerClass::WARRIOR,
               bool oneHitKills = true) {
        app.RunFrames(1);
        GameState& gs = session->state;
        gs.gameMode = mode;
        gs.playerClass = pc;
        gs.Respawn(session->stats, *random);
        if (oneHitKills) gs.attack = kOneHit;
        gs.auto_rate = 0.0f;
        enemy->SpawnEnemy();
        player->StartFight();
        game->EndPause();
        app.audio().Clear();
    }

    // Places the position and shows its monster.
    void MoveTo(int stage, int wave, int enemyNum) {
        GameState& gs = session->state;
        gs.stageNum = stage;
        gs.waveNum = wave;
        gs.enemyNum = enemyNum;
        enemy->SpawnEnemy();
    }

    // One tap in the middle of the fight area, and the frame that sees it.
    void TapFight() {
        app.Tap(kFightCentre);
        app.RunFrames(1);
    }

    // A kill by a direct hit, then the death fade until the next monster stands.
    void KillAndWait() {
        session->state.attack = kOneHit;
        player->TryHit(false, AbilityInfo::AbilityType::NONE, 0);
        app.RunUntil([this] { return enemy->curHealth > 0; }, 5.0f);
    }

    std::string Caption(const Text* t) const { return t ? t->Plain() : std::string(); }

    // The toasts waiting on a toaster, oldest first.
    static std::vector<std::string> Waiting(const Toaster* t) {
        return t ? std::vector<std::string>(t->pending().begin(), t->pending().end()) : std::vector<std::string>{};
    }
    // The title of the open dialog, "" when none is open.
    std::string DialogTitle() const {
        return game->mainPopup->gameObject().activeSelf() ? game->mainPopup->title->Plain() : std::string();
    }

    headless::HeadlessApp app;
    ScriptedRandom* random = nullptr;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    EnemyController* enemy = nullptr;
    PlayerController* player = nullptr;
    CoinDropper* dropper = nullptr;
};

}  // namespace bm::test
