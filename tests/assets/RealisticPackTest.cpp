// The realistic pack: assetgen --realistic writes each picture at the size the
// manifest gives, with exactly the plain pack's alpha, but with painted colour
// that does not compress like a flat shape.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "assets/Pack.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* line;  // a manifest line
    const char* file;
    int width, height;
};

// One of each shape and option, in both formats.
const Case kCases[] = {
    {"image bg.png 300 180 #a8dadc full", "bg.png", 300, 180},
    {"image back.jpg 300 180 #bde0fe full", "back.jpg", 300, 180},
    {"image button.png 160 80 #06d6a0", "button.png", 160, 80},
    {"image ball.png 120 90 #ef476f ellipse", "ball.png", 120, 90},
    {"image ring.png 100 100 #ffd166 ring", "ring.png", 100, 100},
    {"image eyes.png 200 120 #3a86ff eyes at=30,20,140,50", "eyes.png", 200, 120},
    {"image lids.png 200 120 #f4a261 eyes-closed at=30,20,140,50", "lids.png", 200, 120},
    {"image dot.png 32 32 #ffffff dot", "dot.png", 32, 32},
    {"image frame.png 300 200 #2a9d8f full hole=50,60,200,40 text=top", "frame.png", 300, 200},
    {"image pop.png 300 200 #fff3b0 at=40,30,200,140", "pop.png", 300, 200},
};

class RealisticPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("realistic_pack_" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream m(dir / "manifest.txt");
        for (const Case& c : kCases) m << c.line << '\n';
        m.close();
        for (const char* mode : {"", "--realistic "}) {
            std::string out = (dir / (*mode ? "realistic" : "plain")).string();
            std::string cmd = std::string(TEST_ASSETGEN_BIN) + " " + mode + (dir / "manifest.txt").string() +
                              " " + out + " >/dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static pack::Surface load(const std::string& which, const std::string& file) {
        pack::Surface raw(IMG_Load((dir / which / file).c_str()), SDL_FreeSurface);
        if (!raw) return pack::Surface(nullptr, SDL_FreeSurface);
        return pack::Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    }
    static inline fs::path dir;
};

TEST_F(RealisticPack, PicturesKeepTheirSizeAndAlphaAndGetPaintedColour) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        auto plain = load("plain", c.file), real = load("realistic", c.file);
        ASSERT_TRUE(plain && real) << IMG_GetError();
        ASSERT_EQ(real->w, c.width);
        ASSERT_EQ(real->h, c.height);
        bool jpg = assetgen::lowerExtension(c.file) == "jpg";
        int alphaDiffs = 0, colourDiffs = 0, visible = 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const auto* p = static_cast<const unsigned char*>(plain->pixels) + y * plain->pitch + x * 4;
                const auto* r = static_cast<const unsigned char*>(real->pixels) + y * real->pitch + x * 4;
                if (p[3] != r[3]) ++alphaDiffs;
                if (r[3] == 0) continue;
                ++visible;
                colours.insert(uint32_t(r[0]) << 16 | uint32_t(r[1]) << 8 | r[2]);
                if (std::abs(p[0] - r[0]) + std::abs(p[1] - r[1]) + std::abs(p[2] - r[2]) > 6) ++colourDiffs;
            }
        // JPEG is opaque in both packs; its alpha is all 255 either way.
        EXPECT_EQ(alphaDiffs, 0) << (jpg ? "jpg" : "png");
        // Painted: most visible pixels changed, and in many shades, not a few flat ones.
        EXPECT_GT(colourDiffs, visible / 2);
        EXPECT_GT(int(colours.size()), std::min(visible / 20, 500));
    }
}

// Real art is far larger on disk than a flat placeholder of the same size.
TEST_F(RealisticPack, FilesAreLargerThanThePlainOnes) {
    for (const char* file : {"bg.png", "back.jpg", "button.png", "frame.png"}) {
        SCOPED_TRACE(file);
        auto plain = fs::file_size(dir / "plain" / file), real = fs::file_size(dir / "realistic" / file);
        EXPECT_GT(real, 2 * plain);
    }
}

}  // namespace
