/*
 * Builds line, dot and bar charts by appending SVG elements to one string. XyChart and BarChart
 * first find the largest value and leave some room above it, then emit Header, which opens the svg
 * element, and Axes. After that come the data marks and Legend, and the chart function itself adds
 * the closing tag. Later elements paint over earlier ones, so the order of the appends is also the
 * stacking order. The fixed margins below tie the parts together: the code that places a mark
 * repeats the value-to-pixel formula used for the grid.
 */
#include "tools/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bm::plot {
namespace {

// These leave a plot area 760 - 70 - 170 = 520 wide and 420 - 44 - 56 = 320 high. Its left edge is
// at x 70, its right edge at 590, its top at 44 and its base line at 364. The wide right margin
// holds the legend.
constexpr double kW = 760, kH = 420, kLeft = 70, kRight = 170, kTop = 44, kBottom = 56;

// Tick values come from repeated addition and may drift slightly off a whole number, so anything
// within 1e-9 of one prints without decimals. Others get two significant digits:
// 0.30000000000000004 prints as 0.3.
std::string Num(double v) {
    char buf[32];
    if (std::abs(v - std::round(v)) < 1e-9) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}

// Works one character at a time on the input, so the ampersand of an entity just written is not
// escaped again. Quotes pass through, which suits element content but not attribute values.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// The string s is escaped and joined outside the buffer, so its length is not limited by it. The
// argument extra is inserted raw as further attributes and must fit in the 320 bytes with the rest
// of the tag.
std::string Text(double x, double y, const std::string& s, const char* anchor = "middle", int size = 13,
                 const char* extra = "") {
    char buf[320];
    std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" text-anchor=\"%s\" %s>", x, y, size,
                  anchor, extra);
    return buf + Escape(s) + "</text>\n";
}

std::string Header(const std::string& title) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                  "font-family=\"DejaVu Sans, sans-serif\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"#FFFFFF\"/>\n",
                  kW, kH, kW, kH);
    return buf + Text(kW / 2, 26, title, "middle", 17, "font-weight=\"bold\"");
}

// Axes, grid and tick labels; returns the scale of each axis.
std::string Axes(double xMax, double yMax, const std::string& xLabel, const std::string& yLabel, bool xTicks) {
    // Only markup is returned. XyChart and BarChart work out pw and ph again for their marks, so a
    // change to the mapping here has to be made there too, or the data no longer matches the grid.
    std::string s;
    const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
    const double ys = NiceStep(yMax, 5);
    // Both maxima must be above zero, since they are divisors; the callers use 1 when there is no
    // data. The 1e-9 keeps a last tick that rounding has pushed just past the maximum.
    for (double v = 0; v <= yMax + 1e-9; v += ys) {
        // SVG y grows downward, so the value is subtracted from the base line: 0 lands at 364 and
        // yMax at 44.
        const double y = kTop + ph - v / yMax * ph;
        char buf[160];
        std::snprintf(buf, sizeof buf, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#E4E4E4\"/>\n", kLeft,
                      y, kLeft + pw, y);
        s += buf + Text(kLeft - 8, y + 4, Num(v), "end", 12);
    }
    if (xTicks) {
        const double xs = NiceStep(xMax, 6);
        for (double v = 0; v <= xMax + 1e-9; v += xs) s += Text(kLeft + v / xMax * pw, kTop + ph + 18, Num(v), "middle", 12);
    }
    char buf[200];
    std::snprintf(buf, sizeof buf, "<path d=\"M%.1f %.1f V%.1f H%.1f\" stroke=\"#444444\" fill=\"none\"/>\n", kLeft, kTop,
                  kTop + ph, kLeft + pw);
    s += buf;
    s += Text(kLeft + pw / 2, kH - 12, xLabel, "middle", 13);
    char rot[96];
    // The pivot has to be the same point as the text's own position, here (18, 204), so that the
    // label turns in place instead of swinging away.
    std::snprintf(rot, sizeof rot, "transform=\"rotate(-90 %.1f %.1f)\"", 18.0, kTop + ph / 2);
    s += Text(18, kTop + ph / 2, yLabel, "middle", 13, rot);
    return s;
}

// Filled by position in the push_back calls of both charts, so reordering or inserting a field
// changes what those lists mean. The dash and width matter for line samples, hollow for squares.
struct LegendEntry {
    std::string name, colour;
    // A line's sample (its dash and width) instead of a filled square.
    bool line = false;
    std::string dash;
    double width = 2;
    // An outlined square (the bars' mark of a milestone not reached).
    bool hollow = false;
};

std::string Legend(const std::vector<LegendEntry>& entries) {
    std::string s;
    double y = kTop + 8;
    for (const LegendEntry& e : entries) {
        char buf[240];
        // The three trailing strings form one optional attribute: for a solid line all of them are
        // empty and no stroke-dasharray is written.
        if (e.line)
            std::snprintf(buf, sizeof buf,
                          "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"%.1f\"%s%s%s/>\n",
                          kW - kRight + 10, y - 4, kW - kRight + 38, y - 4, e.colour.c_str(), e.width,
                          e.dash.empty() ? "" : " stroke-dasharray=\"", e.dash.c_str(), e.dash.empty() ? "" : "\"");
        else
            std::snprintf(buf, sizeof buf, "<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"14\" %s=\"%s\"%s/>\n",
                          kW - kRight + 16, y - 11, e.hollow ? "stroke" : "fill", e.colour.c_str(),
                          e.hollow ? " fill=\"none\"" : "");
        s += buf + Text(kW - kRight + (e.line ? 44 : 36), y, e.name, "start", 12);
        y += 20;
    }
    return s;
}

}  // namespace

double NiceStep(double maximum, int ticks) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values,
    // before the logarithm below.
    if (!(maximum > 0)) return 1;
    const double raw = maximum / std::max(ticks, 1);
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    // The raw step is rounded up to 1, 2, 2.5, 5 or 10 times its power of ten, so the axis gets no
    // more steps than asked for. For a maximum of 110 and 5 ticks, raw is 22 and p is 10; 20 is
    // too small, so the step is 25.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * p) return m * p;
    return 10 * p;
}

std::string XyChart(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                    const std::vector<Series>& series) {
    double xMax = 0, yMax = 0;
    bool lines = false;
    for (const Series& se : series) {
        for (const auto& [x, y] : se.points) xMax = std::max(xMax, x), yMax = std::max(yMax, y);
        lines = lines || (se.line && !se.points.empty());
    }
    // Room on the right and at the top for the names at the lines' ends.
    xMax = xMax > 0 ? xMax * (lines ? 1.12 : 1.05) : 1;
    yMax = yMax > 0 ? yMax * 1.1 : 1;
    const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
    std::string s = Header(title) + Axes(xMax, yMax, xLabel, yLabel, true);
    std::vector<LegendEntry> legend;
    // The legend keeps the caller's order; the drawing order is worked out separately below.
    for (const Series& se : series) legend.push_back({se.name, se.colour, se.line, se.dash, se.width, false});
    // Wider lines first, then solid ones before dashed ones: where lines run together, the one
    // on top lets the other show at its edges or through its gaps.
    std::vector<const Series*> order;
    for (const Series& se : series) order.push_back(&se);
    std::stable_sort(order.begin(), order.end(), [](const Series* a, const Series* b) {
        if (!a->line || !b->line) return false;
        if (a->width != b->width) return a->width > b->width;
        return a->dash.empty() && !b->dash.empty();
    });
    struct End {
        double x, y;
        const Series* series;
    };
    std::vector<End> ends;
    for (const Series* sp : order) {
        const Series& se = *sp;
        // A copy, so that sorting by x leaves the caller's points alone.
        std::vector<std::pair<double, double>> pts = se.points;
        if (se.line) std::stable_sort(pts.begin(), pts.end());
        std::string path;
        for (const auto& [x, y] : pts) {
            const double px = kLeft + x / xMax * pw, py = kTop + ph - y / yMax * ph;
            char buf[120];
            if (se.line) {
                std::snprintf(buf, sizeof buf, "%s%.1f %.1f ", path.empty() ? "M" : "L", px, py);
                path += buf;
            } else {
                std::snprintf(buf, sizeof buf, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\" fill-opacity=\"0.7\"/>\n",
                              px, py + se.dotOffset, se.colour.c_str());
                s += buf;
            }
        }
        // A series without points is left out here, which also keeps pts.back() valid. The path is
        // joined as a string because its length grows with the number of points and would outgrow
        // a fixed buffer.
        if (se.line && !path.empty()) {
            char width[32];
            std::snprintf(width, sizeof width, "%.1f", se.width);
            s += "<path d=\"" + path + "\" stroke=\"" + se.colour + "\" stroke-width=\"" + width +
                 "\" stroke-linejoin=\"round\" fill=\"none\"" +
                 (se.dash.empty() ? std::string() : " stroke-dasharray=\"" + se.dash + "\"") + "/>\n";
            const auto& [x, y] = pts.back();
            ends.push_back({kLeft + x / xMax * pw, kTop + ph - y / yMax * ph, &se});
        }
    }
    // The end of every line: a dot, and the line's name above it to the right, on a white
    // ground (clear of a line that goes on flat beyond it). From the lowest end up, a name that
    // would cover one already placed moves up above it.
    std::stable_sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.y > b.y; });
    struct Box {
        double left, right, baseline;
    };
    std::vector<Box> placed;
    // Text width is estimated, not measured: 7 pixels for each byte of the name, at font size 12.
    constexpr double kCharW = 7.0, kLineH = 14;
    for (const End& e : ends) {
        // Kept inside the plot, clear of the legend.
        const double w = kCharW * double(e.series->name.size());
        // A 10-byte name counts as 70 wide, so it starts no further right than 590 - 70 = 520.
        const double left = std::min(e.x + 4, kLeft + pw - w);
        Box box{left, left + w, e.y - 8};
        // Passes repeat until one moves nothing, because stepping above one name may land on
        // another. With a name placed at baseline 200, an overlapping one at 195 goes to 186.
        for (bool moved = true; moved;) {
            moved = false;
            for (const Box& p : placed)
                if (box.left < p.right && p.left < box.right && std::abs(box.baseline - p.baseline) < kLineH) {
                    box.baseline = p.baseline - kLineH;
                    moved = true;
                }
        }
        placed.push_back(box);
        char buf[240];
        std::snprintf(buf, sizeof buf,
                      "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\" stroke=\"#FFFFFF\" stroke-width=\"1\"/>\n",
                      e.x, e.y, e.series->width / 2 + 2, e.series->colour.c_str());
        s += buf;
        char paint[160];
        std::snprintf(paint, sizeof paint, "fill=\"%s\" stroke=\"#FFFFFF\" stroke-width=\"3\" paint-order=\"stroke\"",
                      e.series->colour.c_str());
        s += Text(box.left, box.baseline, e.series->name, "start", 12, paint);
    }
    return s + Legend(legend) + "</svg>\n";
}

std::string BarChart(const std::string& title, const std::string& yLabel, const std::vector<std::string>& categories,
                     const std::vector<Bars>& series) {
    double yMax = 0;
    for (const Bars& b : series)
        for (double v : b.values) yMax = std::max(yMax, v);
    yMax = yMax > 0 ? yMax * 1.1 : 1;
    const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
    std::string s = Header(title) + Axes(1, yMax, "", yLabel, false);
    const double group = pw / double(std::max<size_t>(categories.size(), 1));
    // Bars fill 80 % of a group, with 10 % free on either side. Four categories and two series
    // give groups of 130 and slots of 52, of which a bar covers 90 %, or 46.8. The lower limits of
    // 1 avoid dividing by zero for empty input.
    const double bar = group * 0.8 / double(std::max<size_t>(series.size(), 1));
    std::vector<LegendEntry> legend;
    for (size_t c = 0; c < categories.size(); ++c) {
        const double gx = kLeft + group * double(c) + group * 0.1;
        // Two lines (the last word below) so that neighbouring names never run together.
        const std::string& name = categories[c];
        const size_t space = name.rfind(' ');
        if (space == std::string::npos) {
            s += Text(gx + group * 0.4, kTop + ph + 18, name, "middle", 11);
        } else {
            s += Text(gx + group * 0.4, kTop + ph + 16, name.substr(0, space), "middle", 11);
            s += Text(gx + group * 0.4, kTop + ph + 30, name.substr(space + 1), "middle", 11);
        }
        for (size_t i = 0; i < series.size(); ++i) {
            // A series with fewer values than there are categories counts as -1 for the rest and
            // gets the hollow mark.
            const double v = c < series[i].values.size() ? series[i].values[c] : -1;
            const double x = gx + bar * double(i);
            char buf[240];
            if (v >= 0) {
                const double h = v / yMax * ph;
                std::snprintf(buf, sizeof buf, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n", x,
                              kTop + ph - h, bar * 0.9, h, series[i].colour.c_str());
            } else {
                std::snprintf(buf, sizeof buf,
                              "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"6\" fill=\"none\" stroke=\"%s\"/>\n", x,
                              kTop, bar * 0.9, series[i].colour.c_str());
            }
            s += buf;
        }
    }
    for (const Bars& b : series) legend.push_back({b.name, b.colour, false, "", 2, false});
    // Added whatever the data holds, in a neutral grey, since the hollow marks themselves take the
    // colour of their series.
    legend.push_back({"not reached", "#777777", false, "", 2, true});
    return s + Legend(legend) + "</svg>\n";
}

}  // namespace bm::plot
