#include "tools/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bm::plot {
namespace {

constexpr double kW = 760, kH = 420, kLeft = 70, kRight = 170, kTop = 44, kBottom = 56;

std::string Num(double v) {
    char buf[32];
    if (std::abs(v - std::round(v)) < 1e-9) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}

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

std::string Text(double x, double y, const std::string& s, const char* anchor = "middle", int size = 13,
                 const char* extra = "") {
    char buf[160];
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
    std::string s;
    const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
    const double ys = NiceStep(yMax, 5);
    for (double v = 0; v <= yMax + 1e-9; v += ys) {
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
    std::snprintf(rot, sizeof rot, "transform=\"rotate(-90 %.1f %.1f)\"", 18.0, kTop + ph / 2);
    s += Text(18, kTop + ph / 2, yLabel, "middle", 13, rot);
    return s;
}

std::string Legend(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string s;
    double y = kTop + 8;
    for (const auto& [name, colour] : entries) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"14\" fill=\"%s\"/>\n",
                      kW - kRight + 16, y - 11, colour.c_str());
        s += buf + Text(kW - kRight + 36, y, name, "start", 12);
        y += 20;
    }
    return s;
}

}  // namespace

double NiceStep(double maximum, int ticks) {
    if (!(maximum > 0)) return 1;
    const double raw = maximum / std::max(ticks, 1);
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * p) return m * p;
    return 10 * p;
}

std::string XyChart(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                    const std::vector<Series>& series) {
    double xMax = 0, yMax = 0;
    for (const Series& se : series)
        for (const auto& [x, y] : se.points) xMax = std::max(xMax, x), yMax = std::max(yMax, y);
    xMax = xMax > 0 ? xMax * 1.05 : 1;
    yMax = yMax > 0 ? yMax * 1.1 : 1;
    const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
    std::string s = Header(title) + Axes(xMax, yMax, xLabel, yLabel, true);
    std::vector<std::pair<std::string, std::string>> legend;
    for (const Series& se : series) {
        legend.emplace_back(se.name, se.colour);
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
                              px, py, se.colour.c_str());
                s += buf;
            }
        }
        if (se.line && !path.empty())
            s += "<path d=\"" + path + "\" stroke=\"" + se.colour + "\" stroke-width=\"2\" fill=\"none\"" +
                 (se.dash.empty() ? std::string() : " stroke-dasharray=\"" + se.dash + "\"") + "/>\n";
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
    const double bar = group * 0.8 / double(std::max<size_t>(series.size(), 1));
    std::vector<std::pair<std::string, std::string>> legend;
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
    for (const Bars& b : series) legend.emplace_back(b.name, b.colour);
    legend.emplace_back("(hollow: not reached)", "#FFFFFF");
    return s + Legend(legend) + "</svg>\n";
}

}  // namespace bm::plot
