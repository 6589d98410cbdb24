// A banner that shows short texts one after another ("LEVEL UP", "NEXT STAGE", a wave
// caption). Each toast is shown for showTime seconds of unpaused time and blinks between full
// and 70 % opacity; while others wait, the one on show is cut short to about a second. While
// the fight is paused the toast's time stands still, but a queued toast is still taken up.
#pragma once

#include <deque>
#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;

class Toaster : public Component {
public:
    void Update(float dt) override;

    // Layout, supplied by the scene.
    CanvasGroup* canvasGroup = nullptr;
    Text* textItem = nullptr;
    // The band behind the text: dark for light texts, light for dark ones (a dark blue
    // "Enemy Frozen" cannot be read on the dark band).
    Image* band = nullptr;
    Color darkBand = Color::Hex(0x11131F, 200);
    Color lightBand = Color::Hex(0xF2EEDF, 200);
    // Whole seconds one toast is shown.
    int showTime = 3;
    // Asked whether the fight is paused; without one the toaster never pauses.
    GameFlow* game = nullptr;

    // Queues a text behind the ones already waiting.
    void MakeToast(const std::string& text);
    // Hides the toast on show at once and drops every waiting one.
    void ResetToast();
    // Colours the text of this and every following toast, on the band that sets it off better.
    void SetColor(Color color);

    const std::deque<std::string>& pending() const { return pending_; }
    float timeRemaining() const { return timeRemaining_; }
    // True while the banner changes by itself: a toast waits, or the one on show counts down
    // (it stands still while the fight is paused, once its opacity is set). A hidden banner
    // changes nothing.
    bool Animates() const;

private:
    void SetAlpha(float a);

    std::deque<std::string> pending_;
    float timeRemaining_ = 0.0f;
    bool started_ = false;
    float shownAlpha_ = -1.0f;
};

}  // namespace bm
