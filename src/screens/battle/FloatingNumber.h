// A number that flies up from the monster or the health bar and fades: a damage number, a
// heal, the value of a landed coin. It lives on a pooled template object with a text element
// and a 2D body, and goes back to the pool when its fade ends.
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace bm {

class FloatingNumber : public Component {
public:
    enum class TextSize { NORMAL = 0, BIG = 1, VERY_BIG = 2 };

    static constexpr Vec2 normalSize{0.01f, 0.01f};
    static constexpr Vec2 bigSize{0.012f, 0.012f};
    static constexpr Vec2 veryBigSize{0.018f, 0.018f};

    // Supplied by the template.
    Text* textObject = nullptr;
    // Game time at which the fade starts, and how long it lasts.
    float expireTime = 0.0f;
    float expireDuration = 0.0f;
    // Seconds it shows at full strength before the fade.
    float visibleTime = 0.0f;

    // Shows `text` in `col` at the size, fully visible for `delay` seconds, then fading over
    // `duration` seconds.
    void SetText(const std::string& text, Color col, TextSize textSize, float delay, float duration);
    void Update(float dt) override;
    // A hidden number goes on flying and fading, unseen.
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool hidden() const { return hidden_; }
    // Game time it was given its text (its fade starts its delay later).
    float SpawnTime() const { return spawnTime_; }
    // Starts its fade now, at most FloatingNumberField::GIVE_WAY_FADE long, unless it fades
    // already: it makes room for a newer number lying on it.
    void GiveWay(float now);
    // Half the width and height its text covers, in world units, as measured when it was
    // given its text (in the backend's font, at its size and scale; a little generous, as the
    // outline adds to the glyphs).
    Vec2 HalfExtent() const { return halfExtent_; }

private:
    Color baseColor_ = colors::White;
    bool hidden_ = false;
    float spawnTime_ = 0.0f;
    Vec2 halfExtent_{0.0f, 0.0f};
    void MeasureText();
    // The text's size as the template made it; the larger-text option scales it.
    float builtFontSize_ = -1.0f;
};

class Toaster;

// Keeps the numbers of a busy fight readable. It sits on the object the numbers fly under: a
// new number whose text would cover a young one's moves aside (by the widths of both texts),
// numbers that meet in flight are pushed apart, no number goes past the screen's sides, rises
// into the monster's name and bars or sinks into the player's, the older of two still lying on
// each other fades out quickly, past MAX_NUMBERS the oldest ones go, and no number
// shows over a toast while the toast is on screen. Newer numbers draw over older ones (they
// are the parent's last children).
class FloatingNumberField : public Component {
public:
    static constexpr int MAX_NUMBERS = 14;
    // Numbers younger than this (seconds) are still near where they started: a new one keeps
    // off their texts.
    static constexpr float SPREAD_AGE = 0.35f;
    // Space kept between two texts, and between a text and the screen's side (world units).
    static constexpr float SPREAD_GAP = 0.05f;
    // Two numbers give way only when their texts cover more of each other than this share of
    // the smaller's half width and half height; the fade of the one giving way (seconds).
    static constexpr float GIVE_WAY_SLACK = 0.02f;
    static constexpr float GIVE_WAY_FADE = 0.2f;

    // The toasts whose band stays clear while they show.
    std::vector<const Toaster*> toasters;
    // Interface elements at the top of the fight (the monster's name and bars): no number
    // rises above the lowest one shown, so none covers them.
    std::vector<const GameObject*> keepClear;
    // Those at the bottom (the player's bars, the ability buttons): no number sinks below the
    // highest one shown.
    std::vector<const GameObject*> keepClearBelow;

    // Moves a number just given its text under this object to the nearest place where it
    // covers no young one; when there is none, to where it covers the least.
    void Arrange(FloatingNumber& number);
    void Update(float dt) override;

private:
    // Moves the number between the elements kept clear above and below (when it fits there),
    // and stops its flight towards them.
    void KeepInBand(FloatingNumber& number) const;
    // Moves the number off the young ones (Arrange without the band).
    void SpreadOut(FloatingNumber& number);
    int spreadSide_ = 1;
};

// Takes a floating number from the pool at a world position, puts it under `parent` and gives
// it an impulse. Null when the template makes no floating number.
FloatingNumber* SpawnFloatingNumber(const Prefab& tmpl, GameObject& parent, Vec2 position, float rotation,
                                    Vec2 impulse);

}  // namespace bm
