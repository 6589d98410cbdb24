// How big a text comes out, answered by the backend that draws it, in canvas units (the
// 360 x 640 layout). The game asks it where a layout depends on a text's size (a dialog's
// description, the help screen's sections), never guessing a face's widths itself.
//
// A backend implements one call, Measure; the line count of a wrapped text is worked out here
// from it, with the same rules the backends draw by (explicit breaks, then greedy word wrap at
// spaces; a word longer than the width stays whole on its line; tags take no room, bold runs
// are measured bold). The engine hands the game its backend's metrics (Engine::textMetrics).
#pragma once

#include <string_view>

#include "platform/Math.h"
#include "platform/Ui.h"

namespace bm {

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

}  // namespace bm
