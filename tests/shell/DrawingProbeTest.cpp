#include "shell/DrawingProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DrawingProbe, SoftwareRasterizersAreKnownByName) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"SWR (LLVM 11.0.1, 256 bits)", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (auto [text, software] : cases) EXPECT_EQ(shell::isSoftwareGl(text), software) << text;
}

// Without a display that offers GL (SDL's dummy driver) the child finds none:
// the answer is empty, it comes back, and auto draws as before (GL, which
// falls back to software where SDL has no accelerated renderer).
TEST(DrawingProbe, NoGlMeansNoAnswerAndGlDrawing) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(shell::probeGlRenderer(), "");
    // Past its deadline the child is killed and waited for: no answer, no hang.
    EXPECT_EQ(shell::probeGlRenderer(0), "");
    EXPECT_EQ(shell::resolveDrawing(shell::Drawing::Auto), shell::Drawing::Gl);
    EXPECT_EQ(shell::resolveDrawing(shell::Drawing::Software), shell::Drawing::Software);
}
