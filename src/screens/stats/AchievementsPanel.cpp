/*
 * Shows a long list through a few recycled row objects. BuildList creates the rows and resets the
 * window, OnEnable refills it, and Update turns the scroll offset into a normalised position for
 * UpdateVisibleList. That slides firstItem one entry at a time and has UpdateEntry move and refill
 * the row that changes sides. Entry n belongs to row n mod viewItems, which works only while the
 * window is a run of viewItems consecutive entries.
 */
#include "screens/stats/AchievementsPanel.h"

#include <algorithm>
#include <cmath>

#include "screens/ui/GameFlow.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "screens/stats/StatsPanel.h"

namespace bm {

// ---- one row -------------------------------------------------------------------------------

void AchievementItem::SetAch(int num) {
    if (num < 0 || num >= int(details.size())) return;
    achNum_ = num;
    const GameStatistics::Detail d = GameStatistics::ParseDetail(details[size_t(num)]);
    const bool earned = stats && stats->haveAchList[size_t(num)];

    std::string progressText;
    if (earned) {
        if (image) image->color = colors::White;
        if (reward) reward->color = REWARD_TEXT_COLOR;
    } else {
        if (image) image->color = LOCKED_IMAGE_COLOR;
        if (reward) reward->color = LOCKED_TEXT_COLOR;
        // Without statistics the row counts as locked and its progress reads zero.
        const GameStatistics::Stats empty{};
        const GameStatistics::Stats& t = stats ? stats->GetStats(0) : empty;
        // The boss-kill achievements count Campaign, Endless and Boss Lair bosses together.
        if (num <= 5)
            progressText = "Current kills: " + FormatNum(float(t.enemy_kills), false);
        else if (num <= 11)
            progressText = "Current kills: " + FormatNum(float(StatsPanel::BossKills(t)), false);
        else if (num <= 17)
            progressText = "Current coins: " + FormatNum(float(t.total_coins), false);
    }
    if (lockMarker) lockMarker->SetActive(!earned);

    if (title) title->color = colors::Black;
    if (progress) progress->color = colors::Black;
    if (image) image->sprite = d.icon >= 0 && size_t(d.icon) < sprites.size() ? sprites[size_t(d.icon)] : std::string();
    if (title) title->text = d.title;
    if (reward) reward->text = d.reward;

    // Earned rows and achievements from number 18 on have no progress text, so their reward moves
    // up from y 48 to y 38.
    const bool withProgress = !progressText.empty();
    if (progress) {
        progress->text = progressText;
        progress->gameObject().SetActive(withProgress);
    }
    if (reward) reward->gameObject().rect.anchoredPosition = withProgress ? REWARD_POS_WITH_PROGRESS : REWARD_POS_ALONE;
}

// ---- the list ------------------------------------------------------------------------------

void AchievementsPanel::BuildList() {
    totalItems = GameStatistics::NUM_ACHIEVEMENTS;
    if (scrollView) scrollView->contentHeight = float(totalItems) * ENTRY_HEIGHT;
    if (itemList) itemList->rect.sizeDelta.y = float(totalItems) * ENTRY_HEIGHT;
    firstItem = 0;
    viewItems = std::min(10, totalItems);
    // With 41 entries and 10 rows this is 33, slightly more than the last possible first entry,
    // 31; UpdateVisibleList takes one off again and clamps the rest.
    scrollItems = std::max(totalItems - viewItems + 2, 0);
    items.clear();
    if (!itemList || !itemTemplate) return;
    const GameStatistics* stats = game ? &game->session().stats : nullptr;
    for (int i = 0; i < viewItems; ++i) {
        GameObject& row = itemTemplate(*itemList);
        row.scale = {1.0f, 1.0f};
        AchievementItem* item = row.Get<AchievementItem>();
        if (!item) item = &row.Add<AchievementItem>();
        item->stats = stats;
        items.push_back(item);
    }
    // Remembering the offset keeps Update idle until the list is really moved.
    lastOffset_ = scrollView ? scrollView->scrollOffset : 0.0f;
}

void AchievementsPanel::OnEnable() {
    for (int n = firstItem; n < firstItem + viewItems; ++n) UpdateEntry(n);
}

void AchievementsPanel::Update(float) {
    if (!scrollView) return;
    const float offset = scrollView->scrollOffset;
    if (offset == lastOffset_) return;
    lastOffset_ = offset;
    const float range = scrollView->MaxOffset();
    // Content that fits the view has no range to divide by and counts as being at the top.
    const float y = range > 0.0f ? 1.0f - std::clamp(offset / range, 0.0f, 1.0f) : 1.0f;
    UpdateVisibleList(Vec2{0.0f, y});
}

void AchievementsPanel::UpdateVisibleList(Vec2 pos) {
    // A position outside 0..1 (or not a number) lands on the nearest end of the list.
    const float y = std::isnan(pos.y) ? 1.0f : std::clamp(pos.y, 0.0f, 1.0f);
    // Taking one off keeps a spare row above the visible ones. Halfway down, int(16.5) - 1 makes
    // entry 15 the first.
    int a = std::max(int((1.0f - y) * float(scrollItems)) - 1, 0);
    a = std::min(a, std::max(totalItems - viewItems, 0));
    if (a == firstItem) return;
    // The row leaving the bottom is reused at the top, and the other way round.
    while (firstItem > a) {
        // Going up, firstItem moves first, so that it names the entry to fill.
        --firstItem;
        UpdateEntry(firstItem);
    }
    while (firstItem < a) {
        // Going down, the fill comes first: with firstItem 5, entry 15 takes over row 5, which
        // entry 5 is leaving.
        UpdateEntry(firstItem + viewItems);
        ++firstItem;
    }
}

void AchievementsPanel::UpdateEntry(int itemNum) {
    if (viewItems <= 0 || items.empty() || itemNum < 0) return;
    AchievementItem* item = items[size_t(itemNum % viewItems)];
    if (!item) return;
    // Rows stretch across the list, one below the other from its top (canvas y grows down).
    RectTransform& r = item->gameObject().rect;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 0.0f};
    r.pivot = {0.0f, 0.0f};
    r.anchoredPosition = {0.0f, ENTRY_HEIGHT * float(itemNum)};
    r.sizeDelta = {0.0f, ENTRY_HEIGHT};
    item->SetAch(itemNum);
}

}  // namespace bm
