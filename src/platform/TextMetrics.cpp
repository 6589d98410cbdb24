#include "platform/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bm {

TextWords::TextWords(const Text& text) {
    for (const TextRun& run : text.Runs()) {
        styles_.push_back(RunStyle{text.bold || run.bold, run.italic, run.color.value_or(text.color)});
        const int style = int(styles_.size()) - 1;
        std::string word;
        auto flush = [&] {
            if (!word.empty()) tokens_.push_back(Token{Token::Word, std::move(word), style});
            word.clear();
        };
        for (char c : run.text) {
            if (c == '\n') {
                flush();
                tokens_.push_back(Token{Token::Break, "", style});
            } else if (c == ' ') {
                flush();
                tokens_.push_back(Token{Token::Space, " ", style});
            } else {
                word += c;
            }
        }
        flush();
    }
}

std::vector<TextWords::Line> TextWords::Wrap(bool wrap, float width, const Measure& measure) const {
    std::vector<Line> lines(1);
    // Appends text to the line, merging with the last segment of the same style. The merged
    // segment is measured whole: words measured one by one add up to less than the line they
    // make (rounding, kerning), and a line broken by that sum runs past its box.
    auto append = [&](Line& line, const std::string& text, int style) {
        const RunStyle& st = styles_[size_t(style)];
        if (!line.segments.empty() && line.segments.back().style == style) {
            Segment& s = line.segments.back();
            s.text += text;
            s.w = measure(s.text, st);
        } else {
            line.segments.push_back(Segment{text, style, line.width, measure(text, st)});
        }
        line.width = line.segments.back().x + line.segments.back().w;
    };
    // Spaces wait for the next word: they are dropped where the line breaks before it.
    std::string pendingSpace;
    int pendingStyle = 0;
    for (const Token& tok : tokens_) {
        if (tok.kind == Token::Break) {
            lines.push_back(Line{});
            pendingSpace.clear();
        } else if (tok.kind == Token::Space) {
            if (pendingSpace.empty()) pendingStyle = tok.style;
            pendingSpace += ' ';
        } else {
            // The line as it would be with the word, measured as it will be drawn.
            Line with = lines.back();
            if (!pendingSpace.empty()) append(with, pendingSpace, pendingStyle);
            append(with, tok.text, tok.style);
            if (wrap && !lines.back().segments.empty() && with.width > width) {
                lines.push_back(Line{});
                append(lines.back(), tok.text, tok.style);
            } else {
                lines.back() = std::move(with);
            }
            pendingSpace.clear();
        }
    }
    return lines;
}

void TextWords::Place(std::vector<Line>& lines, const Measure& measure) const {
    for (Line& line : lines) {
        float x = 0.0f;
        for (Segment& seg : line.segments) {
            seg.x = x;
            seg.w = measure(seg.text, styles_[size_t(seg.style)]);
            x += seg.w;
        }
        line.width = x;
    }
}

int FontPixels(float size, float scale) { return std::max(4, int(std::lround(size * scale))); }

std::string LayoutKey(const Text& t, float w, float h, float scale) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "|%.2f|%02x%02x%02x|%d|%d|%d%d%d%d%d%d%d%d|%.2f", double(t.fontSize * scale), t.color.r,
                  t.color.g, t.color.b, int(std::lround(w)), int(std::lround(h)), int(t.align), int(t.valign), int(t.face),
                  t.bold, t.wrap, t.outline, t.shadow, t.shrinkToFit, double(t.lineSpacing));
    return t.text + buf;
}

bool FitText(const Text& t, const TextWords& words, float boxWidth, float boxHeight, int basePx,
             const std::function<std::optional<float>(int px)>& lineHeight,
             const std::function<float(const std::string& piece, const RunStyle& style, int px)>& pieceWidth,
             FittedText& out) {
    int px = basePx;
    for (;;) {
        const std::optional<float> line = lineHeight(px);
        if (!line) return false;
        const TextWords::Measure measure = [&](const std::string& piece, const RunStyle& style) {
            return pieceWidth(piece, style, px);
        };
        out.px = px;
        out.lineHeight = *line;
        out.lines = words.Wrap(t.wrap, boxWidth, measure);
        words.Place(out.lines, measure);
        if (!t.shrinkToFit || px <= basePx / 2) return true;
        float widest = 0.0f;
        for (const TextWords::Line& l : out.lines) widest = std::max(widest, l.width);
        const float total = out.lineHeight * float(out.lines.size());
        if (widest <= boxWidth + 1.0f && total <= boxHeight + 1.0f) return true;
        // Small steps, so a text that fits at a size is never drawn far below it (a text set
        // one size larger must not end up smaller than it was).
        px = std::max(basePx / 2, px > 30 ? int(float(px) * 0.95f) : px - 1);
    }
}

int TextMetrics::LineCount(const Text& text, float width) const {
    const TextWords words(text);
    const TextWords::Measure measure = [&](const std::string& piece, const RunStyle& style) {
        return Measure(piece, text.face, text.fontSize, style.bold).x;
    };
    return std::max(1, int(words.Wrap(text.wrap, width, measure).size()));
}

float TextMetrics::WrappedHeight(const Text& text, float width) const {
    const float line = Measure("", text.face, text.fontSize, text.bold).y * text.lineSpacing;
    return float(LineCount(text, width)) * line;
}

Vec2 PixelTextMetrics::Measure(std::string_view run, FontFace face, float size, bool bold) const {
    const float scale = screen_.PixelsPerUnit();
    const std::optional<Vec2> m = MeasurePixels(run, face, bold, FontPixels(size, scale));
    if (!m) return fallback_.Measure(run, face, size, bold);
    return Vec2{m->x / scale, m->y / scale};
}

Vec2 FixedAdvanceMetrics::Measure(std::string_view run, FontFace, float size, bool) const {
    // Code points, not bytes.
    int chars = 0;
    for (unsigned char c : run)
        if ((c & 0xC0) != 0x80) ++chars;
    // One advance first, so a run measures exactly as its characters one by one would.
    return Vec2{float(chars) * (kAdvance * size), kLineDistance * size};
}

}  // namespace bm
