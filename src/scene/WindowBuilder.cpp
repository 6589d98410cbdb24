/*
 * Assembles a window from back to front: ground, scene picture, title, then the Back button. The
 * picture, title and button are each left out when the look or the art catalogue has none.
 */
#include "scene/WindowBuilder.h"

#include "art/ArtCatalog.h"
#include "scene/Widgets.h"
#include "screens/ui/Window.h"

namespace bm {

using namespace widgets;

GameObject& MakeWindowFrame(GameObject& canvas, const WindowLook& look) {
    GameObject& panel = MakeObject(canvas, look.name, RectTransform::Fill());
    // Hidden before its component is added, so the component first sees the window when it opens.
    panel.SetActive(false);
    panel.Add<Image>(palette::Panel);
    const auto& backs = art::BackSprites();
    if (!backs.empty()) {
        Image& bg = MakeImage(panel, look.name + "Background", RectTransform::Fill(),
                              backs[size_t(look.background) % backs.size()], look.tint);
        // MakeImage turns this on; the scene has to stretch over the whole window instead.
        bg.preserveAspect = false;
    }
    if (!look.title.empty()) {
        TextStyle ts = Title(30);
        ts.outline = true;
        Text& title = MakeText(panel, look.name + "Title",
                               RectTransform::At(12, window_frame::kTitleY, 336, window_frame::kTitleHeight), look.title, ts);
        title.shrinkToFit = true;
    }
    if (look.backButton) {
        // The Window component is added after this function returns, so the handler keeps the
        // panel and looks the component up at each press.
        GameObject* p = &panel;
        MakeButton(panel, look.name + "BackButton", RectTransform::At(110, window_frame::kBackY, 140, window_frame::kBackHeight),
                   "Back", ButtonStyle::Decline,
                   [p] {
                       if (Window* w = p->Get<Window>()) w->OnBack();
                   },
                   18);
    }
    return panel;
}

}  // namespace bm
