// A small stand-in for the game scene while the real one is being built: the fight
// background and a monster in the world, a rich-text line, a status bar and a button that
// hits the monster (the bar drops, sparks fly, a sound plays). Built in slices like the real
// scene load, so the start-up screen has something to show. Header-only so the benchmarks can
// draw the same scene.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "core/Session.h"
#include "platform/AssetSource.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneLoad.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "ui/StatusBar.h"

namespace bm::demo {

// Pictures and sounds from the game's art catalogue.
inline AssetSource GameAssets() {
    AssetSource a;
    a.svg = [](std::string_view id) { return art::SvgFor(id); };
    a.sound = [](std::string_view clip, int rate) { return art::Synthesize(clip, rate); };
    a.clipIds = [] { return art::SoundClipIds(); };
    return a;
}

// The monster's side of the demo: health, the bar and the hit.
class DemoFight : public Component {
public:
    StatusBar* bar = nullptr;
    ParticleEmitter* sparks = nullptr;
    AudioSource* hitSound = nullptr;
    GameObject* monster = nullptr;
    float health = 100.0f;
    float jolt = 0.0f;

    void Hit() {
        health -= 7.0f;
        if (health <= 0.0f) health = 100.0f;
        if (bar) {
            bar->SetBar(health, 100.0f);
            bar->SetText(std::to_string(int(health)) + " / 100");
        }
        if (sparks) sparks->Emit(14);
        if (hitSound) hitSound->Play();
        jolt = 0.15f;
    }
    void Update(float dt) override {
        // Back quits the demo at once (the real game asks first).
        if (engine().input().backPressed) engine().Quit();
        if (jolt > 0.0f) jolt = std::max(0.0f, jolt - dt);
        if (monster) monster->scale = Vec2{1.0f, 1.0f} * (1.0f + jolt * 0.4f);
    }
    // Nothing moves: no sparks in the air, no jolt.
    bool Still() const { return jolt <= 0.0f && (!sparks || sparks->particles().empty()); }
};

class DemoSceneLoad : public SceneLoad {
public:
    DemoSceneLoad(Engine& engine, Session& session) : engine_(engine), session_(session) {}

    void Advance() override {
        if (isDone()) return;
        switch (step_++) {
        case 0: BuildWorld(); break;
        case 1: BuildTexts(); break;
        case 2: BuildBar(); break;
        case 3: BuildButton(); break;
        default: Finish(); break;
        }
    }
    float progress() const override { return float(step_) / float(kSteps); }
    bool isDone() const override { return step_ >= kSteps; }

private:
    static constexpr int kSteps = 5;

    void BuildWorld() {
        worldRoot_ = &engine_.world().CreateChild("DemoWorld");
        worldRoot_->SetActive(false);
        GameObject& back = worldRoot_->CreateChild("Background");
        back.position = {0.0f, 0.0f};
        back.Add<SpriteRenderer>(art::BackSprites()[0], Vec2{5.625f, 5.0f}).layer = SortingLayer::Background;
        GameObject& monster = worldRoot_->CreateChild("Monster");
        monster.position = {0.0f, -1.0f};
        auto& sr = monster.Add<SpriteRenderer>(art::StrSprites()[0], Vec2{2.6f, 2.6f});
        sr.pivot = {0.5f, 0.0f};
        sr.layer = SortingLayer::Monster;
        GameObject& sparks = worldRoot_->CreateChild("Sparks");
        sparks.position = {0.0f, 0.4f};
        auto& emitter = sparks.Add<ParticleEmitter>();
        emitter.startColor = Color::Hex(0xFFD070);
        emitter.endColor = Color::Hex(0xD8383A, 0);
        monster_ = &monster;
        sparks_ = &emitter;
    }
    void BuildTexts() {
        uiRoot_ = &engine_.ui().CreateChild("DemoScreen");
        uiRoot_->rect = RectTransform::Fill();
        uiRoot_->SetActive(false);
        GameObject& title = uiRoot_->CreateChild("Title");
        title.rect = RectTransform::At(12, 8, 336, 40);
        auto& t = title.Add<Text>("Brawlmora", 28.0f, Color::Hex(0xB97C2B));
        t.face = FontFace::Serif;
        t.bold = true;
        GameObject& line = uiRoot_->CreateChild("Caption");
        line.rect = RectTransform::At(12, 48, 336, 24);
        auto& l = line.Add<Text>("Stage 1 - 1  <color=#CC0000>Enemy 3 / 10</color>  <b>bold</b> <i>italic</i>", 15.0f);
        l.outline = true;
    }
    void BuildBar() {
        bar_ = &MakeStatusBar(*uiRoot_, "HealthBar", RectTransform::Centered(StatusBar::kWidth, StatusBar::kHeight, 0.5f, 0.0f, 0.0f, 88.0f),
                              StatusBar::Type::Health, art::BarSprites());
        bar_->SetBar(100.0f, 100.0f);
        bar_->SetText("100 / 100");
    }
    void BuildButton() {
        GameObject& button = uiRoot_->CreateChild("HitButton");
        button.rect = RectTransform::Centered(160.0f, 52.0f, 0.5f, 0.0f, 0.0f, 520.0f);
        button.Add<Image>(std::string(art::kButtonAccept));
        auto& b = button.Add<Button>();
        GameObject& caption = button.CreateChild("Caption");
        caption.rect = RectTransform::Fill();
        auto& c = caption.Add<Text>("Hit!", 18.0f);
        c.bold = true;
        c.shadow = true;

        GameObject& note = uiRoot_->CreateChild("Note");
        note.rect = RectTransform::At(24, 560, 312, 64);
        note.Add<Text>("Tap the button or the monster.\nEsc quits, F11 toggles full screen.", 12.0f, Color::Hex(0xA9A48F));

        auto& fight = uiRoot_->Add<DemoFight>();
        fight.bar = bar_;
        fight.sparks = sparks_;
        fight.monster = monster_;
        fight.hitSound = &uiRoot_->Add<AudioSource>(std::string(art::kMonsterHitSound));
        b.AddListener([&fight] { fight.Hit(); });
        // A tap on the fight area hits too.
        GameObject& area = uiRoot_->CreateChild("FightArea");
        area.rect = RectTransform::At(0, 100, 360, 320);
        area.SetAsFirstSibling();
        auto& tap = area.Add<PointerHandler>();
        tap.onDown = [&fight](Vec2) { fight.Hit(); };
        fight_ = &fight;
    }
    void Finish() {
        worldRoot_->SetActive(true);
        uiRoot_->SetActive(true);
        DemoFight* fight = fight_;
        Engine* engine = &engine_;
        engine_.idlePredicate = [fight, engine] {
            return fight->Still() && engine->PendingRoutines() == 0 && engine->input().touches.empty();
        };
    }

    Engine& engine_;
    [[maybe_unused]] Session& session_;
    int step_ = 0;
    GameObject* worldRoot_ = nullptr;
    GameObject* uiRoot_ = nullptr;
    GameObject* monster_ = nullptr;
    ParticleEmitter* sparks_ = nullptr;
    StatusBar* bar_ = nullptr;
    DemoFight* fight_ = nullptr;
};

}  // namespace bm::demo
