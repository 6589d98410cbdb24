/*
 * Turns the page's polled clipboard states into callbacks. A callback is queued only once the page
 * has accepted the request, and Poll gives each answer to the front of its queue, so queueing a
 * refused request would shift later answers to the wrong asker.
 */
#include "platform/web/WebClipboard.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/web/PageApi.h"

namespace bm::web {

bool WebClipboard::WriteText(std::string_view text, Written written) {
    if (!bmw_clipboard_write(std::string(text).c_str())) return false;
    writing_.push_back(std::move(written));
    return true;
}

void WebClipboard::RequestText(TextReady ready) {
    if (!bmw_clipboard_read()) {
        if (ready) ready(std::nullopt);
        return;
    }
    waiting_.push_back(std::move(ready));
}

void WebClipboard::Poll() {
    while (!writing_.empty()) {
        const int state = bmw_clipboard_written();
        if (state == 0) break;  // still being written
        // Taken off the queue before it is called, since the callback may itself start another
        // write.
        Written written = std::move(writing_.front());
        writing_.pop_front();
        if (written) written(state == 1);
    }
    while (!waiting_.empty()) {
        const int state = bmw_clipboard_state();
        if (state == 0) return;  // not answered yet
        std::optional<std::string> text;
        if (state == 1) {
            if (char* t = bmw_clipboard_take()) {
                // An empty text reaches the asker as none, just like a refusal.
                if (*t) text = std::string(t);
                std::free(t);
            }
        } else {
            bmw_clipboard_take();
        }
        TextReady ready = std::move(waiting_.front());
        waiting_.pop_front();
        if (ready) ready(std::move(text));
    }
}

}  // namespace bm::web
