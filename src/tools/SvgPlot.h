// Small charts drawn as SVG text for the balance report: lines or points over two numeric axes,
// and grouped bars. Nothing else is needed to view them than a browser.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bm::plot {

struct Series {
    std::string name;
    std::string colour;  // "#RRGGBB"
    std::vector<std::pair<double, double>> points;
    // Joined by a line (in x order), or drawn as dots.
    bool line = true;
    // A dash pattern ("6 3") to tell apart lines of one colour; empty for a solid line.
    std::string dash;
    // Stroke width of a line. Wider lines are drawn first, so that where two lines run together
    // the narrower one shows inside the wider one's edges.
    double width = 2;
    // Dots drawn this many pixels lower (negative: higher) than their value, so that the dots of
    // several series at one value stand side by side instead of on top of each other.
    double dotOffset = 0;
};

// x and y axes from 0 to a little over the largest value, ticks at round numbers, a legend. A
// line ends in a dot with its name beside it; names that would overlap are moved apart.
std::string XyChart(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                    const std::vector<Series>& series);

// One group of bars per category; series i gives bar i of every group (a value below 0 is "never"
// and is drawn as a hollow mark at the top).
struct Bars {
    std::string name;
    std::string colour;
    std::vector<double> values;
};
std::string BarChart(const std::string& title, const std::string& yLabel, const std::vector<std::string>& categories,
                     const std::vector<Bars>& series);

// A round step for an axis that should reach `maximum` in about `ticks` steps.
double NiceStep(double maximum, int ticks);

}  // namespace bm::plot
