/*
 * Brings the game into a chosen state, renders it to a 360 x 640 image and counts pixels of an
 * expected colour inside the canvas rectangles of single widgets. The fixture builds session,
 * engine and scene and starts a Warrior fight, so a test begins with its windows closed. A test
 * then changes state or calls a panel, steps some frames and renders. The rectangles come from the
 * live objects, so one must be read in the same layout as the picture it is used on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "scene/Widgets.h"
#include "screens/battle/EnemyController.h"
#include "screens/items/ChestItemController.h"
#include "screens/items/EquipPanel.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ShopGroupController.h"
#include "screens/items/ShopItemController.h"
#include "screens/items/ShopPanel.h"

namespace bm {
namespace {

using T = ItemInfo::Type;

// The Items screen, the shop and a chest drop drawn offscreen with the game's art. BM_RENDER_DIR
// keeps the pictures.
class GearRenderTest : public ::testing::Test {
protected:
    GearRenderTest()
        : session(Session::CreateInMemory(4)), renderer(GameAssets(), 360, 640, &log), scene(BuildGameScene(engine, *session)) {
        Frames(3);
        while (scene.game->GetWindowCount() > 0) scene.game->CloseWindow();
        // The class menu is bypassed here and StartNewFight is given the class alone, so the mode
        // goes into the state first.
        session->state.gameMode = GameState::GameMode::STORY;
        scene.game->StartNewFight(GameState::PlayerClass::WARRIOR);
        while (scene.game->GetWindowCount() > 0) scene.game->CloseWindow();
        Frames(2);
    }
    // This body runs before the members are destroyed, so the log can still be read. It covers
    // lines logged since the constructor, and a failure counts against the test that has just run.
    ~GearRenderTest() override {
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("Unknown sprite"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot be drawn"), std::string::npos) << line;
        }
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Step(dt, FrameInput{});
    }
    // No frame is stepped between the kept file and the returned picture, so both show the same
    // engine state.
    sdl::RgbaImage Render(const char* name) {
        if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/" + name + ".png");
        return renderer.Render(engine);
    }
    // Packs red, green and blue into one number, so 255, 102, 0 becomes 0xFF6600, and the set
    // keeps one entry for each colour. Alpha is left out.
    static size_t Colours(const sdl::RgbaImage& img) {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
            seen.insert(uint32_t(img.pixels[i]) << 16 | uint32_t(img.pixels[i + 1]) << 8 | img.pixels[i + 2]);
        return seen.size();
    }
    std::shared_ptr<ItemInfo> Item(T type, int quality) {
        GameState& gs = session->state;
        return std::make_shared<ItemInfo>(gs, session->random(), gs.level, type, quality, 0);
    }
    // Grows a rectangle on all four sides: {10, 10, 20, 20} by 4 gives {6, 6, 28, 28}.
    static Rect Around(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

    // The order of these members matters: the renderer takes the address of log, and the scene is
    // built from engine and *session, so those three must be constructed earlier. Destruction runs
    // the other way round.
    std::unique_ptr<Session> session;
    Engine engine;
    MemoryLog log;
    sdl::OffscreenRenderer renderer;
    GameScene& scene;
};

TEST_F(GearRenderTest, ItemsScreenShowsQualityFramesAndTheSelectedSlot) {
    ASSERT_TRUE(renderer.ok());
    GameState& gs = session->state;
    // The array index is also the image index used below: inv[0] shows in invImage(0) and equip[2]
    // in equipImage(2).
    gs.inv[0] = Item(T::BOOTS, 2);
    gs.inv[1] = Item(T::GLOVES, 1);
    gs.equip[2] = Item(T::GLOVES, 4);
    scene.game->OpenWindow(*scene.equip);
    Frames(2);
    const sdl::RgbaImage img = Render("items_screen");
    EXPECT_GT(Colours(img), 200u);
    // The blue frame of the boots and the orange one of the legendary gloves.
    const Rect boots = scene.equip->invImage(0)->gameObject().CanvasRect();
    const Rect gloves = scene.equip->equipImage(2)->gameObject().CanvasRect();
    EXPECT_GT(test::CountNear(img, boots, Color::Hex(0x0066FF), 40), 30);
    EXPECT_GT(test::CountNear(img, gloves, Color::Hex(0xFF6600), 40), 30);
    // Slot 5 is the control. The test puts nothing there, so blue in it would mean that the count
    // for the boots proves nothing about their frame.
    EXPECT_EQ(test::CountNear(img, scene.equip->invImage(5)->gameObject().CanvasRect(), Color::Hex(0x0066FF), 40), 0);

    // A tap marks the slot with a gold ring while its dialog is open.
    scene.equip->ItemClicked(EquipPanel::INV_ID_OFFSET + 1);
    Frames(2);
    // Grown by 4 pixels on each side, so that gold drawn just outside the image is counted too.
    const Rect ring = Around(scene.equip->invImage(1)->gameObject().CanvasRect(), 4);
    const sdl::RgbaImage tapped = Render("items_dialog");
    // The ring shows through the dialog's dimmed backdrop (about two thirds of its gold).
    EXPECT_GT(test::CountNear(tapped, ring, widgets::palette::Gold, 70), 0);
}

TEST_F(GearRenderTest, ShopDrawsItsGroupsOffersAndGemPrices) {
    ASSERT_TRUE(renderer.ok());
    // The legendary offer is paid for in gems further down, so this balance has to cover its
    // price.
    session->stats.gems = 2500;
    scene.game->OpenWindow(*scene.shop);
    Frames(2);
    const sdl::RgbaImage closed = Render("shop_closed");
    EXPECT_GT(Colours(closed), 150u);
    scene.shop->shopGroups()[0]->ShowGroup(true);
    Frames(2);
    const sdl::RgbaImage open = Render("shop_helmets");
    EXPECT_GT(Colours(open), 250u);
    // The green offer's price in the coin colour, the legendary one's in the gem colour.
    const auto priceRect = [&](int i) { return scene.shop->shopItems()[size_t(i)]->price->gameObject().CanvasRect(); };
    EXPECT_GT(test::CountNear(open, priceRect(0), widgets::palette::Coin, 40), 10);
    EXPECT_EQ(test::CountNear(open, priceRect(0), widgets::palette::Gem, 30), 0);
    const Rect legendary = scene.shop->shopItems()[3]->gameObject().CanvasRect();
    // Stops the test when the offer lies too low on the 640 pixel canvas, since the colour count
    // of its price would then say nothing.
    ASSERT_LT(legendary.y, 560.0f) << "the legendary offer is in view";
    EXPECT_GT(test::CountNear(open, priceRect(3), widgets::palette::Gem, 40), 10);

    // The legendary question, then its entry reads SOLD.
    scene.shop->BuyItem(3);
    Frames(12);
    EXPECT_GT(Colours(Render("shop_legendary_question")), 200u);
    // BuyItem has only raised the question; this call completes the purchase, so it has to follow.
    scene.shop->ConfirmedBuy();
    Frames(12);
    Render("shop_legendary_bought");
    scene.game->CloseWindow();
    scene.shop->shopGroups()[0]->ShowGroup(true);
    Frames(2);
    // Read after the group is shown again and two frames have run, so the rectangle fits the
    // picture rendered next.
    const Rect status = scene.shop->shopItems()[3]->status->gameObject().CanvasRect();
    const sdl::RgbaImage sold = Render("shop_sold");
    EXPECT_EQ(scene.shop->shopItems()[3]->status->text, "SOLD");
    EXPECT_GT(test::CountNear(sold, status, widgets::palette::Muted, 40), 20);
    // Together with the check on the same rectangle before the purchase, this shows that the gem
    // price went away and was not just absent from the start.
    EXPECT_EQ(test::CountNear(sold, priceRect(3), widgets::palette::Gem, 30), 0);
}

TEST_F(GearRenderTest, AChestDropShowsItsPictureWithARedOrWhiteLabelThatFades) {
    ASSERT_TRUE(renderer.ok());
    scene.game->EndPause();
    session->state.auto_rate = 0.0f;
    Frames(1);
    ChestItemController& chest = *scene.enemy()->chestItem;
    // The reference for the pixel comparison at the end, so it must be taken before the chest item
    // is generated.
    const sdl::RgbaImage before = renderer.Render(engine);
    scene.enemy()->GenerateChestItem(3);
    // The label changes colour by the quarter second of time left: 2.9 / 0.25 is 11.6, cut to 11,
    // which is red, and 2.7 / 0.25 is 10.8, cut to 10, which is white.
    Frames(1, 0.1f);  // 2.9 s left: quarter 11, red
    const Rect labelRed = chest.label->gameObject().CanvasRect();
    const sdl::RgbaImage red = Render("chest_red");
    EXPECT_GT(test::CountNear(red, labelRed, ChestItemController::LABEL_RED, 20), 40);
    EXPECT_EQ(test::CountNear(red, labelRed, colors::White, 10), 0);
    Frames(2, 0.1f);  // 2.7 s left: quarter 10, white
    // The label has moved since the red picture, so its rectangle is read afresh.
    const Rect label = chest.label->gameObject().CanvasRect();
    const sdl::RgbaImage white = Render("chest_white");
    EXPECT_GT(test::CountNear(white, label, colors::White, 10), 40);
    EXPECT_LT(label.y, labelRed.y) << "it rises";
    // The picture differs from the fight behind it while it shows, and nothing is left after.
    int changed = 0;
    // Growing by 0 leaves the item's own rectangle. It is read after the same frames as the white
    // picture, which is the one compared.
    const Rect picture = Around(chest.itemImage->gameObject().CanvasRect(), 0);
    for (int y = int(picture.y); y < int(picture.Bottom()); ++y)
        for (int x = int(picture.x); x < int(picture.Right()); ++x) changed += !(white.At(x, y) == before.At(x, y));
    EXPECT_GT(changed, 500);
    // Another 2.8 s on top of the 0.3 s already stepped makes 3.1 s, just past the 3 s the drop
    // lasts.
    Frames(28, 0.1f);
    EXPECT_FALSE(chest.gameObject().activeSelf());
}

}  // namespace
}  // namespace bm
