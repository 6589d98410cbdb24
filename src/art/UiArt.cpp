// Interface chrome in the night-blue look: panel and dialog frames, buttons, the close cross,
// group arrows, status bar troughs and fills, the pause cover, item slots, the cool-down
// overlay, tick boxes, the menu button, the tap hint and the quality frames.
#include <array>
#include <string>

#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

namespace {

// These must stay in "#RRGGBB" form, because Darken and Lighten read a text that lacks the # or is
// too short as black.
constexpr std::string_view kPanel = "#1E2235";
constexpr std::string_view kEdge = "#3A4160";
constexpr std::string_view kGoldU = "#B97C2B";
constexpr std::string_view kText = "#F2EEDF";

// Returns an owning copy. Passed straight into a string_view parameter, the temporary lives until
// the full expression ends; a view of it must not be kept longer.
std::string S(std::string_view v) {
    return std::string(v);
}

// Paints from back to front: body, title band, gold rule, inner edge, studs. The offsets from the
// border are fixed units, so a larger w or h stretches only the middle and leaves the band and
// corners the same size.
std::string Frame(float w, float h, bool dialog) {
    // Strokes are centred on the edge, so a width of 4 at an inset of 3 covers 1 to 5 and stays
    // inside the picture.
    std::string s = Rect(3, 3, w - 6, h - 6, 16, "url(#panel)", 4);
    // A darker title band under a gold rule; the game writes the title into it.
    s += Path(D("M", 9, 56, "L", 9, 20, "Q", 9, 9, 20, 9, "L", w - 20, 9, "Q", w - 9, 9, w - 9, 20, "L",
                w - 9, 56, "Z"),
              Darken(kPanel, 0.3f), 0);
    s += Stroke(D("M", 24, 56, "L", w - 24, 56), S(kGoldU), 2);
    // This follows the band's outer edge, with its corner radius of 11 matching the band's curve
    // from 9 to 20. It is drawn after the band so that the line stays visible on top.
    s += Rect(9, 9, w - 18, h - 18, 11, {}, 2, dialog ? S(kGoldU) : S(kEdge));
    // Gold studs at the corners.
    for (auto [x, y] :
         std::array<std::pair<float, float>, 4>{{{16, 16}, {w - 16, 16}, {16, h - 16}, {w - 16, h - 16}}}) {
        s += Poly({x, y - 6, x + 6, y, x, y + 6, x - 6, y}, S(kGoldU), 2);
    }
    std::string defs =
        LinearGradient("panel", 0, 0, 0, 1, {{0, Lighten(kPanel, 0.06f)}, {1, Darken(kPanel, 0.15f)}});
    return Doc(w, h, s, defs);
}

// The face keeps its height of h - 10 in both states and only moves down by 3. For h = 60 it spans
// 3 to 53 when raised and 6 to 56 when pressed.
std::string Button(float w, float h, std::string_view colour, bool pressed) {
    std::string c(colour);
    // A raised face over a darker edge; pressed, the face sinks onto the edge.
    const float top = pressed ? 6 : 3;
    std::string s;
    // The edge reaches down to h - 2 while the raised face ends at h - 7, so 5 units of it show
    // below. It has to be drawn before the face.
    if (!pressed) s += Rect(3, 7, w - 6, h - 9, 12, Darken(c, 0.5f), 3);
    s += Rect(3, top, w - 6, h - 10, 12, "url(#face)", 3);
    // A white gloss over the upper 36% of the face. It moves with the face and is fainter when
    // pressed, as is the lightening at the top of the gradient below.
    s += Group(Rect(10, top + 4, w - 20, (h - 10) * 0.36f, 7, "#FFFFFF", 0), {}, pressed ? 0.08f : 0.18f);
    std::string defs =
        LinearGradient("face", 0, 0, 0, 1, {{0, Lighten(c, pressed ? 0.0f : 0.18f)}, {1, Darken(c, 0.2f)}});
    return Doc(w, h, s, defs);
}

std::string Bar(float w, float h, std::string_view colour) {
    std::string c(colour);
    // A radius of half the height makes the ends round. The rectangle matches the outer one of
    // "bar/frame", so a fill drawn at the same size lies exactly over its trough.
    std::string s = Rect(1.5f, 1.5f, w - 3, h - 3, (h - 3) / 2, "url(#fill)", 3);
    s += Group(Rect(6, 4, w - 12, (h - 8) * 0.4f, 3, "#FFFFFF", 0), {}, 0.3f);
    std::string defs =
        LinearGradient("fill", 0, 0, 0, 1, {{0, Lighten(c, 0.25f)}, {0.5f, c}, {1, Darken(c, 0.25f)}});
    return Doc(w, h, s, defs);
}

// q must be 0 to 4, since it indexes the colour table unchecked; Chrome tests the digit before
// calling. The frames have no fill, so their middle stays transparent, and the size is fixed at 72
// × 72.
std::string QualityFrame(int q) {
    static constexpr std::array<const char*, 5> kColour = {"#FFFFFF", "#00FF00", "#0066FF", "#CC00FF",
                                                           "#FF6600"};
    std::string c = kColour[static_cast<size_t>(q)];
    std::string s;
    switch (q) {
        case 0:
        case 1:
            // The colour line of 3 lies centred on an ink line of 6, leaving 1.5 units of ink on
            // either side.
            s += Rect(3, 3, 66, 66, 10, {}, 6, S(kInk)) + Rect(3, 3, 66, 66, 10, {}, 3, c);
            break;
        case 2:
            s += Poly({14, 3, 58, 3, 69, 14, 69, 58, 58, 69, 14, 69, 3, 58, 3, 14}, {}, 3.5f, c);
            break;
        case 3:
            // Two nested octagons, a heavy outer and a thin inner one, set this quality apart from
            // the single outline of the one before.
            s += Poly({18, 3, 54, 3, 69, 18, 69, 54, 54, 69, 18, 69, 3, 54, 3, 18}, {}, 4, c);
            s += Poly({20, 8, 52, 8, 64, 20, 64, 52, 52, 64, 20, 64, 8, 52, 8, 20}, {}, 1.5f, c);
            break;
        default:
            s += Rect(3, 3, 66, 66, 12, {}, 4, c);
            for (auto [x, y] : std::array<std::pair<float, float>, 4>{{{7, 7}, {65, 7}, {7, 65}, {65, 65}}}) {
                // Rotation 0 points the four tips along the axes, and the radius of 7 around a
                // centre 7 units in takes the outer tips right to the picture's edge.
                s += Poly(StarPoints(x, y, 4, 7, 2.5f, 0), c, 1.5f);
            }
            break;
    }
    for (int i = 0; i < q; ++i) {
        // Centres a row of q diamonds on x = 36, 10 units apart: q = 3 gives 26, 36 and 46, q = 2
        // gives 31 and 41, and q = 0 draws none.
        float x = 36 + (static_cast<float>(i) - (q - 1) / 2.0f) * 10;
        s += Poly({x, 60, x + 4, 64, x, 68, x - 4, 64}, c, 1.5f);
    }
    return Doc(72, 72, s, {}, 2);
}

}  // namespace

// Picks a picture by exact name and returns a complete document. Round pieces take their radius
// from w alone, so they expect w and h to be about equal.
std::string Chrome(std::string_view name, float w, float h) {
    if (name == "panel") return Frame(w, h, false);
    if (name == "dialog") return Frame(w, h, true);
    if (name == "button/accept") return Button(w, h, "#2E8A4A", false);
    if (name == "button/decline") return Button(w, h, "#B8402E", false);
    if (name == "button/neutral") return Button(w, h, "#4A5A8A", false);
    if (name == "button/pressed") return Button(w, h, "#3A4670", true);
    if (name == "close") {
        std::string s = Circle(w / 2, h / 2, w / 2 - 4, "#B8402E", 3);
        std::string d = D("M", w * 0.34f, h * 0.34f, "L", w * 0.66f, h * 0.66f, "M", w * 0.66f, h * 0.34f,
                          "L", w * 0.34f, h * 0.66f);
        // The same path is stroked twice, wide in ink and then narrow in the text colour, which
        // gives the cross an outline of 2.25 units. The arrows and the tick use the same method.
        s += Stroke(d, S(kInk), 9) + Stroke(d, S(kText), 4.5f);
        return Doc(w, h, s);
    }
    if (name == "arrow/open" || name == "arrow/close") {
        const bool down = name == "arrow/open";
        std::string s = Circle(w / 2, h / 2, w / 2 - 2, S(kEdge), 2.5f);
        // y grows downwards, so a middle point at 0.62 below ends at 0.42 points down, and one at
        // 0.38 above ends at 0.58 points up.
        std::string d = down
                            ? D("M", w * 0.3f, h * 0.42f, "L", w * 0.5f, h * 0.62f, "L", w * 0.7f, h * 0.42f)
                            : D("M", w * 0.3f, h * 0.58f, "L", w * 0.5f, h * 0.38f, "L", w * 0.7f, h * 0.58f);
        s += Stroke(d, S(kInk), 7) + Stroke(d, S(kText), 3.5f);
        return Doc(w, h, s);
    }
    if (name == "bar/frame") {
        std::string s = Rect(1.5f, 1.5f, w - 3, h - 3, (h - 3) / 2, "#11131F", 3);
        s += Rect(4, 4, w - 8, h - 8, (h - 8) / 2, {}, 1.5f, S(kEdge));
        return Doc(w, h, s);
    }
    if (name == "bar/health") return Bar(w, h, "#D8383A");
    if (name == "bar/mana") return Bar(w, h, "#3A6FD8");
    if (name == "bar/xp") return Bar(w, h, "#E0B03A");
    if (name == "bar/prestige") return Bar(w, h, "#9B59D0");
    if (name == "pause") {
        // Everything darkens, the edges most; the game writes its own words in the middle.
        std::string defs =
            RadialGradient("cover", 0.5f, 0.5f, 0.7f, {{0, "#11131F", 0.55f}, {1, "#11131F", 0.85f}});
        // The corners of the unit box are about 0.707 from its centre, so a gradient radius of 0.7
        // reaches full darkness just there. No outline is drawn, which keeps a border from showing
        // around the cover.
        return Doc(w, h, Rect(0, 0, w, h, 0, "url(#cover)", 0), defs);
    }
    if (name == "slot") {
        std::string s = Rect(3, 3, w - 6, h - 6, 10, "#161A2A", 3, S(kEdge));
        s += Rect(9, 9, w - 18, h - 18, 7, {}, 1.5f, "#2A3050");
        return Doc(w, h, s);
    }
    if (name == "cool") {
        // The cool-down shade; the game sweeps it away like a clock hand.
        return Doc(w, h, Group(Circle(w / 2, h / 2, w / 2 - 1, "#05060C", 0), {}, 0.62f));
    }
    if (name == "checkbox/off" || name == "checkbox/on") {
        // Both states share this box and the tick is only added on top, so switching does not
        // shift the picture.
        std::string s = Rect(3, 3, w - 6, h - 6, 6, "#161A2A", 3, S(kEdge));
        if (name == "checkbox/on") {
            std::string d = D("M", w * 0.24f, h * 0.52f, "L", w * 0.42f, h * 0.7f, "L", w * 0.78f, h * 0.3f);
            s += Stroke(d, S(kInk), 8) + Stroke(d, "#4CD06A", 4);
        }
        return Doc(w, h, s);
    }
    if (name == "menu") {
        std::string s = Circle(w / 2, h / 2, w / 2 - 3, S(kPanel), 3, S(kEdge));
        // Each y is the middle of a stripe, hence the 2.5 subtracted for half its height of 5.
        for (float y : {0.34f, 0.5f, 0.66f})
            s += Rect(w * 0.28f, h * y - 2.5f, w * 0.44f, 5, 2.5f, S(kText), 0);
        return Doc(w, h, s);
    }
    // Three concentric circles grow more opaque inwards, from 0.35 over 0.6 to a solid dot.
    if (name == "tap") {
        std::string s = Group(Circle(w / 2, h / 2, w / 2 - 4, {}, 4, S(kText)), {}, 0.35f);
        s += Group(Circle(w / 2, h / 2, w * 0.32f, {}, 4, S(kText)), {}, 0.6f);
        s += Circle(w / 2, h / 2, w * 0.16f, S(kText), 3);
        return Doc(w, h, s);
    }
    // The length test comes before name[8] is read, so a bare "quality/" cannot read past the end.
    // Here w and h are ignored.
    if (name.substr(0, 8) == "quality/" && name.size() == 9 && name[8] >= '0' && name[8] <= '4') {
        return QualityFrame(name[8] - '0');
    }
    // Unknown names, including a quality digit above 4, get a plain panel rather than an empty
    // result.
    return Doc(w, h, Rect(2, 2, w - 4, h - 4, 6, S(kPanel), 3, S(kEdge)));
}

}  // namespace bm::art::parts
