#include "platform/TextMetrics.h"

#include <string>
#include <vector>

namespace bm {

int TextMetrics::LineCount(const Text& text, float width) const {
    // The line being filled as the renderers keep it: one piece per run, each measured whole
    // (words measured one by one add up to less than the line they make).
    struct Piece {
        size_t run;
        bool bold;
        std::string text;
    };
    std::vector<Piece> line;
    auto append = [](std::vector<Piece>& pieces, size_t run, bool bold, const std::string& s) {
        if (!pieces.empty() && pieces.back().run == run) pieces.back().text += s;
        else pieces.push_back(Piece{run, bold, s});
    };
    auto widthOf = [&](const std::vector<Piece>& pieces) {
        float w = 0.0f;
        for (const Piece& p : pieces) w += Measure(p.text, text.face, text.fontSize, p.bold).x;
        return w;
    };
    int lines = 1;
    // Spaces wait for the next word: they are dropped where the line breaks before it.
    std::string pendingSpace;
    size_t spaceRun = 0;
    bool spaceBold = false;
    const std::vector<TextRun>& runs = text.Runs();
    for (size_t r = 0; r < runs.size(); ++r) {
        const bool bold = text.bold || runs[r].bold;
        std::string word;
        auto placeWord = [&] {
            if (word.empty()) return;
            std::vector<Piece> with = line;
            if (!pendingSpace.empty()) append(with, spaceRun, spaceBold, pendingSpace);
            append(with, r, bold, word);
            if (text.wrap && !line.empty() && widthOf(with) > width) {
                ++lines;
                line.clear();
                append(line, r, bold, word);
            } else {
                line = std::move(with);
            }
            pendingSpace.clear();
            word.clear();
        };
        for (char c : runs[r].text) {
            if (c == '\n') {
                placeWord();
                ++lines;
                line.clear();
                pendingSpace.clear();
            } else if (c == ' ') {
                placeWord();
                if (pendingSpace.empty()) {
                    spaceRun = r;
                    spaceBold = bold;
                }
                pendingSpace += ' ';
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
    // One advance first, so a run measures exactly as its characters one by one would.
    return Vec2{float(chars) * (kAdvance * size), kLineDistance * size};
}

}  // namespace bm
