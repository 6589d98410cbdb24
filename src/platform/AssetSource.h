// Where a backend finds the game's pictures and sounds: SVG text and synthesised samples by
// id. The app fills it from the game's art catalogue; the platform never depends on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

struct AssetSource {
    // The SVG document of a sprite id, or empty for an unknown id.
    std::function<std::optional<std::string>(std::string_view id)> svg;
    // Mono samples in -1..1 of a sound clip at a sample rate; empty for an unknown clip.
    std::function<std::vector<float>(std::string_view clip, int sampleRate)> sound;
    // Every sound clip id, for synthesis at start-up.
    std::function<std::vector<std::string>()> clipIds;
};

}  // namespace bm
