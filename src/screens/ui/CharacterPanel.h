// The character screen: what the character of the current attempt is made of. One tab shows
// rank, level and the six attributes, each with what rank, achievements and items add in green
// brackets; the other lists the three abilities at their current tier and the upgrades still
// to come with the rank each one needs. The help button opens the help section of the tab on
// show. The screen only reads the player state.
#pragma once

#include <string>
#include <vector>

#include "model/GameState.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "screens/ui/Window.h"

namespace bm {

class GameStatistics;

class CharacterPanel : public Window {
public:
    // --- Set by the scene ---
    // Shown while the abilities tab is selected; the attributes tab is shown otherwise.
    GameObject* abilitiesTab = nullptr;
    GameObject* attributesTab = nullptr;
    // The two tab buttons' pictures; the selected one is lit.
    Image* attributesTabImage = nullptr;
    Image* abilitiesTabImage = nullptr;
    // The class name, in capitals.
    Text* header = nullptr;
    Text* rank = nullptr;
    Text* rank_xp = nullptr;
    Text* level = nullptr;
    Text* xp = nullptr;
    Text* attack = nullptr;
    Text* health = nullptr;
    Text* regen = nullptr;
    Text* crit_chance = nullptr;
    Text* crit_damage = nullptr;
    Text* auto_rate = nullptr;
    // One entry per ability row, in order: rows 0..2 hold the three abilities, the rows after
    // them the upgrades to come. At least three rows.
    std::vector<GameObject*> abilityObjs;
    std::vector<Image*> abilityIcons;
    std::vector<Text*> abilityNames;
    std::vector<Text*> abilityDescs;
    // The heading above the upgrades to come.
    GameObject* upgradeHeader = nullptr;
    // The ability icons, indexed as the ability catalogue says.
    std::vector<std::string> abilitySprites;

    void OnEnable() override;
    void ShowStats(GameState::PlayerClass pc);
    void ShowAbilities(GameState::PlayerClass pc);
    // Shows one tab and hides the other (the tab buttons).
    void SelectTab(bool abilities);
    bool AbilitiesShown() const;
    // The help section that matches the tab on show.
    void GoHelp();

    // The ability a row shows when c upgrades are unlocked: rows 0..2 the highest unlocked tier
    // of their ability, later rows the upgrades still to come in order. 9 or more: no ability.
    static int RowAbility(int row, int unlockedUpgrades);
    // How many of the six upgrades (abNum 3..8) the rank has unlocked.
    static int UnlockedUpgrades(int rankValue);
    // The text under an ability's name: effect, duration, cooldown and, while locked, the rank
    // it needs.
    static std::string AbilityText(const GameState& state, const GameStatistics& stats, GameState::PlayerClass pc,
                                   int abNum);
};

}  // namespace bm
