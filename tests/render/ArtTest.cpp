/*
 * Checks the art catalogue from its ids down to its pixels. The first tests compare the sprite
 * lists with fixed counts and index formulas, the next ones inspect the SVG text behind each id,
 * and the later ones rasterise that text and look at sizes, visible pixels and colours. The last
 * two cover the users of the catalogue: the surface cache and the contact sheet. The tests share
 * only constant tables and helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "art/ArtCatalog.h"
#include "platform/sdl/ContactSheet.h"
#include "platform/sdl/SvgRaster.h"
#include "scene/GameAssets.h"

namespace bm::art {
namespace {

struct ListCase {
    const char* name;
    // A pointer to the list's accessor, not the list itself, so the table can be built at start-up
    // without touching the catalogue; the accessor is called inside the test.
    const std::vector<std::string>& (*list)();
    size_t count;
};

const ListCase kLists[] = {
    {"specSprites", SpecSprites, 9},
    {"strSprites", StrSprites, 50},
    {"agilSprites", AgilSprites, 50},
    {"magSprites", MagSprites, 50},
    {"bossSprites", BossSprites, 10},
    {"ultiSprites", UltiSprites, 25},
    {"backSprites", BackSprites, 20},
    {"abilitySprites", AbilitySprites, 12},
    {"equipSprites", EquipSprites, 128},
    {"stoneSprites", StoneSprites, 4},
    {"achievementSprites", AchievementSprites, 14},
    {"playerClassImages", PlayerClassImages, 4},
    {"barSprites", BarSprites, 4},
};

TEST(ArtTest, EveryListHasItsCountAndOnlyKnownDistinctIds) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.name);
        const auto& ids = c.list();
        EXPECT_EQ(ids.size(), c.count);
        // A set drops repeats, so it is smaller than the list as soon as one id occurs twice.
        std::set<std::string> unique(ids.begin(), ids.end());
        EXPECT_EQ(unique.size(), ids.size());
        for (const std::string& id : ids) EXPECT_TRUE(SizeOf(id).has_value()) << id;
    }
    for (std::string_view id :
         {kDeathImage,   kRevivalImage,  kAttackHit,     kMagicHit,      kCoinPiece,    kGemPiece,
          kCoinIcon,     kGemIcon,       kPotionIcon,    kAppIcon,       kPanelFrame,   kDialogFrame,
          kButtonAccept, kButtonDecline, kButtonNeutral, kButtonPressed, kCloseCross,   kArrowOpen,
          kArrowClose,   kBarFrame,      kPauseCover,    kItemSlot,      kCoolOverlay,  kCheckboxOff,
          kCheckboxOn,   kMenuButton,    kTapArea,       kSpark,         kModeCampaign, kModeEndless,
          kModeLair,     kLock}) {
        EXPECT_TRUE(SvgFor(id).has_value()) << id;
    }
    // The lists above are checked one by one; this catches an id shared between two of them.
    std::vector<std::string> all = AllSpriteIds();
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    // Monster numbers start at 0 and each list holds 50, so 49 is the last valid one and 50 is the
    // first past the end.
    EXPECT_FALSE(SvgFor("monster/str/50").has_value());
    EXPECT_FALSE(SizeOf("").has_value());
}

TEST(ArtTest, ListsAreIndexedTheWayTheGameAsks) {
    EXPECT_EQ(SpecSprites()[0], "special/gem");
    // Chest k has its closed picture at 2k - 1 and its open one at 2k. Chest 4 therefore takes 7
    // and 8, which with the gem at 0 fills all nine places.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(SpecSprites()[2 * k - 1], "special/chest" + std::to_string(k) + "/closed");
        EXPECT_EQ(SpecSprites()[2 * k], "special/chest" + std::to_string(k) + "/open");
    }
    // Equipment: 4 · (8 · (class − 1) + (type − 1)) + quality − 1.
    EXPECT_EQ(EquipSprites()[0], "equip/warrior/helmet/q1");
    // Class 2, type 4, quality 2 gives 4 * (8 + 3) + 1 = 45.
    EXPECT_EQ(EquipSprites()[4 * (8 * 1 + 3) + 1], "equip/mage/weapon/q2");
    // Class 4, type 8, quality 4 gives 4 * (24 + 7) + 3 = 127, the last of the 128 entries, so the
    // formula reaches exactly to the end of the list.
    EXPECT_EQ(EquipSprites()[4 * (8 * 3 + 7) + 3], "equip/cleric/shield/q4");
    EXPECT_EQ(StrSprites()[7 * 5 + 2], "monster/str/37");
    EXPECT_EQ(BackSprites()[10], "back/lair/01");
    EXPECT_EQ(AbilitySprites()[0], "ability/shield_slam");
    EXPECT_EQ(AbilitySprites()[11], "ability/divine_shield");
    EXPECT_EQ(BarSprites()[3], "ui/bar/prestige");
}

TEST(ArtTest, SvgStaysInsideTheRasterisersSubset) {
    for (const std::string& id : AllSpriteIds()) {
        std::string svg = *SvgFor(id);
        SCOPED_TRACE(id);
        for (const char* banned :
             {"<text", "<use", "<filter", "<mask", "<clipPath", "<style", "<symbol", "<image"}) {
            EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
        }
        EXPECT_EQ(svg.find('$'), std::string::npos) << "a palette colour was not filled in";
        // A coordinate computed as not-a-number would be printed into the SVG as this text.
        EXPECT_EQ(svg.find("nan"), std::string::npos);
    }
}

// The sets hold the SVG text and not the ids, so two ids that share one drawing make a set too
// small. The expected sizes are the list counts added up: 3 * 50 = 150 ordinary monsters, 128
// pieces of equipment and 10 + 25 = 35 bosses.
TEST(ArtTest, OrdinaryMonstersAndEquipmentAllDiffer) {
    std::set<std::string> monsters;
    for (const auto* list : {&StrSprites(), &AgilSprites(), &MagSprites()}) {
        for (const std::string& id : *list) monsters.insert(*SvgFor(id));
    }
    EXPECT_EQ(monsters.size(), 150u);
    std::set<std::string> equipment;
    for (const std::string& id : EquipSprites()) equipment.insert(*SvgFor(id));
    EXPECT_EQ(equipment.size(), 128u);
    std::set<std::string> bosses;
    for (const auto* list : {&BossSprites(), &UltiSprites()}) {
        for (const std::string& id : *list) bosses.insert(*SvgFor(id));
    }
    EXPECT_EQ(bosses.size(), 35u);
}

TEST(ArtTest, NoSpriteRasterisesBlank) {
    for (const std::string& id : AllSpriteIds()) {
        SCOPED_TRACE(id);
        SpriteSize size = *SizeOf(id);
        // Rasterise at the size the phone canvas draws it (layout units at 1:1) ...
        sdl::RasterSummary r =
            sdl::SummariseSvg(*SvgFor(id), static_cast<int>(size.width), static_cast<int>(size.height));
        ASSERT_TRUE(r.ok);
        // The natural size is cut to whole pixels for the call, so the result may differ from it
        // by up to one.
        EXPECT_NEAR(r.width, size.width, 1.0f);
        EXPECT_NEAR(r.height, size.height, 1.0f);
        const int area = r.width * r.height;
        // The limit is two percent of the area: a 100 x 100 sprite needs more than 200 visible
        // pixels.
        EXPECT_GT(r.visiblePixels, area / 50) << "almost nothing drawn";
        // ... and everything that is not a plain cover has more than one colour.
        if (id != kPauseCover && id != kCoolOverlay && id != kTapArea) {
            EXPECT_GE(r.distinctColours, 2);
        }
    }
}

TEST(ArtTest, BackgroundsCoverTheWholeScreen) {
    for (const std::string& id : BackSprites()) {
        SCOPED_TRACE(id);
        sdl::RasterSummary r = sdl::SummariseSvg(*SvgFor(id), 90, 160);
        ASSERT_TRUE(r.ok);
        // Compared with the raster's own size, not 90 x 160, so the check is that no pixel of the
        // picture is left empty whatever size came back.
        EXPECT_EQ(r.visiblePixels, r.width * r.height);
    }
}

TEST(ArtTest, RasterisesAtTheDrawnSize) {
    // The same picture is sharp at any scale: twice the pixels gives four times the area.
    std::string svg = *SvgFor("monster/agil/12");
    sdl::RasterSummary small = sdl::SummariseSvg(svg, 100, 100);
    sdl::RasterSummary big = sdl::SummariseSvg(svg, 200, 200);
    ASSERT_TRUE(small.ok && big.ok);
    EXPECT_EQ(big.width, 200);
    // The ratio is not exactly 4 because pixels along the outline are counted whole or not at all,
    // hence the ten percent of slack.
    EXPECT_NEAR(static_cast<float>(big.visiblePixels) / small.visiblePixels, 4.0f, 0.4f);
    EXPECT_FALSE(sdl::SummariseSvg("not svg at all", 64, 64).ok && sdl::SummariseSvg("", 64, 64).ok);
}

TEST(ArtTest, BarsAndButtonsStretchToTheirDrawnShape) {
    std::string bar = *SvgFor("ui/bar/health");
    // Kept aspect: 240 × 20 fits 300 × 40 as 300 × 25.
    sdl::RasterSummary kept = sdl::SummariseSvg(bar, 300, 40);
    EXPECT_EQ(kept.width, 300);
    EXPECT_EQ(kept.height, 25);
    // The extra argument drops the aspect ratio. Without it the smaller scale wins: 300 / 240 =
    // 1.25 against 40 / 20 = 2, so the height is 20 * 1.25 = 25.
    sdl::RasterSummary stretched = sdl::SummariseSvg(bar, 300, 40, true);
    ASSERT_TRUE(stretched.ok);
    EXPECT_EQ(stretched.width, 300);
    EXPECT_EQ(stretched.height, 40);
    // Eighty percent of 300 * 40 is 9600 pixels, more than the 300 * 25 = 7500 that the
    // unstretched picture could cover.
    EXPECT_GT(stretched.visiblePixels, 300 * 40 * 8 / 10) << "the fill covers the stretched bar";
}

TEST(ArtTest, SurfaceCacheRasterisesEachSizeOnce) {
    sdl::SpriteSurfaceCache cache(GameAssets());
    SDL_Surface* a = cache.Get("icon/coin", 32, 32);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.Get("icon/coin", 32, 32), a);
    EXPECT_NE(cache.Get("icon/coin", 64, 64), a);
    EXPECT_NE(cache.Get("icon/coin", 64, 64, true), nullptr);
    EXPECT_EQ(cache.Get("no/such/sprite", 32, 32), nullptr);
    // Size and the stretch flag are both part of the key: 32 x 32, 64 x 64 and 64 x 64 stretched
    // make three entries. The repeated request and the unknown sprite add none.
    EXPECT_EQ(cache.Size(), 3u);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}

// The catalogue's sprites whose id starts with prefix, with their natural sizes.
std::vector<sdl::ContactSheetEntry> SheetOf(std::string_view prefix) {
    std::vector<sdl::ContactSheetEntry> entries;
    for (const std::string& id : AllSpriteIds()) {
        // Comparing only the first prefix.size() characters is a starts-with test; an id shorter
        // than the prefix does not match.
        if (id.compare(0, prefix.size(), prefix) != 0) continue;
        const SpriteSize size = *SizeOf(id);
        entries.push_back({id, size.width, size.height});
    }
    return entries;
}

TEST(ArtTest, ContactSheetIsWritten) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/brawlmora_contact_test.png";
    ASSERT_TRUE(sdl::WriteContactSheet(path, GameAssets(), SheetOf("ui/"), 64));
    // A prefix that matches nothing gives an empty list, and writing a sheet from it must report
    // failure.
    EXPECT_FALSE(sdl::WriteContactSheet(path, GameAssets(), SheetOf("no-such-prefix/"), 64));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace bm::art
