/*
 * Builds the character screen and the portrait button that leads to it. The panel's widgets are
 * created first and their pointers handed to the CharacterPanel component, which fills the texts
 * left empty here and switches between two tab bodies sharing one rectangle. The tab and Help
 * buttons call back into that component. On the fight display, a small component checks the
 * session on each update and swaps the portrait when the class changes.
 */
#include "scene/CharacterPanelBuilder.h"

#include <algorithm>
#include <string>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "scene/Widgets.h"
#include "scene/WindowBuilder.h"
#include "screens/ui/CharacterPanel.h"

namespace bm {

using namespace widgets;

namespace {

constexpr float kTabY = 62.0f;
constexpr float kTabHeight = 44.0f;
// The tabs end at 62 + 44 = 106, which leaves a gap of 8 above the content.
constexpr float kContentY = 114.0f;
// Derived from the Back button's position, so the content ends 8 units above it wherever that
// button is placed.
constexpr float kContentHeight = window_frame::kBackY - 8.0f - kContentY;
constexpr float kAttributeRow = 40.0f;
constexpr float kAbilityRow = 112.0f;

// One line of the attributes tab: the name on the left, the value on the right.
Text& MakeAttribute(GameObject& tab, const std::string& name, const std::string& label, float y) {
    GameObject& row = MakeObject(tab, "Character" + name + "Row", RectTransform::At(8, y, 320, kAttributeRow));
    TextStyle ls = Body(15, HAlign::Left);
    ls.bold = true;
    ls.color = palette::Gold;
    MakeText(row, "Character" + name + "Label", RectTransform::At(6, 0, 120, kAttributeRow), label, ls);
    Text& value = MakeText(row, "Character" + name + "Text", RectTransform::At(120, 0, 196, kAttributeRow), "",
                           Body(15, HAlign::Right));
    // Shrinking without wrapping keeps a long value on its single line inside the row.
    value.shrinkToFit = true;
    value.wrap = false;
    return value;
}

// Keeps the portrait on the class of the attempt.
class ClassPortrait : public Component {
public:
    // The session is kept by reference and must outlive this component.
    explicit ClassPortrait(const Session& session) : session_(session) {}
    Image* image = nullptr;
    void Update(float) override {
        if (!image) return;
        const auto& portraits = art::PlayerClassImages();
        // Classes count from 1 and pictures from 0, so class 3 takes index 2. A class of 0 or less
        // is raised to 1 and shows the first picture.
        const size_t i = size_t(std::max(int(session_.state.playerClass), 1) - 1);
        // A class beyond the list leaves the current picture in place, and the sprite is assigned
        // only when it differs.
        if (i < portraits.size() && image->sprite != portraits[i]) image->sprite = portraits[i];
    }

private:
    const Session& session_;
};

}  // namespace

void BuildCharacterButton(GameObject& hud, const Session& session, std::function<void()> open) {
    // The portrait at the left of the character strip under the ability bar.
    GameObject& o = MakeObject(hud, "CharacterButton", RectTransform::At(10, 584, 52, 52));
    Image& ring = o.Add<Image>(palette::Panel);
    // Half of the 52 unit side, which turns the square into a circle.
    ring.cornerRadius = 26.0f;
    ring.outlineColor = palette::Gold;
    ring.outlineWidth = 2.0f;
    // The inset of 4 on each side leaves the gold ring visible around the face.
    Image& face = MakeImage(o, "CharacterButtonPortrait", RectTransform::Fill(4, 4, 4, 4), "");
    face.preserveAspect = true;
    // The face lies over the button and must not catch the taps meant for it.
    face.raycastTarget = false;
    // Update does nothing while image is null, so the component works from this assignment on.
    o.Add<ClassPortrait>(session).image = &face;
    o.Add<Button>().AddListener(std::move(open));
}

CharacterPanel& BuildCharacterPanel(GameObject& canvas, GameController& game) {
    const std::string name(kCharacterPanelName);
    GameObject& panel = MakeWindowFrame(canvas, {name, "Character", 1, Color::Hex(0x4A5068)});
    auto& c = panel.Add<CharacterPanel>();
    c.game = &game;
    c.abilitySprites = art::AbilitySprites();
    // The title is found by name within the frame; if there is none, header is not assigned here.
    if (GameObject* title = panel.Find(name + "Title")) c.header = title->Get<Text>();

    // The button callbacks keep this pointer; the buttons sit inside the panel that carries the
    // component.
    CharacterPanel* cp = &c;
    // The two tabs span 12 to 176 and 184 to 348, leaving 8 between them and 12 at each side of
    // the 360 unit width.
    Button& attrButton = MakeButton(panel, "CharacterAttributesTab", RectTransform::At(12, kTabY, 164, kTabHeight),
                                    "Attributes", ButtonStyle::Neutral, [cp] { cp->SelectTab(false); }, 16);
    Button& abilButton = MakeButton(panel, "CharacterAbilitiesTab", RectTransform::At(184, kTabY, 164, kTabHeight),
                                    "Abilities", ButtonStyle::Neutral, [cp] { cp->SelectTab(true); }, 16);
    c.attributesTabImage = attrButton.gameObject().Get<Image>();
    c.abilitiesTabImage = abilButton.gameObject().Get<Image>();

    // Attributes: rank and level first, then the six fighting attributes.
    Image& attrFrame = MakePanel(panel, "CharacterAttributes", RectTransform::At(12, kContentY, 336, kContentHeight));
    attrFrame.raycastTarget = false;
    GameObject& attrs = attrFrame.gameObject();
    c.attributesTab = &attrs;
    // Each call advances y before using it, so the order of these statements is the order on
    // screen. The extra 8 separates the groups: rank is at 10 and 50, level and experience at 98
    // and 138, and the fighting attributes run from 186 to 386.
    float y = 10.0f;
    c.rank = &MakeAttribute(attrs, "Rank", "Rank", y);
    c.rank_xp = &MakeAttribute(attrs, "RankXp", "Rank Exp", y += kAttributeRow);
    c.level = &MakeAttribute(attrs, "Level", "Level", y += kAttributeRow + 8);
    c.xp = &MakeAttribute(attrs, "Xp", "Experience", y += kAttributeRow);
    c.attack = &MakeAttribute(attrs, "Attack", "Attack", y += kAttributeRow + 8);
    c.health = &MakeAttribute(attrs, "Health", "Max Health", y += kAttributeRow);
    c.regen = &MakeAttribute(attrs, "Regen", "Regen", y += kAttributeRow);
    c.auto_rate = &MakeAttribute(attrs, "AutoRate", "Auto Attacks", y += kAttributeRow);
    c.crit_chance = &MakeAttribute(attrs, "CritChance", "Crit Chance", y += kAttributeRow);
    c.crit_damage = &MakeAttribute(attrs, "CritDamage", "Crit Damage", y += kAttributeRow);

    // Abilities: a scrolling list of the three abilities, the heading, then the upgrades to come.
    Image& abilFrame = MakePanel(panel, "CharacterAbilities", RectTransform::At(12, kContentY, 336, kContentHeight));
    abilFrame.raycastTarget = false;
    GameObject& abil = abilFrame.gameObject();
    c.abilitiesTab = &abil;
    // The view is inset by 4 on each side, hence the height reduced by 8.
    GameObject& view = MakeObject(abil, "CharacterAbilityView", RectTransform::At(4, 4, 328, kContentHeight - 8));
    auto& scroll = view.Add<ScrollView>();
    GameObject& list = MakeObject(view, "CharacterAbilityList", RectTransform::At(0, 0, 328, 0));
    // The rows are all created at y 0; this group stacks them in the order they were added, so
    // creation order matters below.
    auto& layout = list.Add<LayoutGroup>();
    layout.spacing = 4.0f;
    layout.padTop = layout.padBottom = 4.0f;
    scroll.content = &list;
    for (int j = 0; j < kCharacterAbilityRows; ++j) {
        // The heading is created just before the fourth row, which puts it between rows 0 to 2 and
        // rows 3 to 8. It is kept in upgradeHeader and not in the row lists, so it does not shift
        // their indexes.
        if (j == 3) {
            TextStyle hs = Heading(18);
            Text& heading = MakeText(list, "CharacterUpgradeHeader", RectTransform::At(0, 0, 328, 34), "Upgrades to Come", hs);
            c.upgradeHeader = &heading.gameObject();
        }
        const std::string n = std::to_string(j);
        GameObject& row = MakeObject(list, "CharacterAbility" + n, RectTransform::At(0, 0, 328, kAbilityRow));
        Image& card = MakePanel(row, "CharacterAbilityCard" + n, RectTransform::Fill(2, 0, 2, 0), Color::Hex(0x262B42));
        card.raycastTarget = false;
        // This list and those for icons, names and descriptions each gain one entry per pass, so
        // index j means the same row in all four.
        c.abilityObjs.push_back(&row);
        Image& icon = MakeImage(row, "CharacterAbilityIcon" + n, RectTransform::At(10, 10, 48, 48), "");
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        c.abilityIcons.push_back(&icon);
        TextStyle ns = Body(15, HAlign::Left);
        ns.bold = true;
        Text& nameText = MakeText(row, "CharacterAbilityName" + n, RectTransform::At(68, 6, 252, 22), "", ns);
        nameText.shrinkToFit = true;
        nameText.wrap = false;
        c.abilityNames.push_back(&nameText);
        TextStyle ds = Body(12, HAlign::Left);
        ds.valign = VAlign::Top;
        // The description starts at 28 under the name and is 112 - 32 = 80 high, ending 4 above
        // the row's bottom.
        Text& desc = MakeText(row, "CharacterAbilityDesc" + n, RectTransform::At(68, 28, 252, kAbilityRow - 32), "", ds);
        desc.shrinkToFit = true;
        c.abilityDescs.push_back(&desc);
    }
    abil.SetActive(false);

    // Help opens the section of the tab on show; Back sits beside it.
    if (GameObject* back = panel.Find(name + "BackButton")) back->rect = RectTransform::At(186, window_frame::kBackY, 140, window_frame::kBackHeight);
    MakeButton(panel, "CharacterHelpButton", RectTransform::At(34, window_frame::kBackY, 140, window_frame::kBackHeight),
               "Help", ButtonStyle::Neutral, [cp] { cp->GoHelp(); }, 18);
    // Selecting the first tab comes last, once the tab bodies, tab images and rows have been
    // assigned.
    c.SelectTab(false);
    return c;
}

}  // namespace bm
