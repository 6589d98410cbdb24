// The page's clipboard (navigator.clipboard), which answers asynchronously: a text put there is
// written in the background and the browser may still refuse it (no permission, the page not
// focused), and a text asked for arrives in a later frame; Poll hands both answers over. Where
// the page has no clipboard (a page not served securely) nothing is put there and nothing is
// read, and the game says so.
#pragma once

#include <deque>

#include "platform/Clipboard.h"

namespace bm::web {

class WebClipboard : public Clipboard {
public:
    // Starts the write; true when the page has a clipboard to write to.
    bool SetText(std::string_view text) override { return WriteText(text, nullptr); }
    bool WriteText(std::string_view text, Written written) override;
    void RequestText(TextReady ready) override;
    // Once a frame, before the engine's step: hands the answers that have come to their askers.
    void Poll();

private:
    // Writers and askers in the order they wrote and asked; the page answers each kind in that
    // order.
    std::deque<Written> writing_;
    std::deque<TextReady> waiting_;
};

}  // namespace bm::web
