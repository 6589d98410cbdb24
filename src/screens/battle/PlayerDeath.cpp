// The end of an attempt and the one way to avoid it: the death question with its revival
// potions, the potion packs bought with gems, surrender from the menu, the way to the score
// screen, and the start of a new attempt.
//
// Every dialog is the main popup; each of its buttons names the next operation of this
// controller, which runs after the popup has closed. While the player is dead and no window is
// open, the player side asks the death question again every frame, so a dialog that times out
// or is dismissed simply brings the question back.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "screens/battle/PlayerController.h"
#include "screens/ui/GameFlow.h"
#include "model/FightRules.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "screens/items/StonesPopup.h"
#include "persistence/SaveData.h"
#include "screens/ui/PopupDialog.h"

namespace bm {

namespace {

// Seconds a confirmation waits for a choice before it closes by itself.
constexpr float CONFIRM_TIMEOUT = 300.0f;

constexpr const char* DEATH_QUESTION =
    "Dying ends your current\n%MODE%. All levels and items gained will be traded in for points and rank "
    "experience.\n\n<color=#009900>Increases in Rank will give large stat bonuses and new skills for future "
    "battles with the your current character.</color>\n\n<color=#B97C2B>Use revival potion to avoid "
    "death?</color>";
constexpr const char* DEATH_CONFIRMATION =
    "Are you sure you want\nto die and trade in progress for rank experience?";
constexpr const char* NO_POTIONS =
    "You currently have\nno revival potions.\n\n<color=#B97C2B>Do you want to buy revival potions?</color>";
constexpr const char* SURRENDER_QUESTION =
    "Surrendering will end your current %MODE%. All levels and items gained will be traded in for points and "
    "rank experience.\n\n<color=#009900>Increases in Rank will give large stat bonuses and new skills for "
    "future battles with the your current character.</color>\n\n<color=#B97C2B>Surrender and end the "
    "fight?</color>";
constexpr const char* SURRENDER_CONFIRMATION =
    "Are you sure you want to surrender and trade in progress for rank experience?";

}  // namespace

void PlayerController::RegisterDeathOps() {
    RegisterOp(OP_CHECK_DEATH_CHOICE, [this] { CheckDeathChoice(); });
    RegisterOp(OP_CONFIRM_DEATH, [this] { ConfirmDeath(); });
    RegisterOp(OP_CHECK_REVIVAL, [this] { CheckRevival(); });
    RegisterOp(OP_USE_REVIVAL, [this] { UseRevival(); });
    RegisterOp(OP_BUY_REVIVAL, [this] { BuyRevival(); });
    RegisterOpInt(OP_BUY_REVIVAL_QUANTITY, [this](int buttonNum) { BuyRevivalQuantity(buttonNum); });
    RegisterOp(OP_CONFIRMED_BUY, [this] { ConfirmedBuy(); });
    RegisterOp(OP_CONFIRM_SURRENDER, [this] { ConfirmSurrender(); });
    RegisterOp(OP_GOTO_SCORES, [this] { GotoScores(); });
}

PopupDialog* PlayerController::OpenDeathPopup(const std::string& titleText, const std::string& picture) {
    if (!game || !game->mainPopup) return nullptr;
    PopupDialog& dlg = game->OpenMainPopup(titleText);
    if (!picture.empty()) dlg.SetImageSprite(picture);
    return &dlg;
}

void PlayerController::CheckDeathChoice() {
    // Without an attempt (no mode or class chosen yet) there is nobody to revive.
    const GameState& gs = session_.state;
    if (gs.gameMode == GameState::GameMode::NONE || gs.playerClass == GameState::PlayerClass::NONE) return;
    PopupDialog* dlg = OpenDeathPopup("Death!", deathImage);
    if (!dlg) return;
    dlg->SetDescription(gs.ReplaceModeInText(DEATH_QUESTION));
    dlg->CloseControl(false, 0.0f);
    dlg->SetButton(0, "No", &gameObject(), OP_CONFIRM_DEATH);
    dlg->SetButton(2, "Yes", &gameObject(), OP_CHECK_REVIVAL);
    game->adverts().FullScreenAdvertSoon();
}

void PlayerController::ConfirmDeath() {
    PopupDialog* dlg = OpenDeathPopup("Death!", deathImage);
    if (!dlg) return;
    dlg->SetDescription(session_.state.ReplacePCinText(DEATH_CONFIRMATION));
    dlg->CloseControl(false, CONFIRM_TIMEOUT);
    dlg->SetButton(0, "No", &gameObject(), OP_CHECK_DEATH_CHOICE);
    dlg->SetButton(2, "Yes", &gameObject(), OP_GOTO_SCORES);
}

void PlayerController::CheckRevival() {
    PopupDialog* dlg = OpenDeathPopup("Use Revival", revivalImage);
    if (!dlg) return;
    const int32_t revivals = session_.stats.revivals;
    if (revivals <= 0) {
        dlg->SetDescription(NO_POTIONS);
        dlg->SetButton(2, "Yes", &gameObject(), OP_BUY_REVIVAL);
    } else {
        dlg->SetDescription("You currently have\n" + std::to_string(revivals) + " revival " +
                            (revivals > 1 ? "potions" : "potion") +
                            ".\n\n<color=#B97C2B>Use a revival potion?</color>");
        dlg->SetButton(2, "Yes", &gameObject(), OP_USE_REVIVAL);
    }
    dlg->CloseControl(false, 0.0f);
    dlg->SetButton(0, "No", &gameObject(), OP_CHECK_DEATH_CHOICE);
}

void PlayerController::UseRevival() {
    GameStatistics& stats = session_.stats;
    GameState& gs = session_.state;
    if (stats.revivals <= 0) {
        // Only offered with a potion in hand; without one the question is asked again.
        session_.log().Write("Revival without a potion ignored");
        CheckRevival();
        return;
    }
    stats.revivals -= 1;
    gs.health = gs.max_health;
    {
        // The potion spent and the player alive again are written together.
        SaveGroup group(session_.store());
        FlushGameStatistics(session_);
        FlushGameState(session_, false);
    }
    UpdateHUD();
    PlayBattleSound(BattleSound::REVIVAL, 0.0f);
    if (game) game->LogScreen(GameState::PlayerClassName(gs.playerClass) + " Revival");
}

void PlayerController::BuyRevival() {
    StonesPopup* packs = game ? game->stonesPopup : nullptr;
    if (!packs) return;
    game->OpenWindow(*packs);
    packs->SetTitle("Revival Potions");
    packs->SetSprite(revivalImage);
    packs->SetPrices(REVIVAL_PRICES, &gameObject(), OP_BUY_REVIVAL_QUANTITY);
    packs->SetCloseMsg(&gameObject(), OP_CHECK_REVIVAL);
}

void PlayerController::BuyRevivalQuantity(int buttonNum) {
    if (buttonNum < 0 || buttonNum >= int(REVIVAL_MULTIPLIER.size())) {
        session_.log().Write("Revival pack " + std::to_string(buttonNum) + " does not exist");
        return;
    }
    clickedQuantity = REVIVAL_MULTIPLIER[size_t(buttonNum)];
    clickedPrice = 10 * REVIVAL_PRICES[size_t(buttonNum)];
    if (session_.stats.gems < clickedPrice) {
        PopupDialog* dlg = OpenDeathPopup("Not Enough Gems", "");
        if (!dlg) return;
        dlg->SetDescription("Cannot buy the revival scrolls as you do not have enough gems.");
        dlg->SetButton(1, "OK", &gameObject(), OP_CHECK_DEATH_CHOICE);
        return;
    }
    PopupDialog* dlg = OpenDeathPopup("Buy Confirmation", revivalImage);
    if (!dlg) return;
    dlg->SetDescription("Are you sure you want\nto buy revival potion <color=#009900>x " +
                        std::to_string(clickedQuantity) + "</color> ?");
    dlg->SetPrice("Buy for " + FormatNum(float(clickedPrice), false), true);
    dlg->CloseControl(false, CONFIRM_TIMEOUT);
    dlg->SetButton(0, "No", &gameObject(), OP_BUY_REVIVAL);
    dlg->SetButton(2, "Yes", &gameObject(), OP_CONFIRMED_BUY);
}

void PlayerController::ConfirmedBuy() {
    GameStatistics& stats = session_.stats;
    // The gems are checked again: the confirmation may be stale (gems spent meanwhile, or no
    // pack chosen at all), and the account's gems must never go below zero.
    const rules::RevivalPurchase purchase = rules::BuyRevivals(stats, clickedQuantity, clickedPrice);
    if (!purchase.ok) {
        session_.log().Write("Revival purchase refused: " + std::to_string(stats.gems) + " gems for " +
                             std::to_string(clickedPrice));
        CheckRevival();
        return;
    }
    stats.gems = purchase.gemsAfter;
    stats.revivals = purchase.revivalsAfter;
    FlushGameStatistics(session_);
    if (game) {
        game->PlayShopSound();
        game->LogEvent("Revival Purchase", GameState::PlayerClassName(session_.state.playerClass),
                       "Revival_" + std::to_string(clickedQuantity), clickedQuantity);
    }
    UpdateCoinDisplay();
    CheckRevival();
}

void PlayerController::CheckSurrender() {
    if (!game || !game->mainPopup) return;
    PopupDialog& dlg = game->OpenMainPopup("Surrender?");
    dlg.SetDescription(session_.state.ReplaceModeInText(SURRENDER_QUESTION));
    dlg.CloseControl(false, CONFIRM_TIMEOUT);
    dlg.SetButton(0, "No", Callback());
    dlg.SetButton(2, "Yes", &gameObject(), OP_CONFIRM_SURRENDER);
    game->adverts().FullScreenAdvertSoon();
}

void PlayerController::ConfirmSurrender() {
    if (!game || !game->mainPopup) return;
    PopupDialog& dlg = game->OpenMainPopup("Surrender?");
    dlg.SetDescription(session_.state.ReplacePCinText(SURRENDER_CONFIRMATION));
    dlg.CloseControl(false, CONFIRM_TIMEOUT);
    dlg.SetButton(0, "No", Callback());
    dlg.SetButton(2, "Yes", &gameObject(), OP_GOTO_SCORES);
}

void PlayerController::GotoScores() {
    // The window the dialog chain was opened from, such as the menu of a surrender.
    if (game) game->CloseWindow();
    session_.state.health = 0;
    session_.state.attempt_over = true;
    FlushGameState(session_, false);
    if (game && scorePanel) game->OpenWindow(*scorePanel);
}

void PlayerController::Respawn() {
    firstHitTime = -1.0f;
    session_.state.Respawn(session_.stats, session_.random());
    FlushGameState(session_, false);
    UpdateHUD();
}

}  // namespace bm
