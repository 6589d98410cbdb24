#include "platform/web/WebText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/web/PageApi.h"

namespace bm::web {

namespace {

int FontKey(FontFace face, bool bold, bool italic, int px) {
    return (px << 3) | (int(face) << 2) | (bold ? 2 : 0) | (italic ? 1 : 0);
}

int Rgb(Color c) { return (int(c.r) << 16) | (int(c.g) << 8) | int(c.b); }

struct Style {
    bool bold = false;
    bool italic = false;
    Color color;
};

struct Token {
    enum Kind { Word, Space, Break } kind = Word;
    std::string text;
    int style = 0;
};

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
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    Select(face, bold, italic, px);
    float out[2] = {0.0f, 0.0f};
    bmw_font_metrics(out);
    Metrics m{out[0], out[1]};
    if (!(m.ascent > 0.0f)) m = Metrics{float(px) * 0.93f, float(px) * 0.24f};
    metrics_.emplace(key, m);
    return m;
}

Vec2 WebTextMetrics::Measure(std::string_view run, FontFace face, float size, bool bold) const {
    const float scale = screen_.PixelsPerUnit();
    const int px = std::max(4, int(std::lround(size * scale)));
    const float width = fonts_.Width(face, bold, false, px, std::string(run));
    const PageFonts::Metrics m = fonts_.MetricsOf(face, bold, false, px);
    return Vec2{width / scale, std::max(1.0f, std::round(m.ascent + m.descent)) / scale};
}

std::string TextPainter::KeyOf(const Text& t, const Rect& box, float scale) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "|%.2f|%02x%02x%02x|%d|%d|%d%d%d%d%d%d%d%d|%.2f", double(t.fontSize * scale), t.color.r,
                  t.color.g, t.color.b, int(std::lround(box.w)), int(std::lround(box.h)), int(t.align), int(t.valign),
                  int(t.face), t.bold, t.wrap, t.outline, t.shadow, t.shrinkToFit, double(t.lineSpacing));
    return t.text + buf;
}

void TextPainter::Draw(const Text& text, const Rect& box, float scale, float alpha) {
    if (text.text.empty() || box.w <= 0.0f) return;
    const float a = std::clamp(alpha * float(text.color.a) / 255.0f, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Layout& layout = cache_[&text];
    layout.used = true;
    std::string key = KeyOf(text, box, scale);
    if (layout.key != key) {
        layout.pieces.clear();
        layout.key = std::move(key);
        Build(layout, text, box, scale);
    }
    const float outline = text.outline ? std::max(1.0f, std::round(scale)) : 0.0f;
    const float shadow = text.shadow ? std::max(1.0f, std::round(scale)) : 0.0f;
    const float x0 = std::round(box.x);
    const float y0 = std::round(box.y);
    for (const Piece& p : layout.pieces) {
        fonts_.Select(text.face, p.bold, p.italic, layout.px);
        bmw_text(p.text.c_str(), x0 + p.x, y0 + p.baseline, Rgb(p.color), a, outline, shadow);
    }
}

void TextPainter::Build(Layout& layout, const Text& t, const Rect& box, float scale) {
    std::vector<Style> styles;
    std::vector<Token> tokens;
    for (const TextRun& run : t.Runs()) {
        styles.push_back(Style{t.bold || run.bold, run.italic, run.color.value_or(t.color)});
        const int style = int(styles.size()) - 1;
        std::string word;
        auto flush = [&] {
            if (!word.empty()) tokens.push_back(Token{Token::Word, std::move(word), style});
            word.clear();
        };
        for (char c : run.text) {
            if (c == '\n') {
                flush();
                tokens.push_back(Token{Token::Break, "", style});
            } else if (c == ' ') {
                flush();
                tokens.push_back(Token{Token::Space, " ", style});
            } else {
                word += c;
            }
        }
        flush();
    }
    if (tokens.empty()) return;

    const float width = std::round(box.w);
    const float height = std::round(box.h);
    const int basePx = std::max(4, int(std::lround(t.fontSize * scale)));
    int px = basePx;
    std::vector<Line> lines;
    float lineHeight = 0.0f;
    float baseAscent = 0.0f;
    for (;;) {
        auto measure = [&](int style, const std::string& text) {
            return fonts_.Width(t.face, styles[size_t(style)].bold, styles[size_t(style)].italic, px, text);
        };
        const PageFonts::Metrics m = fonts_.MetricsOf(t.face, t.bold, false, px);
        lineHeight = std::max(1.0f, std::round((m.ascent + m.descent) * t.lineSpacing));
        baseAscent = m.ascent;
        lines.assign(1, Line{});
        // Merged segments are measured whole, so a line is broken by the width it is drawn at.
        auto append = [&](Line& line, const std::string& text, int style) {
            if (!line.segments.empty() && line.segments.back().style == style) {
                Segment& s = line.segments.back();
                s.text += text;
                s.w = measure(style, s.text);
            } else {
                line.segments.push_back(Segment{text, style, line.width, measure(style, text)});
            }
            line.width = line.segments.back().x + line.segments.back().w;
        };
        std::string pendingSpace;
        int pendingStyle = 0;
        for (const Token& tok : tokens) {
            if (tok.kind == Token::Break) {
                lines.push_back(Line{});
                pendingSpace.clear();
            } else if (tok.kind == Token::Space) {
                if (pendingSpace.empty()) pendingStyle = tok.style;
                pendingSpace += ' ';
            } else {
                Line with = lines.back();
                if (!pendingSpace.empty()) append(with, pendingSpace, pendingStyle);
                append(with, tok.text, tok.style);
                if (t.wrap && !lines.back().segments.empty() && with.width > width) {
                    lines.push_back(Line{});
                    append(lines.back(), tok.text, tok.style);
                } else {
                    lines.back() = std::move(with);
                }
                pendingSpace.clear();
            }
        }
        // Exact widths of the merged segments (kerning across the words), placed in turn.
        for (Line& line : lines) {
            float x = 0.0f;
            for (Segment& seg : line.segments) {
                seg.x = x;
                seg.w = measure(seg.style, seg.text);
                x += seg.w;
            }
            line.width = x;
        }
        if (!t.shrinkToFit || px <= basePx / 2) break;
        float widest = 0.0f;
        for (auto& l : lines) widest = std::max(widest, l.width);
        const float total = lineHeight * float(lines.size());
        if (widest <= width + 1.0f && total <= height + 1.0f) break;
        // Small steps, as the desktop takes them: a text set one size larger never ends up
        // smaller than it was.
        px = std::max(basePx / 2, px > 30 ? int(float(px) * 0.95f) : px - 1);
    }

    layout.px = px;
    const float total = lineHeight * float(lines.size());
    float y = 0.0f;
    if (t.valign == VAlign::Middle) y = std::floor((height - total) / 2.0f);
    else if (t.valign == VAlign::Bottom) y = height - total;
    for (const Line& line : lines) {
        float x0 = 0.0f;
        if (t.align == HAlign::Center) x0 = std::floor((width - line.width) / 2.0f);
        else if (t.align == HAlign::Right) x0 = width - line.width;
        for (const Segment& seg : line.segments) {
            const Style& st = styles[size_t(seg.style)];
            layout.pieces.push_back(Piece{seg.text, st.bold, st.italic, st.color, x0 + seg.x, y + std::round(baseAscent)});
        }
        y += lineHeight;
    }
}

void TextPainter::EndFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (!it->second.used) {
            it = cache_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace bm::web
