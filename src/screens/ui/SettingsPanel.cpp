#include "screens/ui/SettingsPanel.h"

#include <cstdio>
#include <string>

#include "screens/abilities/AbilityController.h"
#include "screens/ui/GameFlow.h"
#include "model/Session.h"
#include "persistence/ComfortOptions.h"
#include "persistence/SaveData.h"

namespace bm {

namespace {
std::string TwoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}
// Height of the debug text under the boxes, with its gap.
constexpr float kDebugHeight = 168.0f;
}  // namespace

std::string_view KeysSummaryText() {
    return "Space or Enter: hit the monster\n"
           "Enter: a dialog's Yes or OK\n"
           "1, 2, 3: fire the abilities\n"
           "P: pause (the fight's menu)\n"
           "Esc: back\n"
           "M: sound off and on\n"
           "F11: full screen";
}

void SettingsPanel::OnEnable() {
    if (!game) return;
    const GameState& state = game->session().state;
    loading = true;
    if (effectsVolume) effectsVolume->SetValue(state.effectsVolume);
    if (effectsValue) effectsValue->text = TwoDecimals(state.effectsVolume);
    if (confirmBuy) confirmBuy->SetIsOn(state.confirmBuy);
    if (confirmSell) confirmSell->SetIsOn(state.confirmSell);
    if (abilityCounters) abilityCounters->SetIsOn(state.abilityCounters);
    const GameState::Comfort& comfort = state.comfort;
    if (reduceFlashing) reduceFlashing->SetIsOn(comfort.reduceFlashing);
    if (damageNumbers) damageNumbers->SetIsOn(comfort.damageNumbers);
    if (largerText) largerText->SetIsOn(comfort.largerText);
    if (focusPause) focusPause->SetIsOn(comfort.focusPause);
    if (mute) mute->SetIsOn(comfort.mute);
    if (xdebug) {
        xdebug->text = state.xdebug;
        xdebug->gameObject().SetActive(!state.xdebug.empty());
        if (scroll)
            scroll->contentHeight = xdebug->gameObject().rect.anchoredPosition.y + (state.xdebug.empty() ? 0.0f : kDebugHeight);
    }
    loading = false;
}

void SettingsPanel::SaveSettings() {
    if (loading || !game) return;
    Session& session = game->session();
    GameState& state = session.state;
    if (effectsVolume) {
        state.effectsVolume = effectsVolume->value;
        // The caption follows the slider while it is dragged.
        if (effectsValue) effectsValue->text = TwoDecimals(state.effectsVolume);
    }
    if (confirmBuy) state.confirmBuy = confirmBuy->isOn;
    if (confirmSell) state.confirmSell = confirmSell->isOn;
    if (abilityCounters) state.abilityCounters = abilityCounters->isOn;
    SaveOptions(session);
    // A Divine Shield that is up shows its charges, or no number, at once.
    if (state.abilDivineShield >= 1 && game->ability && game->ability->activeDivine) game->ability->UpdateDivineCounter();
}

}  // namespace bm

namespace bm {

void SettingsPanel::SaveComfort() {
    if (loading || !game) return;
    Session& session = game->session();
    GameState::Comfort& comfort = session.state.comfort;
    if (reduceFlashing) comfort.reduceFlashing = reduceFlashing->isOn;
    if (damageNumbers) comfort.damageNumbers = damageNumbers->isOn;
    if (largerText) comfort.largerText = largerText->isOn;
    if (focusPause) comfort.focusPause = focusPause->isOn;
    if (mute) comfort.mute = mute->isOn;
    SaveComfortOptions(session);
    game->ApplyComfort();
}

}  // namespace bm
