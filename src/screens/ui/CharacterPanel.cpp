#include "screens/ui/CharacterPanel.h"

#include <algorithm>
#include <cctype>

#include "model/AbilityInfo.h"
#include "model/GameStatistics.h"
#include "model/ItemInfo.h"
#include "model/Numbers.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "screens/ui/GameFlow.h"

namespace bm {

namespace {

constexpr const char* kGreen = "<color=#009900>";
constexpr const char* kEnd = "</color>";

std::string N(float v) { return FormatStat(v, false); }
std::string S(float v) { return FormatStat(v, true); }

void Set(Text* t, std::string value) {
    if (t) t->text = std::move(value);
}

}  // namespace

void CharacterPanel::OnEnable() {
    if (!game) return;
    const GameState::PlayerClass pc = game->session().state.playerClass;
    std::string name = GameState::PlayerClassName(pc);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    Set(header, name);
    ShowStats(pc);
    ShowAbilities(pc);
    SelectTab(AbilitiesShown());
}

void CharacterPanel::ShowStats(GameState::PlayerClass pc) {
    if (!game) return;
    const GameState& gs = game->session().state;
    Set(rank, kGreen + RankName(pc, gs.rank) + kEnd);
    Set(rank_xp, kGreen + std::to_string(gs.rank_xp) + kEnd);
    Set(level, std::to_string(gs.level));
    Set(xp, N(float(gs.xp)) + " / " + N(float(gs.NextLevelXp())));
    Set(attack, N(float(gs.base_attack)) + " (" + kGreen + S(float(SatAdd(gs.attack, -gs.base_attack))) + kEnd + ")");
    Set(health,
        N(float(gs.base_health)) + " (" + kGreen + S(float(SatAdd(gs.max_health, -gs.base_health))) + kEnd + ")");
    Set(regen, S(gs.base_regen) + "/s (" + kGreen + S(gs.regen - gs.base_regen) + "/s" + kEnd + ")");
    Set(crit_chance, N(gs.crit_chance) + "% (" + kGreen + S(gs.crit_chance - gs.base_crit_chance) + "%" + kEnd + ")");
    Set(crit_damage, S(gs.crit_damage) + "% (" + kGreen + S(gs.crit_damage - gs.base_crit_damage) + "%" + kEnd + ")");
    Set(auto_rate, S(gs.base_auto_rate) + "/s (" + kGreen + S(gs.auto_rate - gs.base_auto_rate) + "/s" + kEnd + ")");
}

int CharacterPanel::UnlockedUpgrades(int rankValue) {
    int c = 0;
    for (int a = AbilityInfo::SLOTS; a < AbilityInfo::ABILITIES_PER_CLASS; ++a)
        if (AbilityInfo::UNLOCK_RANKS[size_t(a)] <= rankValue) ++c;
    return c;
}

int CharacterPanel::RowAbility(int row, int unlockedUpgrades) {
    if (row < 0) return AbilityInfo::ABILITIES_PER_CLASS;
    const int c = std::clamp(unlockedUpgrades, 0, AbilityInfo::ABILITIES_PER_CLASS - AbilityInfo::SLOTS);
    if (row < AbilityInfo::SLOTS) return row + AbilityInfo::SLOTS * ((c + 2 - row) / AbilityInfo::SLOTS);
    return row + c;
}

std::string CharacterPanel::AbilityText(const GameState& state, const GameStatistics& stats, GameState::PlayerClass pc,
                                        int abNum) {
    const AbilityInfo::Stats& s = AbilityInfo::GetStats(pc, abNum);
    std::string text = AbilityInfo::GetDesc(pc, abNum) + "\nDuration: ";
    if (s.duration == 0)
        text += "immediate";
    else if (state.isArtifactEquiped(ItemInfo::Type::LEGS))
        text += kGreen + std::to_string(s.duration + 2) + kEnd + " seconds";
    else
        text += std::to_string(s.duration) + " seconds";
    text += "\nCooldown: ";
    const int64_t g = int64_t(state.isArtifactEquiped(ItemInfo::Type::BOOTS) ? 3 : 0) + stats.cooldownBonus;
    if (g <= 0)
        text += std::to_string(s.cooldown) + " seconds";
    else
        text += kGreen + std::to_string(int64_t(s.cooldown) - g) + kEnd + " seconds";
    const int unlock = AbilityInfo::UNLOCK_RANKS[size_t(std::clamp(abNum, 0, AbilityInfo::ABILITIES_PER_CLASS - 1))];
    if (state.rank < unlock) text += "\n<color=#FF0000><i>Requires rank </i>" + RankName(pc, unlock) + kEnd;
    return text;
}

void CharacterPanel::ShowAbilities(GameState::PlayerClass pc) {
    if (!game) return;
    const Session& session = game->session();
    const GameState& gs = session.state;
    const int c = UnlockedUpgrades(gs.rank);
    if (upgradeHeader) upgradeHeader->SetActive(c < AbilityInfo::ABILITIES_PER_CLASS - AbilityInfo::SLOTS);
    for (size_t j = 0; j < abilityObjs.size(); ++j) {
        const int a = RowAbility(int(j), c);
        GameObject* row = abilityObjs[j];
        if (a >= AbilityInfo::ABILITIES_PER_CLASS) {
            if (row) row->SetActive(false);
            continue;
        }
        if (row) row->SetActive(true);
        if (j < abilityNames.size()) Set(abilityNames[j], AbilityInfo::GetName(pc, a));
        if (j < abilityIcons.size() && abilityIcons[j]) {
            const int icon = AbilityInfo::GetSpriteIndex(pc, a);
            abilityIcons[j]->sprite =
                icon >= 0 && size_t(icon) < abilitySprites.size() ? abilitySprites[size_t(icon)] : std::string();
        }
        if (j < abilityDescs.size()) Set(abilityDescs[j], AbilityText(gs, session.stats, pc, a));
    }
}

void CharacterPanel::SelectTab(bool abilities) {
    if (abilitiesTab) abilitiesTab->SetActive(abilities);
    if (attributesTab) attributesTab->SetActive(!abilities);
    const Color lit = colors::White, dim = Color::Hex(0x7A7F96);
    if (attributesTabImage) attributesTabImage->color = abilities ? dim : lit;
    if (abilitiesTabImage) abilitiesTabImage->color = abilities ? lit : dim;
}

bool CharacterPanel::AbilitiesShown() const { return abilitiesTab && abilitiesTab->activeSelf(); }

void CharacterPanel::GoHelp() {
    if (game) game->GotoHelpSection(AbilitiesShown() ? "Abilities" : "Attributes");
}

}  // namespace bm
