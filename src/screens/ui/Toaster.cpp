#include "screens/ui/Toaster.h"

#include <cmath>

#include "screens/ui/GameFlow.h"
#include "model/Session.h"

namespace bm {

void Toaster::MakeToast(const std::string& text) {
    pending_.push_back(text);
}

void Toaster::ResetToast() {
    timeRemaining_ = 0.0f;
    SetAlpha(0.0f);
    pending_.clear();
}

void Toaster::SetColor(Color color) {
    if (textItem) textItem->color = color;
    if (band) band->color = ContrastRatio(color, lightBand) > ContrastRatio(color, darkBand) ? lightBand : darkBand;
}

void Toaster::SetAlpha(float a) {
    shownAlpha_ = a;
    if (canvasGroup) canvasGroup->alpha = a;
}

bool Toaster::Animates() const {
    // Hidden (a panel covers the fight), it neither updates nor shows.
    if (!gameObject().activeInHierarchy()) return false;
    if (!started_ || !pending_.empty()) return true;
    if (timeRemaining_ <= 0.0f) return false;
    if (!(game && game->IsPaused())) return true;
    const long sixth = long(std::floor(timeRemaining_ * 6.0f));
    return shownAlpha_ != (sixth % 2 != 0 ? 0.7f : 1.0f);
}

void Toaster::Update(float dt) {
    if (!started_) {
        started_ = true;
        SetAlpha(0.0f);
    }
    if (timeRemaining_ <= 0.0f) {
        if (pending_.empty()) return;
        if (textItem) textItem->text = pending_.front();
        timeRemaining_ = float(showTime);
        pending_.pop_front();
        return;
    }
    // A waiting toast cuts the one on show down to about a second within a few frames.
    if (!pending_.empty() && timeRemaining_ > 1.0f) timeRemaining_ -= 0.5f;
    // A fight's toast counts down on the fight clock, which stands still while the fight does.
    timeRemaining_ -= game ? game->FightDeltaTime() : dt;
    if (timeRemaining_ <= 0.0f) {
        SetAlpha(0.0f);
        return;
    }
    // Blinks between full and 70 % opacity every sixth of a second; steady with reduced flashing.
    if (game && game->session().state.comfort.reduceFlashing) {
        SetAlpha(1.0f);
        return;
    }
    const long sixth = long(std::floor(timeRemaining_ * 6.0f));
    SetAlpha(sixth % 2 != 0 ? 0.7f : 1.0f);
}

}  // namespace bm
