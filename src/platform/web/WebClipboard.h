// The page's clipboard (navigator.clipboard), which answers asynchronously: a text put there is
// written in the background, and a text asked for arrives in a later frame (Poll hands it
// over). Where the page has no clipboard (a page not served securely) nothing is put there
// and nothing is read, and the game says so.
#pragma once

#include <deque>

#include "platform/Clipboard.h"

namespace bm::web {

class WebClipboard : public Clipboard {
public:
    bool SetText(std::string_view text) override;
    void RequestText(TextReady ready) override;
    // Once a frame, before the engine's step: hands an answer that has come to its asker.
    void Poll();

private:
    // Askers in the order they asked; the page answers them in that order.
    std::deque<TextReady> waiting_;
};

}  // namespace bm::web
