/*
 * Builds the preparation screen on a window frame and has the panel's own controller make the
 * stone entries. The static layout comes first; then the controller gets its container, template
 * and popup, makes the entries and has them laid out. Last, the frame's back button is moved aside
 * to share the bottom with Start.
 */
#include "scene/PrepPanelBuilder.h"

#include <string>

#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "flow/GameController.h"
#include "platform/Audio.h"
#include "scene/ShopItemBuilder.h"
#include "scene/Widgets.h"
#include "scene/WindowBuilder.h"
#include "screens/items/PrepPanel.h"

namespace bm {

using namespace widgets;

PrepPanel& BuildPrepPanel(GameObject& canvas, GameController& game, StonesPopup* stones, const ItemSprites* sprites) {
    // The back button is looked up further down by this name plus a suffix, so the frame must be
    // made with the same name.
    const std::string name(kPrepPanelName);
    GameObject& panel = MakeWindowFrame(canvas, {name, "Preparation", 2, Color::Hex(0x4A5068)});

    // The gems to buy with, centred under the title.
    GameObject& gemLine = MakeObject(panel, "PrepGemLine", RectTransform::At(100, 62, 160, 28));
    MakeImage(gemLine, "PrepGemIcon", RectTransform::At(0, 1, 26, 26), art::kGemIcon);
    TextStyle gs = Body(20, HAlign::Left);
    gs.bold = true;
    gs.color = palette::Gem;
    gs.outline = true;
    Text& gems = MakeText(gemLine, "PrepGems", RectTransform::At(32, 0, 128, 28), "", gs);
    gems.wrap = false;
    TextStyle hint = Caption(12);
    hint.outline = true;
    MakeText(panel, "PrepHint", RectTransform::At(12, 92, 336, 18), "Stones stay active for this whole attempt.", hint);

    GameObject& contents = MakeObject(panel, "PrepStones", RectTransform::At(12, 114, shop_item::kWidth, 450));
    auto& layout = contents.Add<LayoutGroup>();
    layout.spacing = 6.0f;
    layout.stretchCross = false;
    contents.Add<AudioSource>(std::string(art::kEquipSound));

    auto& prep = panel.Add<PrepPanel>();
    prep.game = &game;
    prep.shopContents = &contents;
    prep.shopTemplate = ShopItemPrefab(game.session(), sprites);
    prep.gems = &gems;
    prep.stonesPopup = stones;
    // Entries are made only once the container and the template are set, and the layout runs after
    // that because it can place only children that exist.
    prep.BuildEntries();
    layout.Layout();

    // Back on the left, the start of the fight on the right.
    if (GameObject* back = panel.Find(name + "BackButton"))
        back->rect = RectTransform::At(34, window_frame::kBackY, 140, window_frame::kBackHeight);
    PrepPanel* pp = &prep;
    // Back spans 34 to 174 and Start 186 to 326, which leaves a gap of 12 between them.
    prep.defaultButton =
        &MakeButton(panel, "PrepStartButton", RectTransform::At(186, window_frame::kBackY, 140, window_frame::kBackHeight),
                    "Start", ButtonStyle::Accept, [pp] { pp->FinishPrep(); }, 18);
    return prep;
}

}  // namespace bm
