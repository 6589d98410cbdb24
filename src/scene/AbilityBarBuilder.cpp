#include "scene/AbilityBarBuilder.h"

#include "abilities/AbilityController.h"
#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "core/GameController.h"
#include "platform/Audio.h"
#include "scene/ItemImageBuilder.h"
#include "scene/Widgets.h"

namespace bm {

void CenteredRow::Layout() {
    const Rect box = gameObject().CanvasRect();
    float total = 0.0f;
    int shown = 0;
    for (const auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        total += ch->rect.sizeDelta.x;
        ++shown;
    }
    if (shown == 0) return;
    total += spacing * static_cast<float>(shown - 1);
    float x = (box.w - total) / 2.0f;
    for (const auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        auto& r = ch->rect;
        r.anchorMin = r.anchorMax = {0.0f, 0.0f};
        r.pivot = {0.0f, 0.0f};
        r.anchoredPosition = {x, (box.h - r.sizeDelta.y) / 2.0f};
        x += r.sizeDelta.x + spacing;
    }
}

AbilityController& BuildAbilityBar(GameObject& hud, GameController& game, const ItemSprites* sprites) {
    GameObject& bar = widgets::MakeObject(hud, "AbilityBar", RectTransform::At(0, 480, 360, 80));
    GameObject& effects = widgets::MakeObject(bar, "AbilityEffects", RectTransform::At(12, 0, 336, 22));
    effects.Add<CenteredRow>().spacing = 4.0f;
    GameObject& buttons = widgets::MakeObject(bar, "AbilityButtons", RectTransform::At(12, 22, 336, kAbilityButtonSize));
    buttons.Add<CenteredRow>().spacing = 18.0f;

    auto& sound = bar.Add<AudioSource>();
    auto& c = bar.Add<AbilityController>();
    c.game = &game;
    c.triggerListObj = &buttons;
    c.activeListObj = &effects;
    c.audioSource = &sound;
    c.abilitySprites = art::AbilitySprites();
    c.abilitySounds = art::AbilitySoundIds();
    // Buttons and indicators come from one template; the lists give each its own size.
    const Prefab button = ItemImagePrefab("AbilityImage", {kAbilityButtonSize, true, 22.0f}, sprites);
    const Prefab indicator = ItemImagePrefab("AbilityImage", {kEffectIndicatorSize, false, 12.0f}, sprites);
    GameObject* buttonList = &buttons;
    c.itemTemplate = [button, indicator, buttonList](GameObject& parent) -> GameObject& {
        return &parent == buttonList ? button(parent) : indicator(parent);
    };
    game.ability = &c;
    return c;
}

}  // namespace bm
