#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace bm::sdl {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    // splitmix64's finaliser over the running value.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

uint64_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t Bits(double d) {
    uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

uint64_t Pack(SDL_Color c) { return uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24; }

uint64_t Pack(const SDL_Rect& r) {
    return Mix(uint64_t(uint32_t(r.x)) | uint64_t(uint32_t(r.y)) << 32, uint64_t(uint32_t(r.w)) | uint64_t(uint32_t(r.h)) << 32);
}

SDL_Rect Outer(float x0, float y0, float x1, float y1) {
    // One pixel more on every side: filtering and anti-aliased edges reach beyond the shape.
    const int l = int(std::floor(x0)) - 1, t = int(std::floor(y0)) - 1;
    const int r = int(std::ceil(x1)) + 1, b = int(std::ceil(y1)) + 1;
    return SDL_Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// The whole pixels whose centres every point of the rectangle's inside reaches: the pixels a
// fill or an unrotated copy of it paints for certain.
SDL_Rect Inner(const SDL_FRect& r) {
    const int l = int(std::ceil(r.x)), t = int(std::ceil(r.y));
    const int rr = int(std::floor(r.x + r.w)), b = int(std::floor(r.y + r.h));
    return SDL_Rect{l, t, std::max(0, rr - l), std::max(0, b - t)};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return !Empty(outer) && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

long Area(const SDL_Rect& r) { return Empty(r) ? 0 : long(r.w) * long(r.h); }

// Runs that make the joining of rectangles below cheap enough for every frame.
constexpr int kMostRuns = 48;

}  // namespace

std::vector<SDL_Rect> DrawList::TileRuns(const std::vector<SDL_Rect>& rects, int tile) const {
    const int cols = (width_ + tile - 1) / tile, rows = (height_ + tile - 1) / tile;
    std::vector<bool> tiles(size_t(cols) * size_t(rows), false);
    for (const SDL_Rect& r : rects) {
        const int c0 = std::max(0, r.x / tile), c1 = std::min(cols - 1, (r.x + r.w - 1) / tile);
        const int r0 = std::max(0, r.y / tile), r1 = std::min(rows - 1, (r.y + r.h - 1) / tile);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) tiles[size_t(y) * size_t(cols) + size_t(x)] = true;
    }
    std::vector<SDL_Rect> runs;
    // The runs that reach down to the row above, which a run of this row can extend.
    std::vector<size_t> above, here;
    for (int y = 0; y < rows; ++y) {
        here.clear();
        for (int x = 0; x < cols;) {
            if (!tiles[size_t(y) * size_t(cols) + size_t(x)]) {
                ++x;
                continue;
            }
            int e = x;
            while (e < cols && tiles[size_t(y) * size_t(cols) + size_t(e)]) ++e;
            const SDL_Rect run{x * tile, y * tile, (e - x) * tile, tile};
            bool joined = false;
            for (size_t i : above)
                if (runs[i].x == run.x && runs[i].w == run.w) {
                    runs[i].h += tile;
                    here.push_back(i);
                    joined = true;
                    break;
                }
            if (!joined) {
                here.push_back(runs.size());
                runs.push_back(run);
            }
            x = e;
        }
        std::swap(above, here);
    }
    return runs;
}

void TextureSerials::Mark(SDL_Texture* texture) {
    if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(++next_));
}

void DrawList::Reset(int outputWidth, int outputHeight) {
    width_ = outputWidth;
    height_ = outputHeight;
    clipOn_ = false;
    ++frame_;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::SetClip(const SDL_Rect* clip) {
    clipOn_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void DrawList::Add(Command c, const SDL_FRect& extent, uint64_t extra, uint64_t content) {
    c.clipOn = clipOn_;
    c.clip = clip_;
    SDL_Rect b = c.op == Op::Clear ? SDL_Rect{0, 0, width_, height_} : Outer(extent.x, extent.y, extent.x + extent.w, extent.y + extent.h);
    const SDL_Rect output{0, 0, width_, height_};
    SDL_Rect in{};
    if (!SDL_IntersectRect(&b, &output, &in)) in = SDL_Rect{0, 0, 0, 0};
    if (c.op != Op::Clear && clipOn_) {
        SDL_Rect clipped{};
        if (!SDL_IntersectRect(&in, &clip_, &clipped)) clipped = SDL_Rect{0, 0, 0, 0};
        in = clipped;
    }
    if (c.op != Op::Clear && Empty(in)) return;  // draws nothing at all
    c.bounds = in;
    uint64_t serial = 0;
    if (content != 0) {
        serial = Mix(content, reinterpret_cast<uintptr_t>(c.texture));
    } else if (c.texture) {
        serial = uint64_t(reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(c.texture)));
        if (serial == 0) serial = Mix(frame_, reinterpret_cast<uintptr_t>(c.texture)) | 1ull << 63;
    }
    uint64_t h = Mix(uint64_t(c.op), serial);
    h = Mix(h, Pack(c.colour) | Pack(c.mod) << 32);
    h = Mix(h, uint64_t(c.blend) | uint64_t(c.flip) << 32 | uint64_t(c.hasSrc) << 40 | uint64_t(c.hasCentre) << 41 |
                   uint64_t(c.clipOn) << 42);
    if (c.hasSrc) h = Mix(h, Pack(c.src));
    h = Mix(h, Bits(c.dst.x) | Bits(c.dst.y) << 32);
    h = Mix(h, Bits(c.dst.w) | Bits(c.dst.h) << 32);
    h = Mix(h, Bits(c.angle));
    if (c.hasCentre) h = Mix(h, Bits(c.centre.x) | Bits(c.centre.y) << 32);
    if (c.clipOn) h = Mix(h, Pack(c.clip));
    c.key = Mix(h, extra);
    if (!Empty(c.cover)) {
        SDL_Rect visible{};
        c.cover = SDL_IntersectRect(&c.cover, &in, &visible) ? visible : SDL_Rect{0, 0, 0, 0};
    }
    commands_.push_back(c);
}

void DrawList::Clear(SDL_Color colour) {
    Command c;
    c.op = Op::Clear;
    c.colour = colour;
    c.cover = SDL_Rect{0, 0, width_, height_};
    Add(c, SDL_FRect{}, 0);
}

void DrawList::Fill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend) {
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    Command c;
    c.op = Op::Fill;
    c.colour = colour;
    // Blending an opaque colour gives the colour itself: the plain write is cheaper.
    c.blend = blend == SDL_BLENDMODE_BLEND && colour.a == 255 ? SDL_BLENDMODE_NONE : blend;
    c.dst = rect;
    if (c.blend == SDL_BLENDMODE_NONE) c.cover = Inner(rect);
    Add(c, rect, 0);
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint* centre,
                    SDL_RendererFlip flip, const SDL_Rect* ink) {
    if (!texture || dst.w <= 0.0f || dst.h <= 0.0f) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect from = src ? *src : SDL_Rect{0, 0, tw, th};
    if (from.w <= 0 || from.h <= 0) return;
    Command c;
    c.op = Op::Copy;
    c.texture = texture;
    SDL_GetTextureColorMod(texture, &c.mod.r, &c.mod.g, &c.mod.b);
    SDL_GetTextureAlphaMod(texture, &c.mod.a);
    SDL_GetTextureBlendMode(texture, &c.blend);
    c.hasSrc = src != nullptr;
    c.src = from;
    c.dst = dst;
    c.angle = angle;
    c.flip = flip;
    if (centre) {
        c.hasCentre = true;
        c.centre = *centre;
    }
    // A picture drawn within half a pixel of its own size is copied pixel for pixel, on whole
    // pixels: no filtering to pay for (a software renderer fills such copies far faster) and
    // crisper edges.
    if (angle == 0.0 && flip == SDL_FLIP_NONE && std::fabs(dst.w - float(from.w)) < 0.6f && std::fabs(dst.h - float(from.h)) < 0.6f) {
        c.snapped = true;
        c.whole = SDL_Rect{int(std::lround(dst.x + (dst.w - float(from.w)) * 0.5f)), int(std::lround(dst.y + (dst.h - float(from.h)) * 0.5f)),
                           from.w, from.h};
    }
    // Blended, the clear margins of a picture change nothing: only the part with something in
    // it is drawn, at the same place, so less is filled and less counts as changed.
    if (ink && c.blend == SDL_BLENDMODE_BLEND) {
        SDL_Rect part{};
        if (!SDL_IntersectRect(&from, ink, &part)) return;  // nothing shows
        if (part.x != from.x || part.y != from.y || part.w != from.w || part.h != from.h) {
            const float sx = dst.w / float(from.w), sy = dst.h / float(from.h);
            // Pixels cut from the left and the top of the box as drawn (mirrored when flipped).
            const int left = (flip & SDL_FLIP_HORIZONTAL) ? from.x + from.w - part.x - part.w : part.x - from.x;
            const int top = (flip & SDL_FLIP_VERTICAL) ? from.y + from.h - part.y - part.h : part.y - from.y;
            const SDL_FPoint pivot = centre ? *centre : SDL_FPoint{dst.w * 0.5f, dst.h * 0.5f};
            c.dst = SDL_FRect{dst.x + float(left) * sx, dst.y + float(top) * sy, float(part.w) * sx, float(part.h) * sy};
            if (angle != 0.0) {
                c.hasCentre = true;
                c.centre = SDL_FPoint{pivot.x - float(left) * sx, pivot.y - float(top) * sy};
            }
            if (c.snapped) c.whole = SDL_Rect{c.whole.x + left, c.whole.y + top, part.w, part.h};
            c.hasSrc = true;
            c.src = part;
        }
    }
    const SDL_FRect& d = c.dst;
    SDL_FRect extent = c.snapped ? SDL_FRect{float(c.whole.x), float(c.whole.y), float(c.whole.w), float(c.whole.h)} : d;
    // Without blending every pixel inside is written, whatever its alpha.
    if (angle == 0.0 && c.blend == SDL_BLENDMODE_NONE) c.cover = c.snapped ? c.whole : Inner(d);
    if (angle != 0.0) {
        // The rotated rectangle's corners around the centre of rotation.
        const float cx = d.x + (c.hasCentre ? c.centre.x : d.w * 0.5f);
        const float cy = d.y + (c.hasCentre ? c.centre.y : d.h * 0.5f);
        const float a = float(angle * 3.14159265358979 / 180.0);
        const float cs = std::cos(a), sn = std::sin(a);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const SDL_FPoint p :
             {SDL_FPoint{d.x, d.y}, SDL_FPoint{d.x + d.w, d.y}, SDL_FPoint{d.x, d.y + d.h}, SDL_FPoint{d.x + d.w, d.y + d.h}}) {
            const float x = cx + (p.x - cx) * cs - (p.y - cy) * sn;
            const float y = cy + (p.x - cx) * sn + (p.y - cy) * cs;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        extent = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    }
    Add(c, extent, 0);
}

void DrawList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                        uint64_t content) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Command c;
    c.op = Op::Geometry;
    c.texture = texture;
    if (texture) {
        SDL_GetTextureColorMod(texture, &c.mod.r, &c.mod.g, &c.mod.b);
        SDL_GetTextureAlphaMod(texture, &c.mod.a);
        SDL_GetTextureBlendMode(texture, &c.blend);
    } else {
        // Plain colour: blended unless every corner is opaque (blending would give the colour
        // itself, at the cost of reading what lies below).
        c.blend = SDL_BLENDMODE_NONE;
        for (int i = 0; i < vertexCount; ++i)
            if (vertices[i].color.a != 255) c.blend = SDL_BLENDMODE_BLEND;
    }
    c.firstVertex = int(vertices_.size());
    c.vertexCount = vertexCount;
    c.firstIndex = int(indices_.size());
    c.indexCount = indexCount;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    uint64_t h = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        vertices_.push_back(v);
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
        h = Mix(h, Bits(v.position.x) | Bits(v.position.y) << 32);
        h = Mix(h, Bits(v.tex_coord.x) | Bits(v.tex_coord.y) << 32);
        h = Mix(h, Pack(v.color));
    }
    for (int i = 0; i < indexCount; ++i) {
        indices_.push_back(indices[i]);
        h = Mix(h, uint64_t(uint32_t(indices[i])));
    }
    Add(c, SDL_FRect{x0, y0, x1 - x0, y1 - y0}, h, content);
}

uint64_t DrawList::Digest() const {
    uint64_t h = Mix(uint64_t(uint32_t(width_)), uint64_t(uint32_t(height_)));
    for (const Command& c : commands_) h = Mix(h, c.key);
    return h;
}

std::vector<SDL_Rect> DrawList::Damage(const DrawList& before, int maxRects) const {
    std::vector<SDL_Rect> rects;
    if (before.width_ != width_ || before.height_ != height_) {
        rects.push_back(SDL_Rect{0, 0, width_, height_});
        return rects;
    }
    // Commands matched in order: a command kept from the frame before, after every command
    // matched so far, draws the same pixels as then; everything else is damage, where it was
    // and where it is now.
    std::unordered_map<uint64_t, std::vector<int>> positions;
    for (int i = int(before.commands_.size()) - 1; i >= 0; --i) positions[before.commands_[size_t(i)].key].push_back(i);
    int last = -1;
    std::vector<bool> matched(before.commands_.size(), false);
    for (const Command& c : commands_) {
        auto it = positions.find(c.key);
        bool found = false;
        if (it != positions.end()) {
            // Positions are kept in falling order: the back is the earliest left.
            auto& list = it->second;
            while (!list.empty() && list.back() <= last) list.pop_back();
            if (!list.empty()) {
                last = list.back();
                matched[size_t(last)] = true;
                list.pop_back();
                found = true;
            }
        }
        if (!found) rects.push_back(c.bounds);
    }
    for (size_t i = 0; i < before.commands_.size(); ++i)
        if (!matched[i]) rects.push_back(before.commands_[i].bounds);
    rects.erase(std::remove_if(rects.begin(), rects.end(), Empty), rects.end());
    if (rects.empty()) return rects;

    // Onto a grid of tiles, then runs of tiles in each row, then rows of equal runs joined. Fine
    // tiles first, so that little is drawn again beyond what changed; coarser ones when the
    // changes are so scattered that joining the runs would cost more than it saves.
    std::vector<SDL_Rect> runs;
    for (int tile = 8;; tile *= 2) {
        runs = TileRuns(rects, tile);
        if (int(runs.size()) <= kMostRuns || tile >= 64) break;
    }
    // Too many: join the pair that grows the least.
    while (int(runs.size()) > std::max(1, maxRects)) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < runs.size(); ++i)
            for (size_t j = i + 1; j < runs.size(); ++j) {
                const long grow = Area(Union(runs[i], runs[j])) - Area(runs[i]) - Area(runs[j]);
                if (best < 0 || grow < best) best = grow, bi = i, bj = j;
            }
        runs[bi] = Union(runs[bi], runs[bj]);
        runs.erase(runs.begin() + std::ptrdiff_t(bj));
    }
    const SDL_Rect output{0, 0, width_, height_};
    for (SDL_Rect& r : runs) {
        SDL_Rect in{};
        r = SDL_IntersectRect(&r, &output, &in) ? in : SDL_Rect{0, 0, 0, 0};
    }
    runs.erase(std::remove_if(runs.begin(), runs.end(), Empty), runs.end());
    return runs;
}

void DrawList::Run(SDL_Renderer* renderer, const Command& c, const SDL_Rect* limit) const {
    // The command's own clip, within the limit.
    SDL_Rect clip{};
    bool clipOn = c.clipOn;
    if (clipOn) clip = c.clip;
    if (limit) {
        if (clipOn) {
            SDL_Rect in{};
            if (!SDL_IntersectRect(&clip, limit, &in)) return;
            clip = in;
        } else {
            clip = *limit;
            clipOn = true;
        }
    }
    switch (c.op) {
    case Op::Clear:
        if (limit) {
            SDL_RenderSetClipRect(renderer, limit);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRect(renderer, limit);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderClear(renderer);
        }
        return;
    case Op::Fill:
        SDL_RenderSetClipRect(renderer, clipOn ? &clip : nullptr);
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        SDL_RenderFillRectF(renderer, &c.dst);
        return;
    case Op::Copy:
        SDL_RenderSetClipRect(renderer, clipOn ? &clip : nullptr);
        SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(c.texture, c.mod.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
        if (c.angle != 0.0 || c.flip != SDL_FLIP_NONE) {
            SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
            SDL_RenderCopyExF(renderer, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, c.hasCentre ? &c.centre : nullptr,
                              c.flip);
        } else {
            if (c.snapped) {
                SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeNearest);
                SDL_RenderCopy(renderer, c.texture, c.hasSrc ? &c.src : nullptr, &c.whole);
            } else {
                SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
                SDL_RenderCopyF(renderer, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
            }
        }
        return;
    case Op::Geometry:
        SDL_RenderSetClipRect(renderer, clipOn ? &clip : nullptr);
        if (c.texture) {
            SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
            SDL_SetTextureAlphaMod(c.texture, c.mod.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
        }
        SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.firstVertex, c.vertexCount, indices_.data() + c.firstIndex,
                           c.indexCount);
        return;
    }
}

size_t DrawList::FirstVisible(const SDL_Rect& r) const {
    for (size_t i = commands_.size(); i-- > 0;)
        if (Contains(commands_[i].cover, r)) return i;
    return 0;
}

void DrawList::Execute(SDL_Renderer* renderer) const {
    const size_t first = FirstVisible(SDL_Rect{0, 0, width_, height_});
    for (size_t i = first; i < commands_.size(); ++i) Run(renderer, commands_[i], nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawList::Execute(SDL_Renderer* renderer, const std::vector<SDL_Rect>& only) const {
    for (const SDL_Rect& r : only) {
        // What an opaque picture covers all of is not drawn under it (the clear under the
        // background, panels under a full-screen one).
        for (size_t i = FirstVisible(r); i < commands_.size(); ++i) {
            const Command& c = commands_[i];
            SDL_Rect in{};
            if (c.op == Op::Clear || SDL_IntersectRect(&c.bounds, &r, &in)) Run(renderer, c, &r);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace bm::sdl
