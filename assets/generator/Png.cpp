// The pack's PNG files: lodepng lays out the chunks and filters the rows,
// libdeflate compresses them at its strongest level. A pack is written once
// and downloaded by every player, so the generator's extra seconds pay.
#include <libdeflate.h>
#include <lodepng.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Generator.h"

namespace assetgen {
namespace {

constexpr int kDeflateLevel = 12;
constexpr unsigned kLodepngOutOfMemory = 83;

// lodepng's compressor hook: the filtered rows as one zlib stream, in a
// buffer from malloc (lodepng frees it).
unsigned deflateRows(unsigned char** out, size_t* outSize, const unsigned char* in, size_t inSize,
                     const LodePNGCompressSettings*) {
    *out = nullptr;
    *outSize = 0;
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(
        libdeflate_alloc_compressor(kDeflateLevel), libdeflate_free_compressor);
    if (!c) return kLodepngOutOfMemory;
    const size_t bound = libdeflate_zlib_compress_bound(c.get(), inSize);
    *out = static_cast<unsigned char*>(std::malloc(bound));
    if (!*out) return kLodepngOutOfMemory;
    *outSize = libdeflate_zlib_compress(c.get(), in, inSize, *out, bound);
    return *outSize ? 0 : kLodepngOutOfMemory;  // never short of room at the bound
}

struct State {
    State() { lodepng_state_init(&s); }
    ~State() { lodepng_state_cleanup(&s); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    LodePNGState s;
};

// Pixels stored exactly in the colour type the state names.
Bytes encode(const unsigned char* pixels, int width, int height, State& state, std::string& err) {
    state.s.encoder.auto_convert = 0;
    state.s.encoder.zlibsettings.custom_zlib = deflateRows;
    unsigned char* png = nullptr;
    size_t size = 0;
    const unsigned rc =
        lodepng_encode(&png, &size, pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), &state.s);
    Bytes out;
    if (rc == 0) out.assign(png, png + size);
    else err = std::string("PNG: ") + lodepng_error_text(rc);
    std::free(png);
    return out;
}

}  // namespace

Bytes palettePng(const unsigned char* index, int width, int height, const std::vector<PaletteColour>& palette,
                 std::string& err) {
    State state;
    for (LodePNGColorMode* mode : {&state.s.info_raw, &state.s.info_png.color}) {
        mode->colortype = LCT_PALETTE;
        mode->bitdepth = 8;
        for (const PaletteColour& c : palette) lodepng_palette_add(mode, c.r, c.g, c.b, c.a);
    }
    // lodepng's default for palettes: every row unfiltered, which suits
    // dithered indices best.
    state.s.encoder.filter_palette_zero = 1;
    return encode(index, width, height, state, err);
}

Bytes rgbaPng(const unsigned char* rgba, int width, int height, std::string& err) {
    State state;
    for (LodePNGColorMode* mode : {&state.s.info_raw, &state.s.info_png.color}) {
        mode->colortype = LCT_RGBA;
        mode->bitdepth = 8;
    }
    // Each row's filter by lodepng's usual rule (the smallest sum of
    // differences): on painted pictures far better than none.
    state.s.encoder.filter_strategy = LFS_MINSUM;
    return encode(rgba, width, height, state, err);
}

}  // namespace assetgen
