// Text for the SDL backend: fonts found through fontconfig and opened with SDL_ttf, rich-text
// runs laid out in a rectangle (line breaks, word wrap, alignment, shrink to fit), and each
// laid-out text kept as textures until its content, size, colour or box changes.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Ui.h"

namespace bm {
class Log;
}

namespace bm::sdl {

// Font files by face and style, and opened fonts by file, pixel size and outline.
class FontLibrary {
public:
    explicit FontLibrary(Log* log) : log_(log) {}
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // An opened font, or null when no font file can be found or opened.
    TTF_Font* Get(FontFace face, bool bold, bool italic, int pixelSize, int outline = 0);

private:
    struct File {
        std::string path;
        int syntheticStyle = TTF_STYLE_NORMAL;  // styles the file lacks, made by SDL_ttf
    };
    const File& FileFor(FontFace face, bool bold, bool italic);

    Log* log_;
    std::map<std::tuple<int, bool, bool>, File> files_;
    std::map<std::tuple<std::string, int, int, int>, TTF_Font*> fonts_;
    bool warned_ = false;
};

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, Log* log) : renderer_(renderer), fonts_(log), log_(log) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws a text element into a pixel rectangle; scale is pixels per layout unit and alpha the
    // opacity of the groups above it.
    void Draw(const Text& text, const SDL_FRect& box, float scale, float alpha);
    // Drops cached texts that were not drawn since the last call (called once per frame).
    void EndFrame();
    size_t cachedTexts() const { return cache_.size(); }

private:
    struct Piece {
        SDL_Texture* texture = nullptr;
        float x = 0, y = 0;
        int w = 0, h = 0;
        bool outline = false;
    };
    struct Layout {
        std::string key;
        std::vector<Piece> pieces;
        bool used = true;
    };
    std::string KeyOf(const Text& text, const SDL_FRect& box, float scale) const;
    void Build(Layout& layout, const Text& text, const SDL_FRect& box, float scale);
    void Free(Layout& layout);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    Log* log_;
    std::unordered_map<const Text*, Layout> cache_;
};

}  // namespace bm::sdl
