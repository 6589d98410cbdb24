// Items: equipment of each class and type in four quality tiers, the stones, coins, gems and the
// revival potion. A tier is shown three ways at once so colour is never the only cue: the
// material of the item, the shape of its tile (plain, chamfered, bevelled, ornate) and 0, 2, 3
// or 4 pips along the tile's lower edge.
#include <array>

#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

namespace {

// Passed as literal colours rather than $ tokens, so hilts, handles and the gold accents look the
// same whatever material Equipment substitutes.
constexpr std::string_view kWood = "#7A5234";
constexpr std::string_view kGold = "#E8B838";

// The tile behind an item of a tier, with its pips.
std::string Tile(int tier) {
    // One colour per tier, shared by the tile's outline and its pips. These are literals with no $
    // token, so the later Substitute call leaves the tile alone.
    static constexpr std::array<const char*, 4> kEdge = {"#7A8098", "#2F7BFF", "#C040FF", "#FF7A1A"};
    // The index is tier - 1 with no range check here, so tier must already be 1 to 4. Equipment
    // clamps it before calling.
    std::string edge = kEdge[static_cast<size_t>(tier - 1)];
    std::string s;
    switch (tier) {
        case 1:
            s += Rect(4, 4, 88, 88, 12, "#262B42", 3, edge);
            break;
        case 2:
            s += Poly({16, 4, 80, 4, 92, 16, 92, 80, 80, 92, 16, 92, 4, 80, 4, 16}, "#262B42", 3.5f, edge);
            break;
        case 3:
            s += Poly({20, 3, 76, 3, 93, 20, 93, 76, 76, 93, 20, 93, 3, 76, 3, 20}, "#2A2448", 4, edge);
            // A second, thinner octagon lies 6 units inside the first and makes the bevel. It has
            // to come after the filled one, since SVG paints in document order and the fill would
            // cover it.
            s += Poly({22, 9, 74, 9, 87, 22, 87, 74, 74, 87, 22, 87, 9, 74, 9, 22}, {}, 1.5f, edge);
            break;
        default:
            // The "legend" gradient is not defined in this function. Equipment adds it to the
            // document's defs, so a tile used in another document would need that definition as
            // well.
            s += Rect(4, 4, 88, 88, 14, "url(#legend)", 4, edge);
            for (auto [x, y] : std::array<std::pair<float, float>, 4>{{{8, 8}, {88, 8}, {8, 88}, {88, 88}}}) {
                s += Poly(StarPoints(x, y, 4, 8, 3, 0), std::string(kGold), 2);
            }
            break;
    }
    // Tier 1 gets no pips instead of a single one; from tier 2 on the count equals the tier.
    const int pips = tier == 1 ? 0 : tier;
    for (int i = 0; i < pips; ++i) {
        // Centres the row on x = 48 with a step of 11. With 2 pips the centres are 42.5 and 53.5,
        // with 3 they are 37, 48 and 59, and with 4 they run from 31.5 to 64.5. Dividing by 2.0f
        // keeps the half step that integer division would lose for even counts.
        float x = 48 + (static_cast<float>(i) - (pips - 1) / 2.0f) * 11;
        s += Poly({x, 82, x + 4, 86, x, 90, x - 4, 86}, edge, 1.5f, "#11131F");
    }
    return s;
}

// The two base colours of an item. Equipment derives the dark and light shades from main, and the
// trim too below tier 4, while gem is used unchanged. The pointers refer to string literals, so
// nothing has to be freed.
struct Material {
    const char* main;
    const char* gem;
};

// Materials by family and tier: metal (Warrior, and the weapons and shields of Warrior, Rogue and
// Cleric), Mage cloth, Mage wood, Mage orb, Rogue leather, Cleric cloth.
enum Family { kMetal, kMageCloth, kMageWood, kMageOrb, kLeather, kClericCloth };

// Rows follow the order of the Family enum and columns are tier - 1. Reordering or extending the
// enum means changing the rows in step, because the enum value is used directly as the index.
constexpr std::array<std::array<Material, 4>, 6> kMaterials = {{
    {{{"#A0785A", "#D8383A"}, {"#B8C2CF", "#3A9CF0"}, {"#9FE0F0", "#C040FF"}, {"#D8553A", "#FFD36A"}}},
    {{{"#8A7A5C", "#6AD0FF"}, {"#4C7AD8", "#9FE8FF"}, {"#9A5AD8", "#FF9AF0"}, {"#E07A2A", "#FFF1A8"}}},
    {{{"#C9A46A", "#6AD0FF"}, {"#4A3A3A", "#7DFFB5"}, {"#6A7A7A", "#E05CFF"}, {"#E8B838", "#FF6A2A"}}},
    {{{"#E0A040", "#FFE9B8"}, {"#3AC070", "#C8FFE0"}, {"#CFF4FF", "#FFFFFF"}, {"#FF6A2A", "#FFE07A"}}},
    {{{"#8A5A3A", "#D8383A"}, {"#6A4A34", "#3A9CF0"}, {"#8A8E96", "#C040FF"}, {"#2E8A6A", "#FFD36A"}}},
    {{{"#D8D0B8", "#D8383A"}, {"#7AB8E0", "#3A9CF0"}, {"#C8A0E8", "#C040FF"}, {"#F0C040", "#FFFFFF"}}},
}};

// Weapons and shields are split from the worn pieces because their material can differ within one
// class. For pc 2, type 8 gives kMetal but type 1 gives kLeather; for pc 1, type 4 gives kMageWood
// and type 8 kMageOrb. A pc outside 1 to 3 gets kMetal for each type.
Family FamilyOf(int pc, int type) {
    const bool weapon = type == 4;
    const bool shield = type == 8;
    switch (pc) {
        case 1:
            return weapon ? kMageWood : shield ? kMageOrb : kMageCloth;
        case 2:
            return weapon || shield ? kMetal : kLeather;
        case 3:
            return weapon || shield ? kMetal : kClericCloth;
        default:
            return kMetal;
    }
}

// A diamond reaching r from its centre, with a small highlight up and to the left. For (48, 30)
// and r = 5 the corners are (48, 25), (53, 30), (48, 35) and (43, 30), and the highlight is
// centred on (46.5, 28.5). The $g token means the result must still pass through Substitute.
std::string GemInset(float x, float y, float r) {
    return Poly({x, y - r, x + r, y, x, y + r, x - r, y}, "$g", 2) +
           Circle(x - r * 0.3f, y - r * 0.3f, r * 0.22f, "#FFFFFF", 0);
}

// ---- Shapes. The tokens $m, $md, $ml are the material, $t the trim, $g the gem. ----

std::string Helmet(int pc, int tier) {
    // Details build up with the tier: extra trim from 2 for the classes that have it, a gem from
    // 3, and a plume at 4 for the default class. Each is appended after the base shape so that it
    // is painted on top.
    std::string s;
    switch (pc) {
        case 1:  // a pointed hat
            // The brim comes first so that the cone and then the trim band cover its middle.
            // Reordering these three paths would put the brim across the front of the hat.
            s += Path("M14 70 Q48 58 82 70 Q84 78 48 80 Q12 78 14 70 Z", "$md");
            s += Path("M28 68 Q40 40 50 14 Q58 30 66 36 Q58 40 62 68 Z", "$m");
            s += Path("M28 62 Q48 56 64 62 L64 70 Q48 64 28 70 Z", "$t", 3);
            if (tier >= 2) s += Poly(StarPoints(46, 44, 5, 6, 2.5f), "$t", 1.5f);
            break;
        case 2:  // a hood with a mask
            s += Path("M48 12 Q80 16 82 52 L78 82 L18 82 L14 52 Q16 16 48 12 Z", "$m");
            s += Path("M48 28 Q68 30 68 54 L64 70 L32 70 L28 54 Q28 30 48 28 Z", "#1B1D2C", 0);
            s += Rect(28, 46, 40, 10, 4, "$md", 3);
            s += Ellipse(39, 51, 4, 2.5f, "$ml", 0) + Ellipse(57, 51, 4, 2.5f, "$ml", 0);
            if (tier >= 2) s += Stroke("M22 70 L74 70", "$t", 4);
            break;
        case 3:  // a round helm with a nasal and the holy mark
            s += Path("M16 60 Q16 18 48 16 Q80 18 80 60 L80 76 L16 76 Z", "$m");
            s += Rect(44, 40, 8, 32, 2, "$md", 3);
            s += Path("M16 60 L80 60 L80 68 L16 68 Z", "$t", 3);
            s += Rect(45, 22, 6, 16, 1, "$t", 2) + Rect(40, 27, 16, 6, 1, "$t", 2);
            break;
        default:  // a knight's helm with a visor slit
            s += Path("M18 46 Q18 14 48 12 Q78 14 78 46 L78 76 Q48 86 18 76 Z", "$m");
            s += Rect(24, 42, 48, 8, 3, "#1B1D2C", 0);
            s += Stroke("M48 54 L48 74 M40 58 L40 70 M56 58 L56 70", "$md", 3);
            s += Stroke("M48 14 L48 36", "$ml", 4);
            if (tier >= 2) s += Circle(22, 60, 3, "$t", 1.5f) + Circle(74, 60, 3, "$t", 1.5f);
            // The plume's red is a literal, so it stays the same when the tier 4 material colour
            // is changed.
            if (tier >= 4) s += Path("M48 12 Q60 -2 76 6 Q62 8 52 20 Z", "#D8383A", 3);
            break;
    }
    // The gem follows the class's own shape: on the hat band at (46, 66), on the trim band of the
    // round helm at (48, 64), whose band runs from y 60 to 68, and otherwise on the brow at (48,
    // 30). Moving a band means moving the gem with it.
    if (tier >= 3) s += GemInset(pc == 1 ? 46 : 48, pc == 1 ? 66 : pc == 3 ? 64 : 30, 5);
    return s;
}

std::string Chest(int pc, int tier) {
    std::string s;
    switch (pc) {
        case 1:  // a robe
            s += Path("M34 14 L62 14 L70 30 L80 84 L16 84 L26 30 Z", "$m");
            s += Path("M40 14 L48 30 L56 14", {}, 3, "$md");
            s += Path("M42 30 L54 30 L58 84 L38 84 Z", "$t", 3);
            s += Path("M26 30 L14 56 L24 60 L32 40 Z M70 30 L82 56 L72 60 L64 40 Z", "$md", 3);
            break;
        case 2:  // a laced vestment
            s += Path("M30 14 L42 18 L48 30 L54 18 L66 14 L78 30 L72 44 L72 82 L24 82 L24 44 L18 30 Z", "$m");
            s += Stroke("M48 30 L48 80", "$md", 3);
            s += Stroke("M42 38 L54 44 M54 38 L42 44 M42 52 L54 58 M54 52 L42 58", "$t", 2.5f);
            if (tier >= 2)
                s += Circle(30, 50, 2.5f, "$t", 1.5f) + Circle(66, 50, 2.5f, "$t", 1.5f) +
                     Circle(30, 66, 2.5f, "$t", 1.5f) + Circle(66, 66, 2.5f, "$t", 1.5f);
            break;
        case 3:  // a coat with the holy mark
            s += Path("M30 14 L66 14 L78 26 L74 84 L22 84 L18 26 Z", "$m");
            s += Path("M36 14 L48 28 L60 14", "$md", 3);
            s += Rect(44, 36, 8, 34, 1, "$t", 2.5f) + Rect(35, 45, 26, 8, 1, "$t", 2.5f);
            s += Stroke("M24 76 L72 76", "$t", 4);
            break;
        default:  // a breastplate
            s += Path("M22 16 L40 22 Q48 26 56 22 L74 16 L80 34 L72 46 Q74 70 48 84 Q22 70 24 46 L16 34 Z",
                      "$m");
            s += Stroke("M48 28 L48 78", "$md", 3);
            s += Stroke("M30 44 Q48 52 66 44", "$ml", 3);
            if (tier >= 2) s += Circle(22, 30, 3, "$t", 1.5f) + Circle(74, 30, 3, "$t", 1.5f);
            break;
    }
    // For pc 3 the gem sits where the bars of the holy mark cross: the horizontal bar spans y 45
    // to 53, so its middle is 49. The other classes carry it higher, at 38.
    if (tier >= 3) s += GemInset(48, pc == 3 ? 49 : 38, 5);
    return s;
}

std::string Gloves(int pc, int tier) {
    std::string s;
    // One glove, fingers up; the cuff tells the class.
    if (pc == 2) {
        s += Path(
            "M26 44 L26 28 Q26 22 32 22 Q38 22 38 28 L38 22 Q38 16 44 16 Q50 16 50 22 L50 20 Q50 14 56 14 "
            "Q62 14 62 20 "
            "L62 28 Q62 22 68 24 Q72 26 72 32 L72 60 Q70 72 58 74 L36 74 Q26 70 26 58 Z",
            "$m");
        s += Stroke("M30 32 L70 32", "$md", 3);
    } else {
        s += Path(
            "M26 44 L26 18 Q26 12 32 12 Q38 12 38 18 L38 12 Q38 6 44 6 Q50 6 50 12 L50 10 Q50 4 56 4 Q62 4 "
            "62 10 L62 20 "
            "Q62 14 68 16 Q72 18 72 24 L72 60 Q70 72 58 74 L36 74 Q26 70 26 58 Z",
            "$m");
        if (pc == 0) s += Stroke("M28 30 L70 30 M28 42 L70 42", "$md", 3);
    }
    // The thumb is shared by both outlines and painted over the palm, so its edge shows against
    // the hand. A change to the palm's left side must keep it joined at about x 30.
    s += Path("M20 54 Q26 46 34 52 L30 62 Q24 62 20 54 Z", "$m", 3);
    switch (pc) {
        case 1:
            s += Path("M28 72 L68 72 L78 88 L18 88 Z", "$t", 3);
            break;
        case 3:
            s += Rect(28, 70, 44, 14, 3, "$t", 3);
            s += Rect(46, 72, 4, 10, 1, "$md", 0) + Rect(43, 75, 10, 4, 1, "$md", 0);
            break;
        default:
            s += Rect(28, 70, 44, 14, 3, "$t", 3);
            break;
    }
    // The studs are centred on the straight cuff, which spans y 70 to 84. The flared cuff of pc 1
    // also covers both points, so no separate position is needed.
    if (tier >= 2) s += Circle(36, 77, 2.5f, "$ml", 1.5f) + Circle(64, 77, 2.5f, "$ml", 1.5f);
    if (tier >= 3) s += GemInset(50, 56, 5);
    return s;
}

std::string Weapon(int pc, int tier) {
    std::string s;
    switch (pc) {
        case 1: {  // a staff
            std::string d = "M28 86 L62 24";
            // The same line is stroked twice, dark at width 12 and then in the material at width
            // 6, which leaves a dark edge of 3 units on each side. The wide stroke must come first
            // or it would hide the narrow one.
            s += Stroke(d, std::string(kInk), 12) + Stroke(d, "$m", 6);
            // The binding lies along the shaft's own line and has its inner width of 6, so the
            // dark edge stays visible. If the shaft's end points move, these have to move too.
            if (tier >= 2) s += Stroke("M34 74 L40 64", "$t", 6);
            // The glow uses the "aura" gradient from Equipment, whose stops are the gem colour, so
            // it matches the crystal. It is drawn before the claw and the crystal to stay behind
            // them.
            s += Circle(64, 20, 15, "url(#aura)", 0);
            s += Path("M56 30 Q50 14 62 8 Q78 4 76 20 Q74 30 64 30", {}, 4, "$t");
            s += Poly({64, 10, 70, 20, 64, 30, 58, 20}, "$g", 2.5f);
            break;
        }
        case 2: {  // a curved dagger
            // The dagger is built upright and its parts are joined in one string, so a single
            // rotation turns them together and they cannot drift apart. The hammer and the sword
            // are made the same way.
            std::string blade =
                Path("M43 58 Q34 36 52 8 Q55 36 58 58 Z", "$ml") + Stroke("M49 52 Q46 36 51 20", "$md", 2);
            blade += Rect(36, 58, 28, 7, 3, "$t") + Rect(45, 65, 10, 16, 3, std::string(kWood)) +
                     Circle(50, 84, 5, "$t");
            s += Rotated(35, 50, 48, blade);
            break;
        }
        case 3: {  // a hammer
            std::string h = Stroke("M48 30 L48 86", std::string(kInk), 12) +
                            Stroke("M48 30 L48 86", std::string(kWood), 6);
            h +=
                Rect(22, 12, 52, 26, 4, "$m") + Rect(18, 16, 8, 18, 2, "$md") + Rect(70, 16, 8, 18, 2, "$md");
            h += Stroke("M34 14 L34 36 M62 14 L62 36", "$t", 3);
            h += Circle(48, 86, 4, "$t", 2);
            s += Rotated(30, 48, 50, h);
            break;
        }
        default: {  // a sword
            std::string b =
                Poly({40, 62, 40, 16, 48, 4, 56, 16, 56, 62}, "$ml") + Stroke("M48 14 L48 58", "$md", 2.5f);
            b += Rect(30, 60, 36, 8, 3, "$t") + Rect(44, 68, 8, 14, 2, std::string(kWood)) +
                 Circle(48, 86, 5, "$t");
            s += Rotated(40, 48, 50, b);
            break;
        }
    }
    // The staff is left out because its head already holds a crystal in $g at every tier. For the
    // others the gem is added after the rotation, so its coordinates are those of the turned
    // weapon: changing an angle or pivot above does not move it.
    if (tier >= 3 && pc != 1) s += GemInset(pc == 0 ? 36 : 40, pc == 3 ? 40 : 62, 4.5f);
    return s;
}

std::string Belt(int pc, int tier) {
    std::string s;
    switch (pc) {
        case 1:  // a sash with a knot
            s += Path("M10 40 Q48 50 86 40 L86 56 Q48 66 10 56 Z", "$m");
            s += Path("M40 50 L30 84 L42 80 L46 56 Z M56 50 L64 84 L52 80 L50 56 Z", "$md", 3);
            s += Circle(48, 53, 7, "$t");
            break;
        case 2:  // a belt with pouches
            s += Rect(8, 40, 80, 16, 4, "$m");
            s += Rect(18, 52, 18, 20, 4, "$md") + Rect(60, 52, 18, 20, 4, "$md");
            s += Stroke("M18 58 L36 58 M60 58 L78 58", "$t", 3);
            s += Rect(40, 38, 16, 20, 3, "$t");
            break;
        case 3:  // a cord with a holy charm
            // The cord is an open curve, so its outline is made by drawing it twice, at width 10
            // and then at 5, leaving 2.5 units of dark edge on each side. Both calls must keep the
            // same path.
            s += Path("M8 42 Q48 54 88 42", {}, 10, std::string(kInk)) +
                 Path("M8 42 Q48 54 88 42", {}, 5, "$m");
            s += Stroke("M48 50 L48 70", std::string(kInk), 4);
            s +=
                Circle(48, 74, 9, "$t") + Rect(46, 68, 4, 12, 1, "$md", 0) + Rect(43, 72, 10, 4, 1, "$md", 0);
            break;
        default:  // a belt with a big buckle
            s += Rect(8, 40, 80, 16, 4, "$m");
            s += Stroke("M14 48 L36 48 M60 48 L82 48", "$md", 2);
            s += Rect(34, 34, 28, 28, 5, "$t") + Rect(41, 41, 14, 14, 2, "#262B42", 2.5f);
            break;
    }
    if (tier >= 2) s += Circle(20, 48, 2.5f, "$ml", 1.5f) + Circle(76, 48, 2.5f, "$ml", 1.5f);
    // For pc 3 the gem goes in the middle of the hanging charm, at y 74. Otherwise it is at y 48,
    // which is the exact centre of the two rectangular buckles.
    if (tier >= 3) s += GemInset(48, pc == 3 ? 74 : 48, 4.5f);
    return s;
}

std::string Legs(int pc, int tier) {
    std::string s;
    if (pc == 0) {  // plate leggings
        s += Path("M24 14 L72 14 L74 30 L66 84 L52 84 L48 40 L44 84 L30 84 L22 30 Z", "$m");
        s += Ellipse(37, 52, 9, 7, "$ml", 3) + Ellipse(59, 52, 9, 7, "$ml", 3);
        s += Rect(22, 12, 52, 12, 3, "$t");
    } else if (pc == 1) {  // loose pants
        s += Path("M24 14 L72 14 Q80 50 78 84 L54 84 L48 36 L42 84 L18 84 Q16 50 24 14 Z", "$m");
        s += Rect(22, 12, 52, 10, 3, "$t");
        s += Stroke("M30 40 Q28 60 30 80 M66 40 Q68 60 66 80", "$md", 2.5f);
    } else {  // close-fitting pants with straps
        s += Path("M26 14 L70 14 L70 30 L64 84 L52 84 L48 38 L44 84 L32 84 L26 30 Z", "$m");
        s += Rect(24, 12, 48, 10, 3, "$t");
        s += Stroke(pc == 2 ? "M30 58 L46 58 M50 58 L66 58 M31 70 L45 70 M51 70 L65 70"
                            : "M36 26 L36 82 M60 26 L60 82",
                    "$md", 3);
    }
    if (tier >= 2) s += Circle(30, 17, 2.5f, "$ml", 1.5f) + Circle(66, 17, 2.5f, "$ml", 1.5f);
    if (tier >= 3) s += GemInset(48, 18, 4);
    return s;
}

std::string Boots(int pc, int tier) {
    std::string s;
    // One boot is composed here and placed twice at the end, so a change to a class's boot reaches
    // both feet.
    std::string boot;
    switch (pc) {
        case 1:  // pointed shoes
            boot = Path("M30 50 L44 50 L46 70 Q60 70 74 64 Q70 80 40 80 L28 80 Z", "$m") +
                   Rect(28, 46, 18, 8, 3, "$t", 2.5f);
            break;
        case 2:  // tall soft boots with folded cuffs
            boot = Path("M28 18 L46 18 L46 66 Q60 66 66 72 L66 80 L28 80 Z", "$m") +
                   Path("M26 16 L48 16 L46 30 L28 30 Z", "$md", 3);
            break;
        case 3:  // strapped boots
            boot = Path("M28 30 L46 30 L46 64 Q62 64 66 72 L66 80 L28 80 Z", "$m") +
                   Stroke("M30 44 L44 40 M30 56 L44 52", "$t", 3);
            break;
        default:  // plated sabatons
            boot = Path("M28 24 L46 24 L46 62 Q64 62 68 72 L68 80 L28 80 Z", "$m") +
                   Stroke("M30 40 L44 40 M30 52 L44 52", "$md", 3) +
                   Path("M46 64 Q58 64 66 72", {}, 3, "$ml");
            break;
    }
    // The sole is added before the copies are made, so both boots get it. It covers x 26 to 68 and
    // y 78 to 84, hiding the lower edge at y 80 that each class's boot shares.
    boot += Rect(26, 78, 42, 6, 2, "$t", 2.5f);
    // The second copy is 30 units to the right and 4 lower, and as it is painted last it overlaps
    // the first like the nearer foot.
    s += Translate(-12, 0, boot) + Translate(18, 4, boot);
    // From here on the details go into s and not into boot, so they appear once instead of on each
    // foot, and their coordinates are not shifted by the translations.
    if (tier >= 2) s += Circle(44, 36, 2.5f, "$ml", 1.5f);
    if (tier >= 3) s += GemInset(44, pc == 1 ? 52 : 46, 4);
    return s;
}

std::string Shield(int pc, int tier) {
    std::string s;
    switch (pc) {
        case 1:  // an orb on a claw stand
            // Glow, stand, claws and orb are stacked from back to front, so the orb covers the
            // inner ends of the claws. The glow reaches 30 units and the orb 22, which leaves a
            // ring of light around it.
            s += Circle(48, 42, 30, "url(#aura)", 0);
            s += Path("M30 70 L66 70 L60 84 L36 84 Z", "$t");
            s += Stroke("M34 70 Q28 56 34 48 M62 70 Q68 56 62 48", "$t", 4);
            // The "orbfill" gradient is also supplied by Equipment, and its stops are material
            // tokens, so the orb takes the tier's colours without any work here.
            s += Circle(48, 42, 22, "url(#orbfill)");
            s += Circle(40, 34, 5, "#FFFFFF", 0);
            break;
        case 2: {  // a parry dagger with a wide guard
            std::string d = Poly({42, 56, 42, 16, 48, 6, 54, 16, 54, 56}, "$ml");
            d += Path("M26 54 Q48 66 70 54 L70 62 Q48 74 26 62 Z", "$t") +
                 Rect(44, 64, 8, 14, 2, std::string(kWood)) + Circle(48, 82, 4, "$t");
            s += Rotated(-35, 48, 48, d);
            break;
        }
        case 3:  // a round shield with the holy mark
            s += Circle(48, 48, 34, "$m");
            s += Circle(48, 48, 26, {}, 3, "$md");
            s += Rect(44, 26, 8, 44, 2, "$t", 2.5f) + Rect(28, 40, 40, 8, 2, "$t", 2.5f);
            break;
        default:  // a heater shield
            s += Path("M18 14 L78 14 L78 42 Q78 72 48 86 Q18 72 18 42 Z", "$m");
            s += Path("M26 20 L70 20 L70 42 Q70 64 48 76 Q26 64 26 42 Z", {}, 3, "$md");
            s += Path("M48 20 L48 76 M26 40 L70 40", {}, 5, "$t");
            break;
    }
    // The orb has no rim or plate for studs, so pc 1 is skipped.
    if (tier >= 2 && pc != 1) s += Circle(24, 20, 2.5f, "$ml", 1.5f) + Circle(72, 20, 2.5f, "$ml", 1.5f);
    // The gem goes to the orb's centre at (48, 42), slightly larger with r = 6; to the crossing of
    // the holy mark at (48, 44) on the round shield; and to the crossing of the trim lines at (48,
    // 40) on the heater shield.
    if (tier >= 3)
        s += GemInset(pc == 2 ? 34 : 48, pc == 1 ? 42 : pc == 2 ? 62 : pc == 3 ? 44 : 40, pc == 1 ? 6 : 5);
    return s;
}

}  // namespace

// Builds the complete SVG for one item: pick the material, draw the shape in tokens, lay it over
// the tile, add the gradients, then replace the tokens with real colours in one pass. The shape
// functions therefore never need to know the colours.
std::string Equipment(int pc, int type, int tier) {
    // An unknown class becomes 0, while a tier is pulled to the nearer end, so 0 becomes 1 and 9
    // becomes 4. Both must happen before the lookup below, which uses tier - 1 as an index.
    pc = pc < 0 || pc > 3 ? 0 : pc;
    tier = tier < 1 ? 1 : tier > 4 ? 4 : tier;
    const Material& m = kMaterials[static_cast<size_t>(FamilyOf(pc, type))][static_cast<size_t>(tier - 1)];
    std::string item;
    switch (type) {
        case 1:
            item = Helmet(pc, tier);
            break;
        case 2:
            item = Chest(pc, tier);
            break;
        case 3:
            item = Gloves(pc, tier);
            break;
        case 4:
            item = Weapon(pc, tier);
            break;
        case 5:
            item = Belt(pc, tier);
            break;
        case 6:
            item = Legs(pc, tier);
            break;
        case 7:
            item = Boots(pc, tier);
            break;
        // Any type other than 1 to 7 is drawn as a shield, so item is never left empty.
        default:
            item = Shield(pc, tier);
            break;
    }
    // The item sits a little inside the tile so the pips stay clear.
    // Long thin weapons are drawn larger so they read as boldly as the armour.
    const bool blade = type == 4 || (type == 8 && pc == 2);
    // SVG applies these transforms from right to left: the item's centre (48, 48) moves to the
    // origin, is scaled, then lands at (48, 45). At scale 0.86 a point at y = 86 ends at 45 + 38 *
    // 0.86, about 77.7, above the pips, which start at 82.
    std::string body = Tile(tier) + Group(item, blade ? "translate(48 45) scale(1.02) translate(-48 -48)"
                                                      : "translate(48 45) scale(0.86) translate(-48 -48)");
    // All three gradients are written for each item, even if its shape uses none of them, so the
    // ids used in Tile, Weapon and Shield can be resolved. The last two contain tokens and depend
    // on the substitution below.
    std::string defs = RadialGradient("legend", 0.5f, 0.45f, 0.7f, {{0, "#5A3A2A"}, {1, "#262B42"}}) +
                       RadialGradient("aura", 0.5f, 0.5f, 0.5f, {{0, "$g", 0.7f}, {1, "$g", 0}}) +
                       RadialGradient("orbfill", 0.35f, 0.3f, 0.75f, {{0, "$ml"}, {0.6f, "$m"}, {1, "$md"}});
    // Tiers 1 and 2 get the same colour for $t as for $md, so their trim looks like a darker part
    // of the material. Tier 3 gets a pale trim and tier 4 a gold one, whatever the family.
    std::string trim = tier == 4   ? std::string(kGold)
                       : tier == 3 ? Lighten(m.main, 0.5f)
                                   : Darken(m.main, 0.3f);
    // Substitution runs on the finished document, so it reaches the gradient stops as well as the
    // shapes. Since $m is also the beginning of $md and $ml, the result relies on whole token
    // names being matched. A new token in a shape needs an entry in this list.
    return Substitute(Doc(96, 96, body, defs, 3.5f), {{"m", m.main},
                                                      {"md", Darken(m.main, 0.3f)},
                                                      {"ml", Lighten(m.main, 0.4f)},
                                                      {"t", trim},
                                                      {"g", m.gem}});
}

// Unlike the equipment, a stone uses no tokens: the switch sets colour, and the gradients are
// built from it afterwards. Any kind other than 1 to 3 gives the training stone.
std::string Stone(int kind) {
    // Four rune stones, each its own outline and mark: learning (oval, open book), riches
    // (hexagon, coin), power (diamond, fist-sword), training (teardrop, rising chevrons).
    std::string s = Circle(48, 48, 44, "url(#aura)", 0);
    std::string colour;
    switch (kind) {
        case 1:
            colour = "#3A8FE0";
            s += Ellipse(48, 50, 30, 36, "url(#stone)");
            s += Path("M30 44 Q40 38 48 44 Q56 38 66 44 L66 62 Q56 56 48 62 Q40 56 30 62 Z", "#F2EEDF", 2.5f);
            s += Stroke("M48 44 L48 62", std::string(kInk), 2);
            break;
        case 2:
            colour = "#E0A82A";
            s += Poly(StarPoints(48, 50, 6, 36, 0, -90), "url(#stone)");
            s += Circle(48, 50, 14, "#FFE07A", 2.5f) +
                 Stroke("M48 42 L48 58 M43 46 L53 46 M43 54 L53 54", std::string(kInk), 2.5f);
            break;
        case 3:
            colour = "#D8383A";
            s += Poly({48, 10, 82, 50, 48, 88, 14, 50}, "url(#stone)");
            s += Poly({46, 30, 50, 30, 52, 56, 44, 56}, "#F2EEDF", 2) + Rect(38, 56, 20, 5, 2, "#F2EEDF", 2) +
                 Rect(45, 61, 6, 10, 1, "#F2EEDF", 2);
            break;
        default:
            colour = "#9B59D0";
            s += Path("M48 10 Q80 46 78 62 Q76 88 48 88 Q20 88 18 62 Q16 46 48 10 Z", "url(#stone)");
            s += Stroke("M34 70 L48 58 L62 70 M34 56 L48 44 L62 56", "#F2EEDF", 4.5f);
            break;
    }
    // This has to follow the switch because the stops are computed from colour, which is empty
    // until then. The shapes may name the gradients earlier, since ids are resolved only in the
    // finished document.
    std::string defs =
        RadialGradient("stone", 0.38f, 0.3f, 0.75f,
                       {{0, Lighten(colour, 0.55f)}, {0.5f, colour}, {1, Darken(colour, 0.4f)}}) +
        RadialGradient("aura", 0.5f, 0.5f, 0.5f, {{0, colour, 0.55f}, {1, colour, 0}});
    // The highlight is added last so that it lies on top of the stone's body, at the same place
    // for each kind.
    return Doc(96, 96, s + Circle(36, 32, 4, "#FFFFFF", 0), defs);
}

std::string Coin(bool piece) {
    // The piece that flies is a plain round coin; the icon adds a second coin behind.
    const float size = piece ? 24 : 32;
    std::string s;
    // Each detail is a fraction of the radius, so one drawing serves every size. With r = 11 the
    // inner ring has a radius of 6.82 and the central bar is 2.64 wide and 8.8 high.
    auto coin = [](float cx, float cy, float r) {
        return Circle(cx, cy, r, "#E8B838") + Circle(cx, cy, r * 0.62f, {}, r * 0.14f, "#B07A1E") +
               Rect(cx - r * 0.12f, cy - r * 0.4f, r * 0.24f, r * 0.8f, r * 0.1f, "#FFF1A8", 0) +
               Circle(cx - r * 0.45f, cy - r * 0.45f, r * 0.14f, "#FFFFFF", 0);
    };
    if (piece) {
        s += coin(12, 12, 9.5f);
    } else {
        // The rear coin must come first so that the front one overlaps it. Its far edge is at 19 +
        // 11 = 30, which leaves 2 units of the 32 for the outline.
        s += coin(19, 18, 11) + coin(13, 14, 11);
    }
    return Doc(size, size, s, {}, piece ? 2.0f : 2.5f);
}

std::string Gem(bool piece) {
    const float size = piece ? 24 : 32;
    // The gem is drawn once on a 24-unit grid and scaled to fit. For the piece k is 1; for the
    // icon it is 32 / 24, so the lower tip at (12, 21) lands at (16, 28).
    const float k = size / 24;
    std::string g = Poly({5, 9, 9, 4, 15, 4, 19, 9, 12, 21}, "#3AC8F0");
    // The facets reuse corners of the base outline and are painted over it, dark below y 9 and
    // light above. A change to the base corners has to be repeated here.
    g += Poly({5, 9, 19, 9, 12, 21}, "#1F8FD0", 1.2f) + Poly({9, 4, 12, 9, 15, 4}, "#9FEFFF", 1.2f);
    g += Circle(8.5f, 7, 1.2f, "#FFFFFF", 0);
    return Doc(size, size, Group(g, "scale(" + Num(k) + ")"), {}, 1.8f);
}

std::string Potion() {
    std::string s = Circle(48, 56, 40, "url(#aura)", 0);
    s += Rect(40, 10, 16, 10, 3, "#A0785A");
    s += Path("M42 20 L54 20 L54 34 Q76 42 76 62 Q76 86 48 86 Q20 86 20 62 Q20 42 42 34 Z", "#E8F0F8");
    // The liquid is drawn without an outline and keeps about 4 units inside the bottle at its
    // sides, so a rim of glass stays visible.
    s += Path("M24 58 Q48 50 72 58 Q74 82 48 82 Q22 82 24 58 Z", "url(#liquid)", 0);
    // Traces the bottle's contour a second time, now with no fill, so that its edge lies over the
    // liquid. It starts at another point but follows the same curve as the filled path above, and
    // the two must be changed together.
    s += Path("M20 62 Q20 42 42 34 L42 20 L54 20 L54 34 Q76 42 76 62 Q76 86 48 86 Q20 86 20 62 Z", {}, 3.5f);
    s += Stroke("M30 50 Q32 42 40 40", "#FFFFFF", 3);
    s += Path("M48 60 Q42 54 42 62 Q42 68 48 72 Q54 68 54 62 Q54 54 48 60 Z", "#FFFFFF", 1.5f);
    std::string defs = LinearGradient("liquid", 0, 0, 0, 1, {{0, "#FF5A5C"}, {1, "#A81C2A"}}) +
                       RadialGradient("aura", 0.5f, 0.5f, 0.5f, {{0, "#FF5A5C", 0.45f}, {1, "#FF5A5C", 0}});
    return Doc(96, 96, s, defs);
}

}  // namespace bm::art::parts
