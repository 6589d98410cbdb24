// The game's pictures and sounds for a backend: SVG text and synthesised clips from the art
// catalogue.
#pragma once

#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "platform/AssetSource.h"

namespace bm {

inline AssetSource GameAssets() {
    AssetSource a;
    a.svg = [](std::string_view id) { return art::SvgFor(id); };
    a.sound = [](std::string_view clip, int rate) { return art::Synthesize(clip, rate); };
    a.clipIds = [] { return art::SoundClipIds(); };
    return a;
}

}  // namespace bm
