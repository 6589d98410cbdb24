// Headless simulator: runs the game without a window.
#include <cstdio>

#include "core/Session.h"

int main() {
    auto session = bm::Session::CreateInMemory(1);
    std::printf("brawlmora-sim: session ready\n");
    return 0;
}
