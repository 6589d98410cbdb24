// The yardstick of the game's window benchmarks: a bare SDL program with nothing of the game.
// It opens a window sized as the game sizes its own (about 85 % of the usable display height,
// 9:16) with a vsync'd renderer, presents one cleared frame and prints when ("first-frame NS",
// steady clock), then, with --frames N, presents N more frames: cleared, or with --texture one
// full-window texture copied over the clear each frame. It prints "quit NS" before it lets go.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int main(int argc, char** argv) {
    long frames = 0;
    bool texture = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--texture") == 0) texture = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = SDL_Rect{0, 0, 720, 1280};
    const int h = int(float(usable.h) * 0.85f) < 320 ? 320 : int(float(usable.h) * 0.85f);
    const int w = h * 9 / 16;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    int pw = w, ph = h;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    SDL_Texture* full = nullptr;
    if (texture) {
        full = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
        SDL_SetRenderTarget(renderer, full);
        SDL_SetRenderDrawColor(renderer, 0x30, 0x50, 0x70, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
    }
    bool quit = false;
    for (long f = 0; f <= frames && !quit; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 0x11, 0x13, 0x1F, 255);
        SDL_RenderClear(renderer);
        if (full) SDL_RenderCopy(renderer, full, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (f == 0) {
            std::printf("first-frame %lld\n", Now());
            std::fflush(stdout);
        }
    }
    std::printf("quit %lld\n", Now());
    std::fflush(stdout);
    if (full) SDL_DestroyTexture(full);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
