// Rich-text tags of screen texts: <color=#RRGGBB>, </color>, <b>, </b>, <i>, </i>. Parsed into
// runs of plain text with their style. Unknown or malformed tags stay as literal text; tags
// left open run to the end; a closing tag with nothing open is kept as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace bm {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // empty: the element's own colour
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text);
// The text with every recognised tag removed.
std::string StripRichText(std::string_view text);

}  // namespace bm
