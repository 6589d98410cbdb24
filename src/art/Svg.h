// Small helpers that write SVG text in the subset the rasteriser understands: paths, basic
// shapes, fills and strokes, linear and radial gradients, opacity and transforms. No text, no
// filters, no stylesheets, no references between elements other than gradient fills.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bm::art::svg {

// The outline colour of every picture: a near-black night blue.
inline constexpr std::string_view kInk = "#161827";

// A number written short: at most two decimals, no trailing zeros.
std::string Num(float v);

namespace detail {
inline void AppendPart(std::string& s, std::string_view v) {
    if (!s.empty()) s += ' ';
    s += v;
}
inline void AppendPart(std::string& s, float v) {
    if (!s.empty()) s += ' ';
    s += Num(v);
}
}  // namespace detail

// Path data from commands and numbers: D("M", 10, 20, "L", 30, 40) gives "M 10 20 L 30 40".
template <class... Parts>
std::string D(const Parts&... parts) {
    std::string s;
    (detail::AppendPart(s, parts), ...);
    return s;
}

// Colour arithmetic on "#RRGGBB" texts.
std::string Mix(std::string_view a, std::string_view b, float t);
std::string Darken(std::string_view c, float t);   // towards the ink colour
std::string Lighten(std::string_view c, float t);  // towards white

// A whole document of w × h units. The body is wrapped in a group that draws round-joined ink
// outlines of the given width, so shapes only name their fill unless they differ.
std::string Doc(float w, float h, std::string_view body, std::string_view defs = {}, float outline = 4.0f);

// Shapes. sw < 0 keeps the inherited outline width; sw == 0 draws no outline.
std::string Path(std::string_view d, std::string_view fill, float sw = -1, std::string_view stroke = {});
std::string Circle(float cx, float cy, float r, std::string_view fill, float sw = -1,
                   std::string_view stroke = {});
std::string Ellipse(float cx, float cy, float rx, float ry, std::string_view fill, float sw = -1,
                    std::string_view stroke = {});
std::string Rect(float x, float y, float w, float h, float rx, std::string_view fill, float sw = -1,
                 std::string_view stroke = {});
std::string Line(float x1, float y1, float x2, float y2, std::string_view stroke, float sw);
// A polygon from x, y pairs.
std::string Poly(const std::vector<float>& xy, std::string_view fill, float sw = -1,
                 std::string_view stroke = {});
// A stroke-only path (no fill).
std::string Stroke(std::string_view d, std::string_view stroke, float sw);

// Groups.
std::string Group(std::string_view content, std::string_view transform = {}, float opacity = 1.0f);
std::string Translate(float x, float y, std::string_view content);
std::string Scaled(float cx, float cy, float s, std::string_view content);  // scale about a point
std::string Rotated(float deg, float cx, float cy, std::string_view content);
std::string Mirror(float cx, std::string_view content);  // flip about x = cx

// Gradient definitions (put them in the defs of Doc) and their fill reference.
struct Stop {
    float offset;
    std::string colour;
    float opacity = 1.0f;
};
using Stops = std::vector<Stop>;
std::string LinearGradient(std::string_view id, float x1, float y1, float x2, float y2, const Stops& stops,
                           bool userSpace = false);
std::string RadialGradient(std::string_view id, float cx, float cy, float r, const Stops& stops,
                           bool userSpace = false);
std::string Url(std::string_view id);

// Regular star or polygon points around (cx, cy): n tips, outer radius r1, inner r2, rotation deg.
std::vector<float> StarPoints(float cx, float cy, int n, float r1, float r2, float rotDeg = -90.0f);

// Replaces every "$name" token by its colour; names are matched longest first.
using Palette = std::vector<std::pair<std::string, std::string>>;
std::string Substitute(std::string text, const Palette& palette);

}  // namespace bm::art::svg
