// Something that shows comparison lines "label: orig -> orig + change" (the popup dialog).
// Item and rank comparisons write to it without knowing the dialog.
#pragma once

#include <string_view>

namespace bm {

class DeltaTarget {
public:
    virtual ~DeltaTarget() = default;
    // Adds one comparison line from `orig` to `orig + change`; with `withSign` both numbers
    // carry an explicit sign; `suffix` follows each number (e.g. "%", "/s").
    virtual void SetDelta(std::string_view label, float orig, float change, bool withSign,
                          std::string_view suffix) = 0;
};

}  // namespace bm
