#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/RendererChoice.h"
#include "support/TempDir.h"

namespace bm::sdl {
namespace {

namespace fs = std::filesystem;

// A device folder holding the given files: the window is drawn in software only where none of
// them drives graphics.
TEST(RendererChoiceTest, SoftwareOnlyWithoutAGraphicsDevice) {
    struct Case {
        std::vector<std::string> files;
        bool noDevice;
    };
    const Case cases[] = {
        {{}, true},
        {{"null", "tty0"}, true},
        {{"dri/card0"}, true},  // a display controller alone renders nothing
        {{"dri/card0", "dri/renderD128"}, false},
        {{"dri/renderD129"}, false},
        {{"nvidia0", "nvidiactl"}, false},
    };
    for (const Case& c : cases) {
        test::TempDir dev("bm-dev");
        for (const std::string& f : c.files) {
            fs::create_directories((dev.path() / f).parent_path());
            std::ofstream(dev.path() / f).put('\0');
        }
        EXPECT_EQ(NoGraphicsDevice(dev.path()), c.noDevice) << testing::PrintToString(c.files);
    }
    // A folder that cannot be read is taken as no device: the software renderer works anywhere.
    EXPECT_TRUE(NoGraphicsDevice("/nonexistent-devices"));
}

TEST(RendererChoiceTest, NamesOfOpenGlDrawnOnTheProcessor) {
    const std::pair<const char*, bool> names[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"virgl (Intel)", false},
        {"", false},
    };
    for (const auto& [name, software] : names) EXPECT_EQ(IsSoftwareGl(name), software) << name;
}

TEST(RendererChoiceTest, TheEnvironmentCanAskForSoftwareGl) {
    EXPECT_FALSE(SoftwareGlAsked(nullptr));
    EXPECT_FALSE(SoftwareGlAsked(""));
    EXPECT_FALSE(SoftwareGlAsked("0"));
    EXPECT_FALSE(SoftwareGlAsked("false"));
    EXPECT_TRUE(SoftwareGlAsked("1"));
    EXPECT_TRUE(SoftwareGlAsked("true"));
}

}  // namespace
}  // namespace bm::sdl
