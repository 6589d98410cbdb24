/*
 * Finds font files through fontconfig, opens them with SDL_ttf and draws laid-out texts as
 * textures. Text takes one of two paths: QueueBatched puts a plain outlined word into a shared
 * atlas and queues a quad that DrawBatch later submits, and where it returns false nothing was
 * queued and Draw can show the text from textures of its own. Both paths cache by the address of
 * the Text, compare a key to notice changes, and mark entries as used for the sweep in EndFrame.
 * Output goes to the draw list when one is set, otherwise straight to the renderer.
 */
#include "platform/sdl/TextRenderer.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace bm::sdl {

namespace {

// Families tried in order; the last resort is whatever fontconfig offers.
const std::vector<const char*>& FamiliesFor(FontFace face) {
    // Libertine first: its lining figures read as numbers in toasts and scores ("WAVE 1", not
    // an old-style "I").
    static const std::vector<const char*> serif{"Linux Libertine O", "Linux Libertine", "EB Garamond", "DejaVu Sans"};
    // The same family also ends the serif list, so serif text tries it before the generic search
    // in Find.
    static const std::vector<const char*> sans{"DejaVu Sans"};
    return face == FontFace::Serif ? serif : sans;
}

// The flags tell what the file itself offers. Find compares them with what was asked for and has
// SDL_ttf imitate the rest.
struct Match {
    std::string path;
    bool bold = false;
    bool italic = false;
};

// Matches inside words and ignores case, so "Semibold" counts as having both "Semi" and "Bold".
bool HasWord(const std::string& text, const char* word) { return strcasestr(text.c_str(), word) != nullptr; }

// The best file of a family for a style, judged by the style names (some families carry one
// weight value for every file) and then by fontconfig's weight and slant.
bool MatchFont(const char* family, bool bold, bool italic, Match& out) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SCALABLE, nullptr);
    // Either of the two may have been made without the other, so each is released on its own.
    if (!pattern || !objects) {
        if (pattern) FcPatternDestroy(pattern);
        if (objects) FcObjectSetDestroy(objects);
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Listing returns only fonts of the named family and an empty set when it is not installed.
    // Matching would offer a substitute instead, and Find could not move on to its next family.
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) return false;
    // Lies below every reachable score: all nine penalties together make -54. If it is still there
    // at the end, no usable file was found.
    int best = -1000;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        FcChar8* styleText = nullptr;
        // A font that does not state whether it scales is kept; only those that say they do not
        // are skipped.
        FcBool scalable = FcTrue;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetBool(p, FC_SCALABLE, 0, &scalable);
        if (!scalable) continue;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        std::string style;
        if (FcPatternGetString(p, FC_STYLE, 0, &styleText) == FcResultMatch) style = reinterpret_cast<const char*>(styleText);
        // A style name with one of these words decides boldness by itself, and the weight counts
        // only without one. "Semibold" is thus not bold, whatever its weight, while a style called
        // just "Medium" is judged by weight.
        const bool named = HasWord(style, "Regular") || HasWord(style, "Book") || HasWord(style, "Roman") ||
                           HasWord(style, "Italic") || HasWord(style, "Oblique") || HasWord(style, "Bold");
        const bool isBold = named ? (HasWord(style, "Bold") && !HasWord(style, "Semi") && !HasWord(style, "Demi"))
                                  : weight >= FC_WEIGHT_BOLD;
        const bool isItalic = HasWord(style, "Italic") || HasWord(style, "Oblique") || slant != FC_SLANT_ROMAN;
        // When upright bold is wanted, "Bold" scores 20, "Bold Italic" 10, and "Semibold" 4:
        // nothing for weight, 10 for being upright, less 6 for "Semi".
        int score = (isBold == bold ? 10 : 0) + (isItalic == italic ? 10 : 0);
        for (const char* odd : {"Condensed", "Light", "Thin", "Semi", "Demi", "Medium", "Black", "Heavy", "Mono"})
            if (HasWord(style, odd)) score -= 6;
        // Optical sizes: the text cut ("12") reads best at our sizes.
        if (HasWord(style, "12")) score += 1;
        // Only a higher score replaces the choice, so the first of equal files wins.
        if (score > best) {
            best = score;
            out.path = reinterpret_cast<const char*>(file);
            out.bold = isBold;
            out.italic = isItalic;
        }
    }
    // file and styleText point into the set's patterns, so the path had to be copied into out
    // before this.
    FcFontSetDestroy(set);
    return best > -1000;
}

// Alpha is dropped here because Draw applies the text's alpha through the texture's alpha mod.
SDL_Color ToSdl(Color c) { return SDL_Color{c.r, c.g, c.b, 255}; }

// A missing font, an empty text and a failed measurement all count as width 0.
int Measure(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// A text's black outline at 85 % opacity with its fill on top, the fill `outline` pixels in
// from the outline's corner, as the two look when copied one over the other. Null on failure.
SDL_Surface* OutlinedSurface(TTF_Font* outlineFont, TTF_Font* font, const std::string& text, SDL_Color colour, int outline) {
    SDL_Surface* back = TTF_RenderUTF8_Blended(outlineFont, text.c_str(), SDL_Color{0, 0, 0, 255});
    // The loop below reads alpha from the top 8 bits of each pixel, which holds only for this
    // format. A failed conversion leaves back null and is caught by the next test.
    if (back && back->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(back);
        back = converted;
    }
    if (!back) return nullptr;
    SDL_Surface* front = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!front || SDL_LockSurface(back) != 0) {
        // front may be null here, which SDL_FreeSurface accepts.
        SDL_FreeSurface(front);
        SDL_FreeSurface(back);
        return nullptr;
    }
    for (int y = 0; y < back->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(back->pixels) + y * back->pitch);
        for (int x = 0; x < back->w; ++x) {
            const Uint32 a = row[x] >> 24;
            // Only the alpha byte changes: full opacity 255 becomes 216, and the colour bits stay.
            row[x] = (row[x] & 0x00FFFFFFu) | (Uint32(float(a) * 0.85f) << 24);
        }
    }
    SDL_UnlockSurface(back);
    // Blending mixes the fill's soft edges with the outline; a plain copy would cut holes into it
    // around the letters.
    SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, front->w, front->h};
    const bool ok = SDL_BlitSurface(front, nullptr, back, &at) == 0;
    SDL_FreeSurface(front);
    if (!ok) {
        SDL_FreeSurface(back);
        return nullptr;
    }
    return back;
}

}  // namespace

// Failed opens are stored as null and skipped. The fonts must be closed before SDL_ttf is shut
// down.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

// Looks up all eight combinations of face, bold and italic on a worker thread. The lambda captures
// nothing and hands its result over through the future, so no member is shared while it runs.
std::future<FontLibrary::Files> FontLibrary::FindAllInBackground() {
    return std::async(std::launch::async, [] {
        Files files;
        for (FontFace face : {FontFace::Sans, FontFace::Serif})
            for (bool bold : {false, true})
                for (bool italic : {false, true}) files.emplace(std::make_tuple(int(face), bold, italic), Find(face, bold, italic));
        return files;
    });
}

const FontLibrary::File& FontLibrary::FileFor(FontFace face, bool bold, bool italic) {
    // Waits for the background search if it is still running. get() leaves the future invalid, so
    // this happens once, and entries already in files_ are kept.
    if (pending_.valid()) files_.merge(pending_.get());
    const auto key = std::make_tuple(int(face), bold, italic);
    auto it = files_.find(key);
    // An empty result is stored as well, so a search that found nothing is not repeated for each
    // text.
    if (it == files_.end()) it = files_.emplace(key, Find(face, bold, italic)).first;
    if (it->second.path.empty() && !warned_ && log_) {
        warned_ = true;
        log_->Write("No font found through fontconfig; texts are not drawn");
    }
    return it->second;
}

// Tries the face's families in order, then fontconfig's generic sans-serif. An empty path in the
// result means that neither gave a file.
FontLibrary::File FontLibrary::Find(FontFace face, bool bold, bool italic) {
    File file;
    Match m;
    bool found = false;
    for (const char* family : FamiliesFor(face))
        if ((found = MatchFont(family, bold, italic, m))) break;
    if (!found) {
        // Whatever fontconfig offers for a plain sans-serif.
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        if (pattern) {
            // Both substitutions have to run before FcFontMatch, which expects a pattern completed
            // by them.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
                FcChar8* path = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
                    // path belongs to match, so it is copied before match is destroyed.
                    m.path = reinterpret_cast<const char*>(path);
                    found = true;
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
    }
    if (found) {
        file.path = m.path;
        // After the generic fallback both flags of m are still false, so a bold or italic request
        // always gets the synthetic style there.
        if (bold && !m.bold) file.syntheticStyle |= TTF_STYLE_BOLD;
        if (italic && !m.italic) file.syntheticStyle |= TTF_STYLE_ITALIC;
    }
    return file;
}

// Returns a font owned by the library, or null when no file was found or it does not open. Callers
// must not close it or change its style, as later calls with the same key share it.
TTF_Font* FontLibrary::Get(FontFace face, bool bold, bool italic, int pixelSize, int outline) {
    const File& file = FileFor(face, bold, italic);
    if (file.path.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    // Keyed by path and not by face, so two faces that fall back to one file share the font.
    // Outline and style are settings of the font object, so each combination needs an object of
    // its own.
    const auto key = std::make_tuple(file.path, pixelSize, outline, file.syntheticStyle);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.path.c_str(), pixelSize);
    if (font) {
        TTF_SetFontStyle(font, file.syntheticStyle);
        TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    } else if (log_) {
        log_->Write("Cannot open font " + file.path + ": " + TTF_GetError());
    }
    // A null font is stored too, which keeps a broken file from being opened and logged again on
    // each call.
    fonts_.emplace(key, font);
    return font;
}

std::optional<Vec2> SdlTextMetrics::MeasurePixels(std::string_view run, FontFace face, bool bold, int px) const {
    TTF_Font* font = fonts_.Get(face, bold, false, px);
    if (!font) return std::nullopt;
    // The height is the font's line step, not the ink of this run. The copy gives SDL_ttf the
    // terminated string it needs.
    return Vec2{float(bm::sdl::Measure(font, std::string(run))), float(TTF_FontLineSkip(font))};
}

void TextRenderer::Copy(SDL_Texture* texture, const SDL_FRect& dst) {
    if (list_) list_->Copy(texture, nullptr, dst);
    else SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

// Textures belong to the renderer, so this has to run while the renderer still exists.
TextRenderer::~TextRenderer() {
    for (auto& [text, layout] : cache_) Free(layout);
    if (atlas_) SDL_DestroyTexture(atlas_);
}

void TextRenderer::Free(Layout& layout) {
    for (auto& p : layout.pieces)
        if (p.texture) SDL_DestroyTexture(p.texture);
    layout.pieces.clear();
}

// Reuses the textures kept for this Text as long as its layout key stays the same, and builds them
// anew otherwise. A different text at a reused address gets a different key, so it does not show
// the old picture.
void TextRenderer::Draw(const Text& text, const SDL_FRect& box, float scale, float alpha) {
    if (text.text.empty() || box.w <= 0.0f) return;
    const float a = alpha * float(text.color.a) / 255.0f;
    // An invisible text returns before its cache entry is touched, so it is not marked as used.
    if (a <= 0.0f) return;
    Layout& layout = cache_[&text];
    layout.used = true;
    std::string key = LayoutKey(text, box.w, box.h, scale);
    if (layout.key != key) {
        Free(layout);
        // The key is set before building, so a Build that yields nothing is not tried again until
        // the key changes.
        layout.key = std::move(key);
        Build(layout, text, box, scale);
    }
    // Fading needs no new texture. A text alpha of 128 drawn at 0.5 gives 64 here.
    const Uint8 alphaByte = Uint8(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (text.shadow) {
        // The shadow follows the scale but stays at least one pixel away: scale 0.4 gives 1, scale
        // 2.2 gives 2.
        const float off = std::max(1.0f, std::round(scale));
        for (const Piece& p : layout.pieces) {
            if (p.outline) continue;
            // Modulating by black turns the fill texture into its own shadow. The colour has to be
            // reset after the copy because the loop below draws the same texture as the fill.
            SDL_SetTextureColorMod(p.texture, 0, 0, 0);
            SDL_SetTextureAlphaMod(p.texture, Uint8(alphaByte * 0.6f));
            const SDL_FRect dst{std::round(box.x) + p.x + off, std::round(box.y) + p.y + off, float(p.w), float(p.h)};
            Copy(p.texture, dst);
            SDL_SetTextureColorMod(p.texture, 255, 255, 255);
        }
    }
    for (const Piece& p : layout.pieces) {
        // Pieces with outline and fill merged carry outline = false, since their 85 % is already
        // in the pixels.
        SDL_SetTextureAlphaMod(p.texture, p.outline ? Uint8(alphaByte * 0.85f) : alphaByte);
        // Piece offsets are whole numbers, so rounding the box origin is enough to keep the glyphs
        // on whole pixels.
        const SDL_FRect dst{std::round(box.x) + p.x, std::round(box.y) + p.y, float(p.w), float(p.h)};
        Copy(p.texture, dst);
    }
}

// Lays the text out at the size FitText settles on and makes the textures for each segment. Piece
// positions are relative to the box's corner, so a layout can be drawn elsewhere without a
// rebuild. On failure the layout stays empty and Draw shows nothing.
void TextRenderer::Build(Layout& layout, const Text& t, const SDL_FRect& box, float scale) {
    const TextWords words(t);
    if (words.empty()) return;
    const int width = int(std::lround(box.w));
    const int height = int(std::lround(box.h));
    const int basePx = FontPixels(t.fontSize, scale);
    FittedText fitted;
    // The first callback gives the line height for a size, or nothing without a font; the second
    // measures a piece in its run's own style. Widths come from the same fonts that draw the text
    // below.
    const bool laidOut = FitText(
        t, words, float(width), float(height), basePx,
        [&](int size) -> std::optional<float> {
            TTF_Font* base = fonts_.Get(t.face, t.bold, false, size);
            if (!base) return std::nullopt;
            return float(std::max(1, int(std::lround(float(TTF_FontLineSkip(base)) * t.lineSpacing))));
        },
        [&](const std::string& piece, const RunStyle& style, int size) {
            return float(Measure(fonts_.Get(t.face, style.bold, style.italic, size), piece));
        },
        fitted);
    if (!laidOut) return;
    const int px = fitted.px;
    const int lineHeight = int(fitted.lineHeight);
    const int baseAscent = TTF_FontAscent(fonts_.Get(t.face, t.bold, false, px));
    const std::vector<TextWords::Line>& lines = fitted.lines;

    // The outline grows with the scale but is never thinner than one pixel: scale 2.4 gives 2.
    const int outline = t.outline ? std::max(1, int(std::lround(scale))) : 0;
    size_t segments = 0;
    for (const TextWords::Line& line : lines) segments += line.segments.size();
    const bool singlePiece = segments == 1;
    const int total = lineHeight * int(lines.size());
    int y = 0;
    // Two lines of 15 in a box of 40 start at 5. In a box of 20 they start at -5, so a text that
    // is too tall sticks out at both ends.
    if (t.valign == VAlign::Middle) y = (height - total) / 2;
    else if (t.valign == VAlign::Bottom) y = height - total;
    for (const TextWords::Line& line : lines) {
        const int lineWidth = int(line.width);
        int x0 = 0;
        if (t.align == HAlign::Center) x0 = (width - lineWidth) / 2;
        else if (t.align == HAlign::Right) x0 = width - lineWidth;
        for (const TextWords::Segment& seg : line.segments) {
            const RunStyle& st = words.styles()[size_t(seg.style)];
            const SDL_Color fill = ToSdl(st.color);
            const int segX = int(seg.x);
            TTF_Font* font = fonts_.Get(t.face, st.bold, st.italic, px);
            if (!font) continue;
            // Fonts of one line can differ in ascent. With a base ascent of 20 and 18 here, the
            // segment moves down 2 pixels to share the baseline.
            const int dy = baseAscent - TTF_FontAscent(font);
            auto add = [&](TTF_Font* f, SDL_Color colour, int off, bool isOutline) {
                SDL_Surface* surface = TTF_RenderUTF8_Blended(f, seg.text.c_str(), colour);
                if (!surface) return;
                SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
                if (tex && serials_) serials_->Mark(tex);
                if (tex) {
                    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                    layout.pieces.push_back(
                        Piece{tex, float(x0 + segX - off), float(y + dy - off), surface->w, surface->h, isOutline});
                }
                SDL_FreeSurface(surface);
            };
            // Stays null without an outline or when the outlined font does not open; the fill is
            // then drawn alone.
            TTF_Font* of = outline > 0 ? fonts_.Get(t.face, st.bold, st.italic, px, outline) : nullptr;
            // A text of one piece without a shadow gets its outline and fill in one texture:
            // one copy a frame instead of two (a fight shows dozens of outlined numbers).
            if (of && singlePiece && !t.shadow) {
                // Several segments stay unmerged because the outline of one could cover the fill
                // of its neighbour. A shadow needs the fill in a texture of its own. If merging
                // fails, the two separate pieces below are used.
                if (SDL_Surface* merged = OutlinedSurface(of, font, seg.text, fill, outline)) {
                    if (SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, merged)) {
                        if (serials_) serials_->Mark(tex);
                        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                        layout.pieces.push_back(Piece{tex, float(x0 + segX - outline), float(y + dy - outline), merged->w,
                                                      merged->h, false});
                    }
                    SDL_FreeSurface(merged);
                    continue;
                }
            }
            if (of) add(of, SDL_Color{0, 0, 0, 255}, outline, true);
            add(font, fill, 0, false);
        }
        y += lineHeight;
    }
    // Outlines go under every fill.
    std::stable_partition(layout.pieces.begin(), layout.pieces.end(), [](const Piece& p) { return p.outline; });
}

namespace {

// The atlas texture's size (or the renderer's largest, when smaller).
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 1024;
// Up to about a 1080p phone's worth of pixels, a quarter of it holds every text a screen
// batches (a full atlas only sends further texts to textures of their own).
constexpr long kSmallOutput = 1500L * 1000;
constexpr int kSmallAtlas = 512;

}  // namespace

// Finds room for a w x h picture on shelves, which are bands of one height divided into fixed
// columns. It tries bands of the same height, then a new band below the lowest, then an empty band
// at least as tall. False means no place was found and nothing was taken.
bool TextRenderer::Allocate(int w, int h, SDL_Rect& out) {
    // Rounds up to whole columns: if a column were 16 wide, a picture of 50 would take 4.
    const int columns = (w + kAtlasColumn - 1) / kAtlasColumn;
    const int perShelf = atlasW_ / kAtlasColumn;
    if (columns > perShelf || h > atlasH_) return false;
    auto take = [&](Shelf& shelf) {
        int run = 0;
        for (int c = 0; c < perShelf; ++c) {
            // run counts free columns in a row. If 3 are needed and 5, 6 and 7 are free, the run
            // is complete at c = 7 and first is 5.
            run = shelf.taken[size_t(c)] ? 0 : run + 1;
            if (run == columns) {
                const int first = c + 1 - columns;
                for (int k = first; k <= c; ++k) shelf.taken[size_t(k)] = true;
                ++shelf.entries;
                out = SDL_Rect{first * kAtlasColumn, shelf.y, w, h};
                return true;
            }
        }
        return false;
    };
    for (Shelf& shelf : shelves_)
        if (shelf.h == h && take(shelf)) return true;
    int bottom = 0;
    for (const Shelf& shelf : shelves_) bottom = std::max(bottom, shelf.y + shelf.h);
    if (bottom + h <= atlasH_) {
        shelves_.push_back(Shelf{bottom, h, std::vector<bool>(size_t(perShelf), false), 0});
        return take(shelves_.back());
    }
    // An emptied band of another size (the window was resized) takes the new size.
    for (Shelf& shelf : shelves_)
        if (shelf.entries == 0 && shelf.h >= h) {
            // An empty band has all its columns free, so the take below succeeds. The band keeps
            // its y and gives up the rows beyond h.
            shelf.h = h;
            return take(shelf);
        }
    return false;
}

// Undoes Allocate for a cell. The cell is the picture without its one-pixel border, so the border
// is added back to arrive at the same shelf and columns that were taken.
void TextRenderer::Release(const SDL_Rect& cell) {
    const int y = cell.y - 1;
    for (Shelf& shelf : shelves_) {
        if (shelf.y != y) continue;
        const int first = (cell.x - 1) / kAtlasColumn;
        const int columns = (cell.w + 2 + kAtlasColumn - 1) / kAtlasColumn;
        for (int k = first; k < first + columns && k < int(shelf.taken.size()); ++k) shelf.taken[size_t(k)] = false;
        --shelf.entries;
        return;
    }
}

// Adds one text as four corners and two triangles. Texture coordinates are still atlas pixels
// here, and DrawBatch scales them. The second quad has base 4 and so the indices 4, 5, 6, 4, 6, 7.
void TextRenderer::Quad(const SDL_Rect& cell, float x, float y, SDL_Color colour) {
    const int base = int(batch_.size());
    const float w = float(cell.w), h = float(cell.h);
    const float u0 = float(cell.x), v0 = float(cell.y);
    batch_.push_back({{x, y}, colour, {u0, v0}});
    batch_.push_back({{x + w, y}, colour, {u0 + w, v0}});
    batch_.push_back({{x + w, y + h}, colour, {u0 + w, v0 + h}});
    batch_.push_back({{x, y + h}, colour, {u0, v0 + h}});
    for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(base + i);
}

// Queues a text that is a single outlined word in one style. True means the text is dealt with,
// also when it is invisible; false means nothing was queued and it has to be drawn another way.
bool TextRenderer::QueueBatched(const Text& t, const SDL_FRect& box, float scale, float alpha) {
    if (!t.outline || t.shadow || t.shrinkToFit || t.text.empty() || box.w <= 0.0f || atlasFailed_) return false;
    const std::vector<TextRun>& runs = t.Runs();
    if (runs.size() != 1 || runs[0].color || runs[0].bold || runs[0].italic || runs[0].text.empty()) return false;
    const std::string& text = runs[0].text;
    // A blank or line break could lead to several pieces or lines, and a cell holds exactly one.
    if (text.find_first_of(" \n") != std::string::npos) return false;
    const float a = alpha * float(t.color.a) / 255.0f;
    if (a <= 0.0f) return true;

    if (!atlas_) {
        atlasW_ = kAtlasWidth;
        atlasH_ = kAtlasHeight;
        int ow = 0, oh = 0;
        // An output of 720 x 1280 has 921,600 pixels and gets the small atlas; 1440 x 2560 has
        // 3,686,400 and gets the large one.
        if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && long(ow) * long(oh) <= kSmallOutput)
            atlasW_ = atlasH_ = kSmallAtlas;
        if (SDL_RendererInfo info{}; SDL_GetRendererInfo(renderer_, &info) == 0) {
            if (info.max_texture_width > 0) atlasW_ = std::min(atlasW_, info.max_texture_width);
            if (info.max_texture_height > 0) atlasH_ = std::min(atlasH_, info.max_texture_height);
        }
        atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlasW_, atlasH_);
        if (!atlas_) {
            // Remembered so that later texts are turned away at once instead of trying and logging
            // again.
            atlasFailed_ = true;
            if (log_) log_->Write(std::string("Cannot make the text atlas: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
        // Its pictures are drawn at their own size on whole pixels.
        SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);
    }

    // The picture and layout of a one-line text of one piece, as Build makes them.
    const int px = FontPixels(t.fontSize, scale);
    const int outline = std::max(1, int(std::lround(scale)));
    char buf[48];
    // Holds only what changes the pixels of the picture. Colour, alpha, alignment and line spacing
    // are applied to the quad, so changing them keeps the cell.
    std::snprintf(buf, sizeof buf, "|%d|%d|%d%d", px, outline, int(t.face), t.bold);
    std::string key = text + buf;
    AtlasEntry& entry = atlasEntries_[&t];
    if (entry.key != key) {
        // The old cell is given back before a new one is sought, so a changing number can take its
        // own place again.
        if (entry.cell.w > 0) Release(entry.cell);
        entry = AtlasEntry{};
        TTF_Font* font = fonts_.Get(t.face, t.bold, false, px);
        TTF_Font* outlineFont = fonts_.Get(t.face, t.bold, false, px, outline);
        // Drawn in white so that the vertex colour can tint the fill; the black outline stays
        // black under any tint.
        SDL_Surface* picture = font && outlineFont ? OutlinedSurface(outlineFont, font, text, SDL_Color{255, 255, 255, 255}, outline)
                                                   : nullptr;
        // A clear border of one pixel keeps neighbouring cells apart: a 30 x 20 picture takes a
        // slot of 32 x 22.
        SDL_Surface* padded = picture ? SDL_CreateRGBSurfaceWithFormat(0, picture->w + 2, picture->h + 2, 32, SDL_PIXELFORMAT_ARGB8888)
                                      : nullptr;
        SDL_Rect slot{};
        bool ok = padded && Allocate(padded->w, padded->h, slot);
        if (ok) {
            SDL_FillRect(padded, nullptr, 0);
            // Copies the pixels with their alpha unchanged instead of blending them onto the clear
            // surface.
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
            SDL_Rect at{1, 1, picture->w, picture->h};
            ok = SDL_BlitSurface(picture, nullptr, padded, &at) == 0 &&
                 SDL_UpdateTexture(atlas_, &slot, padded->pixels, padded->pitch) == 0;
            entry.cell = SDL_Rect{slot.x + 1, slot.y + 1, picture->w, picture->h};
            // What a quad of this cell shows, for the draw list: cells are written again
            // only once freed, under a new serial.
            entry.serial = ++cellSerials_;
            entry.lineWidth = Measure(font, text);
            entry.lineHeight = TTF_FontLineSkip(font);
            entry.outline = outline;
            // Allocate has already taken the columns, so a failed upload must return them before
            // the entry is erased.
            if (!ok) Release(entry.cell);
        }
        SDL_FreeSurface(padded);
        SDL_FreeSurface(picture);
        if (!ok) {
            // This ends the life of entry, which must not be used afterwards. With no entry left,
            // the next call tries afresh, and cells may have been freed by then.
            atlasEntries_.erase(&t);
            return false;
        }
        entry.key = std::move(key);
    }
    entry.used = true;

    const int width = int(std::lround(box.w));
    const int height = int(std::lround(box.h));
    const int lineHeight = std::max(1, int(std::lround(float(entry.lineHeight) * t.lineSpacing)));
    int y = 0;
    if (t.valign == VAlign::Middle) y = (height - lineHeight) / 2;
    else if (t.valign == VAlign::Bottom) y = height - lineHeight;
    int x0 = 0;
    if (t.align == HAlign::Center) x0 = (width - entry.lineWidth) / 2;
    else if (t.align == HAlign::Right) x0 = width - entry.lineWidth;
    const Uint8 alphaByte = Uint8(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    // The picture begins outline pixels before the text. A word 40 wide centred in a box of 100
    // has x0 = 30, and with an outline of 2 its quad starts at 28.
    Quad(entry.cell, std::round(box.x) + float(x0 - entry.outline), std::round(box.y) + float(y - entry.outline),
         SDL_Color{t.color.r, t.color.g, t.color.b, alphaByte});
    // Exactly one serial goes in for each quad, so entry q belongs to vertices 4q to 4q + 3 in
    // DrawBatch.
    batchContent_.push_back(entry.serial);
    return true;
}

// Submits the queued quads and empties the queue. It has to come after the frame's QueueBatched
// calls, and its place among other drawing decides what the texts cover.
void TextRenderer::DrawBatch() {
    if (!batch_.empty() && atlas_) {
        // Turns atlas pixels into the 0 to 1 range: in an atlas 512 wide, 128 becomes 0.25. The
        // vertices are changed in place, which works because each batch is submitted once.
        const float su = 1.0f / float(atlasW_), sv = 1.0f / float(atlasH_);
        for (SDL_Vertex& v : batch_) {
            v.tex_coord.x *= su;
            v.tex_coord.y *= sv;
        }
        if (list_) {
            // One command a text, so that a number that moves marks only its own place as
            // changed; the renderer joins them into one draw again.
            static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
            for (size_t q = 0; q * 4 < batch_.size(); ++q)
                list_->Geometry(atlas_, batch_.data() + q * 4, 4, kQuad, 6, q < batchContent_.size() ? batchContent_[q] : 0);
        } else {
            SDL_RenderGeometry(renderer_, atlas_, batch_.data(), int(batch_.size()), batchIndices_.data(), int(batchIndices_.size()));
        }
    }
    // All three are cleared together, even when nothing was drawn, so that serials and quads stay
    // in step.
    batch_.clear();
    batchIndices_.clear();
    batchContent_.clear();
}

// Meant for after the frame's texts were drawn, since the used marks set by Draw and QueueBatched
// feed the sweep. Each entry left in atlasEntries_ holds a real cell, because failed ones are
// erased at once, so Release gets a valid place.
void TextRenderer::EndFrame() {
    SweepUnused(atlasEntries_, [this](AtlasEntry& e) { Release(e.cell); });
    SweepUnused(cache_, [this](Layout& layout) { Free(layout); });
}

}  // namespace bm::sdl
