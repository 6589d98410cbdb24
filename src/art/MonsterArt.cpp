// Monsters: fifteen base creatures (five wave slots for each of the three monster types) drawn
// with palette tokens, a palette per stage, stage bosses dressed with crown, cape and pauldrons,
// five Boss Lair designs in five palettes, the gem monster and the four chest levels.
#include <algorithm>
#include <array>
#include <vector>

#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

namespace {

// Written as a hex colour rather than a $ token, so teeth, tusks and skulls keep this shade under
// every stage and lair palette.
constexpr std::string_view kBone = "#F4EEDC";
constexpr std::string_view kInkS = kInk;

// A limb drawn as a thick outlined stroke: ink underneath, colour on top.
std::string Limb(std::string_view d, std::string_view colour, float w) {
    // The ink stroke is 6 units wider than the colour, which leaves a 3-unit outline on each side:
    // a limb of width 9 sits on ink 15 wide. Both strokes follow the whole path, so a bent limb
    // shows no ink line across its joints.
    return Stroke(d, kInkS, w + 6) + Stroke(d, colour, w);
}

// The pupil sits 0.2r right and 0.15r down from the centre, a shift of 0.25r, and has radius
// 0.45r, so it reaches at most 0.7r and stays inside the eye. With r = 5 at (56, 104) it lands at
// (57, 104.75). The shift does not depend on the side, so a pair of eyes looks the same way.
std::string Eye(float x, float y, float r, std::string_view fill = "$eye") {
    return Circle(x, y, r, fill, 2) + Circle(x + r * 0.2f, y + r * 0.15f, r * 0.45f, kInkS, 0);
}

std::string GroundShadow(float cx, float cy, float rx) {
    // The height follows the width, so callers pass just one radius: 58 gives a half-height of
    // about 7.5.
    return Group(Ellipse(cx, cy, rx, rx * 0.13f, "#000000", 0), {}, 0.28f);
}

// The glow gradients every creature may use: "halo" fades the glow colour out, "orb" is a
// shaded sphere of the body colour, "gorb" a glowing sphere.
std::string GlowDefs() {
    // The stops hold tokens, not colours, so every document that includes these definitions must
    // go through Substitute with a palette that has glow, glowd, lite, body and shade, even if its
    // shapes use none of them. The ids are what "url(#halo)", "url(#orb)" and "url(#gorb)" refer
    // to.
    return RadialGradient("halo", 0.5f, 0.5f, 0.5f,
                          {{0, "$glow", 0.75f}, {0.55f, "$glow", 0.25f}, {1, "$glow", 0}}) +
           RadialGradient("orb", 0.38f, 0.32f, 0.7f, {{0, "$lite"}, {0.55f, "$body"}, {1, "$shade"}}) +
           RadialGradient("gorb", 0.4f, 0.35f, 0.65f, {{0, "#FFFFFF"}, {0.45f, "$glow"}, {1, "$glowd"}});
}

// Positions are measured by hand in the same 200-unit frame as the drawing. Nothing computes them
// from the paths, so moving a head or a shoulder in a draw function means updating its row in
// Creatures() too.
struct Anchors {
    // headTop is a y coordinate, so a smaller value is higher. headR sets the crown's width, not
    // its position.
    float headX, headTop, headR;  // where a crown sits
    // Two points, not radii: (lx, ly) is the left shoulder as seen on screen and (rx, ry) the
    // right one. Each row has lx below rx, which the cape and the shoulder width test in StageBoss
    // rely on.
    float lx, ly, rx, ry;         // shoulders, for pauldrons and the cape
    // Picks the smaller ground shadow, and in Monster the motes instead of the shoulder bands.
    bool floating;                // hovers above the floor
};

// Pairs a drawing with its anchors. The string from draw is a bare run of shapes with tokens still
// in it; the caller adds the shadow, the document, the gradients and the colours.
struct Creature {
    std::string (*draw)();
    Anchors at;
};

// ---- Strength: heavy and broad ----

std::string Ogre() {
    std::string s;
    // The club comes first so that the right fist, painted later at (164, 146), closes over its
    // handle. In all these drawings a later shape covers an earlier one, so the order of the lines
    // is the depth order.
    s += Path("M150 178 L160 180 L184 76 Q188 50 168 52 Q152 56 156 78 Z", "$acc");
    s += Circle(170, 70, 3, "$metal", 2) + Circle(166, 92, 3, "$metal", 2) + Circle(176, 84, 3, "$metal", 2);
    s += Rect(66, 140, 26, 42, 10, "$shade") + Rect(108, 140, 26, 42, 10, "$shade");
    s += Ellipse(76, 184, 20, 8, "$shade") + Ellipse(124, 184, 20, 8, "$shade");
    s += Path("M50 82 Q20 96 22 150 L46 152 Q44 112 64 100 Z", "$body");
    s += Path("M150 82 Q180 96 178 140 L154 144 Q156 110 136 100 Z", "$body");
    // The body ellipse reaches down to y = 158 and hides the square tops of the legs, which start
    // at 140, as well as the inner ends of both arms.
    s += Ellipse(100, 108, 58, 50, "$body");
    s += Ellipse(100, 122, 36, 28, "$belly", 3);
    s += Path("M62 134 Q100 146 138 134 L132 168 L112 156 L100 170 L88 156 L68 168 Z", "$cloth");
    s += Stroke("M62 136 Q100 148 138 136", "$clothd", 5);
    s += Circle(34, 156, 16, "$body") + Circle(164, 146, 16, "$body");
    // Each ear is centred on the edge of the head, at 100 - 26 = 74 and 100 + 26 = 126. The head
    // is painted next and hides the inner half.
    s += Ellipse(74, 56, 8, 11, "$body") + Ellipse(126, 56, 8, 11, "$body");
    s += Circle(100, 58, 26, "$body");
    s += Path("M80 38 Q100 26 120 38 Q110 32 100 34 Q90 32 80 38 Z", "$shade", 3);
    s += Stroke("M82 47 L96 54", kInkS, 4) + Stroke("M118 47 L104 54", kInkS, 4);
    s += Eye(90, 58, 4.5f) + Eye(110, 58, 4.5f);
    s += Ellipse(100, 66, 6, 5, "$shade", 3);
    s += Stroke("M86 74 Q100 80 114 74", kInkS, 3);
    s += Poly({87, 75, 90, 65, 94, 76}, kBone, 2) + Poly({113, 75, 110, 65, 106, 76}, kBone, 2);
    return s;
}

std::string Golem() {
    std::string s;
    s += Poly({62, 140, 92, 140, 96, 184, 56, 184}, "$shade") +
         Poly({108, 140, 138, 140, 144, 184, 104, 184}, "$shade");
    s += Poly({40, 76, 16, 96, 12, 140, 34, 150, 48, 110}, "$body");
    s += Poly({160, 76, 184, 96, 188, 140, 166, 150, 152, 110}, "$body");
    s += Poly({46, 70, 154, 66, 168, 118, 146, 154, 56, 154, 34, 116}, "$body");
    // Shares its lower corners (146, 154) and (56, 154) with the torso above, so the dark
    // underside fits the outline. Change both polygons together.
    s += Poly({58, 120, 142, 118, 146, 154, 56, 154}, "$shade", 3);
    s += Stroke("M78 88 L90 104 L84 120", "$shade", 3) + Stroke("M126 82 L116 98 L128 110", "$shade", 3);
    s += Path("M46 70 Q70 58 98 68 Q80 78 58 80 Z", "$acc", 3);
    s += Path("M124 66 Q144 62 156 74 Q142 76 130 74 Z", "$acc", 3);
    s += Circle(100, 104, 13, "url(#gorb)", 3);
    s += Poly({6, 136, 40, 134, 46, 166, 10, 172}, "$shade") +
         Poly({160, 134, 194, 136, 190, 172, 154, 166}, "$shade");
    s += Poly({78, 30, 122, 28, 132, 56, 118, 70, 82, 70, 68, 54}, "$body");
    s += Stroke("M78 40 L122 38", kInkS, 4);
    s += Rect(83, 45, 13, 7, 1, "$glow", 2) + Rect(104, 45, 13, 7, 1, "$glow", 2);
    s += Stroke("M88 62 L112 62", kInkS, 3);
    return s;
}

std::string Boar() {
    std::string s;
    s += Stroke("M168 104 Q186 98 180 84", kInkS, 5);
    // Side view: the far pair of legs is in the shade colour and goes before the body, while the
    // near pair is in the body colour and follows it.
    s += Rect(116, 134, 18, 48, 8, "$shade") + Rect(84, 136, 18, 46, 8, "$shade");
    // The bristles start inside the body, whose top edge is at y = 70, and only the tips between
    // 52 and 64 show above it.
    s += Poly({62, 86, 70, 62, 80, 80, 90, 54, 100, 76, 112, 52, 122, 74, 134, 56, 142, 76, 156, 64, 162, 92},
              "$shade");
    s += Ellipse(112, 110, 62, 40, "$body");
    s += Path("M74 128 Q112 150 150 128 Q130 144 112 144 Q92 144 74 128 Z", "$belly", 3);
    s += Rect(138, 130, 22, 52, 8, "$body") + Rect(60, 132, 22, 50, 8, "$body");
    // Each hoof is 4 units wider than its leg and starts 2 units further left: the near leg at x =
    // 60, 22 wide, gets a hoof at 58, 26 wide. The far hooves below follow the same rule with 18
    // and 22.
    s += Rect(58, 174, 26, 10, 3, "$accd", 3) + Rect(136, 174, 26, 10, 3, "$accd", 3);
    s += Rect(82, 174, 22, 10, 3, "$accd", 3) + Rect(114, 174, 22, 10, 3, "$accd", 3);
    s += Path("M96 74 L136 72 L140 104 L96 106 Z", "$cloth", 3);
    s += Stroke("M98 90 L138 88", "$clothd", 4);
    s += Poly({52, 86, 66, 64, 74, 92}, "$shade");
    s += Ellipse(56, 112, 32, 30, "$body");
    s += Ellipse(30, 124, 16, 14, "$belly");
    s += Ellipse(25, 121, 2.5f, 3.5f, kInkS, 0) + Ellipse(34, 121, 2.5f, 3.5f, kInkS, 0);
    s += Path("M36 136 Q20 138 14 112 Q26 128 42 130 Z", kBone, 3);
    s += Path("M52 138 Q42 140 38 124 Q46 132 56 132 Z", kBone, 3);
    s += Eye(56, 104, 5);
    s += Stroke("M44 95 L64 101", kInkS, 4);
    return s;
}

std::string Troll() {
    std::string s;
    s += Rect(70, 146, 22, 38, 8, "$shade") + Rect(108, 146, 22, 38, 8, "$shade");
    s += Ellipse(78, 185, 17, 6, "$shade") + Ellipse(122, 185, 17, 6, "$shade");
    s += Path("M62 84 Q28 100 26 176 L46 178 Q50 122 76 104 Z", "$body");
    s += Path("M138 84 Q172 100 174 176 L154 178 Q150 122 124 104 Z", "$body");
    s += Path("M58 156 C 40 118 54 70 100 66 C 146 70 160 118 142 156 Z", "$body");
    s += Ellipse(100, 126, 30, 24, "$belly", 3);
    s += Path("M60 146 L140 146 L132 172 L116 164 L100 174 L84 164 L68 172 Z", "$cloth");
    s += Ellipse(36, 180, 15, 9, "$body") + Ellipse(164, 180, 15, 9, "$body");
    // The two tufts are mirrored by hand around x = 100 and painted before the head, which hides
    // their roots.
    s += Path("M84 66 Q68 44 80 26 Q84 46 96 58 Z", "$acc", 3) +
         Path("M116 66 Q132 44 120 26 Q116 46 104 58 Z", "$acc", 3);
    s += Circle(100, 80, 22, "$body");
    s += Path("M84 62 Q100 50 116 62 Q106 58 100 60 Q94 58 84 62 Z", "$shade", 3);
    s += Eye(91, 76, 4) + Eye(109, 76, 4);
    s += Ellipse(100, 88, 7, 8, "$shade", 3);
    s += Stroke("M86 98 Q100 104 114 98", kInkS, 3);
    s += Poly({89, 99, 91, 91, 94, 100}, kBone, 2) + Poly({111, 99, 109, 91, 106, 100}, kBone, 2);
    return s;
}

std::string Minotaur() {
    std::string s;
    // The shaft spans x = 157 to 165, so its centre line is 161. The right fist near the end of
    // the arms is centred on that same 161 and painted later, which makes it grip the axe.
    s += Rect(157, 36, 8, 150, 3, "$accd");
    // Both blades are reflections around the shaft's centre line: 196 and 126 both lie 35 units
    // from 161.
    s += Path("M161 46 Q190 36 196 70 Q178 64 161 72 Z", "$metal") +
         Path("M161 46 Q132 36 126 70 Q144 64 161 72 Z", "$metal");
    s += Path("M70 140 L94 140 L92 170 L98 184 L66 184 L72 170 Z", "$shade");
    s += Path("M106 140 L130 140 L128 170 L134 184 L102 184 L108 170 Z", "$shade");
    s += Rect(64, 176, 34, 9, 3, "$accd", 3) + Rect(102, 176, 34, 9, 3, "$accd", 3);
    s += Path("M40 74 Q20 100 28 138 L46 136 Q44 108 58 92 Z", "$body");
    s += Path("M62 126 L138 126 L142 152 L58 152 Z", "$cloth");
    s += Path("M38 72 Q100 56 162 72 L134 132 L66 132 Z", "$body");
    s += Stroke("M70 90 Q84 100 98 90 M102 90 Q116 100 130 90", "$shade", 3);
    s += Stroke("M86 108 L114 108 M90 120 L110 120", "$shade", 3);
    s += Rect(90, 126, 20, 16, 3, "$acc", 3);
    s += Circle(37, 140, 13, "$body");
    s += Path("M160 74 Q176 80 166 110 L150 102 Q156 88 144 82 Z", "$body");
    s += Circle(161, 106, 12, "$body");
    s += Path("M82 42 Q56 42 46 16 Q64 30 86 30 Z", "$lite", 3) +
         Path("M118 42 Q144 42 154 16 Q136 30 114 30 Z", "$lite", 3);
    s += Poly({78, 44, 68, 38, 80, 54}, "$body") + Poly({122, 44, 132, 38, 120, 54}, "$body");
    s += Ellipse(100, 52, 22, 24, "$body");
    s += Ellipse(100, 67, 14, 10, "$belly", 3);
    s += Ellipse(95, 67, 2, 3, kInkS, 0) + Ellipse(105, 67, 2, 3, kInkS, 0);
    s += Circle(100, 77, 5, {}, 3, "$acc");
    s += Stroke("M86 40 L96 46 M114 40 L104 46", kInkS, 4);
    s += Eye(91, 49, 4) + Eye(109, 49, 4);
    return s;
}

// ---- Agility: lean and fast ----

std::string Goblin() {
    std::string s;
    s += Limb("M88 140 L76 162 L64 182", "$shade", 9) + Limb("M110 140 L126 160 L132 182", "$shade", 9);
    s += Ellipse(58, 184, 13, 5, "$shade") + Ellipse(138, 184, 13, 5, "$shade");
    // This arm goes before the torso and passes behind it; the dagger arm below goes after the
    // torso and the cloth and passes in front.
    s += Limb("M88 104 L66 124 L58 108", "$body", 8);
    s += Path("M82 96 Q100 86 120 96 L116 144 L86 144 Z", "$body");
    s += Path("M80 118 L120 118 L126 150 L112 144 L100 152 L88 144 L74 150 Z", "$cloth");
    s += Stroke("M80 120 L120 120", "$clothd", 4);
    s += Limb("M114 104 L138 118 L150 104", "$body", 8);
    s += Path("M150 104 L182 74 L170 102 Z", "$metal", 3) + Rect(144, 100, 12, 8, 2, "$accd", 3);
    s += Poly({80, 68, 40, 50, 82, 82}, "$body") + Poly({120, 68, 160, 50, 118, 82}, "$body");
    s += Poly({74, 68, 52, 58, 76, 76}, "$shade", 0) + Poly({126, 68, 148, 58, 124, 76}, "$shade", 0);
    s += Ellipse(100, 74, 24, 21, "$body");
    s += Ellipse(91, 70, 5, 6, "$eye", 2) + Ellipse(109, 70, 5, 6, "$eye", 2);
    // The pupils are placed by hand instead of through Eye(), because each moves one unit towards
    // the nose: the eyes are at 91 and 109, the pupils at 92 and 108.
    s += Circle(92, 71, 2.4f, kInkS, 0) + Circle(108, 71, 2.4f, kInkS, 0);
    s += Poly({96, 74, 100, 84, 104, 74}, "$shade", 2);
    s += Stroke("M88 86 Q100 92 112 86", kInkS, 3);
    s += Poly({92, 87, 94, 92, 96, 88}, kBone, 1.5f) + Poly({104, 88, 106, 92, 108, 87}, kBone, 1.5f);
    s += Path("M82 58 Q100 44 118 58 L112 62 Q100 54 88 62 Z", "$acc", 3);
    return s;
}

std::string Wolf() {
    std::string s;
    s += Path("M148 100 Q186 86 192 58 Q184 98 152 116 Z", "$shade");
    // The far legs are darker, thinner and behind the body. The near legs follow the body a few
    // lines down with widths 11 and 10 instead of 9.
    s += Limb("M130 120 L138 150 L128 182", "$shade", 9) + Limb("M84 124 L84 156 L76 182", "$shade", 9);
    s += Path("M60 96 Q100 84 150 94 Q164 112 146 128 Q104 134 70 128 Q52 116 60 96 Z", "$body");
    s += Path("M74 126 Q100 136 136 126 L126 136 L114 130 L102 138 L90 130 L80 136 Z", "$belly", 3);
    s += Stroke("M84 100 Q100 96 116 102 M98 106 Q112 104 126 110", "$shade", 3);
    s += Limb("M144 118 L162 150 L152 182", "$body", 11) + Limb("M70 120 L60 152 L48 182", "$body", 10);
    s += Ellipse(44, 184, 10, 4, "$shade") + Ellipse(150, 184, 10, 4, "$shade");
    s += Path("M50 82 Q70 72 88 92 L82 120 Q60 118 50 82 Z", "$lite");
    s += Poly({62, 74, 72, 50, 78, 78}, "$shade");
    s += Path("M26 88 L52 70 Q72 68 76 86 Q72 102 56 104 L22 102 Q16 96 26 88 Z", "$body");
    s += Poly({50, 74, 56, 48, 68, 74}, "$body");
    s += Poly({42, 84, 58, 80, 52, 88}, "$eye", 2);
    s += Circle(21, 94, 4.5f, kInkS, 0);
    s += Poly({30, 102, 34, 110, 38, 102}, kBone, 2) + Poly({42, 103, 45, 109, 48, 103}, kBone, 2);
    return s;
}

std::string Bat() {
    std::string s;
    // Only the left wing is written out. The struts are added to the same string before it is
    // mirrored around x = 100, so the right wing gets them too, and the body painted afterwards
    // covers both roots.
    std::string wing =
        Path("M88 92 Q60 48 12 54 Q28 70 22 92 Q40 86 44 106 Q58 94 64 114 Q76 100 90 112 Z", "$shade");
    wing += Stroke("M86 94 L18 58 M60 80 L44 104 M76 92 L64 112", "$body", 3);
    s += wing + Mirror(100, wing);
    s += Limb("M94 126 L90 140", "$shade", 4) + Limb("M106 126 L110 140", "$shade", 4);
    s += Ellipse(100, 104, 20, 26, "$body");
    s += Ellipse(100, 112, 12, 14, "$belly", 3);
    s += Poly({88, 70, 82, 44, 98, 64}, "$body") + Poly({112, 70, 118, 44, 102, 64}, "$body");
    s += Circle(100, 76, 16, "$body");
    s += Circle(94, 75, 4, "$eye", 2) + Circle(106, 75, 4, "$eye", 2);
    s += Circle(94, 75, 1.6f, kInkS, 0) + Circle(106, 75, 1.6f, kInkS, 0);
    s += Poly({95, 85, 97, 92, 99, 85}, kBone, 1.5f) + Poly({101, 85, 103, 92, 105, 85}, kBone, 1.5f);
    return s;
}

std::string Lizard() {
    std::string s;
    // The spear goes behind the body. At y = 98 its shaft is at x = 146 - 20 * 58 / 144, about
    // 138, which is where the right arm on the last drawing line ends; that arm is painted last so
    // the hand closes over the shaft.
    s += Limb("M146 40 L126 184", "$accd", 4);
    s += Poly({146, 40, 140, 36, 150, 12, 152, 38}, "$metal", 3);
    s += Path("M112 140 Q150 150 178 176 Q188 186 174 184 Q140 170 106 156 Z", "$body");
    s += Limb("M92 146 L82 166 L90 182", "$shade", 10) + Limb("M108 146 L122 166 L116 182", "$shade", 10);
    s += Ellipse(86, 184, 12, 4, "$shade") + Ellipse(120, 184, 12, 4, "$shade");
    s += Limb("M88 100 L70 124 L80 138", "$body", 7);
    s += Path("M86 92 Q100 84 114 92 L116 150 L84 150 Z", "$body");
    s += Path("M93 100 L107 100 L110 146 L90 146 Z", "$belly", 3);
    s += Stroke("M92 112 L108 112 M91 124 L109 124 M90 136 L110 136", "$shade", 2);
    s += Path("M82 140 L118 140 L120 152 L80 152 Z", "$cloth", 3);
    s += Poly({88, 58, 78, 42, 94, 50, 92, 32, 104, 48, 110, 36, 112, 54}, "$acc");
    s += Path("M90 90 L86 70 Q88 54 106 54 L132 60 Q140 66 130 72 L110 76 L112 90 Z", "$body");
    s += Stroke("M112 70 L128 68", kInkS, 2);
    s += Circle(104, 62, 4.5f, "$eye", 2) + Ellipse(104, 62, 1.3f, 3.2f, kInkS, 0);
    s += Limb("M112 100 L130 110 L138 98", "$body", 7);
    return s;
}

std::string Spider() {
    std::string s;
    // Four legs for one side, reflected to make eight. Their inner ends near x = 90 lie under the
    // abdomen and the head, which are painted later.
    std::string legs =
        Limb("M90 114 L56 64 L26 150", "$shade", 6) + Limb("M90 120 L46 84 L18 184", "$shade", 6) +
        Limb("M92 126 L54 110 L40 184", "$shade", 6) + Limb("M94 132 L70 130 L64 184", "$shade", 6);
    s += legs + Mirror(100, legs);
    s += Ellipse(100, 98, 38, 32, "$body");
    s += Path("M100 76 L112 90 L100 104 L88 90 Z M100 104 L110 116 L100 124 L90 116 Z", "$acc", 3);
    s += Stroke("M72 92 Q80 80 90 78 M128 92 Q120 80 110 78", "$lite", 3);
    s += Ellipse(100, 136, 24, 19, "$body");
    s += Circle(91, 132, 4.5f, "$eye", 2) + Circle(109, 132, 4.5f, "$eye", 2);
    s += Circle(96, 123, 2.8f, "$eye", 1.5f) + Circle(104, 123, 2.8f, "$eye", 1.5f);
    // Only the two large eyes get pupils; the small pair above stays plain.
    s += Circle(91, 133, 1.8f, kInkS, 0) + Circle(109, 133, 1.8f, kInkS, 0);
    s += Path("M93 148 Q94 160 99 158 L99 148 Z M107 148 Q106 160 101 158 L101 148 Z", "$lite", 2.5f);
    return s;
}

// ---- Magic: robed or glowing ----

std::string Cultist() {
    std::string s;
    // The halo shares its centre (150, 36) with the glowing sphere on the last drawing line. The
    // halo must stay first and the sphere last, so the staff's top end at y = 44 disappears under
    // the sphere, which reaches to 47.
    s += Circle(150, 36, 26, "url(#halo)", 0);
    s += Limb("M150 44 L144 186", "$accd", 5);
    s += Path("M100 62 Q70 70 62 120 L48 186 L152 186 L138 120 Q130 70 100 62 Z", "$cloth");
    s += Path("M50 176 L150 176 L152 186 L48 186 Z", "$acc", 3);
    s += Stroke("M86 110 L78 172 M114 110 L122 172", "$clothd", 3);
    s += Path("M92 96 L108 96 L104 150 L96 150 Z", "$acc", 3);
    s += Path("M70 96 Q52 120 60 142 L78 136 Q74 118 84 108 Z", "$cloth");
    s += Circle(66, 142, 7, "$body");
    s += Path("M130 96 Q150 104 146 122 L134 118 Q134 108 122 106 Z", "$cloth");
    s += Circle(144, 120, 7, "$body");
    s += Path("M100 26 Q132 32 134 72 Q128 94 100 96 Q72 94 66 72 Q68 32 100 26 Z", "$cloth");
    // The hood's opening is filled with ink instead of a face, so the glow-coloured eyes stand out
    // from it.
    s += Path("M100 44 Q118 48 118 72 Q112 86 100 86 Q88 86 82 72 Q82 48 100 44 Z", kInkS, 0);
    s += Ellipse(92, 66, 4.5f, 2.8f, "$glow", 0) + Ellipse(108, 66, 4.5f, 2.8f, "$glow", 0);
    s += Circle(150, 36, 11, "url(#gorb)", 3);
    return s;
}

std::string EyeOrb() {
    std::string s;
    // The ball of radius 44 covers the inner 44/74, about 0.59, of this halo. What shows around it
    // is just the outer part, which fades from roughly a quarter opacity to nothing.
    s += Circle(100, 92, 74, "url(#halo)", 0);
    s += Limb("M82 122 Q66 150 80 176", "$shade", 8) + Limb("M100 128 Q106 156 94 182", "$shade", 8) +
         Limb("M118 122 Q136 148 122 174", "$shade", 8);
    s += Poly({70, 62, 62, 38, 84, 52}, "$acc") + Poly({92, 50, 100, 24, 108, 50}, "$acc") +
         Poly({116, 52, 138, 38, 130, 62}, "$acc");
    s += Circle(100, 92, 44, "url(#orb)");
    s += Ellipse(100, 92, 25, 20, kBone, 3);
    s += Circle(100, 93, 12, "url(#gorb)", 3);
    s += Ellipse(100, 93, 4, 9, kInkS, 0);
    s += Circle(106, 86, 3, "#FFFFFF", 0);
    s += Stroke("M74 84 Q100 64 126 84", kInkS, 4);
    s += Stroke("M68 116 Q100 132 132 116", "$shade", 3);
    return s;
}

std::string Mushroom() {
    std::string s;
    s += Circle(46, 40, 22, "url(#halo)", 0);
    s += Limb("M46 56 L56 186", "$accd", 5);
    s += Poly({46, 58, 38, 42, 46, 24, 54, 42}, "$glow", 3);
    // The stalk's flat top at y = 100 is hidden later by the cap, whose lower edge dips to 110 in
    // the middle.
    s += Path("M78 100 Q74 150 80 184 L120 184 Q126 150 122 100 Z", "$belly");
    s += Ellipse(86, 186, 13, 5, "$shade") + Ellipse(114, 186, 13, 5, "$shade");
    s += Circle(92, 126, 4.5f, kInkS, 0) + Circle(108, 126, 4.5f, kInkS, 0);
    s += Circle(93, 125, 1.6f, "$glow", 0) + Circle(109, 125, 1.6f, "$glow", 0);
    s += Stroke("M92 140 Q100 146 108 140", kInkS, 3);
    s += Limb("M82 132 L62 142 L54 132", "$belly", 7) + Limb("M118 132 L140 150", "$belly", 7);
    s += Path("M80 150 L120 150 L122 166 L78 166 Z", "$cloth", 3);
    s += Path("M28 104 Q30 40 100 34 Q170 40 172 104 Q100 116 28 104 Z", "$body");
    s += Path("M34 102 Q100 116 166 102 Q100 128 34 102 Z", "$shade", 3);
    s += Circle(70, 66, 9, "$glow", 3) + Circle(112, 52, 7, "$glow", 3) + Circle(142, 80, 8, "$glow", 3) +
         Circle(98, 86, 6, "$glow", 3) + Circle(48, 90, 5, "$glow", 3);
    s += Stroke("M50 60 Q70 44 96 42", "$lite", 4);
    return s;
}

std::string Ghost() {
    std::string s;
    s += Circle(100, 96, 84, "url(#halo)", 0);
    // Arms, sheet and folds are collected in their own string so that the group's 0.92 applies to
    // the figure as a whole. The halo, claws and dark face stay outside the group.
    std::string body;
    body += Path("M58 90 Q28 100 20 124 L34 130 Q44 112 62 110 Z", "$body");
    body += Path("M142 90 Q172 100 180 124 L166 130 Q156 112 138 110 Z", "$body");
    // The path is one string split over three literals. Each piece must keep its trailing space:
    // without it, "160" and the following "50" would join into the single number 16050 and break
    // the curve.
    body += Path(
        "M100 30 Q140 34 144 80 L150 150 Q140 160 132 150 L124 168 L112 154 L100 176 L88 154 L76 168 L68 150 "
        "Q60 160 "
        "50 150 L56 80 Q60 34 100 30 Z",
        "$body");
    body += Stroke("M76 100 Q72 130 74 150 M124 100 Q128 130 126 150", "$shade", 3);
    s += Group(body, {}, 0.92f);
    s += Stroke("M22 126 L14 136 M27 129 L22 140 M32 131 L30 142", kInkS, 3);
    s += Stroke("M178 126 L186 136 M173 129 L178 140 M168 131 L170 142", kInkS, 3);
    s += Ellipse(100, 70, 24, 28, kInkS, 0);
    s += Ellipse(91, 66, 5, 7, "$glow", 0) + Ellipse(109, 66, 5, 7, "$glow", 0);
    s += Ellipse(100, 86, 5, 7, "$glowd", 0);
    return s;
}

std::string Sorcerer() {
    std::string s;
    s += Circle(100, 124, 34, "url(#halo)", 0);
    s += Path("M100 70 Q64 76 60 120 L54 186 L146 186 L140 120 Q136 76 100 70 Z", "$cloth");
    s += Path("M92 100 L108 100 L118 186 L82 186 Z", "$acc", 3);
    s += Stroke("M100 110 L100 180", "$accd", 2);
    s += Path("M72 82 L62 54 L92 74 Z", "$clothd") + Path("M128 82 L138 54 L108 74 Z", "$clothd");
    s += Path("M66 92 Q48 112 76 126 L84 114 Q72 110 80 100 Z", "$cloth");
    s += Path("M134 92 Q152 112 124 126 L116 114 Q128 110 120 100 Z", "$cloth");
    s += Circle(100, 124, 15, "url(#gorb)", 3);
    // The hands go on after the sphere and overlap it by 4 units on each side: the sphere spans 85
    // to 115, the hands end at 89 and begin at 111.
    s += Circle(82, 120, 7, "$body") + Circle(118, 120, 7, "$body");
    s += Path("M86 46 Q68 30 74 8 Q84 30 96 40 Z", "$lite", 3) +
         Path("M114 46 Q132 30 126 8 Q116 30 104 40 Z", "$lite", 3);
    s += Ellipse(100, 58, 18, 20, "$body");
    s += Poly({87, 55, 98, 58, 89, 61}, "$glow", 0) + Poly({113, 55, 102, 58, 111, 61}, "$glow", 0);
    s += Stroke("M86 51 L97 55 M114 51 L103 55", kInkS, 3);
    s += Poly({94, 70, 100, 86, 106, 70}, "$shade", 3);
    return s;
}

// The row order is the index type * 5 + slot: 0 to 4 are Strength, 5 to 9 Agility and 10 to 14
// Magic, so Ghost at 13 is type 2, slot 3. StageBoss also stores these indices directly, so
// reordering rows changes its bosses. The table is built once on first use and then shared by
// reference.
const std::array<Creature, 15>& Creatures() {
    static const std::array<Creature, 15> list = {{
        {Ogre, {100, 32, 26, 54, 84, 146, 84, false}},
        {Golem, {100, 28, 26, 46, 76, 154, 74, false}},
        {Boar, {56, 84, 26, 84, 84, 150, 86, false}},
        {Troll, {100, 60, 22, 64, 86, 136, 86, false}},
        {Minotaur, {100, 28, 22, 44, 74, 156, 74, false}},
        {Goblin, {100, 52, 22, 86, 100, 116, 100, false}},
        {Wolf, {52, 64, 22, 72, 94, 140, 94, false}},
        {Bat, {100, 58, 16, 84, 92, 116, 92, true}},
        {Lizard, {108, 48, 18, 88, 96, 112, 96, false}},
        {Spider, {100, 66, 24, 74, 100, 126, 100, false}},
        {Cultist, {100, 26, 30, 72, 96, 128, 96, false}},
        {EyeOrb, {100, 44, 30, 62, 86, 138, 86, true}},
        {Mushroom, {100, 34, 40, 80, 128, 120, 128, false}},
        {Ghost, {100, 30, 32, 58, 90, 142, 90, true}},
        {Sorcerer, {100, 38, 20, 70, 84, 130, 84, false}},
    }};
    return list;
}

// One palette per stage: meadow, forest, hills, desert, swamp, caves, snow, volcano, ruins and
// the dark citadel. The other tokens derive from these.
struct StagePalette {
    // Source of four tokens in PaletteOf: body itself, shade, lite and belly.
    const char* body;
    const char* acc;
    const char* cloth;
    // Feeds the halo and the glowing sphere as well as shapes that use $glow directly; its
    // darkened form becomes glowd.
    const char* glow;
    const char* eye;
};

// Indexed by stage % 10, so stage 13 takes row 3. The boss table in StageBoss uses the same index,
// so a row here and an entry there belong to the same stage.
constexpr std::array<StagePalette, 10> kStagePalettes = {{
    {"#7DBE4F", "#D9A441", "#B5583A", "#8FE3FF", "#FFF1A8"},
    {"#8C6B3E", "#5F9E3C", "#3F6E3A", "#C4FF6A", "#FFE27A"},
    {"#BC9A5A", "#8A5A33", "#5C76B0", "#FFD36A", "#FFF1A8"},
    {"#DDA556", "#2F95A8", "#E6DAB5", "#FF9E3D", "#FFF6C8"},
    {"#5E8F70", "#C7B255", "#55603A", "#B6FF5C", "#E9FF8A"},
    {"#8E86A8", "#E0A24A", "#4A4466", "#6AF0FF", "#B5FFFF"},
    {"#DCE7F2", "#4E9FD6", "#3C5F9E", "#9FE8FF", "#D6F6FF"},
    {"#B0452F", "#3A2A2A", "#4A2E2A", "#FFB13B", "#FFD27A"},
    {"#9AA289", "#C9A64A", "#6F5A8A", "#7DFFB5", "#C8FFE0"},
    {"#65528A", "#C23B5A", "#2E2640", "#E05CFF", "#FF9AF0"},
}};

// Expands five colours into the full token set that the creature drawings, the gradients and the
// boss gear use. Names are listed without the $. Some names begin with another name, such as acc
// and accd or glow and glowd, which any change to how tokens are matched must respect. Metal, gold
// and cape are the same for every stage.
Palette PaletteOf(const StagePalette& p) {
    return {
        {"body", p.body},
        {"shade", Darken(p.body, 0.32f)},
        {"lite", Lighten(p.body, 0.4f)},
        {"belly", Mix(p.body, "#F2EEDF", 0.55f)},
        {"acc", p.acc},
        {"accd", Darken(p.acc, 0.35f)},
        {"cloth", p.cloth},
        {"clothd", Darken(p.cloth, 0.35f)},
        {"glow", p.glow},
        {"glowd", Darken(p.glow, 0.45f)},
        {"eye", p.eye},
        {"metal", "#B8C2CF"},
        {"gold", "#E8B838"},
        {"cape", "#8E1F2E"},
    };
}

// Returns just the token-coloured shapes, with no shadow or document, so StageBoss can place its
// own layers behind and in front of them. Takes the same type and slot ranges as Monster.
std::string CreatureBody(int type, int slot) {
    return Creatures()[static_cast<size_t>(type * 5 + slot)].draw();
}

}  // namespace

// Joins shadow, creature and stage trim into one string, and replaces the tokens at the very end
// so that the gradient definitions are coloured along with the shapes. The indices are used
// unchecked: type must be 0 to 2, slot 0 to 4 and stage not negative.
std::string Monster(int type, int slot, int stage) {
    const Creature& c = Creatures()[static_cast<size_t>(type * 5 + slot)];
    // The shadow stays on the floor at y = 188 for floating creatures too; its smaller width is
    // what tells the eye that they hover.
    std::string body = GroundShadow(100, 188, c.at.floating ? 34 : 58);
    body += c.draw();
    // In the second half of the Campaign the creatures are veterans: spiked shoulder bands on
    // those that walk, a pair of circling motes on those that float.
    if (stage % 10 >= 5) {
        // Reached when the last digit of the stage is 5 to 9: stage 4 is plain, stage 5 is trimmed
        // and stage 10 is plain again.
        const Anchors& a = c.at;
        if (a.floating) {
            // Each mote is a halo with a small solid dot at the same centre, 10 units outside the
            // shoulder. The left one sits 24 units above its shoulder and the right one 30, so
            // they look in motion: the bat gets (74, 68) and (126, 62).
            body += Circle(a.lx - 10, a.ly - 24, 9, "url(#halo)", 0) +
                    Circle(a.lx - 10, a.ly - 24, 4, "$glow", 2);
            body += Circle(a.rx + 10, a.ry - 30, 9, "url(#halo)", 0) +
                    Circle(a.rx + 10, a.ry - 30, 4, "$glow", 2);
        } else {
            for (float sign : {-1.0f, 1.0f}) {
                float x = sign < 0 ? a.lx : a.rx;
                float y = sign < 0 ? a.ly : a.ry;
                body += Ellipse(x, y, 9, 6, "$accd", 3);
                // The sign moves the tip sideways: it is at x - 6 on the left and x + 2 on the
                // right, over a base from x - 6 to x + 4. The ogre's left shoulder at (54, 84)
                // gives a base from 48 to 58 at y = 80 and a tip at (48, 68).
                body += Poly({x - 6, y - 4, x - 2 + sign * 4, y - 16, x + 4, y - 4}, "$metal", 2.5f);
            }
        }
    }
    return Substitute(Doc(200, 200, body, GlowDefs()),
                      PaletteOf(kStagePalettes[static_cast<size_t>(stage % 10)]));
}

namespace {

std::string Crown(float x, float top, float r, std::string_view fill) {
    float w = std::max(16.0f, r * 1.3f);
    float h = w * 0.75f;
    float y = top - h * 0.55f;
    // Runs from the lower left corner over side tip, notch, middle tip, notch and side tip to the
    // lower right corner; closing the polygon draws the base. y is the middle tip, so larger
    // offsets are lower down.
    std::vector<float> pts = {x - w / 2, y + h,        x - w / 2, y + h * 0.3f, x - w / 4, y + h * 0.6f, x, y,
                              x + w / 4, y + h * 0.6f, x + w / 2, y + h * 0.3f, x + w / 2, y + h};
    std::string s = Poly(pts, fill, 3);
    s += Circle(x, y + h * 0.72f, w * 0.09f, "#D8383A", 2);
    // The knobs repeat the coordinates of the three tips in the list above and must move with
    // them.
    s += Circle(x - w / 2, y + h * 0.3f, 2.5f, fill, 2) + Circle(x + w / 2, y + h * 0.3f, 2.5f, fill, 2) +
         Circle(x, y, 2.5f, fill, 2);
    return s;
}

// The plate is symmetric and only the spike depends on the side, leaning outwards by the sign d.
// For the left shoulder at (54, 84) the spike's tip is at (36, 62).
std::string Pauldron(float x, float y, bool left) {
    float d = left ? -1.0f : 1.0f;
    std::string s = Ellipse(x, y, 16, 12, "$metal", 3);
    s += Poly({x + d * 4, y - 8, x + d * 18, y - 22, x + d * 14, y - 4}, "$metal", 3);
    s += Stroke(D("M", x - 12, y + 2, "Q", x, y - 6, x + 12, y + 2), "#7C8796", 2);
    return s;
}

}  // namespace

// Builds the figure in the creature's own 200-unit frame, from back to front: halo, cape,
// creature, pauldrons, crown. The result is then scaled as one group into a 260-unit document, so
// the anchors can be used without conversion. As in Monster, stage must not be negative.
std::string StageBoss(int stage) {
    // Each stage's boss is a crowned, caped and armoured champion of one of the base creatures.
    static constexpr std::array<int, 10> kBase = {0, 5, 1, 8, 12, 9, 3, 4, 13, 14};
    // A plain index into Creatures(), not a type or slot. Stage 3 gives 8, the lizard.
    const int base = kBase[static_cast<size_t>(stage % 10)];
    const Creature& c = Creatures()[static_cast<size_t>(base)];
    // The anchors place all the gear and also decide on the pauldrons: the spider's shoulders are
    // 126 - 74 = 52 apart and pass the limit of 50 below, while the goblin's are 116 - 86 = 30 and
    // do not.
    const Anchors& a = c.at;
    std::string inner;
    inner += Circle(100, 110, 96, "url(#halo)", 0);
    // The smaller y is the higher shoulder. Using it for both corners keeps the cape's upper edge
    // level on uneven figures such as the golem, with 76 and 74.
    float capeTop = std::min(a.ly, a.ry);
    // The hem at y = 186 reaches 26 units beyond each shoulder: 54 and 146 on the ogre become 28
    // and 172. It has to come before the creature to hang behind it.
    inner += Path(D("M", a.lx, capeTop, "Q", a.lx - 30, 150, a.lx - 26, 186, "L", a.rx + 26, 186, "Q",
                    a.rx + 30, 150, a.rx, capeTop, "Z"),
                  "$cape");
    // Splits the index into type and slot, which CreatureBody joins again: 8 becomes 1 and 3, then
    // 1 * 5 + 3. The gear added after this line lies on top of the creature.
    inner += CreatureBody(base / 5, base % 5);
    // Broad shoulders carry spiked pauldrons; on narrow ones they would hide the face.
    if (a.rx - a.lx >= 50) inner += Pauldron(a.lx, a.ly, true) + Pauldron(a.rx, a.ry, false);
    inner += Crown(a.headX, a.headTop, a.headR, "$gold");
    // Already in the 260-unit frame and kept outside the group below, so it is not scaled with the
    // figure.
    std::string body = GroundShadow(130, 250, a.floating ? 50 : 80);
    // The transforms apply from right to left: the foot point (100, 186) moves to the origin, is
    // enlarged by 1.22 and then placed at (130, 248). The frame's x range of 0 to 200 becomes 8 to
    // 252, so it fits the document with a margin of 8.
    body += Group(inner, "translate(130 248) scale(1.22) translate(-100 -186)");
    StagePalette p = kStagePalettes[static_cast<size_t>(stage % 10)];
    Palette pal = PaletteOf(p);
    // Bosses wear a deeper, richer version of their stage's colours.
    for (auto& [name, colour] : pal) {
        // colour refers to the entry inside pal, so the assignment changes the palette used below.
        // lite and belly keep the values derived from the original body colour.
        if (name == "body") colour = Darken(colour, 0.12f);
        // Computed from the untouched p.body, so the result does not depend on whether the body
        // entry has already been darkened in this loop.
        if (name == "shade") colour = Darken(p.body, 0.42f);
    }
    return Substitute(Doc(260, 260, body, GlowDefs()), pal);
}

namespace {

// ---- Boss Lair designs, drawn on the same 200-unit frame and scaled up ----

std::string Dragon() {
    std::string s;
    // Membrane and struts form one string, so a single reflection around x = 100 gives the other
    // wing with its struts. The body painted later hides the roots.
    std::string wing =
        Path("M78 90 Q40 30 4 40 Q18 60 10 84 Q30 78 34 100 Q48 90 54 110 Q64 100 78 116 Z", "$shade") +
        Stroke("M76 92 L10 44 M50 76 L34 100 M64 88 L54 110", "$body", 3);
    s += wing + Mirror(100, wing);
    s += Path("M116 150 Q160 160 186 130 Q190 150 170 170 Q140 186 110 176 Z", "$body");
    s += Poly({184, 128, 196, 116, 192, 136}, "$acc");
    s += Ellipse(100, 140, 40, 42, "$body");
    s += Path("M82 112 L118 112 L116 176 L84 176 Z", "$belly", 3);
    s += Stroke("M84 126 L116 126 M84 140 L116 140 M85 154 L115 154 M86 166 L114 166", "$shade", 2);
    s += Rect(62, 160, 24, 26, 8, "$body") + Rect(114, 160, 24, 26, 8, "$body");
    s += Stroke("M62 186 L60 190 M70 186 L70 190 M78 186 L80 190", kInkS, 3);
    // The neck overlaps the chest and goes before the crest and the head, which cover its upper
    // end.
    s += Path("M88 114 Q80 80 92 62 L108 62 Q120 80 112 114 Z", "$body");
    s += Poly({92, 60, 94, 80, 100, 66, 106, 80, 108, 60, 100, 50}, "$acc", 3);
    s += Path("M80 36 Q72 14 58 8 Q76 16 88 30 Z", "$lite", 3) +
         Path("M120 36 Q128 14 142 8 Q124 16 112 30 Z", "$lite", 3);
    s += Path("M78 40 Q100 24 122 40 L118 62 Q108 76 100 76 Q92 76 82 62 Z", "$body");
    s += Path("M86 64 Q100 84 114 64 L110 72 Q100 80 90 72 Z", "$belly", 2.5f);
    s += Poly({84, 46, 96, 50, 86, 54}, "$glow", 2) + Poly({116, 46, 104, 50, 114, 54}, "$glow", 2);
    s += Circle(95, 66, 1.8f, kInkS, 0) + Circle(105, 66, 1.8f, kInkS, 0);
    return s;
}

std::string Demon() {
    std::string s;
    // A flame outline behind the figure, filled with the halo gradient so that it fades towards
    // its edges. The space at the end of the first literal keeps "150" and "148" apart when the
    // two are joined.
    s += Path(
        "M52 186 Q60 150 40 120 Q70 140 74 110 Q86 140 100 100 Q114 140 126 110 Q130 140 160 120 Q140 150 "
        "148 186 Z",
        "url(#halo)", 0);
    std::string wing = Path("M70 80 Q30 40 6 70 Q24 76 18 96 Q36 90 40 110 Q52 96 62 112 Z", "$shade") +
                       Stroke("M68 82 L12 72 M44 86 L40 110 M56 94 L62 112", "$body", 3);
    s += wing + Mirror(100, wing);
    s += Path("M72 150 L92 150 L90 186 L66 186 Z", "$shade") +
         Path("M108 150 L128 150 L134 186 L110 186 Z", "$shade");
    s += Path("M48 70 Q24 100 34 140 L52 136 Q48 104 64 90 Z", "$body");
    s += Path("M152 70 Q176 100 166 140 L148 136 Q152 104 136 90 Z", "$body");
    s += Path("M46 68 Q100 50 154 68 L130 156 L70 156 Z", "$body");
    s += Stroke("M74 88 Q86 96 98 88 M102 88 Q114 96 126 88", "$shade", 3);
    s += Path("M70 140 L130 140 L136 160 L64 160 Z", "$cloth");
    s += Circle(42, 142, 12, "$body") + Circle(158, 142, 12, "$body");
    // The right claw is the left one moved by 116 units, the distance between the fists at 42 and
    // 158, not a reflection. Both therefore lean the same way.
    s += Poly({34, 152, 30, 164, 40, 156}, kBone, 2) + Poly({150, 152, 146, 164, 156, 156}, kBone, 2);
    s += Path("M82 42 Q56 36 52 6 Q68 26 88 30 Z", "$acc", 3) +
         Path("M118 42 Q144 36 148 6 Q132 26 112 30 Z", "$acc", 3);
    s += Path("M80 34 Q100 22 120 34 L122 56 Q112 74 100 74 Q88 74 78 56 Z", "$body");
    s += Poly({84, 46, 96, 50, 86, 54}, "$glow", 2) + Poly({116, 46, 104, 50, 114, 54}, "$glow", 2);
    s += Path("M88 62 Q100 70 112 62 L108 66 L104 62 L100 67 L96 62 L92 66 Z", kBone, 2);
    return s;
}

std::string Lich() {
    std::string s;
    s += Circle(160, 40, 30, "url(#halo)", 0);
    // The staff starts at the halo's centre. Its upper end is covered by the small skull painted
    // last, and the bony hand at (154, 116) goes on after it to hold the shaft.
    s += Limb("M160 40 L152 186", "$accd", 6);
    s += Path("M100 60 Q60 70 56 120 L42 186 L158 186 L144 120 Q140 70 100 60 Z", "$cloth");
    s += Path("M44 176 L156 176 L158 186 L42 186 Z", "$acc", 3);
    s += Path("M90 80 L110 80 L116 176 L84 176 Z", "$clothd", 3);
    s += Path("M64 90 Q40 116 56 140 L72 132 Q64 116 78 104 Z", "$cloth");
    s += Stroke("M56 140 L50 150 M60 141 L58 152 M64 140 L66 150", kBone, 3);
    s += Path("M136 90 Q160 100 156 118 L142 116 Q142 106 124 104 Z", "$cloth");
    s += Circle(154, 116, 7, kBone, 3);
    s += Path("M64 78 L58 50 L90 70 Z", "$clothd") + Path("M136 78 L142 50 L110 70 Z", "$clothd");
    s += Path("M82 38 Q100 26 118 38 L118 62 L110 74 L90 74 L82 62 Z", kBone);
    s += Ellipse(92, 52, 6, 7, kInkS, 0) + Ellipse(108, 52, 6, 7, kInkS, 0);
    s += Circle(92, 53, 2.5f, "$glow", 0) + Circle(108, 53, 2.5f, "$glow", 0);
    s += Poly({98, 62, 100, 58, 102, 62}, kInkS, 0);
    s += Stroke("M90 68 L110 68 M94 66 L94 72 M100 66 L100 72 M106 66 L106 72", kInkS, 2);
    // Part of the design in every palette, which is why LairBoss leaves out design 2 when it adds
    // crowns to the final group.
    s += Crown(100, 34, 22, "$gold");
    s += Path("M154 24 Q168 30 166 44 Q160 54 150 48 Q144 40 146 30 Z", kBone, 3);
    s += Circle(152, 38, 2.5f, "$glow", 0) + Circle(160, 38, 2.5f, "$glow", 0);
    return s;
}

std::string Knight() {
    std::string s;
    // This is the one lair design that uses $cape, and it goes first to hang behind the sword and
    // the armour.
    s += Path("M60 70 Q40 140 44 186 L156 186 Q160 140 140 70 Z", "$cape");
    // The sword is centred on x = 171 and painted before the right gauntlet, which spans 151 to
    // 173 and so overlaps the blade just above the crossguard.
    s += Path("M166 20 L176 20 L176 150 L166 150 Z", "$metal");
    s += Poly({166, 20, 171, 6, 176, 20}, "$metal", 3);
    s += Rect(156, 148, 30, 8, 3, "$gold", 3) + Rect(167, 156, 8, 22, 2, "$accd", 3) +
         Circle(171, 182, 5, "$gold", 3);
    s += Stroke("M171 26 L171 140", "#7C8796", 2);
    s += Path("M72 146 L94 146 L92 186 L66 186 Z", "$body") +
         Path("M106 146 L128 146 L134 186 L108 186 Z", "$body");
    s += Stroke("M70 166 L92 166 M108 166 L130 166", "$shade", 3);
    s += Path("M56 74 L144 74 L132 150 L68 150 Z", "$body");
    s += Path("M78 86 L122 86 L114 132 L86 132 Z", "$shade", 3);
    s += Path("M100 92 L108 108 L100 124 L92 108 Z", "$glow", 2);
    s += Path("M64 140 L136 140 L138 154 L62 154 Z", "$acc", 3);
    s += Path("M56 80 Q36 100 40 132 L56 132 Q54 106 66 94 Z", "$body");
    s += Path("M144 80 Q166 96 166 140 L154 142 Q150 110 134 94 Z", "$body");
    s += Circle(48, 136, 11, "$body") + Circle(162, 142, 11, "$body");
    s += Ellipse(54, 78, 20, 14, "$body") + Ellipse(146, 78, 20, 14, "$body");
    s += Poly({42, 72, 30, 52, 54, 66}, "$acc") + Poly({158, 72, 170, 52, 146, 66}, "$acc");
    s += Path("M80 36 Q100 22 120 36 L122 66 Q112 76 100 76 Q88 76 78 66 Z", "$body");
    s += Path("M82 34 Q66 24 62 6 Q76 20 86 24 Z", "$acc", 3) +
         Path("M118 34 Q134 24 138 6 Q124 20 114 24 Z", "$acc", 3);
    s += Rect(84, 48, 32, 8, 3, kInkS, 0);
    s += Rect(88, 50, 9, 4, 1, "$glow", 0) + Rect(103, 50, 9, 4, 1, "$glow", 0);
    s += Stroke("M100 58 L100 72", "$shade", 3);
    return s;
}

std::string Hydra() {
    std::string s;
    s += Path("M40 186 Q30 130 70 120 L130 120 Q170 130 160 186 Z", "$body");
    s += Path("M64 150 Q100 130 136 150 L132 186 L68 186 Z", "$belly", 3);
    // Draws one neck and head. flip is 1 for a head facing right and -1 for left, and multiplies
    // every x offset: the snout of the left head at 44 reaches 44 - 30 = 14. The end of the path d
    // is not derived from hx and hy, so the two must be kept close together by hand.
    auto neck = [](std::string_view d, float hx, float hy, float flip) {
        std::string n = Limb(d, "$body", 16);
        n += Path(D("M", hx - 16 * flip, hy - 6, "Q", hx, hy - 22, hx + 20 * flip, hy - 4, "L",
                    hx + 30 * flip, hy + 4, "Q", hx + 10 * flip, hy + 14, hx - 14 * flip, hy + 8, "Z"),
                  "$body");
        n += Poly({hx - 8 * flip, hy - 12, hx - 16 * flip, hy - 28, hx - 2 * flip, hy - 16}, "$acc", 3);
        n += Circle(hx + 6 * flip, hy - 6, 3.5f, "$glow", 2);
        n += Poly({hx + 18 * flip, hy + 4, hx + 20 * flip, hy + 11, hx + 23 * flip, hy + 5}, kBone, 1.5f);
        return n;
    };
    s += neck("M70 130 Q40 100 44 66", 44, 62, -1.0f);
    s += neck("M130 130 Q160 100 156 66", 156, 62, 1.0f);
    // The middle neck comes last of the three and passes in front of the others.
    s += neck("M100 124 Q96 80 100 40", 100, 34, 1.0f);
    // Painted after the necks, so the row of spikes stands in front of their roots.
    s += Poly({60, 124, 66, 108, 76, 120, 86, 104, 96, 118, 106, 104, 116, 118, 126, 106, 134, 120, 140, 124},
              "$acc", 3);
    s += Rect(54, 172, 26, 16, 6, "$shade") + Rect(120, 172, 26, 16, 6, "$shade");
    return s;
}

// Like StagePalette but with a cape colour in place of the eye colour, because lair bosses take
// their eye token from glow.
struct LairPalette {
    const char* body;
    const char* acc;
    const char* cloth;
    const char* glow;
    const char* cape;
};

// One row for each run of five boss indices, used with all five designs.
constexpr std::array<LairPalette, 5> kLairPalettes = {{
    {"#A8322E", "#2A1C1C", "#4A1E22", "#FFB13B", "#5A1420"},
    {"#4E3B78", "#C9A0FF", "#221A38", "#E05CFF", "#2A1240"},
    {"#3F7A4A", "#D8E06A", "#1E3324", "#9CFF5C", "#16301E"},
    {"#4F7FB0", "#D6F2FF", "#1C2E4C", "#7FE8FF", "#18284A"},
    {"#5A5262", "#E8B838", "#4A3A20", "#FF6A2A", "#6A4A10"},
}};

}  // namespace

// Any index is valid, since it wraps into 0 to 24: 27 becomes 2, and -1 becomes 24 because 25 is
// added before the second remainder. The quotient by 5 picks the palette and the remainder picks
// the design, so 13 is the knight in the third palette.
std::string LairBoss(int index) {
    // The order matters beyond the lookup: the crown test below knows the lich as 2 and the hydra
    // as 4, and sets the hydra's crown 2 units higher.
    static constexpr std::array<std::string (*)(), 5> kDesigns = {Dragon, Demon, Lich, Knight, Hydra};
    const int i = ((index % 25) + 25) % 25;
    const LairPalette& p = kLairPalettes[static_cast<size_t>(i / 5)];
    std::string inner = Circle(100, 100, 100, "url(#halo)", 0);
    inner += kDesigns[static_cast<size_t>(i % 5)]();
    // The final group's bosses wear a crown of their own on top of everything else.
    if (i >= 20 && i % 5 != 2) inner += Crown(100, i % 5 == 4 ? 22 : 24, 22, "$gold");
    std::string body = GroundShadow(140, 270, 96);
    // Puts the foot point (100, 188) at (140, 268) and enlarges by 1.34, so x from 0 to 200
    // becomes 6 to 274 inside the 280-unit document. The shadow above is already in that frame.
    body += Group(inner, "translate(140 268) scale(1.34) translate(-100 -188)");
    // Needs the same token names as PaletteOf, since both serve the same gradients and the same
    // Crown helper. The amounts differ, for example 0.4 instead of 0.32 for shade.
    Palette pal = {
        {"body", p.body},
        {"shade", Darken(p.body, 0.4f)},
        {"lite", Lighten(p.body, 0.45f)},
        {"belly", Mix(p.body, "#F2EEDF", 0.45f)},
        {"acc", p.acc},
        {"accd", Darken(p.acc, 0.4f)},
        {"cloth", p.cloth},
        {"clothd", Darken(p.cloth, 0.4f)},
        {"glow", p.glow},
        {"glowd", Darken(p.glow, 0.45f)},
        {"eye", p.glow},
        {"metal", "#9AA6B6"},
        {"gold", "#E8B838"},
        {"cape", p.cape},
    };
    return Substitute(Doc(280, 280, body, GlowDefs()), pal);
}

std::string GemMonster() {
    std::string s = GroundShadow(80, 150, 50);
    s += Circle(80, 90, 70, "url(#halo)", 0);
    // x is the centre and base the lower edge. The sides rise to three quarters of the height
    // before they slope to the tip: the large crystal spans x = 52 to 108, has its corners at y =
    // 56 and its tip at 26. The white line marks the middle edge.
    auto crystal = [](float x, float base, float w, float h, std::string_view fill) {
        return Poly({x - w / 2, base, x - w / 2, base - h * 0.75f, x, base - h, x + w / 2, base - h * 0.75f,
                     x + w / 2, base},
                    fill) +
               Stroke(D("M", x, base - h, "L", x, base), "#FFFFFF", 2);
    };
    // Back to front: two dark crystals, the large one that carries the face, then two light ones
    // before its foot.
    s += crystal(40, 140, 26, 70, "#2D74D8") + crystal(122, 140, 26, 64, "#2D74D8");
    s += crystal(80, 146, 56, 120, "#3A9CF0");
    s += crystal(58, 146, 24, 50, "#62C4FF") + crystal(104, 146, 24, 56, "#62C4FF");
    s += Circle(70, 78, 5, "#FFFFFF", 2) + Circle(90, 78, 5, "#FFFFFF", 2);
    s += Circle(71, 79, 2.2f, kInkS, 0) + Circle(91, 79, 2.2f, kInkS, 0);
    s += Stroke("M72 92 Q80 98 88 92", kInkS, 3);
    s += Path("M24 60 L28 52 L32 60 L28 68 Z M132 40 L136 32 L140 40 L136 48 Z", "#FFFFFF", 2);
    // The crystals have fixed colours, so these entries serve the gradients. All five are listed
    // because GlowDefs() writes all three gradients, whether or not a shape refers to them.
    return Substitute(Doc(160, 160, s, GlowDefs()), {{"glow", "#7FD8FF"},
                                                     {"glowd", "#2D74D8"},
                                                     {"body", "#3A9CF0"},
                                                     {"lite", "#BFE6FF"},
                                                     {"shade", "#1F4F9A"}});
}

// The picture is built from back to front: lid and treasure if open, the box, the closed lid if
// not, then bands, studs, lock and star. Each level keeps the trim of the levels below it.
std::string Chest(int level, bool open) {
    // Wood, iron-bound, silver and gold chests: the bands and studs grow with the level.
    struct Look {
        const char* wood;
        const char* band;
        const char* glow;
    };
    static constexpr std::array<Look, 4> kLooks = {{
        {"#9A6538", "#6B4A2E", "#FFE08A"},
        {"#7E4E2C", "#8C96A4", "#BFEFFF"},
        {"#5A3A6A", "#D7DEE8", "#E2B8FF"},
        {"#7A2A22", "#E8B838", "#FFD36A"},
    }};
    // Out-of-range levels take the nearest look: 0 gives wood and 9 gives gold. The trim tests
    // below use the unclamped level and agree with this, since 0 passes none of them and 9 passes
    // all.
    const Look& k = kLooks[static_cast<size_t>(std::clamp(level, 1, 4) - 1)];
    // Real hex colours instead of tokens, because Darken needs an actual colour here, before
    // Substitute runs.
    std::string wood = k.wood;
    std::string band = k.band;
    std::string s = GroundShadow(80, 146, 62);
    if (open) {
        // The lid stands open behind the box; light and treasure rise from inside.
        s += Path("M24 74 L36 20 L124 20 L136 74 Z", Darken(wood, 0.35f));
        s += Path("M36 20 L124 20 L128 36 L32 36 Z", wood, 3);
        s += Rect(70, 22, 20, 14, 3, band, 3);
        // The light widens upwards from the box and goes before the gold, so that the coins stand
        // in front of it. Its gradient is defined just for chests, near the end of this function.
        s += Poly({40, 80, 26, 6, 134, 6, 120, 80}, "url(#beam)", 0);
        s += Path("M30 84 Q48 54 80 56 Q112 54 130 84 Z", "#E8B838", 3);
        s += Circle(56, 70, 8, "#F4C94A", 2.5f) + Circle(80, 62, 8, "#F4C94A", 2.5f) +
             Circle(104, 70, 8, "#F4C94A", 2.5f);
        s += Circle(68, 78, 7, "#F4C94A", 2.5f) + Circle(94, 79, 7, "#F4C94A", 2.5f);
        s += Poly({112, 76, 119, 62, 126, 76, 119, 86}, "#3A9CF0", 2.5f);
        s += Path("M74 46 L77 40 L80 46 L77 52 Z M100 40 L103 34 L106 40 L103 46 Z", "#FFFFFF", 1.5f);
    }
    // Comes after the treasure to hide its lower edge: the heap ends at y = 84 and the box starts
    // at 80, so the gold seems to lie inside.
    s += Rect(22, 80, 116, 62, 6, wood);
    s += Stroke("M26 100 L134 100 M26 120 L134 120", Darken(wood, 0.3f), 2.5f);
    if (!open) {
        // The closed lid ends at y = 82, 2 units below the top of the box, so no gap shows between
        // them.
        s += Path("M22 82 Q22 40 80 38 Q138 40 138 82 Z", wood);
        s += Stroke("M30 60 Q80 52 130 60", Darken(wood, 0.3f), 2.5f);
    }
    // Both cases end at y = 142, the bottom of the box: 40 + 102 when the band also runs over the
    // closed lid, 80 + 62 when it covers the box alone.
    s += Rect(34, open ? 80 : 40, 14, open ? 62 : 102, 2, band, 3);
    s += Rect(112, open ? 80 : 40, 14, open ? 62 : 102, 2, band, 3);
    if (level >= 2) s += Rect(22, 134, 116, 10, 2, band, 3);
    if (level >= 3) {
        // Three rows of two studs. The centres 41 and 119 are the middles of the two bands, 34 to
        // 48 and 112 to 126, and must move with them.
        for (float y : {90.0f, 110.0f, 130.0f})
            s += Circle(41, y, 2.5f, "#FFFFFF", 1.5f) + Circle(119, y, 2.5f, "#FFFFFF", 1.5f);
    }
    if (!open) {
        // The lock plate spans y = 74 to 98 and so bridges the seam between lid and box. It has to
        // follow both.
        s += Rect(70, 74, 20, 24, 4, band, 3);
        s += Circle(80, 84, 3.5f, kInkS, 0) + Rect(78.5f, 84, 3, 8, 1, kInkS, 0);
    }
    if (level >= 4) {
        // The star sits on the lid at y = 58. An open chest has no lid in front, so there it moves
        // down to the box at 122.
        s += Poly(StarPoints(80, open ? 122 : 58, 5, 9, 4), "#FFF1A8", 2.5f);
    }
    // The gradient runs from y = 1 to y = 0, that is from the bottom of the beam upwards:
    // strongest at the box, down to 0.1 at 70% of the way and gone at the top.
    std::string defs =
        GlowDefs() +
        LinearGradient("beam", 0, 1, 0, 0, {{0, "$glow", 0.6f}, {0.7f, "$glow", 0.1f}, {1, "$glow", 0}});
    // The shapes already have their colours, so these tokens only fill in the gradients. glowd and
    // shade reuse the band colour and lite reuses the glow.
    return Substitute(Doc(160, 160, s, defs),
                      {{"glow", k.glow}, {"glowd", band}, {"body", wood}, {"lite", k.glow}, {"shade", band}});
}

}  // namespace bm::art::parts
