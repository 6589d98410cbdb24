/*
 * Builds the fight scene in a fixed list of steps and wires its controllers together with raw
 * pointers and callbacks. GameSceneLoad queues the steps: the scene and game controller, the
 * world, the player, the hud, the pause cover, the windows, and last the wiring check and the load
 * of the saved state. The order matters, because later steps dereference what earlier ones stored
 * in GameController. Advance runs the steps and keeps the new top-level objects switched off until
 * the end. Afterwards GameScene answers whether the screen is still, and its list of roots lets a
 * restart remove the old scene.
 */
#include "scene/GameScene.h"

#include <algorithm>

#include "screens/abilities/AbilityController.h"
#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "screens/battle/CoinController.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/battle/HitReaction.h"
#include "screens/battle/ObjectPool.h"
#include "screens/battle/PlayerController.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "screens/items/EquipPanel.h"
#include "screens/items/ItemSprites.h"
#include "screens/items/ShopPanel.h"
#include "screens/items/PrepPanel.h"
#include "screens/items/StonesPopup.h"
#include "persistence/SocialAPI.h"
#include "platform/World.h"
#include "scene/AbilityBarBuilder.h"
#include "scene/CharacterPanelBuilder.h"
#include "scene/EquipPanelBuilder.h"
#include "scene/MenuBuilder.h"
#include "scene/PopupBuilder.h"
#include "scene/PrepPanelBuilder.h"
#include "scene/ScorePanelBuilder.h"
#include "scene/SettingsBuilder.h"
#include "scene/ShopPanelBuilder.h"
#include "scene/StatsPanelsBuilder.h"
#include "scene/StonesPopupBuilder.h"
#include "scene/Widgets.h"
#include "screens/stats/AchievementsPanel.h"
#include "screens/stats/ScorePanel.h"
#include "screens/stats/StatsPanel.h"
#include "screens/ui/CharacterPanel.h"
#include "screens/ui/ClassMenuController.h"
#include "screens/ui/HelpPanel.h"
#include "screens/ui/MainMenuController.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/SettingsPanel.h"
#include "screens/ui/StatusBar.h"
#include "screens/ui/Toaster.h"

namespace bm {

using namespace widgets;

namespace {

// The canvas width converted to world units, so that the background sprite spans the canvas from
// side to side.
constexpr float kWorldWidth = camera::kCanvasWidth / camera::kUnitsPerWorld;

// A pooled floating number: a world-space text with a body that flies up and fades.
GameObject& MakeFloatingNumber(GameObject& parent) {
    GameObject& o = parent.CreateChild("FloatingNumber");
    Text& t = o.Add<Text>("", 32.0f, colors::White);
    t.bold = true;
    t.outline = true;
    t.wrap = false;
    o.rect = RectTransform::Centered(400, 60);
    o.Add<Body2D>().gravityScale = 0.0f;
    // The FloatingNumber points at the Text on its own object, so the two live and go together and
    // the pointer needs no check of its own.
    o.Add<FloatingNumber>().textObject = &t;
    return o;
}

// Returns a factory, not an object, so the dropper can make a piece whenever it needs one. The
// sprite id is copied into a string because the view may not last as long as the closure. name and
// numbers stay plain pointers: name must be a literal or live as long, and numbers must point at a
// Prefab that stays where it is.
Prefab PiecePrefab(const char* name, std::string_view sprite, Color valueColor, const Prefab* numbers) {
    return [name, sprite = std::string(sprite), valueColor, numbers](GameObject& parent) -> GameObject& {
        GameObject& o = parent.CreateChild(name);
        auto& r = o.Add<SpriteRenderer>(sprite, Vec2{0.34f, 0.34f});
        r.layer = SortingLayer::Effects;
        o.Add<Body2D>();
        auto& c = o.Add<CoinController>();
        c.floatingNumbers = numbers;
        c.valueColor = valueColor;
        return o;
    };
}

// Needs the game controller from the first step. It stores the enemy, the dynamic items and the
// floating number prefab in the game, and BuildHud relies on the first two, so this step must come
// before it.
void BuildWorld(GameScene& s, Engine& engine) {
    Session& session = s.session;
    GameObject& world = engine.world();
    GameController& game = *s.game;

    GameObject& bg = world.CreateChild("Background");
    auto& bgSprite = bg.Add<SpriteRenderer>("", Vec2{kWorldWidth, camera::kWorldHeight});
    bgSprite.layer = SortingLayer::Background;

    GameObject& monster = world.CreateChild("Monster");
    monster.position = Vec2{0.0f, -1.0f};
    // The picture sits on a child of the monster, and HitReaction is attached to that child, while
    // the controller, the hit sound and the coin dropper belong to the parent.
    GameObject& body = monster.CreateChild("MonsterSprite");
    auto& monsterSprite = body.Add<SpriteRenderer>("", Vec2{3.4f, 3.4f});
    monsterSprite.pivot = {0.5f, 0.0f};
    monsterSprite.layer = SortingLayer::Monster;
    monster.Add<AudioSource>(std::string(art::kMonsterHitSound));
    EnemyController& enemy = monster.Add<EnemyController>(session);
    game.enemy = &enemy;
    enemy.game = &game;
    enemy.monsterSprite = &monsterSprite;
    HitReaction& reaction = body.Add<HitReaction>();
    reaction.sprite = &monsterSprite;
    // Both conditions are functions, so the reaction gets the current health and the current
    // comfort setting whenever it asks. A plain bool would freeze the values of the moment the
    // scene was built.
    reaction.alive = [&enemy] { return enemy.curHealth > 0; };
    reaction.flashes = [&session] { return !session.state.comfort.reduceFlashing; };
    enemy.onHit = [&reaction](bool crit) { reaction.Play(crit); };
    // Finds the AudioSource added to the monster a few lines above, so that Add has to stay ahead
    // of this Get.
    enemy.hitSound = monster.Get<AudioSource>();
    enemy.background = &bgSprite;
    enemy.specSprites = art::SpecSprites();
    enemy.strSprites = art::StrSprites();
    enemy.agilSprites = art::AgilSprites();
    enemy.magSprites = art::MagSprites();
    enemy.bossSprites = art::BossSprites();
    enemy.ultiSprites = art::UltiSprites();
    enemy.backSprites = art::BackSprites();

    GameObject& particles = world.CreateChild("HitParticles");
    particles.position = Vec2{0.0f, 0.6f};
    auto& emitter = particles.Add<ParticleEmitter>();
    emitter.startColor = Color::Hex(0xFFE08A);
    emitter.endColor = Color::Hex(0xD8383A, 0);
    emitter.spread = 180.0f;
    enemy.hitParticles = &emitter;

    GameObject& items = world.CreateChild("DynamicItems");
    items.Add<FloatingNumberField>();
    game.dynamicItems = &items;
    // The prefab is stored in the game before the pool is created from it. The coin and gem
    // factories below take the address of this same member, so it must not be moved to a local
    // variable.
    game.floatingNumbers = MakeFloatingNumber;
    game.floatingPool = &ObjectPool::Instance(engine);
    game.floatingPool->CreatePool(game.floatingNumbers);

    GameObject& dropperObj = monster.CreateChild("CoinDropper");
    dropperObj.position = Vec2{0.0f, 1.4f};
    dropperObj.Add<AudioSource>(std::string(art::kCoinSound));
    CoinDropper& dropper = dropperObj.Add<CoinDropper>(session);
    dropper.game = &game;
    dropper.coinTemplate = PiecePrefab("Coin", art::kCoinPiece, palette::Coin, &game.floatingNumbers);
    dropper.gemTemplate = PiecePrefab("Gem", art::kGemPiece, palette::Gem, &game.floatingNumbers);
    enemy.coinDropper = &dropper;
}

// Bars start at 52, which leaves 2 units after the captions beside the player's bars: those start
// at 12 and are 38 wide, so they end at 50.
StatusBar& MakeBar(GameObject& parent, std::string name, float y, StatusBar::Type type) {
    return MakeStatusBar(parent, std::move(name), RectTransform::At(52, y, StatusBar::kWidth, StatusBar::kHeight), type,
                         art::BarSprites(), std::string(art::kBarFrame));
}

// The text starts empty. Most callers keep the returned reference in a controller that fills it in
// later, while fixed captions set it on the spot. Outline and bold keep it readable over the fight
// picture.
Text& MakeHudText(GameObject& parent, std::string name, const RectTransform& rect, HAlign align, float size = 16.0f) {
    TextStyle ts = Body(size, align);
    ts.bold = true;
    ts.outline = true;
    return MakeText(parent, std::move(name), rect, "", ts);
}

// Dereferences game.enemy, game.player and game.dynamicItems unchecked, so BuildWorld and
// BuildPlayer must have run. It hands the controllers their displays and stores the hud in the
// game, where BuildPauseCover picks it up.
void BuildHud(GameScene& s, Engine& engine) {
    GameController& game = *s.game;
    EnemyController& enemy = *game.enemy;
    PlayerController& player = *game.player;
    GameObject& hud = MakeObject(engine.ui(), "Hud", RectTransform::Fill());
    game.hud = &hud;

    // Top strip: coins, gems, the menu button.
    Image& strip = MakeImage(hud, "TopStrip", RectTransform::At(0, 0, 360, 44), "", Color::Hex(0x11131F, 170));
    strip.preserveAspect = false;
    MakeImage(hud, "CoinIcon", RectTransform::At(12, 9, 26, 26), art::kCoinIcon);
    player.coinDisplay = &MakeHudText(hud, "CoinDisplay", RectTransform::At(44, 6, 130, 32), HAlign::Left, 18);
    MakeImage(hud, "GemIcon", RectTransform::At(196, 9, 26, 26), art::kGemIcon);
    player.gemDisplay = &MakeHudText(hud, "GemDisplay", RectTransform::At(228, 6, 76, 32), HAlign::Left, 18);
    GameObject& menuButton = MakeObject(hud, "MenuButton", RectTransform::At(312, 0, 44, 44));
    menuButton.Add<Image>(std::string(art::kMenuButton)).preserveAspect = true;
    GameScene* scene = &s;
    // The fight menu does not exist yet at this point. The closure keeps the scene pointer and
    // reads fightMenu.panel at the click, by which time BuildWindows has filled it in. Copying the
    // panel pointer here would store null.
    menuButton.Add<Button>().AddListener([scene] { scene->game->OpenWindow(*scene->fightMenu.panel); });

    // Position captions and the monster's bars.
    enemy.stageNumDisplay = &MakeHudText(hud, "StageNum", RectTransform::At(12, 48, 108, 26), HAlign::Left, 15);
    enemy.stageNumDisplay->shrinkToFit = true;
    enemy.enemyNumDisplay = &MakeHudText(hud, "EnemyNum", RectTransform::At(240, 48, 108, 26), HAlign::Right, 15);
    enemy.enemyNumDisplay->shrinkToFit = true;
    // The monster's name between them, in gold, a few units clear of both so that three
    // captions shrunk to their boxes still read apart.
    enemy.nameDisplay = &MakeHudText(hud, "MonsterName", RectTransform::At(126, 48, 108, 26), HAlign::Center, 15);
    enemy.nameDisplay->color = palette::Gold;
    enemy.nameDisplay->face = FontFace::Serif;
    // The three captions take 12 to 120, 126 to 234 and 240 to 348, so 6 units separate them. A
    // long name must shrink inside its box, and with wrapping off it stays on one line instead of
    // running down towards the health bar at 80.
    enemy.nameDisplay->shrinkToFit = true;
    enemy.nameDisplay->wrap = false;
    enemy.healthBar = &MakeBar(hud, "EnemyHealth", 80, StatusBar::Type::Health);
    enemy.manaBar = &MakeBar(hud, "EnemyMana", 100, StatusBar::Type::Mana);

    // Announcements.
    enemy.waveToaster = &BuildToaster(hud, "WaveToaster", Rect{12, 150, 336, 44}, &game);
    enemy.enemyToaster = &BuildToaster(hud, "EnemyToaster", Rect{12, 122, 336, 26}, &game);
    player.toaster = &BuildToaster(hud, "PlayerToaster", Rect{12, 396, 336, 34}, &game);
    // This list has two readers: the floating number field, which gets a copy below, and IsIdle,
    // which asks each toaster whether it animates. MissingWiring expects exactly three entries, so
    // a new toaster means changing that count too.
    s.toasters = {enemy.waveToaster, enemy.enemyToaster, player.toaster};
    // No floating number shows over a toast on screen.
    if (auto* field = game.dynamicItems->Get<FloatingNumberField>()) {
        field->toasters.assign(s.toasters.begin(), s.toasters.end());
        // Nor over the monster's name and bars: numbers rise no higher than the lowest of them.
        field->keepClear = {&enemy.nameDisplay->gameObject(), &enemy.healthBar->gameObject(),
                            &enemy.manaBar->gameObject()};
    }

    // The monster's strikes on the player.
    Image& attackHit = MakeImage(hud, "AttackHit", RectTransform::At(110, 300, 140, 140), art::kAttackHit);
    // Both strike pictures start switched off, and the player controller receives the objects, not
    // the images, so it can switch them on and off as a whole.
    attackHit.gameObject().SetActive(false);
    player.attackHit = &attackHit.gameObject();
    Image& magicHit = MakeImage(hud, "MagicHit", RectTransform::At(110, 300, 140, 140), art::kMagicHit);
    magicHit.gameObject().SetActive(false);
    player.magicHit = &magicHit.gameObject();

    // The player's bars.
    player.healthBar = &MakeBar(hud, "PlayerHealth", 436, StatusBar::Type::Health);
    player.xpBar = &MakeBar(hud, "PlayerXp", 458, StatusBar::Type::XP);
    // What the two bars are, in words as well as colour.
    Text& healthLabel = MakeHudText(hud, "PlayerHealthLabel", RectTransform::At(12, 434, 38, 20), HAlign::Right, 12);
    healthLabel.text = "HP";
    // Numbers stay above them, and so above everything under them too.
    if (auto* field = game.dynamicItems->Get<FloatingNumberField>())
        field->keepClearBelow = {&player.healthBar->gameObject(), &healthLabel.gameObject()};
    MakeHudText(hud, "PlayerXpLabel", RectTransform::At(12, 456, 38, 20), HAlign::Right, 12).text = "XP";

    // The ability bar.
    AbilityController& ability = BuildAbilityBar(hud, game, s.itemSprites);
    // The ability controller reaches the player and the enemy through callbacks instead of holding
    // them. The captured references are to components made in earlier steps, and MissingWiring
    // reports any of the three callbacks left empty.
    ability.tryHit = [&player](bool autoHit, AbilityInfo::AbilityType type, int damage) { player.TryHit(autoHit, type, damage); };
    ability.updateHealthBar = [&player](int64_t delta, bool crit) { player.UpdateHealthBar(delta, crit); };
    ability.setStunState = [&enemy](AbilityController::StunState st) {
        // The two StunState enums are converted by number, so the same state must have the same
        // value in both. Inserting a state in one and not the other would compile and silently set
        // the wrong state.
        enemy.SetStunState(EnemyController::StunState(int(st)));
    };

    // The character strip: who is fighting, at which level and rank.
    Image& charStrip = MakeImage(hud, "CharacterStrip", RectTransform::At(0, 578, 360, 62), "", Color::Hex(0x11131F, 170));
    charStrip.preserveAspect = false;
    BuildCharacterButton(hud, s.session, [scene] {
        // The character panel is built in a later step, so its pointer is read from the scene at
        // the click, and a null one makes the click do nothing.
        if (scene->character) scene->game->OpenWindow(*scene->character);
    });
    player.levelDisplay = &MakeHudText(hud, "CharacterLevel", RectTransform::At(70, 586, 150, 24), HAlign::Left, 17);
    player.levelDisplay->shrinkToFit = true;
    player.levelDisplay->wrap = false;
    player.rankDisplay = &MakeHudText(hud, "CharacterRank", RectTransform::At(70, 610, 150, 20), HAlign::Left, 13);
    player.rankDisplay->color = palette::Gold;
    player.rankDisplay->shrinkToFit = true;
    player.rankDisplay->wrap = false;
    // The item a chest drops, over the monster.
    enemy.chestItem = &BuildChestItemDisplay(hud, game, s.itemSprites);

    // One tap from the fight to the gear screens (built later, with the other windows), at the
    // right of the character strip.
    MakeButton(hud, "HudItemsButton", RectTransform::At(224, 587, 60, 46), "Items", ButtonStyle::Neutral,
               [scene] { scene->game->OpenWindow(*scene->equip); }, 14);
    MakeButton(hud, "HudShopButton", RectTransform::At(290, 587, 60, 46), "Shop", ButtonStyle::Neutral,
               [scene] { scene->game->OpenWindow(*scene->shop); }, 14);

    // Frame-rate display, shown only with the scene setting.
    GameObject& fpsBox = MakeObject(hud, "FpsBox", RectTransform::At(12, 552, 100, 24));
    // The game gets the text, while visibility belongs to the box around it. Both exist even when
    // the display is off, so the pointer is valid from the start.
    game.fps = &MakeText(fpsBox, "Fps", RectTransform::Fill(), "", Caption(12, HAlign::Left));
    fpsBox.SetActive(false);
}

// Runs after BuildHud, since the hud pointer is copied into the click handler here, and before
// BuildWindows, since later objects open above earlier ones: the cover lies over the hud and under
// the windows.
void BuildPauseCover(GameScene& s, Engine& engine) {
    GameObject& cover = MakeObject(engine.ui(), "PauseCover", RectTransform::Fill());
    cover.Add<Image>(Color::Hex(0x11131F, 150));
    TextStyle ts = Title(30);
    ts.color = palette::Body;
    ts.outline = true;
    MakeText(cover, "PauseText", RectTransform::Centered(336, 60, 0.5f, 0.45f), "Tap to continue", ts);
    GameController* game = s.game;
    // The fight's own buttons show through the cover: a tap on one continues the fight and
    // presses it, so its screen opens in one tap (and the fight waits again under it). Any
    // other tap only continues.
    GameObject* hud = game->hud;
    cover.Add<PointerHandler>().onClick = [game, hud, &cover](Vec2 at) {
        // The pause ends first, and the tap is passed on only if that really took the cover away.
        // If the cover is still active or the hud is hidden, the tap goes no further.
        game->EndPause();
        if (!hud || cover.activeSelf() || !hud->activeInHierarchy()) return;
        // The buttons are found by the names they were given when the hud was built. Renaming one
        // there without changing this list raises no error: Find returns null, the loop moves on,
        // and a tap on that button only continues the fight.
        for (const char* name : {"MenuButton", "CharacterButton", "HudItemsButton", "HudShopButton"}) {
            GameObject* o = hud->Find(name);
            if (!o || !o->activeInHierarchy() || !o->ScaledCanvasRect().Contains(at)) continue;
            // The first button whose rectangle holds the tap settles it. One that is not
            // interactable is not clicked, but the search still stops there.
            if (auto* b = o->Get<Button>(); b && b->interactable) b->Click();
            return;
        }
    };
    cover.SetActive(false);
    s.game->pauseCover = &cover;
}

// Makes the controller before any of its displays exist; BuildHud and BuildWindows fill in the
// bars, texts and panels afterwards. The object has no picture of its own and sits under the
// interface root, so it counts among the scene's roots.
void BuildPlayer(GameScene& s, Engine& engine) {
    GameObject& obj = engine.ui().CreateChild("Player");
    PlayerController& player = obj.Add<PlayerController>(s.session);
    s.game->player = &player;
    player.game = s.game;
    // Strikes and main events get separate sources on separate child objects. Neither is given a
    // clip here, unlike the coin and shop sources.
    player.hitAudio = &obj.CreateChild("HitAudio").Add<AudioSource>();
    player.mainEventAudio = &obj.CreateChild("EventAudio").Add<AudioSource>();
    player.battleSounds = art::BattleSoundIds();
    player.playerClassImages = art::PlayerClassImages();
    player.deathImage = std::string(art::kDeathImage);
    player.revivalImage = std::string(art::kRevivalImage);
}

void BuildWindows(GameScene& s, Engine& engine) {
    GameObject& canvas = engine.ui();
    GameController& game = *s.game;
    // The screens the menus open come first, so the menus hold them.
    s.achievements = &BuildAchievementsPanel(canvas, game);
    s.statsPanel = &BuildStatsPanel(canvas, game);
    s.settings = &BuildSettingsPanel(canvas, game);
    game.help = &BuildHelpPanel(canvas, game);
    s.character = &BuildCharacterPanel(canvas, game);
    s.equip = &BuildEquipPanel(canvas, game, s.itemSprites);
    s.shop = &BuildShopPanel(canvas, game, s.itemSprites);
    // The values are matched by position, so they must follow the field order of MenuScreens. The
    // struct is a local, gone when this function returns, so a menu has to copy the pointers it
    // needs, as the fight menu's buttons do.
    const MenuScreens screens{s.achievements, s.statsPanel, s.settings, game.help, s.equip, s.shop};
    game.mainMenu = &BuildMainMenu(canvas, game, screens);
    game.classMenu = &BuildClassMenu(canvas, game);
    BuildFightMenu(canvas, game, s.fightMenu, screens);
    PlayerController* player = game.player;
    // Set after BuildFightMenu has run, which works because the End Fight button reads the
    // callback through its reference to s.fightMenu at the click.
    s.fightMenu.onSurrender = [player] { player->CheckSurrender(); };
    player->scorePanel = &BuildScorePanel(canvas, game);
    // The stones popup is made before the preparation panel because that panel is given a pointer
    // to it.
    StonesPopup& stones = BuildStonesPopup(canvas, game, s.itemSprites);
    player->prepPanel = &BuildPrepPanel(canvas, game, &stones, s.itemSprites);
    // The dialog comes last so it opens above everything.
    game.mainPopup = &BuildPopupDialog(canvas, &game, s.itemSprites);
    game.fightMenu = s.fightMenu.panel;
    game.settings = s.settings;
    // The larger-text option: the fight display, its cover, the dialogs and the floating numbers.
    game.textRoots = {game.hud, game.pauseCover, &game.mainPopup->gameObject(), &stones.gameObject(), game.dynamicItems};
    // The games-service front tells of a rejected sign-in in the main dialog.
    if (SocialAPI* social = FindSocialAPI(s.session)) {
        // The session may outlive the scene: a late answer finds no controller and shows nothing.
        social->openMessageDialog = [controller = Ref<GameObject>(&game.gameObject()), &game](
                                        const std::string& title, const std::string& description,
                                        const std::string& button) {
            // The Ref is tested before game is touched. game is captured as a plain reference,
            // which must not be used once its object is gone, so this check has to stay the first
            // statement.
            if (!controller) return;
            PopupDialog& dlg = game.OpenMainPopup(title);
            dlg.SetDescription(description);
            dlg.SetButton(1, button, nullptr, "");
        };
    }

    GameObject& sounds = canvas.CreateChild("Sounds");
    game.shopSound = &sounds.CreateChild("ShopSound").Add<AudioSource>(std::string(art::kShopSound));
    game.equipSound = &sounds.CreateChild("EquipSound").Add<AudioSource>(std::string(art::kEquipSound));
}

}  // namespace

// Only queues the work; nothing is built until Advance. The steps capture this, so the loader must
// stay alive and in place until they have run. What has to last longer, such as the restart
// callback, captures the engine, session and scene pointers instead.
GameSceneLoad::GameSceneLoad(Engine& engine, Session& session) : engine_(engine), session_(session) {
    steps_.push_back([this] {
        GameObject& root = engine_.ui().CreateChild("Scene");
        scene_ = &root.Add<GameScene>(session_);
        GameObject& sprites = root.CreateChild("ItemSprites");
        ItemSprites& is = sprites.Add<ItemSprites>();
        // The state and the log are set before LoadCatalog, so the catalogue loads with both in
        // place.
        is.state = &session_.state;
        is.log = &session_.log();
        is.LoadCatalog();
        scene_->itemSprites = &is;
        scene_->game = &engine_.ui().CreateChild("GameController").Add<GameController>(session_);
    });
    // BuildWorld sets game.enemy and BuildPlayer sets game.player; BuildHud dereferences both. The
    // cover then needs the hud, and the windows need the player and the cover. Swapping these
    // steps would dereference or copy null pointers.
    steps_.push_back([this] { BuildWorld(*scene_, engine_); });
    steps_.push_back([this] { BuildPlayer(*scene_, engine_); });
    steps_.push_back([this] { BuildHud(*scene_, engine_); });
    steps_.push_back([this] { BuildPauseCover(*scene_, engine_); });
    steps_.push_back([this] { BuildWindows(*scene_, engine_); });
    // Last: the saved state loads once every reference is in place.
    steps_.push_back([this] {
        // Missing pieces are logged and the build goes on. With the health bar and the shop
        // absent, the line reads "Scene wiring missing: player.healthBar, shop": the separator is
        // put before each name but the first.
        if (const auto missing = scene_->MissingWiring(); !missing.empty()) {
            std::string line(GameScene::kMissingWiring);
            for (size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
            session_.log().Write(line);
        }
        scene_->game->Create();
        GameScene* s = scene_;
        // The engine keeps a closure with a raw scene pointer, so it must be cleared or replaced
        // before the scene is gone. The restart below does that.
        engine_.idlePredicate = [s] { return s->IsIdle(); };
        // Starting again: this scene's objects go at the end of the frame and a fresh scene on
        // the same session takes over at once, as the next launch would.
        Engine* eng = &engine_;
        Session* ses = &session_;
        // Captures copies of the pointers and not this, because the loader is usually gone by the
        // time a restart happens; in BuildGameScene it is a local.
        s->game->restartScene = [eng, ses, s](const std::string& title, const std::string& message) {
            for (const Ref<GameObject>& root : s->roots)
                if (root) eng->Destroy(root.get());
            // The old scene must not be asked about idleness any more. The last step of the new
            // build installs a predicate for the fresh scene.
            eng->idlePredicate = nullptr;
            GameScene& fresh = BuildGameScene(*eng, *ses);
            // An empty message means a plain restart. Otherwise the text goes to the fresh game,
            // since the old one is about to be destroyed.
            if (!message.empty()) fresh.game->ShowMessageOnStart(title, message);
        };
        if (s->settings) {
            SettingsPanel* settings = s->settings;
            s->game->onFileDropped = [settings](const std::string& path) { settings->ImportFile(path); };
        }
    });
}

// These getters read through game without a check, so they may be called only once the first build
// step has set it. Before the later steps have run they can return null.
PlayerController* GameScene::player() const { return game->player; }
EnemyController* GameScene::enemy() const { return game->enemy; }
AbilityController* GameScene::ability() const { return game->ability; }
PopupDialog* GameScene::popup() const { return game->mainPopup; }
StonesPopup* GameScene::stonesPopup() const { return game->stonesPopup; }
// Needs game->player as well as game. The cast gives null both for an unset panel and for one of
// another type, so MissingWiring reports either case as missing.
ScorePanel* GameScene::score() const { return dynamic_cast<ScorePanel*>(game->player->scorePanel); }
MainMenuController* GameScene::mainMenu() const { return dynamic_cast<MainMenuController*>(game->mainMenu); }
ClassMenuController* GameScene::classMenu() const { return dynamic_cast<ClassMenuController*>(game->classMenu); }
HelpPanel* GameScene::help() const { return game->help; }
GameObject* GameScene::hud() const { return game->hud; }
GameObject* GameScene::pauseCover() const { return game->pauseCover; }
PrepPanel* GameScene::prep() const { return dynamic_cast<PrepPanel*>(game->player->prepPanel); }

// Checks pointers, callbacks and list sizes and gathers the names of those that fail. It changes
// nothing, so it can be called at any time, even on a half-built scene.
std::vector<std::string> GameScene::MissingWiring() const {
    std::vector<std::string> missing;
    auto need = [&missing](bool present, const char* name) {
        if (!present) missing.emplace_back(name);
    };
    need(game != nullptr, "game");
    // Everything below reads through game, so with no game the list ends here with that one name.
    if (!game) return missing;
    const GameController& g = *game;
    need(g.hud, "game.hud");
    need(g.pauseCover, "game.pauseCover");
    need(g.shopSound, "game.shopSound");
    need(g.equipSound, "game.equipSound");
    need(g.fps, "game.fps");
    need(g.help, "game.help");
    need(g.fightMenu, "game.fightMenu");
    need(g.settings, "game.settings");
    // The count matches the five roots listed in BuildWindows, and a null among them fails as
    // well. Adding a root there means raising the number here.
    need(g.textRoots.size() == 5 && std::find(g.textRoots.begin(), g.textRoots.end(), nullptr) == g.textRoots.end(),
         "game.textRoots");
    need(g.mainPopup, "game.mainPopup");
    need(g.stonesPopup, "game.stonesPopup");
    need(bool(g.floatingNumbers), "game.floatingNumbers");
    need(g.floatingPool, "game.floatingPool");
    need(g.dynamicItems, "game.dynamicItems");
    need(mainMenu(), "game.mainMenu");
    need(classMenu(), "game.classMenu");
    need(g.player, "game.player");
    need(g.enemy, "game.enemy");
    need(g.ability, "game.ability");
    // A missing player is already reported above. Skipping its fields avoids a null dereference
    // and keeps the list to the real cause; the enemy and the ability controller are handled the
    // same way.
    if (const PlayerController* p = g.player) {
        need(p->game == game, "player.game");
        need(p->healthBar, "player.healthBar");
        need(p->xpBar, "player.xpBar");
        need(p->coinDisplay, "player.coinDisplay");
        need(p->gemDisplay, "player.gemDisplay");
        need(p->toaster, "player.toaster");
        need(p->attackHit, "player.attackHit");
        need(p->magicHit, "player.magicHit");
        need(p->hitAudio, "player.hitAudio");
        need(p->mainEventAudio, "player.mainEventAudio");
        // These lists are checked by length alone: six battle sounds and four class pictures. A
        // shorter or longer catalogue list shows up here by name, but an empty id inside it does
        // not.
        need(p->battleSounds.size() == 6, "player.battleSounds");
        need(p->playerClassImages.size() == 4, "player.playerClassImages");
        need(score(), "player.scorePanel");
        need(prep(), "player.prepPanel");
    }
    if (const EnemyController* e = g.enemy) {
        need(e->game == game, "enemy.game");
        need(e->healthBar, "enemy.healthBar");
        need(e->manaBar, "enemy.manaBar");
        need(e->hitParticles, "enemy.hitParticles");
        need(e->background, "enemy.background");
        need(e->stageNumDisplay, "enemy.stageNumDisplay");
        need(e->enemyNumDisplay, "enemy.enemyNumDisplay");
        need(e->coinDropper, "enemy.coinDropper");
        need(e->waveToaster, "enemy.waveToaster");
        need(e->enemyToaster, "enemy.enemyToaster");
        need(e->chestItem, "enemy.chestItem");
    }
    if (const AbilityController* a = g.ability) {
        need(a->game == game, "ability.game");
        need(bool(a->tryHit), "ability.tryHit");
        need(bool(a->updateHealthBar), "ability.updateHealthBar");
        need(bool(a->setStunState), "ability.setStunState");
    }
    need(achievements, "achievements");
    need(statsPanel, "statsPanel");
    need(settings, "settings");
    need(character, "character");
    need(equip, "equip");
    need(shop, "shop");
    need(fightMenu.panel, "fightMenu.panel");
    need(bool(fightMenu.onSurrender), "fightMenu.onSurrender");
    need(itemSprites, "itemSprites");
    need(toasters.size() == 3, "toasters");
    return missing;
}

// The engine calls this through idlePredicate. Each test can only answer false, and true is left
// for when none of them objects, so a new kind of movement needs its own test here or the window
// may sleep through it.
bool GameScene::IsIdle() const {
    // Nothing moves while the fight stands still under its cover with only a still window on
    // top: no toast counting down or waiting, no window that animates, no coin still flying.
    if (!game || !game->IsPaused()) return false;
    for (const Toaster* t : toasters)
        if (t && t->Animates()) return false;
    if (const Window* top = game->TopWindow(); top && top->Animates()) return false;
    // Only active children count, so objects that are switched off but still attached under
    // dynamicItems do not keep the window awake.
    if (game->dynamicItems)
        for (auto& ch : game->dynamicItems->children())
            if (ch->activeSelf()) return false;
    return true;
}

// Takes a snapshot of the top-level objects, runs the remaining steps, and treats whatever is new
// as belonging to this scene. Once the steps are done, a further call returns at once.
void GameSceneLoad::Advance() {
    if (next_ >= steps_.size()) return;
    // What a step makes stays switched off until the whole scene stands and the saved state
    // is loaded: no component sees a frame of a half-built scene.
    auto before = [](GameObject& root) {
        // Copies the list, because the steps add children to the live one. Holding shared pointers
        // also keeps the old objects alive, so a new object cannot take the address of an old one
        // and be mistaken for it.
        return std::vector<std::shared_ptr<GameObject>>(root.children().begin(), root.children().end());
    };
    const auto world = before(engine_.world());
    const auto ui = before(engine_.ui());
    while (next_ < steps_.size()) steps_[next_++]();
    for (GameObject* root : {&engine_.world(), &engine_.ui()}) {
        const auto& old = root == &engine_.world() ? world : ui;
        for (auto& ch : root->children()) {
            // On a restart the old scene's objects are still present, as they go at the end of the
            // frame. They are in the snapshot, so they are neither added to the new scene's roots
            // nor switched back on with it.
            if (std::find(old.begin(), old.end(), ch) != old.end()) continue;
            if (scene_) scene_->roots.emplace_back(ch.get());
            // An object that is already off is recorded in roots, so a restart removes it too, but
            // it is not held. Otherwise the last loop would switch on panels that are meant to
            // start hidden.
            if (!ch->activeSelf()) continue;
            ch->SetActive(false);
            held_.push_back(ch.get());
        }
    }
    if (next_ < steps_.size()) return;
    // Switches on exactly what was switched off above, world objects first and then the interface,
    // in the order they were created.
    for (GameObject* o : held_) o->SetActive(true);
    held_.clear();
}

// The share of steps done: with seven steps it is 0 / 7 = 0 before the first Advance and 7 / 7 = 1
// after it. An empty list counts as finished, which avoids dividing by zero.
float GameSceneLoad::progress() const { return steps_.empty() ? 1.0f : float(next_) / float(steps_.size()); }

// The restart callback uses this too. The loader ends with the function, but the returned scene is
// a component of an object under the interface root, so the reference stays valid until that
// object is destroyed.
GameScene& BuildGameScene(Engine& engine, Session& session) {
    GameSceneLoad load(engine, session);
    while (!load.isDone()) load.Advance();
    return *load.scene();
}

}  // namespace bm
