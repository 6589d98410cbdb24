// Every panel and popup of the game is a Window: a component on the window's root object that
// says how the window stacks (a full panel hides the window below it, a popup does not), how it
// answers the back key and its own back control, and whether anything on it moves by itself.
// The game's flow keeps the open windows in one stack and asks the window on top.
#pragma once

#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;

class Window : public Component {
public:
    // Set by the builder that makes the window.
    GameFlow* game = nullptr;
    // A full panel covers the window below it; a popup leaves it in view.
    bool fullPanel = true;

    // The back key and the window's back control. By default the window closes when it is the
    // one on top.
    virtual void OnBack();
    // The button Enter presses on this window: the one obvious way forward, where there is one.
    Ref<Button> defaultButton;

    // Enter on the window: true when it pressed something (then the press is the window's
    // alone). By default it presses the default button, while that shows and takes presses.
    virtual bool OnConfirm();
    // True while something on the window moves without input (a spin, a fade, a countdown), so
    // the frame cannot be skipped.
    virtual bool Animates() const { return false; }
    // Closes this window if it is the one on top (a late press never closes what lies below).
    void Close();
};

}  // namespace bm
