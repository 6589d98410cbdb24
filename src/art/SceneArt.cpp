// Fight backgrounds: ten portrait scenes, one per stage, and their darker Boss Lair variants.
// The floor line the monster stands on is at y = 384 of the 640-unit canvas; the top band
// under the counters and the bottom band under the bars are shaded so the interface reads.
#include <array>
#include <functional>

#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

namespace {

// The picture is laid out on a canvas 360 units wide and 640 high, with y growing downward. The
// path strings below repeat 360 and 390 as plain digits, so changing these constants alone would
// leave the hand-drawn shapes behind.
constexpr float kW = 360;
constexpr float kH = 640;
// Only the ruin columns and the Lair pillars are computed from this value. The ground outline in
// Background spells out its own heights, 376 to 384, so the two have to be moved together.
constexpr float kFloor = 384;
// Where the bars' band starts, as a fraction of the ground shape (y 376 to 644).
constexpr float kHudBand = (420.0f - 376.0f) / (644.0f - 376.0f);

// Colours pass through the tone: unchanged in the Campaign, darkened and tinted in the Lair.
using Tone = std::function<std::string(std::string_view)>;

// Raw colours, before any tone: the first pair feeds the sky gradient and the second the ground
// gradient in Background.
struct Scene {
    const char* skyTop;
    const char* skyLow;
    const char* groundTop;
    const char* groundLow;
};

// The position in this table is the scene number, so the order must agree with the case labels in
// Layers and FloorDetails. The size must agree with the modulo 10 in Background.
constexpr std::array<Scene, 10> kScenes = {{
    {"#7FC8F0", "#DDF3FF", "#7DBE4F", "#3E7A2C"},  // meadow
    {"#8FC9B4", "#E0F2DC", "#5E7D3A", "#2E4420"},  // forest
    {"#F0B878", "#FBE6C4", "#B8995A", "#6A5230"},  // hills
    {"#F2A45A", "#FFE6B8", "#E6B56C", "#A06E34"},  // desert
    {"#6E8A7C", "#B9C9B0", "#55603A", "#28321E"},  // swamp
    {"#1E1B2A", "#3E384E", "#5A5468", "#24202E"},  // caves
    {"#A9CCEB", "#EEF6FF", "#E8F0F8", "#A8BCD4"},  // snow
    {"#2A1212", "#A8442A", "#3A2A2A", "#160E0E"},  // volcano
    {"#A9B6CC", "#E6E2D6", "#8E9478", "#50543E"},  // ruins
    {"#1C1430", "#5B3A6A", "#3E3450", "#18121F"},  // dark citadel
}};

// x is the trunk's centre, base the y of its foot, and every other measure is a share of h. The
// crown tops out 0.62 + 0.28 = 0.90 of h above the base, so a tree of 90 on base 360 reaches y
// 279. The trunk comes first because the crown has to cover its upper end.
std::string Tree(float x, float base, float h, const Tone& t, std::string_view trunk,
                 std::string_view leaves) {
    std::string s = Rect(x - h * 0.06f, base - h * 0.45f, h * 0.12f, h * 0.45f, 2, t(trunk), 3);
    s += Circle(x, base - h * 0.62f, h * 0.28f, t(leaves), 3);
    s += Circle(x - h * 0.2f, base - h * 0.5f, h * 0.2f, t(leaves), 3);
    s += Circle(x + h * 0.2f, base - h * 0.52f, h * 0.2f, t(leaves), 3);
    // The highlight is lightened before the tone is applied, so in the Lair it darkens along with
    // the leaves around it.
    s += Circle(x - h * 0.08f, base - h * 0.72f, h * 0.08f, t(Lighten(leaves, 0.25f)), 0);
    return s;
}

// Three triangles stacked from the bottom up, each painted over the tip of the one below. The top
// tip ends 0.65 + 0.42 = 1.07 of h above the base, slightly more than h itself.
std::string Pine(float x, float base, float h, const Tone& t, std::string_view colour, bool snow = false) {
    std::string s = Rect(x - h * 0.04f, base - h * 0.18f, h * 0.08f, h * 0.18f, 1, t("#4A3424"), 2.5f);
    for (int i = 0; i < 3; ++i) {
        // Tiers start at 0.15, 0.40 and 0.65 of h and are 0.42 tall, so neighbours overlap by
        // 0.17. Their half-widths shrink from 0.34 to 0.26 to 0.18.
        float y0 = base - h * (0.15f + 0.25f * static_cast<float>(i));
        float w = h * (0.34f - 0.08f * static_cast<float>(i));
        s += Poly({x - w, y0, x, y0 - h * 0.42f, x + w, y0}, t(colour), 2.5f);
        // The cap shares the tier's tip and begins 0.25 of h up, where the tier is about 0.40 w to
        // each side. At 0.45 w the snow hangs a little over the edge.
        if (snow)
            s += Poly({x - w * 0.45f, y0 - h * 0.25f, x, y0 - h * 0.42f, x + w * 0.45f, y0 - h * 0.25f},
                      t("#FFFFFF"), 0);
    }
    return s;
}

// A limb-like stroke with an ink outline.
std::string Bough(std::string_view d, std::string_view colour, float w) {
    // The ink stroke is 6 wider and goes down first, leaving 3 units showing on each side of the
    // colour. No tone is applied here, so the caller passes a colour that has already been toned.
    return Stroke(d, kInk, w + 6) + Stroke(d, colour, w);
}

// The scene-specific layers between the sky and the floor.
std::string Layers(int scene, const Tone& t) {
    // Appending order is painting order, so each scene is built from back to front. The hill
    // shapes close at y 390, lower than the ground's upper edge, and Background paints the ground
    // afterwards, which hides their flat bottoms.
    std::string s;
    switch (scene) {
        case 0:  // meadow
            s += Circle(290, 90, 34, t("#FFF3B0"), 0) + Circle(290, 90, 26, t("#FFE27A"), 0);
            s += Ellipse(90, 150, 46, 14, t("#FFFFFF"), 0) + Ellipse(120, 140, 30, 14, t("#FFFFFF"), 0);
            s += Ellipse(250, 200, 40, 12, t("#FFFFFF"), 0);
            s += Path("M0 320 Q80 250 170 300 Q250 250 360 300 L360 390 L0 390 Z", t("#9CCB7A"), 3);
            s += Path("M0 350 Q100 300 200 350 Q290 320 360 345 L360 390 L0 390 Z", t("#78B452"), 3);
            s += Tree(40, 360, 90, t, "#6B4A2E", "#4E9A3A") + Tree(320, 356, 110, t, "#6B4A2E", "#4E9A3A");
            break;
        case 1:  // forest
            // Nine pines at x 20 to 356, with heights repeating 120, 140, 160. Their feet at y 330
            // are covered by the strip that follows, which starts at 320.
            for (int i = 0; i < 9; ++i)
                s += Pine(20.0f + 42.0f * i, 330, 120.0f + 20.0f * (i % 3), t, "#3F6E55");
            s += Rect(0, 320, kW, 70, 0, t("#4E7A50"), 0);
            s += Tree(40, 380, 200, t, "#5A3E2A", "#2F5E35") + Tree(330, 380, 220, t, "#5A3E2A", "#2F5E35");
            s += Tree(180, 340, 110, t, "#5A3E2A", "#3E7040");
            break;
        case 2:  // hills
            s += Circle(80, 120, 30, t("#FFE9B8"), 0);
            s += Path("M0 280 Q90 200 180 270 Q270 210 360 260 L360 390 L0 390 Z", t("#D6B47E"), 3);
            s += Path("M0 330 Q120 260 230 320 Q300 290 360 310 L360 390 L0 390 Z", t("#B8985E"), 3);
            s += Path("M170 390 Q190 350 230 330 Q210 350 200 390 Z", t("#D9C08A"), 0);
            s += Path("M40 360 L60 330 L86 336 L100 362 Z", t("#8E8070"), 3) +
                 Path("M290 350 L306 326 L330 332 L340 356 Z", t("#8E8070"), 3);
            break;
        case 3:  // desert
            s += Circle(180, 150, 56, t("#FFF1C4"), 0) + Circle(180, 150, 44, t("#FFD77A"), 0);
            s += Path("M0 300 Q100 250 200 300 Q280 270 360 290 L360 390 L0 390 Z", t("#E8B46A"), 3);
            s += Path("M0 350 Q140 300 250 350 Q310 330 360 340 L360 390 L0 390 Z", t("#D99A4E"), 3);
            for (float x : {60.0f, 300.0f}) {
                // Toned once and shared by the arms and the body, because Bough does not tone its
                // colour.
                std::string c = t("#5E9A4A");
                s += Bough(D("M", x - 8, 336, "L", x - 22, 336, "L", x - 22, 316), c, 10);
                s += Bough(D("M", x + 8, 326, "L", x + 22, 326, "L", x + 22, 304), c, 10);
                // The body spans x - 8 to x + 8, exactly where both arms begin. Painting it last
                // covers the joints.
                s += Rect(x - 8, 300, 16, 72, 8, c, 3);
            }
            break;
        case 4:  // swamp
            s += Path("M0 310 Q90 290 180 310 Q270 290 360 310 L360 390 L0 390 Z", t("#6E8270"), 0);
            for (float x : {50.0f, 150.0f, 300.0f}) {
                std::string c = t("#3E4A3E");
                s += Path(D("M", x - 6, 360, "L", x - 4, 250, "L", x + 4, 250, "L", x + 8, 360, "Z"), c, 3);
                s += Path(D("M", x, 270, "L", x - 30, 240, "M", x, 290, "L", x + 28, 262, "M", x + 2, 256,
                            "L", x + 14, 226),
                          {}, 5, c);
            }
            s += Ellipse(100, 372, 80, 10, t("#3E6B66"), 3) + Ellipse(290, 366, 60, 8, t("#3E6B66"), 3);
            // The pale band lies over the trunks but is painted before the reeds, so the reeds
            // stand in front of it.
            s += Group(Rect(0, 320, kW, 40, 0, t("#DDE8D8"), 0), {}, 0.25f);
            for (float x : {20.0f, 200.0f, 340.0f}) {
                // The reeds start at y 386, just under the ground's edge, so the ground painted
                // later hides their cut ends.
                s += Stroke(D("M", x, 386, "L", x - 4, 340, "M", x + 6, 386, "L", x + 8, 330), t("#6E7A3A"),
                            4);
            }
            break;
        case 5:  // caves
            for (int i = 0; i < 8; ++i) {
                float x = 10.0f + 48.0f * i;
                // Since 7 leaves a remainder of 1 when divided by 3, the lengths simply cycle
                // through 60, 100 and 140 from left to right.
                float h = 60.0f + 40.0f * ((i * 7) % 3);
                s += Poly({x - 18, 0, x, h, x + 18, 0}, t("#3A3548"), 3);
            }
            s += Path("M0 300 L40 260 L90 290 L140 250 L200 290 L260 255 L320 285 L360 260 L360 390 L0 390 Z",
                      t("#4A4458"), 3);
            for (float x : {70.0f, 290.0f, 180.0f}) {
                s += Poly({x - 12, 380, x - 6, 340, x, 380}, t("#6AF0FF"), 2.5f) +
                     Poly({x - 2, 380, x + 6, 330, x + 14, 380}, t("#9AF6FF"), 2.5f);
            }
            break;
        case 6:  // snow
            s += Path("M0 300 L70 190 L120 250 L190 150 L260 240 L310 200 L360 260 L360 390 L0 390 Z",
                      t("#C9D8EC"), 3);
            // The three caps start at the peaks of the ridge above, (70, 190), (190, 150) and
            // (310, 200), so moving a peak means moving its cap.
            s += Path(
                "M70 190 L86 214 L74 210 L62 222 Z M190 150 L212 182 L196 176 L178 190 Z M310 200 L324 222 "
                "L300 220 Z",
                t("#FFFFFF"), 0);
            for (float x : {30.0f, 90.0f, 280.0f, 335.0f}) s += Pine(x, 380, 100, t, "#3E6E66", true);
            // The flakes are scattered by remainders instead of random numbers, so the picture is
            // the same every time. For i = 7, x is 371 % 360 = 11 and y is 60 + 679 % 300 = 139.
            for (int i = 0; i < 14; ++i) {
                s += Circle(static_cast<float>((i * 53) % 360), static_cast<float>(60 + (i * 97) % 300), 2.5f,
                            t("#FFFFFF"), 0);
            }
            break;
        case 7:  // volcano
            s += Path("M40 390 L150 170 L210 170 L330 390 Z", t("#2A1C1C"), 3);
            // The lava rim reuses the cone's top corners, (150, 170) and (210, 170), and must
            // follow them if the cone changes.
            s += Path("M150 170 Q180 150 210 170 L200 190 L188 184 L176 196 L164 186 Z", t("#FF7A2A"), 3);
            s += Path(
                "M176 196 Q170 260 186 300 Q180 340 196 390 L206 390 Q192 340 198 300 Q184 260 188 196 Z",
                t("#FF9A3A"), 2);
            // The fill refers by id to the gradient that Background defines, so the name must
            // match there. It bypasses the tone, and the smoke is painted over it.
            s += Group(Circle(180, 140, 60, "url(#glow)", 0), {}, 1.0f);
            s += Ellipse(150, 110, 40, 18, t("#4A3434"), 0) + Ellipse(210, 90, 50, 20, t("#3E2C2C"), 0);
            break;
        case 8:  // ruins
            s += Path("M0 330 Q180 300 360 330 L360 390 L0 390 Z", t("#B8B8A4"), 0);
            for (float x : {40.0f, 110.0f, 250.0f, 320.0f}) {
                // Exact comparison of floats works here because x takes its values from the same
                // literals in the list above. The inner pair of columns is 150 high and the outer
                // pair 220.
                float h = (x == 110.0f || x == 250.0f) ? 150.0f : 220.0f;
                s += Rect(x - 16, kFloor - h, 32, h, 2, t("#B7B19C"), 3);
                s += Rect(x - 22, kFloor - h - 12, 44, 14, 2, t("#A8A290"), 3);
                s += Stroke(D("M", x - 6, kFloor - h + 10, "L", x - 6, kFloor - 8, "M", x + 6,
                              kFloor - h + 10, "L", x + 6, kFloor - 8),
                            t("#958F7C"), 3);
            }
            // The arch rests on the inner columns: its ends are at x 110 and 250, and y 234 is 384
            // - 150. These are literal numbers, so a new column height needs a new path.
            s += Path("M110 234 Q180 170 250 234 L250 250 Q180 200 110 250 Z", t("#A8A290"), 3);
            s += Path("M20 384 L40 360 L70 370 L80 384 Z", t("#8E8A78"), 3) +
                 Ellipse(40, 240, 18, 8, t("#6E8A4A"), 0);
            break;
        case 9:  // dark citadel
            // The second, darker disc is shifted by (14, -10) and covers the upper right of the
            // moon, leaving a crescent.
            s += Circle(270, 110, 36, t("#E8E0F8"), 0) + Circle(284, 100, 30, t("#2A1E3E"), 0);
            {
                std::string c = t("#1E1628");
                s += Path(
                    "M60 390 L60 220 L80 190 L100 220 L100 260 L140 260 L140 160 L170 110 L200 160 L200 260 "
                    "L240 260 "
                    "L240 200 L260 170 L280 200 L280 390 Z",
                    c, 3);
                std::string w = t("#E05CFF");
                // Upper left corners of the lit windows. They have to fall inside the castle
                // outline above and be painted after it.
                for (auto [x, y] : std::array<std::pair<float, float>, 6>{
                         {{76, 240}, {166, 180}, {166, 220}, {254, 220}, {120, 290}, {220, 300}}}) {
                    s += Rect(x, y, 8, 14, 3, w, 0);
                }
            }
            s +=
                Path("M0 330 Q60 320 120 340 L120 390 L0 390 Z M260 340 Q320 320 360 330 L360 390 L260 390 Z",
                     t("#2A2238"), 3);
            break;
        default:
            break;
    }
    return s;
}

// Small things on the floor in front of the scene.
std::string FloorDetails(int scene, const Tone& t) {
    // Background adds these after the ground, so they lie on top of it. Scenes without a case of
    // their own, 2, 5, 8 and 9, get the two dark patches from the default branch.
    std::string s;
    switch (scene) {
        case 0:
            for (auto [x, y] : std::array<std::pair<float, float>, 6>{
                     {{30, 420}, {80, 400}, {300, 410}, {330, 440}, {150, 430}, {230, 404}}}) {
                // The side decides the colour: flowers right of x 200 are white and the others
                // yellow.
                s += Circle(x, y, 4, t(x > 200 ? "#FFFFFF" : "#F6D84A"), 2) +
                     Circle(x, y, 1.5f, t("#E08A2A"), 0);
            }
            break;
        case 1:
        case 4:
            for (float x : {26.0f, 70.0f, 290.0f, 336.0f}) {
                s += Stroke(D("M", x, 412, "L", x - 6, 396, "M", x + 4, 412, "L", x + 4, 392, "M", x + 8, 412,
                              "L", x + 14, 398),
                            t(scene == 1 ? "#3E6A2E" : "#6E7A3A"), 3);
            }
            break;
        case 3:
            s += Path("M40 420 Q60 410 80 420 Z M270 410 Q300 396 330 410 Z", t("#C98E48"), 0);
            break;
        case 6:
            s += Ellipse(60, 410, 36, 6, t("#FFFFFF"), 0) + Ellipse(300, 420, 40, 6, t("#FFFFFF"), 0);
            break;
        case 7:
            s += Stroke("M20 400 L60 412 L90 404 M250 420 L290 408 L340 416", t("#FF8A3A"), 3);
            break;
        default:
            s += Ellipse(50, 410, 16, 6, t("#000000"), 0) + Ellipse(310, 420, 18, 6, t("#000000"), 0);
            break;
    }
    return s;
}

// The Boss Lair's own dressing: stone pillars with braziers framing the fight.
std::string LairDressing(const Tone& t) {
    // The stonework goes through the tone, while the flames and their halo use fixed colours and
    // so stay bright against the darkened scene. The two x values mirror each other around the
    // middle, 180.
    std::string s;
    for (float x : {26.0f, 334.0f}) {
        // The shaft runs from y 170 to 394, ten units past the floor line, so its foot stands on
        // the ground instead of at its edge.
        s += Rect(x - 18, 170, 36, kFloor - 170 + 10, 3, t("#3A3448"), 3);
        s += Rect(x - 24, 160, 48, 14, 3, t("#4A4458"), 3);
        s += Path(D("M", x - 20, 160, "L", x + 20, 160, "L", x + 12, 146, "L", x - 12, 146, "Z"),
                  t("#2A2432"), 3);
        s += Path(D("M", x - 12, 146, "Q", x - 14, 120, x, 100, "Q", x + 14, 120, x + 12, 146, "Z"),
                  "#FF7A2A", 3);
        s +=
            Path(D("M", x - 6, 146, "Q", x - 6, 128, x, 118, "Q", x + 6, 128, x + 6, 146, "Z"), "#FFE07A", 0);
        // The halo is painted over both flames. Its fill needs the gradient with the id fire from
        // Background.
        s += Circle(x, 130, 44, "url(#fire)", 0);
    }
    return s;
}

}  // namespace

// Assembles one SVG document from gradient definitions and a body that refers to them by id. All
// five gradients are defined for every scene, although glow is used only by scene 7, and fire and
// vignette only in the Lair.
std::string Background(int scene, bool lair) {
    // The remainder of a negative number is negative in C++, so ten is added before the second
    // modulo. This turns -1 into 9, 10 into 0 and 23 into 3, which keeps the table index below in
    // range.
    scene = ((scene % 10) + 10) % 10;
    const Scene& sc = kScenes[static_cast<size_t>(scene)];
    Tone tone = [lair](std::string_view c) {
        if (!lair) return std::string(c);
        // The Lair: the same place at night under a red-violet curse.
        return Mix(Mix(c, "#3A1030", 0.25f), "#0E0A18", 0.45f);
    };
    // The sky's last stop, 0.6 of 640, is y 384, so the low colour is reached at the floor line.
    // The ground's middle stop mixes its two colours by its own position, about 0.16, so the top
    // band follows a plain blend of the pair before the shading sets in.
    std::string defs =
        // The shading under the counters (0-110) and under the bars (420-640) is part of the sky
        // and ground gradients, so no extra full-width layer has to be rasterised.
        LinearGradient("sky", 0, 0, 0, 1,
                       {{0, Mix(tone(sc.skyTop), "#11131F", 0.55f)},
                        {110 / kH, tone(sc.skyTop)},
                        {0.6f, tone(sc.skyLow)}}) +
        LinearGradient("ground", 0, 0, 0, 1,
                       {{0, tone(sc.groundTop)},
                        {kHudBand, Mix(tone(sc.groundTop), tone(sc.groundLow), kHudBand)},
                        {1, Mix(tone(sc.groundLow), "#11131F", 0.8f)}}) +
        RadialGradient("glow", 0.5f, 0.5f, 0.5f, {{0, "#FF9A3A", 0.6f}, {1, "#FF9A3A", 0.0f}}) +
        RadialGradient("fire", 0.5f, 0.5f, 0.5f, {{0, "#FFB13B", 0.45f}, {1, "#FFB13B", 0.0f}}) +
        RadialGradient("vignette", 0.5f, 0.45f, 0.75f, {{0.55f, "#0A0612", 0.0f}, {1, "#0A0612", 0.75f}});
    std::string s = Rect(0, 0, kW, kH, 0, "url(#sky)", 0);
    s += Layers(scene, tone);
    // The outline runs 4 units past the left, right and bottom edges of the canvas, so its stroke
    // is visible only along the top. kHudBand assumes this shape's height range of 376 to 644.
    s += Path("M-4 384 Q90 376 180 380 Q270 384 364 376 L364 644 L-4 644 Z", "url(#ground)", 4);
    s += Stroke("M0 396 Q180 388 360 394", tone(Darken(sc.groundTop, 0.15f)), 3);
    s += FloorDetails(scene, tone);
    // The vignette has to come last, so that it dims the corners of everything, pillars included.
    if (lair) s += LairDressing(tone) + Rect(0, 0, kW, kH, 0, "url(#vignette)", 0);
    return Doc(kW, kH, s, defs);
}

}  // namespace bm::art::parts
