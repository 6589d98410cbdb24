// The help screen: a scrolling list of collapsible sections: the nine of the game's help texts
// and one on the keys.
// Showing the panel collapses every section; the game controller can open it at a named
// section (GotoItem).
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"

namespace bm {

// One section: a header with the title and the expand/collapse icon, and the body below it.
class HelpItemController : public Component {
public:
    Text* title = nullptr;
    Image* openClose = nullptr;
    // The icons of a collapsed and of an expanded section.
    std::string openSprite;
    std::string closeSprite;
    Text* desc = nullptr;
    bool shown = false;
    // The list's spacer; only the last section has it, shown while that section is collapsed.
    GameObject* bottomPadding = nullptr;
    // Placement inside the section: the header's height, the body's width and the gap under it.
    float headerHeight = 48.0f;
    float descWidth = 300.0f;
    float descGap = 12.0f;

    // Sets both texts and collapses the section.
    void SetTexts(const std::string& titleText, const std::string& descText);
    void ShowDesc(bool show);
    void ToggleDesc() { ShowDesc(!shown); }
    void SetBottomPadding(GameObject* bottomPad);
    // The height the body takes when expanded.
    float DescHeight() const { return descHeight_; }

private:
    float descHeight_ = 0.0f;
};

// The header of a section: a press on it (released on it, not a drag of the list) toggles
// the section it belongs to.
class HelpItemHeader : public PointerHandler {
public:
    void Awake() override;
    // The section; when unset, the nearest one above the header.
    HelpItemController* item = nullptr;
};

class HelpPanel : public Window {
public:
    // The game's help: nine pairs of section title and body, in order.
    static const std::vector<std::string>& HelpTexts();
    // The keys section, title and body.
    static const std::string& KeysTitle();
    static const std::string& KeysText();
    // The game's help followed by the keys section.
    static std::vector<std::string> Sections();

    // Collapses every section.
    void OnEnable() override;

    // The list's scrolling.
    ScrollView* scrollbar = nullptr;
    GameObject* contents = nullptr;
    // Makes one section under the given parent.
    Prefab helpItemTemplate;
    // The spacer at the end of the list.
    GameObject* bottomPadding = nullptr;
    std::vector<std::string> helps = Sections();
    std::vector<HelpItemController*> helpItems;

    // Builds the sections from helps; the scene builder calls it once the fields are set.
    void Create();
    // Expands every section whose title contains itemTitle, collapses the others and brings
    // the first expanded one to the top of the list.
    void GotoItem(const std::string& itemTitle);

private:
    void ScrollTo(const HelpItemController* item);
};

}  // namespace bm
