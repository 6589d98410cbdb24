/*
 * Builds two scrolling screens from plain widgets and gives each a controller component that
 * reaches its widgets through raw pointers filled in here. The settings boxes are stacked by hand:
 * the top of each lower box is computed from the one above, and the last sum becomes the scroll
 * height. Listeners are attached once the controller's fields are filled, and route a changed
 * control to one of its save calls. The help entries are not built directly: the controller
 * receives a template, and Create runs after the list and the template are in place.
 */
#include "scene/SettingsBuilder.h"

#include <string>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "scene/Widgets.h"
#include "scene/WindowBuilder.h"
#include "screens/ui/HelpPanel.h"
#include "screens/ui/SettingsPanel.h"

namespace bm {

using namespace widgets;

namespace {

constexpr Color kTrack = Color::Hex(0x11131F);
constexpr float kBoxX = 16.0f;
constexpr float kBoxW = 328.0f;
constexpr float kRowX = 16.0f;
// The inset is the same on both sides of the box: 328 - 2 * 16 = 296.
constexpr float kRowW = kBoxW - 2.0f * kRowX;
constexpr float kRowH = 48.0f;  // every control is at least a finger tall
constexpr float kListX = 12.0f;
constexpr float kListW = 336.0f;
constexpr float kHeaderH = 48.0f;
constexpr float kDescInset = 12.0f;

// A tick box filling a whole row: the box on the left, its label beside it.
Toggle& MakeTickRow(GameObject& parent, const std::string& name, float y, std::string label) {
    GameObject& row = MakeObject(parent, name, RectTransform::At(kRowX, y, kRowW, kRowH));
    Toggle& toggle = row.Add<Toggle>();
    MakeImage(row, name + "Box", RectTransform::At(0, 8, 32, 32), art::kCheckboxOff);
    Image& check = MakeImage(row, name + "Check", RectTransform::At(0, 8, 32, 32), art::kCheckboxOn);
    toggle.checkmark = &check.gameObject();
    // The tick picture lies exactly over the empty box and starts hidden, so a new row looks
    // unticked.
    check.gameObject().SetActive(false);
    MakeText(row, name + "Label", RectTransform::At(44, 0, kRowW - 44, kRowH), std::move(label), Body(15, HAlign::Left));
    return toggle;
}

}  // namespace

SettingsPanel& BuildSettingsPanel(GameObject& canvas, GameController& game) {
    GameObject& panel = MakeWindowFrame(canvas, {"SettingsPanel", "Settings", 2});
    // The boxes scroll between the title and the back button.
    constexpr float listTop = 76.0f;
    GameObject& list = MakeObject(panel, "SettingsList", RectTransform::At(0, listTop, 360, 492));
    ScrollView& scroll = list.Add<ScrollView>();
    GameObject& contents = MakeObject(list, "SettingsContents", RectTransform::At(0, 0, 360, 0));
    scroll.content = &contents;

    // The top of 8 and the height of 300 are repeated as plain numbers in comfortY; change them
    // together, or the boxes overlap or drift apart.
    Image& box = MakePanel(contents, "SettingsBox", RectTransform::At(kBoxX, 8, kBoxW, 300));
    GameObject& b = box.gameObject();
    // The controls are set up before the panel's controller, so that setting them up saves nothing.
    TextStyle section = Heading(18);
    section.align = HAlign::Left;
    MakeText(b, "SoundHeading", RectTransform::At(kRowX, 10, 200, 30), "Sound", section);
    MakeText(b, "EffectsLabel", RectTransform::At(kRowX, 42, 200, 28), "Effects volume", Body(15, HAlign::Left));
    TextStyle value = Heading(18);
    value.align = HAlign::Right;
    Text& effectsValue = MakeText(b, "EffectsValue", RectTransform::At(kRowX + kRowW - 80, 42, 80, 28), "", value);

    // The knob's centre runs from end to end of the track, so the knob stays inside the box.
    constexpr float knob = 28.0f;
    // One knob shorter than the row and set in by half a knob, the track runs from x 30 to 298.
    // The 28-wide knob centred on either end then reaches exactly 16 or 312, the edges of the row.
    const float sliderW = kRowW - knob;
    GameObject& sliderObj = MakeObject(b, "EffectsSlider", RectTransform::At(kRowX + knob / 2, 70, sliderW, 44));
    Slider& slider = sliderObj.Add<Slider>();
    Image& track = MakeImage(sliderObj, "EffectsTrack", RectTransform::At(0, 17, sliderW, 10), "", kTrack);
    track.preserveAspect = false;
    track.cornerRadius = 5.0f;
    track.outlineColor = palette::PanelEdge;
    track.outlineWidth = 1.0f;
    Image& fill = MakeImage(track.gameObject(), "EffectsFill", RectTransform::Fill(), "", palette::Gold);
    fill.preserveAspect = false;
    fill.cornerRadius = 5.0f;
    slider.fill = &fill.gameObject();
    Image& handle = MakeImage(sliderObj, "EffectsHandle", RectTransform::Centered(knob, knob), "", palette::Body);
    handle.preserveAspect = false;
    handle.cornerRadius = knob / 2;
    handle.outlineColor = palette::Gold;
    handle.outlineWidth = 2.0f;
    slider.handle = &handle.gameObject();

    MakeText(b, "ConfirmHeading", RectTransform::At(kRowX, 126, 200, 30), "Options", section);
    Toggle& buy = MakeTickRow(b, "ConfirmBuyToggle", 156, "Confirm before buying");
    Toggle& sell = MakeTickRow(b, "ConfirmSellToggle", 198, "Confirm before selling");
    Toggle& counters = MakeTickRow(b, "AbilityCountersToggle", 240, "Show ability counters");

    // A box below the others with its heading; a note is top-aligned body text in a box.
    auto sectionBox = [&](const char* name, float y, float h, const char* headingName, const char* heading) -> GameObject& {
        // The return type is spelled out because a lambda without it would deduce GameObject by
        // value, not a reference to the box in the scene.
        GameObject& obj = MakePanel(contents, name, RectTransform::At(kBoxX, y, kBoxW, h)).gameObject();
        MakeText(obj, headingName, RectTransform::At(kRowX, 10, 200, 30), heading, section);
        return obj;
    };
    TextStyle noteStyle = Body(14, HAlign::Left);
    noteStyle.valign = VAlign::Top;

    // Comfort: what makes a long, busy fight easier on the eyes and ears.
    constexpr float comfortY = 8.0f + 300.0f + 8.0f;
    GameObject& c = sectionBox("ComfortBox", comfortY, 262, "ComfortHeading", "Comfort");
    // Rows start at 40, where the heading ends, and step by 42. The last one runs from 208 to 256,
    // inside the box's 262, so one more row needs a taller box.
    Toggle& flashing = MakeTickRow(c, "ReduceFlashingToggle", 40, "Reduce flashing");
    Toggle& numbers = MakeTickRow(c, "DamageNumbersToggle", 82, "Show damage numbers");
    Toggle& larger = MakeTickRow(c, "LargerTextToggle", 124, "Larger text");
    Toggle& focus = MakeTickRow(c, "FocusPauseToggle", 166, "Pause when the window is left");
    Toggle& mute = MakeTickRow(c, "MuteToggle", 208, "Mute all sound");

    // The whole save, out and in.
    constexpr float saveY = comfortY + 262.0f + 8.0f;
    // With comfortY at 316, saveY is 316 + 262 + 8 = 586. The 262 repeats the comfort box's height
    // and must change with it.
    constexpr float saveH = 160.0f;
    GameObject& sv = sectionBox("SaveBox", saveY, saveH, "SaveHeading", "Save");
    MakeText(sv, "SaveInfo", RectTransform::At(kRowX, 44, kRowW, 44),
             "Your whole save as one text, to keep or to take to another computer.", noteStyle);
    // Two buttons and a gap of 12 fill the row: (296 - 12) / 2 = 142, so the second runs from 170
    // to 312.
    constexpr float buttonW = (kRowW - 12.0f) / 2.0f;
    Button& exportButton = MakeButton(sv, "ExportSaveButton", RectTransform::At(kRowX, 94, buttonW, kRowH + 4), "Export",
                                      ButtonStyle::Neutral);
    Button& importButton = MakeButton(sv, "ImportSaveButton", RectTransform::At(kRowX + buttonW + 12.0f, 94, buttonW, kRowH + 4),
                                      "Import", ButtonStyle::Neutral);

    constexpr float keysY = saveY + saveH + 8.0f;
    constexpr float keysH = 174.0f;
    GameObject& k = sectionBox("KeysBox", keysY, keysH, "KeysHeading", "Keys");
    MakeText(k, "KeysList", RectTransform::At(kRowX, 44, kRowW, keysH - 50), std::string(KeysSummaryText()), noteStyle);
    // The stack ends at 754 + 174 + 8 = 936, against a visible list of 492. The contents object
    // was created with no height and takes this one; a new box must be counted in the sum.
    scroll.contentHeight = keysY + keysH + 8.0f;
    contents.rect.sizeDelta.y = scroll.contentHeight;

    TextStyle debug = Caption(12, HAlign::Left);
    debug.valign = VAlign::Top;
    // The text starts at 936, just past the counted height, and is switched off, so it adds
    // nothing to the scroll length.
    Text& xdebug = MakeText(contents, "DebugText", RectTransform::At(kBoxX + 8, scroll.contentHeight, kBoxW - 16, 160), "", debug);
    xdebug.gameObject().SetActive(false);

    SettingsPanel& settings = panel.Add<SettingsPanel>();
    settings.game = &game;
    settings.effectsVolume = &slider;
    settings.effectsValue = &effectsValue;
    settings.confirmBuy = &buy;
    settings.confirmSell = &sell;
    settings.abilityCounters = &counters;
    settings.reduceFlashing = &flashing;
    settings.damageNumbers = &numbers;
    settings.largerText = &larger;
    settings.focusPause = &focus;
    settings.mute = &mute;
    settings.xdebug = &xdebug;
    settings.scroll = &scroll;
    // The listeners copy this pointer, so they outlast this function and need only the component
    // to stay alive. The controls they hang on are descendants of the same panel.
    SettingsPanel* s = &settings;
    slider.onValueChanged.push_back([s](float) { s->SaveSettings(); });
    // A new toggle needs its field set above and a place in one of the two lists, or a change to
    // it reaches neither SaveSettings nor SaveComfort.
    for (Toggle* t : {&buy, &sell, &counters}) t->onValueChanged.push_back([s](bool) { s->SaveSettings(); });
    exportButton.AddListener([s] { s->ExportSaveText(); });
    importButton.AddListener([s] { s->OpenImport(); });
    for (Toggle* t : {&flashing, &numbers, &larger, &focus, &mute})
        t->onValueChanged.push_back([s](bool) { s->SaveComfort(); });
    panel.SetActive(false);
    return settings;
}

HelpPanel& BuildHelpPanel(GameObject& canvas, GameController& game) {
    GameObject& panel = MakeWindowFrame(canvas, {"HelpPanel", "Help", 3});
    GameObject& list = MakeObject(panel, "HelpList", RectTransform::At(kListX, 76, kListW, 484));
    ScrollView& scroll = list.Add<ScrollView>();
    GameObject& contents = MakeObject(list, "HelpContents", RectTransform::Fill());
    LayoutGroup& layout = contents.Add<LayoutGroup>();
    layout.spacing = 8.0f;
    scroll.content = &contents;
    GameObject& spacer = MakeObject(panel, "HelpBottomPadding", RectTransform::At(0, 0, kListW, 24));

    HelpPanel& help = panel.Add<HelpPanel>();
    help.game = &game;
    help.scrollbar = &scroll;
    help.contents = &contents;
    help.bottomPadding = &spacer;
    // The template captures nothing from this function, so the controller can keep it and call it
    // after the function has returned.
    help.helpItemTemplate = [](GameObject& parent) -> GameObject& {
        Image& section = MakePanel(parent, "HelpItem", RectTransform::At(0, 0, kListW, kHeaderH));
        GameObject& o = section.gameObject();
        HelpItemController& item = o.Add<HelpItemController>();
        item.openSprite = std::string(art::kArrowOpen);
        item.closeSprite = std::string(art::kArrowClose);
        item.headerHeight = kHeaderH;
        item.descWidth = kListW - 2.0f * kDescInset;

        GameObject& header = MakeObject(o, "HelpItemHeader", RectTransform::At(0, 0, kListW, kHeaderH));
        // Anchors at 0 and 1 tie the header's width to the item's, and sizeDelta is the
        // difference: 0 means the full width, while the height stays 48.
        header.rect.anchorMax = {1.0f, 0.0f};
        header.rect.sizeDelta = {0.0f, kHeaderH};
        header.Add<HelpItemHeader>().item = &item;
        TextStyle ts = Heading(20);
        ts.align = HAlign::Left;
        item.title = &MakeText(header, "HelpItemTitle", RectTransform::Fill(0, 0, 48, 0), "", ts);
        Image& arrow = MakeImage(header, "HelpItemArrow", RectTransform::At(0, 0, 28, 28), art::kArrowOpen);
        // Only the size survives from the rectangle given above. Anchor and pivot on the middle of
        // the right edge, with an offset of -12, hold the arrow there whatever the item's width.
        arrow.gameObject().rect.anchorMin = arrow.gameObject().rect.anchorMax = {1.0f, 0.5f};
        arrow.gameObject().rect.pivot = {1.0f, 0.5f};
        arrow.gameObject().rect.anchoredPosition = {-12.0f, 0.0f};
        item.openClose = &arrow;

        TextStyle body = Body(15, HAlign::Left);
        body.valign = VAlign::Top;
        Text& desc = MakeText(o, "HelpItemDesc", RectTransform::At(kDescInset, kHeaderH, kListW - 2.0f * kDescInset, 0), "", body);
        desc.gameObject().rect.anchorMax = {1.0f, 0.0f};
        // A negative size shrinks the stretched text: in an item 336 wide it gets 336 - 24 = 312,
        // the same number as descWidth, and the two must stay equal.
        desc.gameObject().rect.sizeDelta.x = -2.0f * kDescInset;
        item.desc = &desc;
        return o;
    };
    help.Create();
    panel.SetActive(false);
    return help;
}

}  // namespace bm
