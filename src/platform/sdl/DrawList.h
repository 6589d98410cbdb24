// One frame's drawing as a list of commands (clear, fill, texture copy, triangles), recorded
// before anything is drawn. Each command carries a key made of everything that decides its
// pixels (the texture's content serial, rectangles, colours, blending, clip) and the pixel
// bounds it can touch, so two frames can be compared: the places where they differ are the
// only ones that need drawing again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace bm::sdl {

// Gives textures serials that name their content; a texture whose pixels change (the text
// atlas) takes a new one. Commands drawing a texture without a serial count as changed in
// every frame.
class TextureSerials {
public:
    void Mark(SDL_Texture* texture);

private:
    uintptr_t next_ = 0;
};

class DrawList {
public:
    // Forgets the recorded commands (the start of a frame).
    void Reset(int outputWidth, int outputHeight);
    void Clear(SDL_Color colour);
    void SetClip(const SDL_Rect* clip);
    void Fill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend);
    // A copy with the texture's colour, alpha and blend modes as they stand now. `ink`, when
    // given, is the part of the texture with anything visible in it (see SpriteCache::Ink).
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle = 0.0,
              const SDL_FPoint* centre = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE, const SDL_Rect* ink = nullptr);
    // Triangles; `content`, when not 0, names what they show in place of the texture's serial
    // (a part of an atlas whose other parts change).
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                  uint64_t content = 0);

    size_t size() const { return commands_.size(); }
    // A digest of the whole frame: equal digests draw equal pixels.
    uint64_t Digest() const;

    // The pixel rectangles where this frame differs from `before`: a few rectangles covering
    // every command added, removed, changed or reordered. Empty when the frames draw alike.
    std::vector<SDL_Rect> Damage(const DrawList& before, int maxRects = 16) const;
    // Draws every command; with rectangles, only those touching them, clipped to them.
    void Execute(SDL_Renderer* renderer) const;
    void Execute(SDL_Renderer* renderer, const std::vector<SDL_Rect>& only) const;

private:
    enum class Op : uint8_t { Clear, Fill, Copy, Geometry };
    struct Command {
        Op op = Op::Clear;
        SDL_Texture* texture = nullptr;
        SDL_Color colour{};
        SDL_Color mod{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        bool hasSrc = false;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0.0;
        bool hasCentre = false;
        SDL_FPoint centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool clipOn = false;
        SDL_Rect clip{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        SDL_Rect bounds{};
        // Pixels the command paints over entirely with opaque colour (empty for most): whatever
        // was drawn there before is hidden, so a redraw of a rectangle inside starts with it.
        SDL_Rect cover{};
        // A copy at its texture's own size, drawn pixel for pixel on whole pixels at `whole`.
        bool snapped = false;
        SDL_Rect whole{};
        uint64_t key = 0;
    };
    // The changed rectangles on a grid of `tile` pixels, as runs of tiles in a row joined with
    // equal runs below them.
    std::vector<SDL_Rect> TileRuns(const std::vector<SDL_Rect>& rects, int tile) const;
    // The index of the last command that paints all of `r` opaque; 0 when none does.
    size_t FirstVisible(const SDL_Rect& r) const;
    void Add(Command c, const SDL_FRect& extent, uint64_t extra, uint64_t content = 0);
    void Run(SDL_Renderer* renderer, const Command& c, const SDL_Rect* limit) const;

    uint64_t frame_ = 0;
    int width_ = 0, height_ = 0;
    bool clipOn_ = false;
    SDL_Rect clip_{};
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace bm::sdl
