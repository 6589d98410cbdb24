// How big a text comes out, answered by the backend that draws it, in canvas units (the
// 360 x 640 layout). The game asks it where a layout depends on a text's size (a dialog's
// description, the help screen's sections), never guessing a face's widths itself.
//
// A backend implements one call, Measure; the line count of a wrapped text is worked out here
// from it, with the same rules the backends draw by (explicit breaks, then greedy word wrap at
// spaces; a word longer than the width stays whole on its line; tags take no room, bold runs
// are measured bold). The engine hands the game its backend's metrics (Engine::textMetrics).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ui.h"

namespace bm {

// One style of a text's runs: the element's face with the run's weight, slant and colour.
struct RunStyle {
    bool bold = false;
    bool italic = false;
    Color color;
};

// A text element's rich text as words, spaces and line breaks in their styles, broken into
// lines by the rules every backend draws by and TextMetrics counts by: explicit breaks, then
// greedy word wrap at spaces; a word longer than the width stays whole on its line; the
// spaces where a line breaks are dropped.
class TextWords {
public:
    explicit TextWords(const Text& text);
    const std::vector<RunStyle>& styles() const { return styles_; }
    bool empty() const { return tokens_.empty(); }

    // A piece of a line in one style, x and width in the measure's units.
    struct Segment {
        std::string text;
        int style = 0;
        float x = 0.0f;
        float w = 0.0f;
    };
    struct Line {
        std::vector<Segment> segments;
        float width = 0.0f;
    };
    // The width of a piece of text in a style.
    using Measure = std::function<float(const std::string& piece, const RunStyle& style)>;
    // The lines at a width (one line per explicit break when the text does not wrap). Words
    // of one style on a line are merged into one segment measured whole, so a line breaks
    // where the line as drawn, not the sum of its words, no longer fits.
    std::vector<Line> Wrap(bool wrap, float width, const Measure& measure) const;
    // Measures every segment whole (kerning across its words) and places them in turn.
    void Place(std::vector<Line>& lines, const Measure& measure) const;

private:
    struct Token {
        enum Kind { Word, Space, Break } kind = Word;
        std::string text;
        int style = 0;
    };
    std::vector<RunStyle> styles_;
    std::vector<Token> tokens_;
};

// The whole pixel size a font of size layout units is drawn at, scale pixels a unit (4 at least).
int FontPixels(float size, float scale);

// Drops the entries of a cache of laid-out texts not used since the last sweep, letting
// `release` free what each holds first, and marks the others unused for the next one.
template <class Cache, class Release>
void SweepUnused(Cache& cache, Release release) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (!it->second.used) {
            release(it->second);
            it = cache.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// What decides a text's layout and look in a box of w x h pixels at a scale (pixels per
// layout unit): equal keys, the same layout.
std::string LayoutKey(const Text& text, float w, float h, float scale);

// A text laid out in a box of whole pixels by a backend's fonts.
struct FittedText {
    int px = 0;
    float lineHeight = 0.0f;
    std::vector<TextWords::Line> lines;
};
// Lays the words out at the text's own pixel size, or with shrinkToFit at the first size,
// in small steps down to half of it, whose lines fit the box. lineHeight(px) is the distance
// between the text's lines at a size (empty when there is no font: then false, nothing laid
// out); pieceWidth(piece, style, px) a piece's width in pixels.
bool FitText(const Text& text, const TextWords& words, float boxWidth, float boxHeight, int basePx,
             const std::function<std::optional<float>(int px)>& lineHeight,
             const std::function<float(const std::string& piece, const RunStyle& style, int px)>& pieceWidth,
             FittedText& out);

class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // Width of one run of plain text (no tags, no line breaks) and the distance between two
    // lines of its face, in canvas units, at this font size (canvas units) and weight.
    virtual Vec2 Measure(std::string_view run, FontFace face, float size, bool bold) const = 0;

    // Lines the element's rich text takes when wrapped at width (one when it does not wrap,
    // counting its line breaks).
    int LineCount(const Text& text, float width) const;
    // The same text's height: its lines at its face's line distance and its line spacing.
    float WrappedHeight(const Text& text, float width) const;
};

// The metrics of a backend that draws nothing (the headless one) and the engine's own until a
// backend gives it others: every character the same advance, lines a fixed distance apart.
class FixedAdvanceMetrics : public TextMetrics {
public:
    // Advance of any character and the line distance, in em.
    static constexpr float kAdvance = 0.55f;
    static constexpr float kLineDistance = 1.2f;
    Vec2 Measure(std::string_view run, FontFace face, float size, bool bold) const override;
};

// The metrics of a backend that draws texts in whole pixel sizes: a run measured in the font
// of the pixel size it is drawn at (the screen's pixels per canvas unit), given back in canvas
// units; without a font, as FixedAdvanceMetrics answers.
class PixelTextMetrics : public TextMetrics {
public:
    explicit PixelTextMetrics(const ScreenInfo& screen) : screen_(screen) {}
    Vec2 Measure(std::string_view run, FontFace face, float size, bool bold) const final;

protected:
    // A run's width and its font's line distance in pixels at a pixel size; empty without a font.
    virtual std::optional<Vec2> MeasurePixels(std::string_view run, FontFace face, bool bold, int px) const = 0;

private:
    const ScreenInfo& screen_;
    FixedAdvanceMetrics fallback_;
};

}  // namespace bm
