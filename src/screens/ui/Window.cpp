/*
 * Gives windows their default answers to back and Enter; closing is left to the game's flow.
 */
#include "screens/ui/Window.h"

#include "screens/ui/GameFlow.h"

namespace bm {

void Window::OnBack() { Close(); }

bool Window::OnConfirm() {
    Button* b = defaultButton.get();
    // A missing, disabled or hidden button leaves Enter unused.
    if (!b || !b->interactable || !b->gameObject().activeInHierarchy()) return false;
    b->Click();
    return true;
}

void Window::Close() {
    // Without a game set, nothing happens.
    if (game) game->CloseWindowIfTop(*this);
}

}  // namespace bm

namespace bm {

GameObject* GameFlow::TopWindowObject() const {
    Window* top = TopWindow();
    // Null when no window is on top.
    return top ? &top->gameObject() : nullptr;
}

}  // namespace bm
