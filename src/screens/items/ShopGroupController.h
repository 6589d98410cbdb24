// The header of one group of shop entries: its title and an arrow; a press on it (released on
// it, not a drag of the list) opens or closes the group, showing or hiding the group's entries.
// The last group of a list also sets the list's bottom padding, so that a closed last header
// does not sit at the very bottom edge.
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class ShopGroupController : public Component {
public:
    // Bottom padding of the list while the last group is closed.
    static constexpr float BOTTOM_PADDING = 100.0f;

    void Awake() override;

    // Layout, supplied by the scene.
    Text* title = nullptr;
    Image* openClose = nullptr;
    // The arrow of a closed group (press to open) and of an open one (press to close).
    std::string openSprite;
    std::string closeSprite;
    // The list's layout; set only on the last group.
    LayoutGroup* shopLayout = nullptr;
    std::vector<GameObject*> groupItems;
    bool shown = false;

    // Sets the header text and closes the group.
    void SetTitle(const std::string& text);
    // Shows or hides the entries (nothing before the group has entries).
    void ShowGroup(bool show);
    void Toggle() { ShowGroup(!shown); }
    // The entries of the group; closes it.
    void SetGroup(std::vector<GameObject*> list);
    void SetShopLayout(LayoutGroup* layout);
};

}  // namespace bm
