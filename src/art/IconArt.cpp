// Icons and pictures: ability buttons, achievement medals, class portraits, the death and
// revival pictures, the app icon and the two hit markers.
#include <array>

#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

namespace {

constexpr std::string_view kBone = "#F4EEDC";
constexpr std::string_view kGoldI = "#E8B838";
constexpr std::string_view kSteel = "#C8D0DC";

// Class colours: Warrior, Mage, Rogue, Cleric.
constexpr std::array<const char*, 4> kClassColour = {"#B8402E", "#3A5FC8", "#3E8A4A", "#C8922A"};

// Gives the ink colour as a std::string of its own, made afresh on each call.
std::string Ink() {
    return std::string(kInk);
}

// ---- Class emblems, drawn in a 96-unit frame around (48, 48) ----

std::string SwordEmblem(std::string_view blade = kSteel) {
    // The emblem is symmetrical about x = 48, so AppIcon can cross two swords by rotation alone.
    // Blade parts come first, then guard, grip and pommel.
    std::string b =
        Poly({42, 64, 42, 18, 48, 8, 54, 18, 54, 64}, blade) + Stroke("M48 16 L48 60", "#8A94A4", 2.5f);
    b += Rect(32, 62, 32, 8, 3, std::string(kGoldI)) + Rect(44, 70, 8, 12, 2, "#6B4A2E") +
         Circle(48, 86, 5, std::string(kGoldI));
    return b;
}
// The shaft is stroked twice along one line, 12 wide in ink and then 6 wide in brown, which leaves
// a 3-unit outline on each side. Many symbols below use the same pair of strokes, and the ink must
// come first or it would hide the colour.
std::string StaffEmblem() {
    std::string s = Stroke("M48 88 L48 26", Ink(), 12) + Stroke("M48 88 L48 26", "#8A5A34", 6);
    // Needs the "emblemglow" gradient from EmblemDefs in the document that uses this emblem;
    // IconDefs includes it.
    s += Circle(48, 20, 14, "url(#emblemglow)", 0);
    s += Poly(StarPoints(48, 20, 5, 12, 5), "#9FE8FF", 2.5f);
    return s;
}
std::string DaggerEmblem() {
    std::string s =
        Path("M44 60 Q38 38 50 12 Q56 38 56 60 Z", std::string(kSteel)) + Rect(34, 58, 30, 7, 3, "#3E8A4A");
    s += Rect(45, 65, 8, 16, 2, "#4A3424") + Circle(49, 84, 4.5f, "#3E8A4A");
    return s;
}
std::string HammerEmblem() {
    std::string s = Stroke("M48 32 L48 88", Ink(), 12) + Stroke("M48 32 L48 88", "#8A5A34", 6);
    // The head is drawn after the handle so that it covers the handle's upper end, and the gold
    // cross goes on top of the head.
    s += Rect(24, 14, 48, 24, 4, std::string(kSteel)) + Rect(20, 18, 8, 16, 2, "#9AA4B4") +
         Rect(68, 18, 8, 16, 2, "#9AA4B4");
    s += Rect(45, 18, 6, 16, 1, std::string(kGoldI), 2) + Rect(40, 23, 16, 6, 1, std::string(kGoldI), 2);
    return s;
}
// Class 0 and any value outside 1 to 3 give the sword.
std::string Emblem(int pc) {
    switch (pc) {
        case 1:
            return StaffEmblem();
        case 2:
            return DaggerEmblem();
        case 3:
            return HammerEmblem();
        default:
            return SwordEmblem();
    }
}

// Kept apart from the staff drawing because gradients are handed to Doc separately from the body.
std::string EmblemDefs() {
    return RadialGradient("emblemglow", 0.5f, 0.5f, 0.5f, {{0, "#9FE8FF", 0.8f}, {1, "#9FE8FF", 0}});
}

// A round ability button in the class colour.
std::string AbilityBase(int pc) {
    // The index is not checked here; AbilityIcon guarantees 0 to 3. The disc's "btn" gradient
    // comes from IconDefs, which must be given the same class colour for the button to match its
    // ring.
    std::string c = kClassColour[static_cast<size_t>(pc)];
    return Circle(48, 48, 43, "url(#btn)", 4) + Circle(48, 48, 37, {}, 2, Lighten(c, 0.35f));
}

// Returns only the symbol, in the 96-unit frame, to be laid over AbilityBase. Later pieces cover
// earlier ones, so the order of the appends within a case is part of the drawing. AbilityIcon
// limits type to 1 to 12, so the default case serves 12.
std::string AbilitySymbol(int type) {
    std::string s;
    switch (type) {
        case 1: {  // Shield Slam: a shield striking, with the impact
            // The burst goes in first so that the shield appears in front of it.
            s += Poly(StarPoints(62, 36, 8, 24, 10), "#FFE07A", 3);
            // Shield and cross are joined into one string so that a single rotation tilts them
            // together.
            std::string sh = Path("M26 28 L62 28 L62 48 Q62 68 44 78 Q26 68 26 48 Z", std::string(kSteel)) +
                             Path("M44 30 L44 74 M28 46 L60 46", {}, 4, "#B8402E");
            s += Rotated(-15, 44, 52, sh);
            s += Stroke("M14 66 L24 62 M12 54 L22 54 M16 42 L24 46", "#FFFFFF", 3);
            break;
        }
        case 2:  // Reinforce: a shield with rising plates
            s += Path("M22 22 L74 22 L74 46 Q74 72 48 84 Q22 72 22 46 Z", std::string(kSteel));
            s += Stroke("M34 56 L48 44 L62 56 M34 70 L48 58 L62 70", "#3A6FD8", 5);
            s += Stroke("M48 22 L48 36", "#FFFFFF", 3);
            break;
        case 3: {  // Berserker: crossed axes in a red rage
            s += Circle(48, 48, 30, "url(#rage)", 0);
            // The blade lies only on the right of the handle, so the drawing is not symmetrical.
            auto axe = [](float deg) {
                std::string a = Stroke("M48 14 L48 86", Ink(), 10) + Stroke("M48 14 L48 86", "#8A5A34", 5);
                a += Path("M46 14 Q80 4 82 40 Q64 34 46 44 Z", std::string(kSteel)) +
                     Stroke("M52 18 Q74 14 76 34", "#FFFFFF", 2);
                return Rotated(deg, 48, 50, a);
            };
            // The second axe is a mirror image rather than a turn by +32 degrees, which would
            // leave both blades on the same side of their handles.
            s += axe(-32) + Mirror(48, axe(-32));
            break;
        }
        case 4: {  // Ice Nova: a snowflake
            // One arm with its side branches, in ink 9 wide and then in pale blue 4 wide, leaving
            // 2.5 units of outline on each side.
            std::string arm =
                Stroke("M48 48 L48 12 M48 24 L40 16 M48 24 L56 16 M48 34 L40 28 M48 34 L56 28", Ink(), 9) +
                Stroke("M48 48 L48 12 M48 24 L40 16 M48 24 L56 16 M48 34 L40 28 M48 34 L56 28", "#D6F6FF", 4);
            // Six copies at 0, 60, 120, 180, 240 and 300 degrees complete the flake.
            for (int i = 0; i < 6; ++i) s += Rotated(60.0f * i, 48, 48, arm);
            // Drawn last to cover the centre, where the ink of later arms falls across the colour
            // of earlier ones.
            s += Poly(StarPoints(48, 48, 6, 9, 5, -90), "#9FE8FF", 2.5f);
            break;
        }
        case 5:  // Fireball: a flaming ball with its tail
            s += Path("M20 76 Q18 40 52 22 Q44 36 56 34 Q50 44 64 42 Q76 70 48 80 Q30 84 20 76 Z", "#FF7A2A");
            s += Path("M30 70 Q30 50 50 40 Q48 50 58 50 Q64 68 46 74 Q36 76 30 70 Z", "#FFD36A", 2.5f);
            s += Circle(64, 58, 16, "#FF9A3A") + Circle(64, 58, 9, "#FFF1A8", 2.5f);
            break;
        case 6:  // Mage Armor: a figure inside a rune shield
            // The same points are used before and after the figure: first filled as the
            // background, then again as a line, so that the figure stands inside the shield and
            // behind its edge.
            s += Poly(StarPoints(48, 50, 6, 34, 0, -90), "url(#rune)", 3, "#9FE8FF");
            s += Circle(48, 36, 8, "#F2EEDF", 3) + Path("M34 72 Q34 50 48 48 Q62 50 62 72 Z", "#F2EEDF", 3);
            s += Poly(StarPoints(48, 50, 6, 34, 0, -90), {}, 3, "#9FE8FF");
            break;
        case 7:  // Poison: a green drop and bubbles
            s += Path("M44 14 Q70 44 68 60 Q66 82 44 82 Q22 82 22 60 Q20 44 44 14 Z", "#6AD04A");
            s += Circle(38, 62, 6, "#1E3A1E", 0) + Circle(52, 62, 6, "#1E3A1E", 0) +
                 Rect(42, 70, 6, 5, 1, "#1E3A1E", 0);
            s += Circle(70, 30, 6, "#9AF07A", 2.5f) + Circle(76, 48, 4, "#9AF07A", 2.5f) +
                 Circle(32, 40, 3, "#FFFFFF", 0);
            break;
        case 8:  // Flurry: three quick slashes
            for (int i = 0; i < 3; ++i) {
                // Offsets are −14, 0 and 14. The vertical terms take only a fifth of that, so the
                // slashes start at x 8, 22 and 36 but at y 71.2, 74 and 76.8.
                float o = static_cast<float>(i) * 14 - 14;
                std::string d = D("M", 22 + o, 74 + o * 0.2f, "Q", 40 + o, 40, 74 + o, 20 + o * 0.2f);
                s += Stroke(d, Ink(), 11) + Stroke(d, "#FFFFFF", 5);
            }
            break;
        case 9:  // Evasion: a swerving arrow with speed lines
            s += Stroke("M20 70 Q48 76 58 50 Q66 30 80 24", Ink(), 12) +
                 Stroke("M20 70 Q48 76 58 50 Q66 30 80 24", "#9AF07A", 6);
            s += Poly({70, 16, 86, 18, 80, 34}, "#9AF07A", 3);
            s += Stroke("M16 40 L34 40 M22 52 L40 52", "#FFFFFF", 4);
            break;
        case 10:  // Holy Shock: a bolt in a halo
            s += Circle(48, 48, 28, {}, 4, "#FFF1A8");
            s += Poly({54, 10, 30, 52, 46, 52, 38, 86, 66, 40, 50, 40}, "#FFD34A", 3);
            break;
        case 11:  // Heal: a heart with a cross, and sparkles
            // The heart comes first, and the two bars of the cross overlap at its middle.
            s +=
                Path("M48 80 Q14 58 18 36 Q22 18 40 22 Q46 24 48 30 Q50 24 56 22 Q74 18 78 36 Q82 58 48 80 Z",
                     "#6AD08A");
            s += Rect(43, 34, 10, 30, 2, "#FFFFFF", 2.5f) + Rect(33, 44, 30, 10, 2, "#FFFFFF", 2.5f);
            s += Poly(StarPoints(78, 18, 4, 7, 2.5f, 0), "#FFFFFF", 1.5f);
            break;
        default: {  // Divine Shield: a golden dome with wings
            // Only the left wing is described; Mirror makes the right one about x = 48. Both are
            // added before the dome so that it overlaps their inner ends.
            std::string wing =
                Path("M26 62 Q4 56 4 34 Q14 44 24 44 Q10 38 10 26 Q22 36 30 38 Q22 30 22 22 Q32 32 36 44 Z",
                     "#F4EEDC");
            s += wing + Mirror(48, wing);
            s += Circle(48, 50, 28, "url(#dome)", 3.5f, "#FFF1A8");
            s += Poly(StarPoints(48, 50, 4, 12, 4, 0), "#FFFFFF", 2);
            s += Stroke("M30 42 Q34 30 46 26", "#FFFFFF", 3);
            break;
        }
    }
    return s;
}

// Supplies the gradients that the url(#...) fills in the ability, medal, portrait and mode icons
// refer to by name. The base colour shapes only "btn", running from lighter through the colour
// itself at 0.7 to darker at the rim; the others are fixed. Renaming an id here means changing
// each fill that uses it.
std::string IconDefs(std::string_view base) {
    return RadialGradient("btn", 0.4f, 0.35f, 0.7f,
                          {{0, Lighten(base, 0.25f)}, {0.7f, std::string(base)}, {1, Darken(base, 0.4f)}}) +
           RadialGradient("rage", 0.5f, 0.5f, 0.5f, {{0, "#FF3A2A", 0.8f}, {1, "#FF3A2A", 0}}) +
           RadialGradient("rune", 0.5f, 0.5f, 0.5f, {{0, "#3A6FD8", 0.3f}, {1, "#9FE8FF", 0.7f}}) +
           RadialGradient("dome", 0.4f, 0.3f, 0.8f, {{0, "#FFF8D0", 0.9f}, {1, "#E8B838", 0.8f}}) +
           RadialGradient("medal", 0.4f, 0.35f, 0.7f, {{0, "#FFF1A8"}, {0.6f, "#E8B838"}, {1, "#A8761E"}}) +
           EmblemDefs();
}

}  // namespace

std::string AbilityIcon(int type) {
    // A type out of range falls back to 1. This must precede the division below, whose result is
    // used as an array index.
    type = type < 1 || type > 12 ? 1 : type;
    // Abilities come in threes per class: types 1 to 3 give 0, and type 7 gives 6 / 3 = 2, the
    // Rogue.
    const int pc = (type - 1) / 3;
    return Doc(96, 96, AbilityBase(pc) + AbilitySymbol(type),
               IconDefs(kClassColour[static_cast<size_t>(pc)]));
}

std::string AchievementIcon(int icon) {
    // A medal: the rim tells the family (gold for totals, silver with a flag for a Campaign,
    // dark with horns for a Boss Lair), the centre tells what was done.
    std::string s;
    std::string face = "#2A2F48";
    // These two ranges choose the rim and the decoration, and together they cover the icons that
    // reach the default case with a class emblem.
    const bool campaign = icon >= 3 && icon <= 6;
    const bool lair = icon >= 7 && icon <= 10;
    // Ribbon tails.
    s += Poly({30, 60, 20, 92, 32, 86, 40, 94, 46, 64}, "#C0392B") +
         Poly({66, 60, 76, 92, 64, 86, 56, 94, 50, 64}, "#C0392B");
    // Flag and horns, like the ribbon, are added before the rim so that the disc is painted over
    // anything reaching under it.
    if (campaign) s += Stroke("M48 20 L48 4", Ink(), 4) + Poly({48, 4, 70, 8, 48, 14}, "#3E8A4A", 2.5f);
    if (lair) s += Path("M30 26 Q18 14 22 2 Q30 14 40 18 Z M66 26 Q78 14 74 2 Q66 14 56 18 Z", "#C23B5A", 3);
    std::string rim = lair ? "#6A5A7A" : campaign ? "#C8D0DC" : "url(#medal)";
    // The rim is a full disc of radius 34; the face of radius 26 on top leaves a ring 8 units
    // wide.
    s += Circle(48, 46, 34, rim);
    s += Circle(48, 46, 26, face, 3);
    std::string c;
    switch (icon) {
        case 0:  // monster kills: a fanged monster face
            c += Path("M30 52 Q30 28 48 28 Q66 28 66 52 L62 60 L56 54 L48 62 L40 54 L34 60 Z", "#7DBE4F", 3);
            c += Circle(41, 44, 4, "#FFF1A8", 2) + Circle(55, 44, 4, "#FFF1A8", 2);
            c += Poly({40, 52, 43, 58, 46, 52}, std::string(kBone), 1.5f) +
                 Poly({50, 52, 53, 58, 56, 52}, std::string(kBone), 1.5f);
            break;
        case 1:  // boss kills: a crowned skull
            c +=
                Path("M34 48 Q34 32 48 32 Q62 32 62 48 L58 56 L58 62 L38 62 L38 56 Z", std::string(kBone), 3);
            c += Circle(42, 47, 4, Ink(), 0) + Circle(54, 47, 4, Ink(), 0);
            c += Poly({34, 30, 34, 20, 41, 26, 48, 16, 55, 26, 62, 20, 62, 30}, std::string(kGoldI), 2.5f);
            break;
        case 2:  // coins: a stack
            // Coins are stacked from the bottom up at y 60, 51 and 42, each overlapping the one
            // beneath. The bright top coin continues the step of 9 to y 33.
            for (int i = 0; i < 3; ++i) c += Ellipse(48, 60 - 9.0f * i, 14, 6, std::string(kGoldI), 2.5f);
            c += Ellipse(48, 33, 14, 6, "#FFF1A8", 2.5f);
            break;
        case 11:  // Endless: an infinity loop
            c += Stroke(
                     "M48 46 Q38 32 30 40 Q24 46 30 52 Q38 60 48 46 Q58 32 66 40 Q72 46 66 52 Q58 60 48 46 Z",
                     Ink(), 9) +
                 Stroke(
                     "M48 46 Q38 32 30 40 Q24 46 30 52 Q38 60 48 46 Q58 32 66 40 Q72 46 66 52 Q58 60 48 46 Z",
                     "#6AF0FF", 4);
            break;
        case 12:  // Campaign points: a star
            c += Poly(StarPoints(48, 47, 5, 20, 8), std::string(kGoldI), 3);
            break;
        case 13:  // ranks: chevrons
            c += Stroke("M34 62 L48 52 L62 62 M34 50 L48 40 L62 50 M34 38 L48 28 L62 38", Ink(), 9) +
                 Stroke("M34 62 L48 52 L62 62 M34 50 L48 40 L62 50 M34 38 L48 28 L62 38", "#9B59D0", 4);
            break;
        default:  // a class's Campaign or Boss Lair
            // Both families start at a Warrior four apart, so one formula serves them: icon 3
            // gives 0, icon 7 gives 4 % 4 = 0 and icon 10 gives 7 % 4 = 3. The transform applies
            // from right to left: it moves the emblem's centre to the origin, halves it, and
            // places it on the medal's centre. The sword tip at y 8 thus ends at 46 − 20 = 26,
            // inside the face.
            c += Group(Emblem((icon - 3) % 4), "translate(48 46) scale(0.5) translate(-48 -48)");
            break;
    }
    s += c;
    // The medals rely on "medal" for the gold rim and on "emblemglow" when the Mage's staff is
    // shown.
    return Doc(96, 96, s, IconDefs("#2A2F48"));
}

std::string ClassPortrait(int pc) {
    // A class out of range becomes the Warrior, before the value indexes the colour table.
    pc = pc < 0 || pc > 3 ? 0 : pc;
    const std::string colour = kClassColour[static_cast<size_t>(pc)];
    const std::string skin = "#F0C49A";
    std::string s = Circle(64, 64, 60, "url(#btn)", 4);
    s += Circle(64, 64, 52, {}, 2.5f, Lighten(colour, 0.35f));
    std::string bust;
    // Each bust is painted from back to front over the disc, in a 128-unit frame centred on x =
    // 64, so moving a line changes what hides what.
    switch (pc) {
        case 1:  // Mage: tall starry hat, long beard, robe
            bust += Path("M24 124 Q28 92 64 88 Q100 92 104 124 Z", "#3A5FC8");
            // This part of the beard lies behind the face; the second, shaped piece after the face
            // gives the front of the beard and the moustache line.
            bust += Path("M46 70 Q64 120 82 70 Z", "#E8E8F0");
            bust += Ellipse(64, 64, 17, 19, skin);
            bust += Path("M44 70 Q64 112 84 70 Q74 80 64 78 Q54 80 44 70 Z", "#E8E8F0", 3);
            bust += Circle(57, 62, 2.5f, Ink(), 0) + Circle(71, 62, 2.5f, Ink(), 0);
            // The brim is drawn after the face so that it sits over the forehead, and the cone
            // follows so that it rises from the brim.
            bust += Path("M30 50 Q64 38 98 50 Q96 56 64 56 Q32 56 30 50 Z", "#2A4AA8");
            bust += Path("M42 50 Q52 26 72 6 Q74 28 86 50 Z", "#2A4AA8");
            bust += Poly(StarPoints(64, 36, 5, 6, 2.5f), std::string(kGoldI), 1.5f) +
                    Circle(76, 22, 2.5f, std::string(kGoldI), 1.5f);
            break;
        case 2:  // Rogue: hood, mask, keen eyes
            bust += Path("M22 124 Q26 90 64 86 Q102 90 106 124 Z", "#2E6A3A");
            bust += Path("M64 20 Q98 24 100 64 Q100 92 64 96 Q28 92 28 64 Q30 24 64 20 Z", "#3E8A4A");
            bust += Ellipse(64, 64, 20, 24, skin);
            bust += Path("M44 68 Q64 62 84 68 L82 84 Q64 94 46 84 Z", "#1E2A22", 3);
            bust += Stroke("M50 56 L60 58 M78 56 L68 58", Ink(), 3);
            bust += Ellipse(56, 61, 3, 2.5f, "#7DFFB5", 1.5f) + Ellipse(72, 61, 3, 2.5f, "#7DFFB5", 1.5f);
            // Follows the hood's upper edge again in a darker green, with a lower arch as its
            // inner edge, to make a band above the face.
            bust += Path("M64 20 Q98 24 100 64 Q96 40 64 36 Q32 40 28 64 Q30 24 64 20 Z", "#2E6A3A", 3);
            break;
        case 3:  // Cleric: halo, white hood with gold, gentle face
            // The halo has to come first so that the hood covers its lower part and it appears
            // behind the head.
            bust += Circle(64, 40, 30, {}, 5, "#FFF1A8");
            bust += Path("M22 124 Q26 90 64 86 Q102 90 106 124 Z", "#F2EEDF");
            bust += Rect(60, 92, 8, 28, 1, std::string(kGoldI), 2.5f) +
                    Rect(52, 100, 24, 8, 1, std::string(kGoldI), 2.5f);
            bust += Path("M64 28 Q94 30 94 66 L90 90 L38 90 L34 66 Q34 30 64 28 Z", "#F2EEDF");
            bust += Ellipse(64, 66, 18, 21, skin);
            bust += Stroke("M54 64 Q57 61 60 64 M68 64 Q71 61 74 64", Ink(), 2.5f);
            bust += Stroke("M58 76 Q64 80 70 76", Ink(), 2.5f);
            bust += Path("M44 46 Q64 36 84 46", {}, 4, std::string(kGoldI));
            break;
        default:  // Warrior: steel helm with a plume, pauldrons
            bust += Path("M20 124 Q22 94 64 90 Q106 94 108 124 Z", "#8A94A4");
            bust +=
                Ellipse(30, 100, 16, 12, std::string(kSteel)) + Ellipse(98, 100, 16, 12, std::string(kSteel));
            bust += Ellipse(64, 68, 18, 20, skin);
            bust += Path("M46 80 Q64 96 82 80 Q78 90 64 92 Q50 90 46 80 Z", "#8A5A34", 2.5f);
            bust += Path("M64 12 Q84 8 96 24 Q80 18 70 26 Z", "#D8383A", 3);
            // Helm and cheek guards are one outline with a notch from x 48 to 80 below y 52, which
            // leaves the face drawn earlier visible. The nose guard then hangs from the top of
            // that notch, between the eyes.
            bust +=
                Path("M42 62 Q40 28 64 26 Q88 28 86 62 L80 64 L80 52 L48 52 L48 64 Z", std::string(kSteel));
            bust += Rect(61, 52, 6, 18, 2, "#9AA4B4", 2.5f);
            bust += Circle(56, 62, 2.5f, Ink(), 0) + Circle(72, 62, 2.5f, Ink(), 0);
            bust += Stroke("M51 57 L60 59 M77 57 L68 59", Ink(), 2.5f);
            break;
    }
    s += bust;
    // Passing the class colour makes the "btn" disc agree with the ring added above.
    return Doc(128, 128, s, IconDefs(colour));
}

std::string DeathPicture() {
    std::string s = Circle(64, 64, 60, "url(#night)", 4);
    // The crescent is a pale disc partly covered by a second one shifted up and to the right. The
    // cover is a flat colour between the two ends of "night", so a change to that gradient calls
    // for a matching change here.
    s += Circle(92, 34, 12, "#F2EEDF", 0) + Circle(98, 30, 10, "#2A2F48", 0);
    s += Path("M14 100 Q64 86 114 100 L110 112 Q64 126 18 112 Z", "#3E5A3A", 0);
    s += Path("M38 104 L38 56 Q38 30 64 30 Q90 30 90 56 L90 104 Z", "#9AA0AE");
    s += Path("M44 100 L44 58 Q44 38 64 38 Q84 38 84 58 L84 100", {}, 2.5f, "#C8CCD6");
    s += Path("M52 60 Q52 46 64 46 Q76 46 76 60 L72 66 L72 72 L56 72 L56 66 Z", std::string(kBone), 3);
    s += Circle(59, 58, 3.5f, Ink(), 0) + Circle(69, 58, 3.5f, Ink(), 0);
    s += Stroke("M58 82 L70 82 M64 76 L64 94", "#5A6070", 4);
    // Added after the stone so that the mound hides its foot: the stone ends at y 104, while the
    // mound's upper edge reaches y 102 at the middle. The grass blades then grow from the mound.
    s += Path("M26 108 Q64 96 102 108 L100 116 Q64 106 28 116 Z", "#4E7A3A", 3);
    s += Stroke("M30 106 L28 98 M36 104 L38 96 M92 104 L90 96 M98 106 L100 98", "#6E9A4A", 3);
    std::string defs = LinearGradient("night", 0, 0, 0, 1, {{0, "#1E2235"}, {1, "#3A4160"}});
    return Doc(128, 128, s, defs);
}

std::string RevivalPicture() {
    std::string s = Circle(64, 64, 60, "url(#sun)", 4);
    // The left wing only; its mirror image about x = 64 gives the right one, and the bottle
    // painted later covers where they meet it.
    std::string wing = Path(
        "M44 66 Q16 60 10 34 Q24 46 34 44 Q20 38 18 26 Q32 38 46 40 Q38 32 38 24 Q48 36 54 50 Z", "#FFF8E0");
    s += wing + Mirror(64, wing);
    s += Rect(56, 22, 16, 10, 3, "#A0785A");
    s += Path("M58 32 L70 32 L70 46 Q90 54 90 74 Q90 98 64 98 Q38 98 38 74 Q38 54 58 46 Z", "#E8F0F8");
    s += Path("M42 70 Q64 62 86 70 Q88 94 64 94 Q40 94 42 70 Z", "url(#elixir)", 0);
    // Repeats the bottle's outline without the pale glass colour, so that the edge lies over the
    // elixir while the liquid stays visible.
    s += Path("M38 74 Q38 54 58 46 L58 32 L70 32 L70 46 Q90 54 90 74 Q90 98 64 98 Q38 98 38 74 Z", {}, 3.5f);
    s += Poly(StarPoints(64, 78, 4, 9, 3, 0), "#FFFFFF", 1.5f);
    s += Stroke("M48 62 Q50 54 56 52", "#FFFFFF", 3);
    std::string defs =
        RadialGradient("sun", 0.5f, 0.45f, 0.6f, {{0, "#FFF1A8"}, {0.6f, "#E8B838"}, {1, "#B97C2B"}}) +
        LinearGradient("elixir", 0, 0, 0, 1, {{0, "#FF6A5C"}, {1, "#C81C3A"}});
    return Doc(128, 128, s, defs);
}

std::string AppIcon() {
    std::string s = Rect(6, 6, 180, 180, 36, "url(#appbg)", 6);
    s += Rect(16, 16, 160, 160, 28, {}, 3, "#B97C2B");
    s += Path("M56 50 L136 50 L136 96 Q136 140 96 162 Q56 140 56 96 Z", "#D8383A", 6);
    s += Path("M66 60 L126 60 L126 96 Q126 130 96 148 Q66 130 66 96 Z", "#A82A2E", 3);
    // Moves the emblem's centre from (48, 48) to (96, 96) and enlarges it 1.4 times; the tip, 40
    // units above the centre, ends 56 above it at y 40.
    std::string sword = Group(SwordEmblem(), "translate(96 96) scale(1.4) translate(-48 -48)");
    // Turning about the same centre point makes the two swords cross in the middle of the shield.
    s += Rotated(-35, 96, 96, sword) + Rotated(35, 96, 96, sword);
    s += Poly(StarPoints(96, 40, 5, 14, 6), "#E8B838", 4);
    // One gradient is enough because the sword emblem uses none. The staff emblem in its place
    // would also need EmblemDefs.
    std::string defs = RadialGradient("appbg", 0.5f, 0.4f, 0.75f, {{0, "#3A4160"}, {1, "#11131F"}});
    return Doc(192, 192, s, defs, 5);
}

// A mode other than 0 or 1 is drawn as the Boss Lair. The switch and the base colour near the end
// make that choice separately, so a new mode has to be added to both.
std::string ModeIcon(int mode) {
    std::string s = Circle(48, 48, 44, "url(#btn)", 4);
    switch (mode) {
        case 0:  // the Campaign: a keep with its banner on a hill
            // The hill comes first, and the keep, its battlements, gate and banner are built up
            // over it.
            s += Path("M10 78 Q48 60 86 78 L86 84 Q48 96 10 84 Z", "#4E8A34", 3);
            s += Rect(30, 40, 36, 34, 1, "#B7B19C") + Rect(38, 24, 20, 20, 1, "#C8C2AE");
            s += Path("M30 40 L30 32 L36 32 L36 40 M42 40 L42 32 L48 32 M54 32 L60 32 L60 40 M66 40 L66 32",
                      {}, 3);
            s += Rect(43, 56, 10, 18, 4, "#4A3424", 2.5f);
            s += Stroke("M48 24 L48 8", Ink(), 3) + Poly({48, 8, 66, 12, 48, 18}, "#D8383A", 2.5f);
            break;
        case 1: {  // Endless: a sword inside a never-ending loop
            // The arc flags 1 1 ask for the longer way round, clockwise over the top, leaving a
            // gap at the bottom right of the circle. The arrowhead is placed over the arc's end
            // there.
            std::string loop = "M24 58 A26 26 0 1 1 70 62";
            s += Stroke(loop, Ink(), 12) + Stroke(loop, "#6AF0FF", 6);
            s += Poly({62, 54, 80, 60, 66, 74}, "#6AF0FF", 3);
            // At 0.55 scale about the centre the sword spans roughly y 26 to 72, which fits inside
            // the loop.
            s += Group(SwordEmblem(), "translate(48 48) scale(0.55) translate(-48 -48)");
            break;
        }
        default:  // the Boss Lair: a horned gate glowing red
            s += Circle(48, 54, 30, "url(#rage)", 0);
            s += Path("M22 84 L22 46 Q22 22 48 22 Q74 22 74 46 L74 84 Z", "#4A4458");
            s += Path("M32 84 L32 50 Q32 32 48 32 Q64 32 64 50 L64 84 Z", "#1A0E14", 3);
            s += Path("M26 32 Q8 22 12 4 Q20 20 34 24 Z M70 32 Q88 22 84 4 Q76 20 62 24 Z",
                      std::string(kBone), 3);
            s += Circle(42, 56, 3.5f, "#FF5A3A", 0) + Circle(54, 56, 3.5f, "#FF5A3A", 0);
            break;
    }
    // Selects the button colour to suit the scene; it reaches the disc through the "btn" gradient.
    const char* base = mode == 0 ? "#3E8A4A" : mode == 1 ? "#2A6A8A" : "#6A2A3A";
    return Doc(96, 96, s, IconDefs(base));
}

std::string Lock() {
    // The shackle is drawn before the body, whose top edge at y 15 covers the shackle's ends at y
    // 16.
    std::string s = Path("M10 16 L10 11 Q10 4 16 4 Q22 4 22 11 L22 16", {}, 3.5f, "#A9A48F");
    s += Rect(6, 15, 20, 14, 3, std::string(kGoldI), 2.5f);
    s += Circle(16, 21, 2.5f, Ink(), 0) + Rect(15, 22, 2, 4, 1, Ink(), 0);
    return Doc(32, 32, s, {}, 2.5f);
}

std::string Spark() {
    // A soft glow that fades to full transparency at its edge, with the star on top; "spark" is
    // defined just below.
    std::string s = Circle(16, 16, 15, "url(#spark)", 0);
    s += Poly(StarPoints(16, 16, 4, 13, 3.5f), "#FFF1A8", 2);
    std::string defs = RadialGradient("spark", 0.5f, 0.5f, 0.5f, {{0, "#FFE07A", 0.8f}, {1, "#FFE07A", 0}});
    return Doc(32, 32, s, defs, 2);
}

std::string HitMarker(bool magic) {
    std::string s;
    // The magic marker is finished and returned inside this branch because it alone needs a
    // gradient. Its layers shrink from the glow of radius 72 to the white core of radius 10, so
    // each leaves a border of the one beneath.
    if (magic) {
        s += Circle(80, 80, 72, "url(#burst)", 0);
        s += Poly(StarPoints(80, 80, 8, 62, 22), "#B060F0", 4);
        s += Poly(StarPoints(80, 80, 8, 36, 14, -67.5f), "#E8B8FF", 3);
        s += Circle(80, 80, 10, "#FFFFFF", 0);
        std::string defs =
            RadialGradient("burst", 0.5f, 0.5f, 0.5f, {{0, "#E05CFF", 0.6f}, {1, "#E05CFF", 0}});
        return Doc(160, 160, s, defs);
    }
    for (int i = 0; i < 3; ++i) {
        // Offsets of −30, 0 and 30 shift whole curves sideways: they start at x 10, 40 and 70 and
        // end at x 80, 110 and 140.
        float o = static_cast<float>(i - 1) * 30;
        std::string d = D("M", 40 + o, 24, "Q", 60 + o, 80, 110 + o, 136);
        // Three strokes on one curve, from wide to narrow: ink 18, red 11 and a pale core of 4,
        // leaving 3.5 units of ink and 3.5 of red on each side.
        s += Stroke(d, Ink(), 18) + Stroke(d, "#D8383A", 11) + Stroke(d, "#FFD0C8", 4);
    }
    return Doc(160, 160, s);
}

}  // namespace bm::art::parts
