/*
 * Builds two read-only screens whose texts are left empty for their controllers to fill through
 * the pointers stored here. The achievements side passes a row template to its controller and
 * calls BuildList once the list, the scroll view and the template are set. The statistics side
 * makes its cards at once, at fixed places, and stores each class's texts under the class index.
 * That index also picks the name and the portrait, so the orders of these lists must agree.
 */
#include "scene/StatsPanelsBuilder.h"

#include <algorithm>
#include <string>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "scene/Widgets.h"
#include "scene/WindowBuilder.h"
#include "screens/stats/AchievementsPanel.h"
#include "screens/stats/StatsPanel.h"

namespace bm {

using namespace widgets;

namespace {

constexpr Color kParchment = Color::Hex(0xF2EEDF);
constexpr Color kParchmentEdge = Color::Hex(0xB97C2B);
constexpr float kBackY = window_frame::kBackY;

// One achievement row: a parchment card with the icon (and its padlock), title, count and
// reward. The reward's vertical place is set by the row itself.
Prefab AchievementRow() {
    // The lambda captures nothing, so the panel can keep it and make rows at any time. Each call
    // gives the new row its own item component, which then points at the parts of that row only.
    return [](GameObject& list) -> GameObject& {
        GameObject& row = MakeObject(list, "AchievementItem", RectTransform::At(0, 0, 0, AchievementsPanel::ENTRY_HEIGHT));
        auto& item = row.Add<AchievementItem>();
        item.sprites = art::AchievementSprites();
        // Insets of 3 above and below make the card shorter than its row, so two adjoining rows
        // show a gap of 6 between their cards.
        Image& card = MakePanel(row, "AchievementCard", RectTransform::Fill(0, 3, 0, 3), kParchment);
        card.outlineColor = kParchmentEdge;
        card.outlineWidth = 1.5f;
        card.cornerRadius = 10.0f;
        card.raycastTarget = false;
        item.image = &MakeImage(row, "AchievementIcon", RectTransform::At(8, 8, 54, 54), "");
        // The padlock runs from 42 to 66 across and from 40 to 64 down, over the lower right
        // corner of the icon, which ends at 62 both ways. Its corner radius of 12 is half its
        // side, which makes it round.
        GameObject& lock = MakeObject(row, "AchievementLock", RectTransform::At(42, 40, 24, 24));
        Image& lockBg = lock.Add<Image>(Color::Hex(0x1E2235));
        lockBg.cornerRadius = 12.0f;
        lockBg.raycastTarget = false;
        MakeImage(lock, "AchievementLockIcon", RectTransform::Fill(3, 3, 3, 3), art::kLock);
        // The marker is the parent of both the disc and the padlock picture, so switching this one
        // object shows or hides them together.
        item.lockMarker = &lock;

        TextStyle ts = Body(15, HAlign::Left);
        ts.bold = true;
        ts.color = colors::Black;
        Text& title = MakeText(row, "AchievementTitle", RectTransform::At(70, 7, 0, 24), "", ts);
        title.gameObject().rect.anchorMax = {1.0f, 0.0f};
        // With the anchors stretched across the row, -78 is the left offset of 70 plus a right
        // margin of 8: a row 332 wide gives a title 254 wide. The count and the reward use the
        // same sum.
        title.gameObject().rect.sizeDelta.x = -78.0f;
        title.shrinkToFit = true;
        title.wrap = false;
        item.title = &title;
        Text& progress = MakeText(row, "AchievementProgress", RectTransform::At(70, 29, 0, 18), "",
                                  Body(12, HAlign::Left));
        progress.gameObject().rect.anchorMax = {1.0f, 0.0f};
        progress.gameObject().rect.sizeDelta.x = -78.0f;
        item.progress = &progress;
        Text& reward = MakeText(row, "AchievementReward", RectTransform::At(70, 48, 0, 18), "", Body(13, HAlign::Left));
        reward.gameObject().rect.anchorMax = {1.0f, 0.0f};
        reward.gameObject().rect.sizeDelta.x = -78.0f;
        reward.shrinkToFit = true;
        reward.wrap = false;
        item.reward = &reward;
        return row;
    };
}

// A caption above its value, inside a box.
Text& MakeCell(GameObject& parent, const std::string& name, const RectTransform& rect, std::string caption,
               float valueSize = 17.0f) {
    GameObject& cell = MakeObject(parent, name + "Cell", rect);
    // The sizes are read from sizeDelta, which equals the real size only for an unstretched
    // rectangle, so callers must pass one made with At. A cell 40 tall splits into 16 for the
    // caption and 24 for the value.
    MakeText(cell, name + "Caption", RectTransform::At(0, 0, rect.sizeDelta.x, 16), std::move(caption), Caption(12));
    TextStyle vs = Body(valueSize);
    vs.bold = true;
    Text& value = MakeText(cell, name + "Text", RectTransform::At(0, 16, rect.sizeDelta.x, rect.sizeDelta.y - 16), "", vs);
    value.shrinkToFit = true;
    return value;
}

}  // namespace

AchievementsPanel& BuildAchievementsPanel(GameObject& canvas, GameController& game) {
    GameObject& panel = MakeWindowFrame(canvas, {std::string(kAchievementsPanelName), "Achievements", 3, Color::Hex(0x4A5068)});
    const float viewTop = 62.0f;
    // The view takes the smaller of its own limit and the room between its top and a gap of 8
    // above the Back button, so it cannot run into the button.
    const float viewHeight = std::min(AchievementsPanel::MAX_VIEW_HEIGHT, kBackY - 8.0f - viewTop);
    // The frame is larger than the view by 4 above and below and by 6 at each side: 8 against 14
    // on the left, 352 against 346 on the right.
    MakePanel(panel, "AchievementsFrame", RectTransform::At(8, viewTop - 4, 344, viewHeight + 8)).raycastTarget = false;
    GameObject& view = MakeObject(panel, "AchievementsView", RectTransform::At(14, viewTop, 332, viewHeight));
    auto& scroll = view.Add<ScrollView>();
    GameObject& content = MakeObject(view, "AchievementsList", RectTransform::At(0, 0, 332, 0));
    scroll.content = &content;

    auto& ach = panel.Add<AchievementsPanel>();
    ach.game = &game;
    ach.itemList = &content;
    ach.scrollView = &scroll;
    ach.itemTemplate = AchievementRow();
    // The content was created with no width for its rows and no height, and holds nothing until
    // this call.
    ach.BuildList();
    return ach;
}

StatsPanel& BuildStatsPanel(GameObject& canvas, GameController& game) {
    GameObject& panel = MakeWindowFrame(canvas, {std::string(kStatsPanelName), "Statistics", 4, Color::Hex(0x4A5068)});
    auto& stats = panel.Add<StatsPanel>();
    stats.game = &game;

    // The account: two rows of two cells.
    Image& totals = MakePanel(panel, "StatsTotals", RectTransform::At(12, 60, 336, 96));
    totals.raycastTarget = false;
    GameObject& t = totals.gameObject();
    // Two columns of 156 start at 8 and 172, leaving 8 between them and at both sides of the
    // 336-wide box. The rows start at 6 and 50 and end at 90 of its 96.
    stats.enemies = &MakeCell(t, "StatsEnemies", RectTransform::At(8, 6, 156, 40), "Monsters killed");
    stats.bosses = &MakeCell(t, "StatsBosses", RectTransform::At(172, 6, 156, 40), "Bosses killed");
    stats.coins = &MakeCell(t, "StatsCoins", RectTransform::At(8, 50, 156, 40), "Coins earned");
    stats.bestRank = &MakeCell(t, "StatsBestRank", RectTransform::At(172, 50, 156, 40), "Best rank");
    stats.coins->color = palette::Coin;
    stats.bestRank->color = palette::Gold;

    // One card per class: name and rank, rank experience, then the best of each mode.
    static constexpr const char* kClasses[StatsPanel::NUM_CLASSES] = {"Warrior", "Mage", "Rogue", "Cleric"};
    // The names above need one entry for each of NUM_CLASSES: a missing one would be a null
    // pointer, from which no string can be made.
    const auto& portraits = art::PlayerClassImages();
    float y = 164.0f;
    for (int i = 0; i < StatsPanel::NUM_CLASSES; ++i) {
        const std::string name = kClasses[i];
        Image& cardImg = MakePanel(panel, "Stats" + name, RectTransform::At(12, y, 336, 96));
        cardImg.raycastTarget = false;
        GameObject& card = cardImg.gameObject();
        // A portrait list shorter than the class list leaves the card without a picture instead of
        // reading past the end.
        if (size_t(i) < portraits.size())
            MakeImage(card, "Stats" + name + "Portrait", RectTransform::At(8, 6, 40, 40), portraits[size_t(i)]);
        TextStyle head = Heading(18);
        head.align = HAlign::Left;
        MakeText(card, "Stats" + name + "Name", RectTransform::At(56, 4, 100, 24), name, head);
        TextStyle rs = Body(14, HAlign::Right);
        rs.bold = true;
        rs.color = palette::Gold;
        Text& rank = MakeText(card, "Stats" + name + "Rank", RectTransform::At(150, 4, 178, 24), "", rs);
        rank.shrinkToFit = true;
        stats.rank[size_t(i)] = &rank;
        MakeText(card, "Stats" + name + "RankExpLabel", RectTransform::At(56, 26, 120, 20), "Rank exp",
                 Caption(12, HAlign::Left));
        stats.rankExp[size_t(i)] = &MakeText(card, "Stats" + name + "RankExp", RectTransform::At(150, 26, 178, 20), "",
                                             Body(14, HAlign::Right));
        // The three cells share the line below the experience, from 8 to 136, 140 to 230 and 234
        // to 328. The value size of 14, under the default of 17, suits these narrower cells.
        stats.campaign[size_t(i)] = &MakeCell(card, "Stats" + name + "Campaign", RectTransform::At(8, 50, 128, 40),
                                              "Campaign", 14);
        stats.endless[size_t(i)] = &MakeCell(card, "Stats" + name + "Endless", RectTransform::At(140, 50, 90, 40),
                                             "Endless", 14);
        stats.bossLair[size_t(i)] = &MakeCell(card, "Stats" + name + "BossLair", RectTransform::At(234, 50, 94, 40),
                                              "Boss Lair", 14);
        // Cards are 96 tall with a gap of 6. Four of them start at 164, 266, 368 and 470, and the
        // last ends at 566.
        y += 102.0f;
    }
    return stats;
}

}  // namespace bm
