/*
 * Builds a full-canvas message that can be dismissed by a click on the backdrop, by the OK button
 * or by a key found in the per-frame input check. Each route holds a copy of one callback wrapper
 * that leads to onDone. Nothing here removes the screen afterwards; that is left to onDone or the
 * caller.
 */
#include "scene/MessageScreen.h"

#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "scene/Widgets.h"

namespace bm {

using namespace widgets;

namespace {
// Ends the screen on any key pressed while it shows.
class AnyKey : public Component {
public:
    std::function<void()> done;
    void Update(float) override {
        const FrameInput& in = engine().input();
        if ((in.backPressed || !in.keys.empty()) && done) done();
    }
};
}  // namespace

GameObject& BuildMessageScreen(GameObject& canvas, const std::string& title, const std::string& text,
                               std::function<void()> onDone) {
    // Called once, whichever way the player ends it.
    auto once = std::make_shared<std::function<void()>>(std::move(onDone));
    // The copies share one function through the pointer, and std::exchange empties it before the
    // call, so a second trigger, even from inside onDone, finds nothing to run.
    auto done = [once] {
        if (*once) std::exchange(*once, nullptr)();
    };
    GameObject& root = MakeObject(canvas, "MessageScreen", RectTransform::Fill());
    Image& backdrop = root.Add<Image>(Color::Hex(0x11131F));
    backdrop.raycastTarget = true;
    root.Add<PointerHandler>().onClick = [done](Vec2) { done(); };
    Image& panel = MakePanel(root, "MessagePanel", RectTransform::Centered(320, 320));
    GameObject& p = panel.gameObject();
    MakeText(p, "MessageTitle", RectTransform::At(16, 14, 288, 60), title, Heading(22));
    TextStyle body = Body(15);
    body.valign = VAlign::Top;
    MakeText(p, "MessageText", RectTransform::At(20, 84, 280, 150), text, body);
    MakeButton(p, "MessageOk", RectTransform::At(110, 252, 100, 48), "OK", ButtonStyle::Neutral, done);
    root.Add<AnyKey>().done = done;
    return root;
}

}  // namespace bm
