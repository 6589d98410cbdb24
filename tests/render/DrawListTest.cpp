#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/sdl/Offscreen.h"

namespace bm {
namespace {

constexpr int kW = 96, kH = 64;

// A 24 x 16 picture: clear but for a block of `ink` at columns 5-14, rows 3-10, half
// transparent in its right part; green and opaque everywhere else when `opaque`.
sdl::RgbaImage Picture(Color ink, bool opaque) {
    sdl::RgbaImage img;
    img.width = 24;
    img.height = 16;
    img.pixels.resize(size_t(img.width * img.height) * 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = opaque ? Color{20, 200, 20, 255} : Color{0, 0, 0, 0};
            if (x >= 5 && x < 15 && y >= 3 && y < 11) c = Color{ink.r, ink.g, ink.b, uint8_t(x >= 11 && !opaque ? 128 : 255)};
            uint8_t* p = img.pixels.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

// Pixels whose channels differ by more than `tolerance`.
long Different(const sdl::RgbaImage& a, const sdl::RgbaImage& b, int tolerance) {
    long n = 0;
    for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 4; ++c) differs = differs || std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tolerance;
        n += differs;
    }
    return n + long(a.pixels.size() != b.pixels.size());
}

// Two canvases with the same pictures: a background (opaque) and a figure with clear margins.
struct Pair {
    Pair() : whole(kW, kH), partial(kW, kH) {
        for (sdl::OffscreenDrawList* c : {&whole, &partial}) {
            back = c->AddPicture(Picture(Color{90, 90, 90, 255}, true), true);
            figure = c->AddPicture(Picture(Color{250, 250, 250, 255}, false), false);
        }
    }
    sdl::OffscreenDrawList whole, partial;
    int back = -1, figure = -1;
};

// What a frame draws; `step` is the frame (0 or 1).
using Frame = std::function<void(sdl::OffscreenDrawList&, const Pair&, int step)>;

struct Case {
    const char* name;
    Frame frame;
};

// The second of two frames drawn only where it differs from the first, over the first's pixels,
// gives the pixels of the second drawn whole. Redrawing skips what an opaque command covers
// entirely and copies pictures without their clear margins, so each case has something under
// an opaque cover, or a picture with margins, that moves.
TEST(DrawListTest, AFrameRedrawnWhereItChangedLooksLikeTheFrameDrawnWhole) {
    const Color red{255, 0, 0, 255}, sky{40, 60, 200, 255};
    const Case cases[] = {
        {"a translucent fill moving over an opaque fill that covers the clear",
         [&](sdl::OffscreenDrawList& l, const Pair&, int step) {
             l.Clear(red);
             l.Fill(Rect{0, 0, kW, kH}, sky, true);
             l.Fill(Rect{10.0f + 7.0f * float(step), 8, 20, 20}, Color{255, 255, 255, 100}, true);
         }},
        {"an opaque fill clipped to half the frame covers only that half",
         [&](sdl::OffscreenDrawList& l, const Pair&, int step) {
             l.Clear(red);
             l.Fill(Rect{0, 0, kW, kH}, Color{10, 120, 10, 255}, true);
             const Rect half{0, 0, kW / 2, kH};
             l.SetClip(&half);
             l.Fill(Rect{0, 0, kW, kH}, sky, false);
             l.SetClip(nullptr);
             l.Fill(Rect{30.0f + 8.0f * float(step), 20, 30, 20}, Color{255, 255, 0, 120}, true);
         }},
        {"a fill on fractional edges covers only its whole pixels",
         [&](sdl::OffscreenDrawList& l, const Pair&, int step) {
             l.Clear(red);
             l.Fill(Rect{0.5f, 0.4f, float(kW) - 1.0f, float(kH) - 0.8f}, sky, false);
             l.Fill(Rect{float(step) * 3.0f, 0, 12, 12}, Color{255, 255, 255, 90}, true);
         }},
        {"a translucent triangle over a translucent fill",
         [&](sdl::OffscreenDrawList& l, const Pair&, int step) {
             l.Clear(red);
             l.Fill(Rect{0, 0, kW, kH}, Color{0, 0, 255, 128}, true);
             l.Triangle(Vec2{4.0f + float(step) * 6.0f, 4}, Vec2{60, 10}, Vec2{20, 50}, Color{0, 255, 0, 128});
         }},
        {"an opaque picture covers what lies under it; a figure with margins moves over it",
         [&](sdl::OffscreenDrawList& l, const Pair& p, int step) {
             l.Clear(red);
             l.Fill(Rect{10, 10, 30, 30}, Color{255, 255, 0, 255}, false);
             l.Copy(p.back, Rect{0, 0, kW, kH});
             l.Copy(p.figure, Rect{20.0f + 5.0f * float(step), 30, 24, 16}, 0.0f, false, true);
             l.Copy(p.figure, Rect{50, 10.0f + 4.0f * float(step), 24, 16}, 0.0f, true, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        ASSERT_TRUE(p.whole.ok() && p.partial.ok());
        p.partial.Begin();
        c.frame(p.partial, p, 0);
        p.partial.Draw(true);
        p.partial.Begin();
        c.frame(p.partial, p, 1);
        ASSERT_TRUE(p.partial.Draw(false));
        p.whole.Begin();
        c.frame(p.whole, p, 1);
        p.whole.Draw(true);
        EXPECT_EQ(Different(p.whole.Pixels(), p.partial.Pixels(), 0), 0);
    }
}

// A picture drawn without its clear margins lands where the whole picture would: unscaled,
// flipped, scaled and turned, each against the same copy drawn whole.
TEST(DrawListTest, APictureDrawnWithoutItsClearMarginsLandsWhereTheWholeOneWould) {
    struct Placement {
        const char* name;
        Rect dst;
        float angle;
        bool flip;
        // The software renderer samples a part of a flipped or turned picture a little apart;
        // a piece shifted or cut off differs by far more.
        int tolerance;
    };
    const Placement placements[] = {
        {"at its own size", {13.3f, 7.6f, 24, 16}, 0.0f, false, 0},
        {"flipped", {40, 20, 24, 16}, 0.0f, true, 64},
        {"scaled up", {5, 5, 60, 40}, 0.0f, false, 64},
        {"turned", {30, 20, 24, 16}, 90.0f, false, 64},
    };
    for (const Placement& at : placements) {
        SCOPED_TRACE(at.name);
        Pair p;
        ASSERT_TRUE(p.whole.ok() && p.partial.ok());
        for (sdl::OffscreenDrawList* l : {&p.whole, &p.partial}) {
            l->Begin();
            l->Clear(Color{30, 30, 60, 255});
            l->Copy(p.figure, at.dst, at.angle, at.flip, l == &p.partial);
            l->Draw(true);
        }
        EXPECT_EQ(Different(p.whole.Pixels(), p.partial.Pixels(), at.tolerance), 0);
    }
}

// Plain colours: opaque ones are written, translucent ones blended over what lies below, as
// fills and as triangles alike.
TEST(DrawListTest, TranslucentColoursAreBlendedOpaqueOnesWritten) {
    struct Shade {
        uint8_t alpha;
        int green;  // the green the middle pixel ends with over a red ground
    };
    for (const Shade shade : {Shade{255, 255}, Shade{128, 128}}) {
        for (bool triangle : {false, true}) {
            SCOPED_TRACE(std::to_string(shade.alpha) + (triangle ? " triangle" : " fill"));
            sdl::OffscreenDrawList l(kW, kH);
            ASSERT_TRUE(l.ok());
            l.Begin();
            l.Clear(Color{255, 0, 0, 255});
            const Color green{0, 255, 0, shade.alpha};
            // One triangle over the middle (the renderer draws a quad of four corners as a fill).
            if (triangle) l.Triangle(Vec2{0, 0}, Vec2{2 * kW, 0}, Vec2{0, 2 * kH}, green);
            else l.Fill(Rect{0, 0, kW, kH}, green, true);
            l.Draw(true);
            const Color mid = l.Pixels().At(kW / 2, kH / 2);
            EXPECT_NEAR(mid.g, shade.green, 2);
            EXPECT_NEAR(mid.r, 255 - shade.green, 2);
        }
    }
}

}  // namespace
}  // namespace bm
