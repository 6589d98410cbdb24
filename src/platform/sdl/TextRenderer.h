// Text for the SDL backend: fonts found through fontconfig and opened with SDL_ttf, rich-text
// runs laid out in a rectangle (line breaks, word wrap, alignment, shrink to fit), and each
// laid-out text kept as textures until its content, size, colour or box changes. Outlined
// texts of one piece (the fight's floating numbers) can instead be kept in one atlas texture
// and all of a frame drawn in one batch.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <future>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Input.h"
#include "platform/TextMetrics.h"
#include "platform/Ui.h"
#include "platform/sdl/DrawList.h"

namespace bm {
class Log;
}

namespace bm::sdl {

// Font files by face and style, and opened fonts by file, pixel size and outline.
class FontLibrary {
public:
    struct File {
        std::string path;
        int syntheticStyle = TTF_STYLE_NORMAL;  // styles the file lacks, made by SDL_ttf
    };
    using Files = std::map<std::tuple<int, bool, bool>, File>;
    // The files of every face and style, looked up on a worker thread: fontconfig reads its
    // configuration and caches first, about a tenth of a second at a cold start.
    static std::future<Files> FindAllInBackground();

    explicit FontLibrary(Log* log) : log_(log) {}
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Takes the files from a lookup started earlier; it is waited for at the first font asked.
    void Adopt(std::future<Files> files) { pending_ = std::move(files); }
    // An opened font, or null when no font file can be found or opened.
    TTF_Font* Get(FontFace face, bool bold, bool italic, int pixelSize, int outline = 0);

private:
    const File& FileFor(FontFace face, bool bold, bool italic);
    static File Find(FontFace face, bool bold, bool italic);

    Log* log_;
    Files files_;
    std::future<Files> pending_;
    std::map<std::tuple<std::string, int, int, int>, TTF_Font*> fonts_;
    bool warned_ = false;
};

// Text sizes in the faces the renderer draws with: SDL_ttf measures a run at the screen's
// pixels per canvas unit (the size the renderer draws it at), given back in canvas units. Needs
// SDL_ttf started; without a font it answers as FixedAdvanceMetrics does.
class SdlTextMetrics : public PixelTextMetrics {
public:
    SdlTextMetrics(const ScreenInfo& screen, Log* log) : PixelTextMetrics(screen), fonts_(log) {}

private:
    std::optional<Vec2> MeasurePixels(std::string_view run, FontFace face, bool bold, int px) const override;
    // Opened fonts are kept for the next measure.
    mutable FontLibrary fonts_;
};

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, Log* log) : renderer_(renderer), fonts_(log), log_(log) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws into a draw list instead of the renderer, and gives the textures made serials.
    void Attach(DrawList* list, TextureSerials* serials) {
        list_ = list;
        serials_ = serials;
    }
    // Draws a text element into a pixel rectangle; scale is pixels per layout unit and alpha the
    // opacity of the groups above it.
    void Draw(const Text& text, const SDL_FRect& box, float scale, float alpha);
    // Drops cached texts that were not drawn since the last call (called once per frame).
    void EndFrame();
    size_t cachedTexts() const { return cache_.size(); }
    FontLibrary& fonts() { return fonts_; }

    // Queues an outlined text of one piece (one line of one style, no shadow, no shrinking:
    // the fight's floating numbers) for the next DrawBatch, looking as Draw would draw it. False,
    // queueing nothing, for any other text, or when the atlas has no room: Draw draws it.
    bool QueueBatched(const Text& text, const SDL_FRect& box, float scale, float alpha);
    // Draws the queued texts, in the order queued, in one call, and empties the queue.
    void DrawBatch();
    size_t atlasTexts() const { return atlasEntries_.size(); }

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
    void Copy(SDL_Texture* texture, const SDL_FRect& dst);
    void Build(Layout& layout, const Text& text, const SDL_FRect& box, float scale);
    void Free(Layout& layout);

    // A batched text's picture in the atlas: its fill in white over its outline, coloured
    // and faded by the vertices that draw it.
    struct AtlasEntry {
        std::string key;
        SDL_Rect cell{};  // the picture, inside a one-pixel clear border
        int lineWidth = 0, lineHeight = 0, outline = 0;
        uint64_t serial = 0;
        bool used = true;
    };
    // A band of the atlas holding pictures of one height, in columns of kAtlasColumn pixels.
    struct Shelf {
        int y = 0, h = 0;
        std::vector<bool> taken;
        int entries = 0;
    };
    static constexpr int kAtlasColumn = 8;
    bool Allocate(int w, int h, SDL_Rect& out);
    void Release(const SDL_Rect& cell);
    void Quad(const SDL_Rect& cell, float x, float y, SDL_Color colour);

    SDL_Renderer* renderer_;
    DrawList* list_ = nullptr;
    TextureSerials* serials_ = nullptr;
    FontLibrary fonts_;
    Log* log_;
    std::unordered_map<const Text*, Layout> cache_;

    // The atlas: one texture, allocated once, its pictures kept while their texts are drawn.
    SDL_Texture* atlas_ = nullptr;
    int atlasW_ = 0, atlasH_ = 0;
    bool atlasFailed_ = false;
    std::vector<Shelf> shelves_;
    std::unordered_map<const Text*, AtlasEntry> atlasEntries_;
    // Queued vertices, positions in pixels and texture coordinates in atlas pixels until drawn.
    std::vector<SDL_Vertex> batch_;
    std::vector<int> batchIndices_;
    std::vector<uint64_t> batchContent_;
    uint64_t cellSerials_ = 0;
};

}  // namespace bm::sdl
