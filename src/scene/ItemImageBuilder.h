// Layout of the item picture widget: a slot frame (round for ability buttons), the sprite, the
// radial cool-down overlay and the counter, the last two hidden at first.
#pragma once

#include <string>

#include "platform/Object.h"

namespace bm {

class ItemImageController;
class ItemSprites;

struct ItemImageStyle {
    float size = 44.0f;
    // A round frame instead of the square slot.
    bool round = false;
    float counterSize = 0.0f;  // 0 = from the size
    // The counter in a small dark tab at the bottom-right corner, so the picture stays in view
    // (the effect indicators); otherwise it covers the middle (the ability buttons).
    bool cornerCounter = false;
};

// A widget of style.size × style.size at the parent's top-left corner (a layout places it).
ItemImageController& BuildItemImage(GameObject& parent, std::string name, const ItemImageStyle& style,
                                    const ItemSprites* sprites);
// The same as a template that the controllers make widgets from.
Prefab ItemImagePrefab(std::string name, const ItemImageStyle& style, const ItemSprites* sprites);

}  // namespace bm
