// The system's clipboard, for texts the player carries elsewhere (the whole save). The backend
// gives the engine its own (Engine::clipboard); without one, texts stay in memory, which is
// what the headless backend and its tests use.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bm {

class Clipboard {
public:
    // The clipboard's text, or none when it holds no text or cannot be read.
    using TextReady = std::function<void(std::optional<std::string>)>;
    // Whether a text put on the clipboard got there.
    using Written = std::function<void(bool copied)>;

    virtual ~Clipboard() = default;
    // Puts the text on the clipboard; false when the system refused it. Where the system writes
    // asynchronously this only starts the write: WriteText hears how it ends.
    virtual bool SetText(std::string_view text) = 0;
    // Puts the text on the clipboard and tells `written` whether it got there: at once where the
    // system answers at once (the desktop), in a later frame where it writes asynchronously (a
    // browser, which may still refuse it then). False, and `written` hears nothing, when the
    // clipboard cannot be used at all.
    virtual bool WriteText(std::string_view text, Written written) {
        if (!SetText(text)) return false;
        if (written) written(true);
        return true;
    }
    // Asks for the clipboard's text. `ready` is called with it once it is there: at once on
    // the desktop, in a later frame where the system answers asynchronously (a browser).
    virtual void RequestText(TextReady ready) = 0;
};

// A clipboard in memory only.
class MemoryClipboard : public Clipboard {
public:
    bool SetText(std::string_view t) override {
        if (refuse) return false;
        text = std::string(t);
        return true;
    }
    void RequestText(TextReady ready) override {
        if (ready) ready(refuse || text.empty() ? std::nullopt : std::optional<std::string>(text));
    }
    std::string text;
    // Plays a clipboard the system will not let the game use.
    bool refuse = false;
};

}  // namespace bm
