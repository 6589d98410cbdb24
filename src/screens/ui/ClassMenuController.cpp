#include "screens/ui/ClassMenuController.h"

#include <string>

#include "screens/ui/GameFlow.h"
#include "model/Ranks.h"
#include "model/Session.h"

namespace bm {

namespace {
void SetLine(Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void ClassMenuController::OnEnable() {
    using PC = GameState::PlayerClass;
    using GM = GameState::GameMode;
    if (modeCaption && game) {
        const GM mode = game->session().state.gameMode;
        modeCaption->text = mode == GM::ENDLESS ? "for Endless" : mode == GM::ULTIMATE ? "for the Boss Lair" : "for the Campaign";
    }
    UpdateButton(PC::WARRIOR, warrior, warriorLine1, warriorLine2);
    UpdateButton(PC::MAGE, mage, mageLine1, mageLine2);
    UpdateButton(PC::ROGUE, rogue, rogueLine1, rogueLine2);
    UpdateButton(PC::CLERIC, cleric, clericLine1, clericLine2);
}

void ClassMenuController::UpdateButton(GameState::PlayerClass pc, CanvasGroup* cg, Text* line1, Text* line2) {
    if (!game) return;
    Session& session = game->session();
    const auto& s = session.stats.GetStats(pc);
    bool locked = false;
    switch (session.state.gameMode) {
        case GameState::GameMode::STORY: {
            SetLine(line1, RankName(pc, s.rank));
            std::string best;
            if (s.max_stage_completed >= 10) {
                best = "Completed";
            } else if (s.best_waves <= 0) {  // a damaged negative count reads as no progress
                best = "None";
            } else {
                const int w = (s.best_waves - 1) % 6 + 1;
                best = "Stage " + std::to_string((s.best_waves - 1) / 6 + 1) + " - " + (w == 6 ? std::string("Boss") : std::to_string(w));
            }
            SetLine(line2, "Best: " + best);
            break;
        }
        case GameState::GameMode::ENDLESS:
            if (s.max_stage_completed < 4) {
                locked = true;
                SetLine(line1, "Beat Campaign");
                SetLine(line2, "stage 4 to unlock");
            } else {
                SetLine(line1, RankName(pc, s.rank));
                SetLine(line2, "Best: " + (s.best_kills == 0 ? std::string("None") : std::to_string(s.best_kills)));
            }
            break;
        case GameState::GameMode::ULTIMATE:
            if (s.max_stage_completed < 10) {
                locked = true;
                SetLine(line1, "Complete Campaign");
                SetLine(line2, "final stage to unlock");
            } else {
                SetLine(line1, "Start level: " + std::to_string(s.ulti_level));
                SetLine(line2, "Best: " + (s.best_ulti_bosses == 0 ? std::string("None") : std::to_string(s.best_ulti_bosses)));
            }
            break;
        case GameState::GameMode::NONE:
            return;
    }
    if (cg) {
        cg->alpha = locked ? 0.5f : 1.0f;
        cg->interactable = !locked;
    }
}

void ClassMenuController::Select(GameState::PlayerClass pc) {
    if (!game) return;
    game->CloseWindow();
    game->StartNewFight(pc);
}

void ClassMenuController::GoBack() {
    if (!game) return;
    game->session().state.gameMode = GameState::GameMode::NONE;
    game->CloseWindow();
    game->OpenWindow(*game->mainMenu);
}

}  // namespace bm
