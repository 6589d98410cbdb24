// Text for the browser backend: rich-text runs laid out in a rectangle (line breaks, word wrap,
// alignment, shrink to fit) with widths measured by the page's canvas, then drawn with the
// page's fonts, outlined or shadowed. Each text's layout is kept until its content, size,
// colour or box changes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Input.h"
#include "platform/TextMetrics.h"
#include "platform/Ui.h"

namespace bm::web {

// Widths and heights of texts in the page's fonts, in pixels.
class PageFonts {
public:
    // Width of a text in a font; face, styles and pixel size pick the font.
    float Width(FontFace face, bool bold, bool italic, int px, const std::string& text);
    // Ascent and descent of a font, measured once per font.
    struct Metrics {
        float ascent = 0.0f;
        float descent = 0.0f;
    };
    Metrics MetricsOf(FontFace face, bool bold, bool italic, int px);
    void Select(FontFace face, bool bold, bool italic, int px);

private:
    std::unordered_map<int, Metrics> metrics_;
};

// Text sizes in the page's fonts, as TextPainter lays them out: a run measured by the canvas at
// the screen's pixels per canvas unit (the size it is drawn at), given back in canvas units.
class WebTextMetrics : public PixelTextMetrics {
public:
    WebTextMetrics(const ScreenInfo& screen, PageFonts& fonts) : PixelTextMetrics(screen), fonts_(fonts) {}

private:
    std::optional<Vec2> MeasurePixels(std::string_view run, FontFace face, bool bold, int px) const override;
    PageFonts& fonts_;
};

class TextPainter {
public:
    explicit TextPainter(PageFonts& fonts) : fonts_(fonts) {}
    // Draws a text element into a pixel rectangle (x, y, w, h); scale is pixels per layout unit
    // and alpha the opacity of the groups above it.
    void Draw(const Text& text, const Rect& box, float scale, float alpha);
    // Drops layouts of texts not drawn since the last call (called once per frame).
    void EndFrame();
    size_t cachedTexts() const { return cache_.size(); }

private:
    struct Piece {
        std::string text;
        bool bold = false;
        bool italic = false;
        Color color;
        float x = 0.0f;
        float baseline = 0.0f;
    };
    struct Layout {
        std::string key;
        std::vector<Piece> pieces;
        int px = 0;
        bool used = true;
    };
    void Build(Layout& layout, const Text& text, const Rect& box, float scale);

    PageFonts& fonts_;
    std::unordered_map<const Text*, Layout> cache_;
};

}  // namespace bm::web
