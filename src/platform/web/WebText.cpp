/*
 * Measures and draws text through the page's current font, which PageFonts::Select sets before the
 * page is asked to measure or paint. TextPainter::Draw looks up a text's cached layout, has Build
 * redo it when its key differs, and paints the pieces at the box's position. Build fits the lines
 * with the same font measurements and stores positions relative to the box. EndFrame belongs after
 * a frame's draws, since Draw marks the layouts in use.
 */
#include "platform/web/WebText.h"

#include <algorithm>
#include <cmath>

#include "platform/web/PageApi.h"

namespace bm::web {

namespace {

int FontKey(FontFace face, bool bold, bool italic, int px) {
    // Packs the font into one number: 16 px, face 1, bold and upright gives 128 + 4 + 2 = 134. The
    // face has a single bit, so keys stay distinct only while its value is 0 or 1.
    return (px << 3) | (int(face) << 2) | (bold ? 2 : 0) | (italic ? 1 : 0);
}

int Rgb(Color c) { return (int(c.r) << 16) | (int(c.g) << 8) | int(c.b); }

}  // namespace

void PageFonts::Select(FontFace face, bool bold, bool italic, int px) {
    bmw_font(face == FontFace::Serif ? 1 : 0, bold ? 1 : 0, italic ? 1 : 0, px);
}

float PageFonts::Width(FontFace face, bool bold, bool italic, int px, const std::string& text) {
    if (text.empty()) return 0.0f;
    Select(face, bold, italic, px);
    return bmw_measure(text.c_str());
}

PageFonts::Metrics PageFonts::MetricsOf(FontFace face, bool bold, bool italic, int px) {
    const int key = FontKey(face, bold, italic, px);
    // A cached answer returns without selecting the font, so callers cannot count on it being
    // current afterwards.
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    Select(face, bold, italic, px);
    float out[2] = {0.0f, 0.0f};
    bmw_font_metrics(out);
    Metrics m{out[0], out[1]};
    // The negated test also catches NaN. The fallback scales with the size: 20 px gives an ascent
    // of 18.6 and a descent of 4.8.
    if (!(m.ascent > 0.0f)) m = Metrics{float(px) * 0.93f, float(px) * 0.24f};
    metrics_.emplace(key, m);
    return m;
}

std::optional<Vec2> WebTextMetrics::MeasurePixels(std::string_view run, FontFace face, bool bold, int px) const {
    const PageFonts::Metrics m = fonts_.MetricsOf(face, bold, false, px);
    return Vec2{fonts_.Width(face, bold, false, px, std::string(run)), std::max(1.0f, std::round(m.ascent + m.descent))};
}

void TextPainter::Draw(const Text& text, const Rect& box, float scale, float alpha) {
    // Texts that show nothing return before the cache is touched, so they are not marked as used
    // this frame.
    if (text.text.empty() || box.w <= 0.0f) return;
    const float a = std::clamp(alpha * float(text.color.a) / 255.0f, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Layout& layout = cache_[&text];
    layout.used = true;
    // The key receives the box's size but not its position or the outer alpha, so moving or fading
    // a text reuses its lines.
    std::string key = LayoutKey(text, box.w, box.h, scale);
    if (layout.key != key) {
        // Build only appends and may return early, so old pieces must go first.
        layout.pieces.clear();
        layout.key = std::move(key);
        Build(layout, text, box, scale);
    }
    // Outline and shadow follow the scale in whole pixels, never under one: scale 0.3 gives 1 and
    // 2.6 gives 3.
    const float outline = text.outline ? std::max(1.0f, std::round(scale)) : 0.0f;
    const float shadow = text.shadow ? std::max(1.0f, std::round(scale)) : 0.0f;
    const float x0 = std::round(box.x);
    const float y0 = std::round(box.y);
    for (const Piece& p : layout.pieces) {
        // Pieces differ in style and measuring may have left another font current, so each piece
        // selects its own.
        fonts_.Select(text.face, p.bold, p.italic, layout.px);
        bmw_text(p.text.c_str(), x0 + p.x, y0 + p.baseline, Rgb(p.color), a, outline, shadow);
    }
}

void TextPainter::Build(Layout& layout, const Text& t, const Rect& box, float scale) {
    const TextWords words(t);
    if (words.empty()) return;
    const float width = std::round(box.w);
    const float height = std::round(box.h);
    const int basePx = FontPixels(t.fontSize, scale);
    FittedText fitted;
    FitText(
        t, words, width, height, basePx,
        [&](int px) -> std::optional<float> {
            const PageFonts::Metrics m = fonts_.MetricsOf(t.face, t.bold, false, px);
            return std::max(1.0f, std::round((m.ascent + m.descent) * t.lineSpacing));
        },
        [&](const std::string& piece, const RunStyle& style, int px) { return fonts_.Width(t.face, style.bold, style.italic, px, piece); },
        fitted);
    // Draw must use the fitted size, since the pieces' positions were measured with it.
    layout.px = fitted.px;
    const float baseAscent = fonts_.MetricsOf(t.face, t.bold, false, fitted.px).ascent;
    const float lineHeight = fitted.lineHeight;
    const float total = lineHeight * float(fitted.lines.size());
    float y = 0.0f;
    // Two 25 px lines in a 100 px box start at 25. Lines taller than the box give a negative
    // start, so the overflow is split between top and bottom.
    if (t.valign == VAlign::Middle) y = std::floor((height - total) / 2.0f);
    else if (t.valign == VAlign::Bottom) y = height - total;
    for (const TextWords::Line& line : fitted.lines) {
        float x0 = 0.0f;
        if (t.align == HAlign::Center) x0 = std::floor((width - line.width) / 2.0f);
        else if (t.align == HAlign::Right) x0 = width - line.width;
        for (const TextWords::Segment& seg : line.segments) {
            const RunStyle& st = words.styles()[size_t(seg.style)];
            // The baseline comes from the text's base font, so bold and italic pieces on a line
            // share it.
            layout.pieces.push_back(Piece{seg.text, st.bold, st.italic, st.color, x0 + seg.x, y + std::round(baseAscent)});
        }
        y += lineHeight;
    }
}

void TextPainter::EndFrame() {
    SweepUnused(cache_, [](Layout&) {});
}

}  // namespace bm::web
