/*
 * Turns a window place into one line of text and back. Parsing splits the line into words, reads
 * the numbers and then checks their ranges, giving up with null at the first failure, so a caller
 * never gets a half-read place.
 */
#include "platform/WindowPlace.h"

#include <charconv>
#include <vector>

namespace bm {

std::string FormatWindowPlace(const WindowPlace& p) {
    return "window " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " +
           std::to_string(p.height) + " " + (p.fullscreen ? "1" : "0") + "\n";
}

std::optional<WindowPlace> ParseWindowPlace(std::string_view text) {
    // Words separated by spaces; a final line feed is allowed.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        // Skipping single spaces means that runs of them make no empty words.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const size_t end = text.find(' ', i);
        words.push_back(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        if (end == std::string_view::npos) break;
        i = end;
    }
    if (words.size() != 6 || words[0] != "window") return std::nullopt;
    int v[5] = {};
    for (int k = 0; k < 5; ++k) {
        const std::string_view w = words[size_t(k) + 1];
        // Comparing the end pointer rejects trailing characters such as "12a"; the error code
        // catches words that are no number or overflow an int.
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v[k]);
        if (r.ec != std::errc{} || r.ptr != w.data() + w.size()) return std::nullopt;
    }
    WindowPlace p{v[0], v[1], v[2], v[3], v[4] == 1};
    // The flag must be exactly 0 or 1; other numbers are refused, not taken as true.
    if (v[4] != 0 && v[4] != 1) return std::nullopt;
    if (p.width < WindowPlace::kMinWidth || p.height < WindowPlace::kMinHeight || p.width > WindowPlace::kMaxSide ||
        p.height > WindowPlace::kMaxSide)
        return std::nullopt;
    if (p.x < -WindowPlace::kMaxSide || p.x > WindowPlace::kMaxSide || p.y < -WindowPlace::kMaxSide ||
        p.y > WindowPlace::kMaxSide)
        return std::nullopt;
    return p;
}

}  // namespace bm
