#include "platform/TextMetrics.h"

#include <string>

namespace bm {

int TextMetrics::LineCount(const Text& text, float width) const {
    int lines = 1;
    float lineWidth = 0.0f;
    bool lineEmpty = true;
    // Spaces wait for the next word: they are dropped where the line breaks before it.
    float pendingSpace = 0.0f;
    for (const TextRun& run : text.Runs()) {
        const bool bold = text.bold || run.bold;
        std::string word;
        auto placeWord = [&] {
            if (word.empty()) return;
            const float w = Measure(word, text.face, text.fontSize, bold).x;
            if (text.wrap && !lineEmpty && lineWidth + pendingSpace + w > width) {
                ++lines;
                lineWidth = w;
            } else {
                lineWidth += pendingSpace + w;
            }
            lineEmpty = false;
            pendingSpace = 0.0f;
            word.clear();
        };
        for (char c : run.text) {
            if (c == '\n') {
                placeWord();
                ++lines;
                lineWidth = 0.0f;
                lineEmpty = true;
                pendingSpace = 0.0f;
            } else if (c == ' ') {
                placeWord();
                pendingSpace += Measure(" ", text.face, text.fontSize, bold).x;
            } else {
                word += c;
            }
        }
        placeWord();
    }
    return lines;
}

float TextMetrics::WrappedHeight(const Text& text, float width) const {
    const float line = Measure("", text.face, text.fontSize, text.bold).y * text.lineSpacing;
    return float(LineCount(text, width)) * line;
}

Vec2 FixedAdvanceMetrics::Measure(std::string_view run, FontFace, float size, bool) const {
    // Code points, not bytes.
    int chars = 0;
    for (unsigned char c : run)
        if ((c & 0xC0) != 0x80) ++chars;
    return Vec2{float(chars) * kAdvance * size, kLineDistance * size};
}

}  // namespace bm
