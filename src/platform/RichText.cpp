/*
 * Splits marked-up text into runs of one style each. ParseRichText scans for '<', asks ReadTag
 * what stands there and keeps the open styles as a colour stack and two counters. Text gathers in
 * a buffer that is flushed before each style change; tags that are unknown or close nothing remain
 * as ordinary text.
 */
#include "platform/RichText.h"

namespace bm {

namespace {

enum class Tag { None, ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose };

// Reads a tag starting at text[i] == '<'; returns its kind and length, or None.
Tag ReadTag(std::string_view text, size_t i, size_t& len, Color& color) {
    const size_t end = text.find('>', i);
    if (end == std::string_view::npos) return Tag::None;
    const std::string_view body = text.substr(i + 1, end - i - 1);
    // Set even when the tag turns out unknown; the caller uses it only for a tag it accepts.
    len = end - i + 1;
    if (body == "b") return Tag::BoldOpen;
    if (body == "/b") return Tag::BoldClose;
    if (body == "i") return Tag::ItalicOpen;
    if (body == "/i") return Tag::ItalicClose;
    if (body == "/color") return Tag::ColorClose;
    if (body.substr(0, 6) == "color=") {
        // A colour that does not parse falls through to None, so the whole tag stays visible.
        auto c = Color::Parse(body.substr(6));
        if (c) {
            color = *c;
            return Tag::ColorOpen;
        }
    }
    return Tag::None;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> colorStack;
    int bold = 0, italic = 0;
    std::string current;
    // Stamps the buffer with the style in force now, so it must run before the stack or counters
    // change.
    auto flush = [&] {
        if (current.empty()) return;
        TextRun r;
        r.text = std::move(current);
        if (!colorStack.empty()) r.color = colorStack.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        // Merge with the previous run when the style is the same.
        if (!runs.empty() && runs.back().color == r.color && runs.back().bold == r.bold &&
            runs.back().italic == r.italic) {
            runs.back().text += r.text;
        } else {
            runs.push_back(std::move(r));
        }
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t len = 0;
            Color c;
            const Tag tag = ReadTag(text, i, len, c);
            bool consumed = true;
            switch (tag) {
                case Tag::ColorOpen: flush(); colorStack.push_back(c); break;
                case Tag::ColorClose:
                    if (colorStack.empty()) consumed = false; else { flush(); colorStack.pop_back(); }
                    break;
                case Tag::BoldOpen: flush(); ++bold; break;
                case Tag::BoldClose:
                    // Counting lets tags nest: in "<b><b>x</b>y</b>" the y is still bold, and both
                    // letters merge into one run.
                    if (bold == 0) consumed = false; else { flush(); --bold; }
                    break;
                case Tag::ItalicOpen: flush(); ++italic; break;
                case Tag::ItalicClose:
                    if (italic == 0) consumed = false; else { flush(); --italic; }
                    break;
                case Tag::None: consumed = false; break;
            }
            if (consumed) {
                i += len;
                continue;
            }
        }
        // Only the '<' is taken as text and the scan resumes right after it, so "<<b>x" gives a
        // plain "<" and a bold "x".
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace bm
