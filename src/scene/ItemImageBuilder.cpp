/*
 * Assembles the item picture as a small object tree: the frame on the root, then sprite, cool-down
 * overlay and counter as children, and last the controller, which receives pointers to them. The
 * style chooses between a round and a square frame and between two counter placements, and the
 * main measures scale with its size. The prefab form defers the same build until a parent is
 * known.
 */
#include "scene/ItemImageBuilder.h"

#include "art/ArtCatalog.h"
#include "screens/items/ItemImageController.h"
#include "scene/Widgets.h"

namespace bm {

ItemImageController& BuildItemImage(GameObject& parent, std::string name, const ItemImageStyle& style,
                                    const ItemSprites* sprites) {
    const float size = style.size;
    GameObject& o = widgets::MakeObject(parent, name, RectTransform::At(0, 0, size, size));
    Image& frame = style.round ? o.Add<Image>(widgets::palette::Panel) : o.Add<Image>(std::string(art::kItemSlot));
    if (style.round) {
        frame.cornerRadius = size / 2.0f;
        frame.outlineColor = widgets::palette::Gold;
        frame.outlineWidth = 2.0f;
    }
    frame.raycastTarget = true;

    const float inset = size * (style.round ? 0.14f : 0.08f);
    Image& sprite = widgets::MakeImage(o, "Sprite", RectTransform::Fill(inset, inset, inset, inset), "");

    Image& cool = widgets::MakeImage(o, "Cool", RectTransform::Fill(), art::kCoolOverlay);
    cool.fill = FillMethod::Radial360;
    cool.fillAmount = 1.0f;
    cool.preserveAspect = false;
    if (style.round) cool.cornerRadius = size / 2.0f;
    cool.gameObject().SetActive(false);

    widgets::TextStyle ts = widgets::Body(style.counterSize > 0 ? style.counterSize : size * 0.42f);
    ts.bold = true;
    ts.outline = true;
    Text* counterText = nullptr;
    if (style.cornerCounter) {
        const float h = ts.size + 3.0f;
        // With size 44 and no counterSize the text is 18.48 and h is 21.48, so the tab starts at
        // (18.48, 25.52) and is 27.28 wide: it overhangs the frame by about 1.8 on the right and 3
        // at the bottom.
        GameObject& tab = widgets::MakeObject(o, "CounterTab", RectTransform::At(size * 0.42f, size - h + 3.0f, size * 0.62f, h));
        Image& tabBg = tab.Add<Image>(Color::Hex(0x11131F, 210));
        tabBg.cornerRadius = 4.0f;
        tabBg.raycastTarget = false;
        counterText = &widgets::MakeText(tab, "Counter", RectTransform::Fill(), "", ts);
        counterText->wrap = false;
        counterText->shrinkToFit = true;
    } else {
        counterText = &widgets::MakeText(o, "Counter", RectTransform::Fill(), "", ts);
    }
    Text& counter = *counterText;
    // The box to show or hide is the tab when there is one, so its dark background goes along with
    // the digits.
    GameObject& counterBox = style.cornerCounter ? *counter.gameObject().parent() : counter.gameObject();
    counterBox.SetActive(false);

    // The controller comes last so that its Awake finds the frame it listens on.
    auto& c = o.Add<ItemImageController>();
    c.spriteImage = &sprite;
    c.coolImage = &cool;
    c.counter = &counter;
    c.counterBox = &counterBox;
    c.sprites = sprites;
    return c;
}

Prefab ItemImagePrefab(std::string name, const ItemImageStyle& style, const ItemSprites* sprites) {
    // Name and style are copied into the template, but sprites is kept as a bare pointer and must
    // outlive it.
    return [name, style, sprites](GameObject& parent) -> GameObject& {
        return BuildItemImage(parent, name, style, sprites).gameObject();
    };
}

}  // namespace bm
