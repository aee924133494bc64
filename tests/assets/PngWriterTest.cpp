// The pack's PNG writer: what the engine decodes from its files is exactly the
// pixels it was given, for pictures that take every row filter and palette
// entry, colour kept under clear alpha, and sizes down to one pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/generator/Generator.h"
#include "engine/media/ImageDecode.h"

namespace {

using assetgen::Bytes;
using assetgen::PaletteColour;

struct Picture {
    const char* name;
    int width, height;
};
const Picture kPictures[] = {
    {"one pixel", 1, 1},
    {"one row", 97, 1},
    {"one column", 1, 61},
    {"odd sides", 131, 77},
};

// A small repeatable noise, so rows differ and no filter is always best.
uint32_t noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Gradients in some places and noise in others, every alpha from 0 to 255,
// and colour left under the clear pixels.
std::vector<unsigned char> rgbaFixture(const Picture& p) {
    std::vector<unsigned char> px(size_t(p.width) * p.height * 4);
    uint32_t state = uint32_t(p.width * 7919 + p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned char* o = &px[(size_t(y) * p.width + x) * 4];
            const bool noisy = (x / 16 + y / 16) % 2 == 1;
            for (int c = 0; c < 3; ++c)
                o[c] = noisy ? static_cast<unsigned char>(noise(state)) : static_cast<unsigned char>(x * (c + 1) + y);
            o[3] = static_cast<unsigned char>((x + y * 3) % 256);
        }
    return px;
}

std::vector<unsigned char> decoded(const Bytes& file, int width, int height) {
    std::string error;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        engine::decodeImageBytes(file.data(), file.size(), int64_t(width) * height, error), SDL_FreeSurface);
    EXPECT_TRUE(s) << error;
    if (!s) return {};
    EXPECT_EQ(s->w, width);
    EXPECT_EQ(s->h, height);
    std::vector<unsigned char> px(size_t(width) * height * 4);
    for (int y = 0; y < s->h && y < height; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + size_t(y) * s->pitch;
        std::copy(row, row + size_t(width) * 4, px.begin() + ptrdiff_t(size_t(y) * width * 4));
    }
    return px;
}

TEST(PngWriter, FullColourDecodesToThePixelsGiven) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        std::vector<unsigned char> px = rgbaFixture(p);
        std::string err;
        Bytes file = assetgen::rgbaPng(px.data(), p.width, p.height, err);
        ASSERT_FALSE(file.empty()) << err;
        EXPECT_EQ(file[25], 6) << "colour type";
        EXPECT_TRUE(decoded(file, p.width, p.height) == px);
    }
}

TEST(PngWriter, PaletteDecodesToItsColoursAtEachIndex) {
    // 256 entries, translucent and clear ones among them; every index used.
    std::vector<PaletteColour> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                           static_cast<unsigned char>(i * 37), static_cast<unsigned char>(i < 8 ? i * 32 : 255)});
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        std::vector<unsigned char> index(size_t(p.width) * p.height), want;
        uint32_t state = 1;
        for (size_t i = 0; i < index.size(); ++i) {
            index[i] = static_cast<unsigned char>(i % 3 == 0 ? noise(state) : i);
            const PaletteColour& c = palette[index[i]];
            want.insert(want.end(), {c.r, c.g, c.b, c.a});
        }
        std::string err;
        Bytes file = assetgen::palettePng(index.data(), p.width, p.height, palette, err);
        ASSERT_FALSE(file.empty()) << err;
        EXPECT_EQ(file[25], 3) << "colour type";
        EXPECT_TRUE(decoded(file, p.width, p.height) == want);
    }
}

}  // namespace
