#include "screens/ui/SettingsPanel.h"

#include <cstdio>
#include <string>

#include "screens/abilities/AbilityController.h"
#include "screens/ui/GameFlow.h"
#include "model/Session.h"
#include "persistence/SaveData.h"

namespace bm {

namespace {
std::string TwoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}
}  // namespace

void SettingsPanel::OnEnable() {
    if (!game) return;
    const GameState& state = game->session().state;
    loading = true;
    if (effectsVolume) effectsVolume->SetValue(state.effectsVolume);
    if (effectsValue) effectsValue->text = TwoDecimals(state.effectsVolume);
    if (confirmBuy) confirmBuy->SetIsOn(state.confirmBuy);
    if (confirmSell) confirmSell->SetIsOn(state.confirmSell);
    if (abilityCounters) abilityCounters->SetIsOn(state.abilityCounters);
    if (xdebug) {
        xdebug->text = state.xdebug;
        xdebug->gameObject().SetActive(!state.xdebug.empty());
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
