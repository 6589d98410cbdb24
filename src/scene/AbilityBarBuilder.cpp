/*
 * Builds two centred rows, effect indicators above ability buttons, and connects them to a new
 * AbilityController. The controller receives the rows, sound source, pictures and sounds, plus one
 * template function that picks the item's look from the row it is asked to fill. The finished
 * controller is then registered with the game.
 */
#include "scene/AbilityBarBuilder.h"

#include "screens/abilities/AbilityController.h"
#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "flow/GameController.h"
#include "platform/Audio.h"
#include "scene/ItemImageBuilder.h"
#include "scene/Widgets.h"

namespace bm {

AbilityController& BuildAbilityBar(GameObject& hud, GameController& game, const ItemSprites* sprites) {
    GameObject& bar = widgets::MakeObject(hud, "AbilityBar", RectTransform::At(0, 480, 360, 80));
    GameObject& effects = widgets::MakeObject(bar, "AbilityEffects", RectTransform::At(12, 0, 336, kEffectIndicatorSize));
    effects.Add<widgets::CenteredRow>().spacing = 4.0f;
    GameObject& buttons = widgets::MakeObject(bar, "AbilityButtons", RectTransform::At(12, kEffectIndicatorSize + 2.0f, 336, kAbilityButtonSize));
    // Three buttons with two gaps take 3 * 58 + 2 * 18 = 210 of the 336 units.
    buttons.Add<widgets::CenteredRow>().spacing = 18.0f;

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
    const Prefab indicator = ItemImagePrefab("AbilityImage", {kEffectIndicatorSize, false, 11.0f, true}, sprites);
    GameObject* buttonList = &buttons;
    // The prefabs are captured by value because the template is called after this function's
    // locals are gone.
    c.itemTemplate = [button, indicator, buttonList](GameObject& parent) -> GameObject& {
        // The parent is compared by address, so anything other than the button row gets the small
        // indicator.
        return &parent == buttonList ? button(parent) : indicator(parent);
    };
    game.ability = &c;
    return c;
}

}  // namespace bm
