/*
 * Builds SVG markup by joining strings: each helper returns a finished fragment, and callers nest
 * fragments until Doc wraps them in the root element. Numbers pass through Num, and the shapes
 * take their fill and outline attributes from Paint, which leaves out whatever should be inherited
 * from the group Doc opens. Gradients are written apart from the shapes, belong in the defs
 * argument of Doc and are reached by id through Url. No state is kept between calls, and inserted
 * text is copied as it stands, so ids, colours and path data must already be valid inside an
 * attribute.
 */
#include "art/Svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bm::art::svg {
namespace {

constexpr float kPi = 3.14159265f;

// Hex digits of either case give 0 to 15. Other characters count as 0, so a malformed colour still
// yields a number.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Channels stay floats on the 0 to 255 scale, so a mix is rounded just once, in Format.
struct Rgb {
    float r, g, b;
};

// Reads the digit pairs at positions 1, 3 and 5: "#1E2235" gives 30, 34, 53. A text under seven
// characters or without the leading # becomes black, and characters after the seventh are ignored.
Rgb Parse(std::string_view c) {
    if (c.size() < 7 || c[0] != '#') return {0, 0, 0};
    auto byte = [&](size_t i) { return static_cast<float>(HexDigit(c[i]) * 16 + HexDigit(c[i + 1])); };
    return {byte(1), byte(3), byte(5)};
}

// Clamping keeps each channel at two hex digits, so the text fits the buffer exactly: the #, six
// digits and the terminating zero.
std::string Format(Rgb v) {
    auto clamp = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.0f, 255.0f))); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", clamp(v.r), clamp(v.g), clamp(v.b));
    return buf;
}

// The paint attributes of a shape: fill, and the outline when it differs from the inherited one.
std::string Paint(std::string_view fill, float sw, std::string_view stroke) {
    // An empty fill has to be written as "none", because SVG fills a shape with black when the
    // attribute is absent.
    std::string s = " fill=\"";
    s += fill.empty() ? std::string_view("none") : fill;
    s += '"';
    // Zero switches off the outline the shape would otherwise inherit, and a stroke colour passed
    // with it is ignored. A negative width writes no stroke-width, so the surrounding group's
    // width stays in force; an empty stroke keeps the group's colour in the same way.
    if (sw == 0) {
        s += " stroke=\"none\"";
    } else {
        if (sw > 0) s += " stroke-width=\"" + Num(sw) + "\"";
        if (!stroke.empty()) {
            s += " stroke=\"";
            s += stroke;
            s += '"';
        }
    }
    return s;
}

}  // namespace

// The format always prints two decimals, so stripping zeros stops at the point at the latest and
// whole numbers keep their own: "100.00" becomes "100." and then "100", while "2.50" becomes
// "2.5".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and has been cut to "-0" by now.
    if (s == "-0") s = "0";
    return s;
}

// t = 0 gives a and t = 1 gives b. Halfway from black to white each channel is 127.5, which rounds
// to 128 and gives "#808080". A t outside 0 to 1 runs past the end colours until Format clamps it.
std::string Mix(std::string_view a, std::string_view b, float t) {
    Rgb x = Parse(a);
    Rgb y = Parse(b);
    return Format({x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t});
}

std::string Darken(std::string_view c, float t) {
    return Mix(c, kInk, t);
}
std::string Lighten(std::string_view c, float t) {
    return Mix(c, "#FFFFFF", t);
}

// The viewBox has the same size as the document, so shapes are placed in the units of w and h. The
// defs go in front of the styled group, outside its stroke settings.
std::string Doc(float w, float h, std::string_view body, std::string_view defs, float outline) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
                    "\" viewBox=\"0 0 " + Num(w) + " " + Num(h) + "\">";
    if (!defs.empty()) {
        s += "<defs>";
        s += defs;
        s += "</defs>";
    }
    s += "<g stroke=\"";
    s += kInk;
    s += "\" stroke-width=\"" + Num(outline) + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">";
    s += body;
    s += "</g></svg>";
    return s;
}

std::string Path(std::string_view d, std::string_view fill, float sw, std::string_view stroke) {
    std::string s = "<path d=\"";
    s += d;
    s += '"';
    s += Paint(fill, sw, stroke);
    s += "/>";
    return s;
}

std::string Circle(float cx, float cy, float r, std::string_view fill, float sw, std::string_view stroke) {
    return "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\"" +
           Paint(fill, sw, stroke) + "/>";
}

std::string Ellipse(float cx, float cy, float rx, float ry, std::string_view fill, float sw,
                    std::string_view stroke) {
    return "<ellipse cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(rx) + "\" ry=\"" + Num(ry) +
           "\"" + Paint(fill, sw, stroke) + "/>";
}

std::string Rect(float x, float y, float w, float h, float rx, std::string_view fill, float sw,
                 std::string_view stroke) {
    std::string s =
        "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\"";
    // A radius of zero or less writes no corner attributes, which leaves the corners square.
    if (rx > 0) s += " rx=\"" + Num(rx) + "\" ry=\"" + Num(rx) + "\"";
    return s + Paint(fill, sw, stroke) + "/>";
}

// A line has no interior, so it shows only through its stroke, and a width of 0 makes it
// invisible.
std::string Line(float x1, float y1, float x2, float y2, std::string_view stroke, float sw) {
    std::string s =
        "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\"";
    return s + Paint({}, sw, stroke) + "/>";
}

std::string Poly(const std::vector<float>& xy, std::string_view fill, float sw, std::string_view stroke) {
    std::string pts;
    // Testing i + 1 drops an unpaired last value and also copes with an empty list, where size() -
    // 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i) pts += ' ';
        pts += Num(xy[i]) + "," + Num(xy[i + 1]);
    }
    return "<polygon points=\"" + pts + "\"" + Paint(fill, sw, stroke) + "/>";
}

std::string Stroke(std::string_view d, std::string_view stroke, float sw) {
    return Path(d, {}, sw, stroke);
}

// Opacity applies to the group as a whole, so overlapping shapes inside it do not show through one
// another. At 1 or above the attribute is left out.
std::string Group(std::string_view content, std::string_view transform, float opacity) {
    std::string s = "<g";
    if (!transform.empty()) {
        s += " transform=\"";
        s += transform;
        s += '"';
    }
    if (opacity < 1.0f) s += " opacity=\"" + Num(opacity) + "\"";
    s += '>';
    s += content;
    s += "</g>";
    return s;
}

std::string Translate(float x, float y, std::string_view content) {
    return Group(content, "translate(" + Num(x) + " " + Num(y) + ")");
}

// SVG applies the list from right to left: move the centre to the origin, scale, move back. With
// cx = 10 and s = 2, x = 12 goes to 2, then 4, then 14, while x = 10 stays put.
std::string Scaled(float cx, float cy, float s, std::string_view content) {
    return Group(content, "translate(" + Num(cx) + " " + Num(cy) + ") scale(" + Num(s) + ") translate(" +
                              Num(-cx) + " " + Num(-cy) + ")");
}

std::string Rotated(float deg, float cx, float cy, std::string_view content) {
    return Group(content, "rotate(" + Num(deg) + " " + Num(cx) + " " + Num(cy) + ")");
}

// The flip happens first and the shift second, so x lands on 2 * cx - x: with cx = 36, 10 becomes
// 62.
std::string Mirror(float cx, std::string_view content) {
    return Group(content, "translate(" + Num(2 * cx) + " 0) scale(-1 1)");
}

namespace {
std::string StopsText(const Stops& stops) {
    std::string s;
    for (const Stop& stop : stops) {
        s += "<stop offset=\"" + Num(stop.offset) + "\" stop-color=\"" + stop.colour + "\"";
        if (stop.opacity < 1.0f) s += " stop-opacity=\"" + Num(stop.opacity) + "\"";
        s += "/>";
    }
    return s;
}
}  // namespace

// Gradient coordinates: user units, or fractions of the shape's box written as percentages (the
// rasteriser reads a bare number as user units even in box units).
std::string GradientCoord(float v, bool userSpace) {
    // Scaling before Num keeps precision: 0.125 is written as "12.5%" instead of being rounded to
    // two decimals first.
    return userSpace ? Num(v) : Num(v * 100.0f) + "%";
}

std::string LinearGradient(std::string_view id, float x1, float y1, float x2, float y2, const Stops& stops,
                           bool userSpace) {
    std::string s = "<linearGradient id=\"";
    s += id;
    s += "\" x1=\"" + GradientCoord(x1, userSpace) + "\" y1=\"" + GradientCoord(y1, userSpace) + "\" x2=\"" +
         GradientCoord(x2, userSpace) + "\" y2=\"" + GradientCoord(y2, userSpace) + "\"";
    // Without this attribute SVG measures the gradient in the filled shape's box, which is what
    // the percentages refer to. The same flag must steer both.
    if (userSpace) s += " gradientUnits=\"userSpaceOnUse\"";
    return s + ">" + StopsText(stops) + "</linearGradient>";
}

std::string RadialGradient(std::string_view id, float cx, float cy, float r, const Stops& stops,
                           bool userSpace) {
    std::string s = "<radialGradient id=\"";
    s += id;
    s += "\" cx=\"" + GradientCoord(cx, userSpace) + "\" cy=\"" + GradientCoord(cy, userSpace) + "\" r=\"" +
         GradientCoord(r, userSpace) + "\"";
    if (userSpace) s += " gradientUnits=\"userSpaceOnUse\"";
    return s + ">" + StopsText(stops) + "</radialGradient>";
}

std::string Url(std::string_view id) {
    std::string s = "url(#";
    s += id;
    s += ')';
    return s;
}

// With a positive r2, 2n points alternate between the outer radius at even indices and the inner
// one at odd; otherwise the result is a plain n-sided polygon. Four tips with r2 set give 8
// points, 45 degrees apart. As y grows downwards, the default rotation of -90 puts the first tip
// at the top.
std::vector<float> StarPoints(float cx, float cy, int n, float r1, float r2, float rotDeg) {
    std::vector<float> pts;
    int count = r2 > 0 ? n * 2 : n;
    for (int i = 0; i < count; ++i) {
        float r = (r2 > 0 && (i % 2)) ? r2 : r1;
        float a = (rotDeg + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * kPi / 180.0f;
        pts.push_back(cx + r * std::cos(a));
        pts.push_back(cy + r * std::sin(a));
    }
    return pts;
}

std::string Substitute(std::string text, const Palette& palette) {
    Palette order = palette;
    // Longest first keeps a name that begins another from eating its front: with "a" and "ab" in
    // the palette, "$ab" must be replaced before "$a" is looked for.
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, colour] : order) {
        std::string token = "$";
        token += name;
        size_t pos = 0;
        while ((pos = text.find(token, pos)) != std::string::npos) {
            text.replace(pos, token.size(), colour);
            // Resuming after the inserted colour means this token is not searched for in its own
            // replacement, so the loop ends even if the colour contains it.
            pos += colour.size();
        }
    }
    return text;
}

}  // namespace bm::art::svg
