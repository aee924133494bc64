// Each kind of picture file the art may come in decodes to exactly the
// pixels SDL_image gives for it: every PNG colour type and depth, palettes with
// transparency, interlacing, chunks the decoder skips, JPEG baseline,
// progressive and grey, BMP.
#include <SDL.h>
#include <SDL_image.h>
#include <lodepng.h>
#include <zlib.h>

#include <cstdlib>

#include "MediaFixture.h"
#include "PictureBytes.h"

using engine::ImageCache;
using media_test::MediaTest;
using media_test::RGBA;

namespace {

// Builds small pictures in memory, writes each to disk and checks that the image cache decodes it
// to the same RGBA bytes as SDL_image. One synthetic pattern feeds the PNG, JPEG and BMP encoders,
// and their output goes into a table of labelled byte strings. The test compares with SDL_image's
// result and not with the pattern, because JPEG is lossy and some formats drop alpha.
struct ImageDecode : MediaTest {};

// A pattern with every channel changing and alpha from clear to opaque;
// `grey`: r = g = b; `colours`: only that many distinct colours.
std::vector<unsigned char> pattern(int w, int h, bool grey, int colours = 0) {
    std::vector<unsigned char> p(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* q = &p[(size_t(y) * w + x) * 4];
            // Values past 255 wrap in the cast to a byte: at x = 36, y = 18, i is 486 and red
            // becomes 230.
            int i = x * 7 + y * 13;
            // With 4 colours, i is 0, 60, 120 or 180. This limits red and alpha only; green and
            // blue still vary with position until encodePng clears them.
            if (colours) i = (x + y) % colours * 60;
            q[0] = uint8_t(i);
            q[1] = grey ? q[0] : uint8_t(255 - x * 9);
            q[2] = grey ? q[0] : uint8_t(y * 17);
            // The ramp needs w of at least 2, since it divides by w - 1. With colours, i = 180
            // gives alpha 165.
            q[3] = uint8_t(colours ? 255 - i / 2 : (x * 255) / (w - 1));
        }
    return p;
}

// The pattern written by lodepng as the colour type, depth and interlacing given.
std::string encodePng(int w, int h, LodePNGColorType type, unsigned depth, bool interlaced, bool grey,
                      int colours = 0) {
    LodePNGState s;
    lodepng_state_init(&s);
    // Otherwise lodepng may choose a smaller colour type than the one under test.
    s.encoder.auto_convert = 0;
    s.info_png.color.colortype = type;
    s.info_png.color.bitdepth = depth;
    s.info_png.interlace_method = interlaced ? 1 : 0;
    if (type == LCT_PALETTE)
        for (int c = 0; c < colours; ++c) {
            // The same formula as in pattern(), so each pixel has an exact palette entry; the two
            // must change together, or the encoder finds colours missing from the palette.
            const int i = c * 60;
            lodepng_palette_add(&s.info_png.color, uint8_t(i), 0, 0, uint8_t(255 - i / 2));
        }
    std::vector<unsigned char> px = pattern(w, h, grey, colours);
    if (type == LCT_PALETTE)
        for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 2] = 0;
    unsigned char* out = nullptr;
    size_t size = 0;
    const unsigned e = lodepng_encode(&out, &size, px.data(), unsigned(w), unsigned(h), &s);
    lodepng_state_cleanup(&s);
    // On an error the result is empty, which the test's check for empty bytes also catches.
    std::string png = e ? std::string() : std::string(reinterpret_cast<char*>(out), size);
    std::free(out);
    EXPECT_EQ(e, 0u) << lodepng_error_text(e);
    return png;
}

using picture_bytes::pngChunk;

std::string compressed(const std::string& s) {
    // The worst-case size at first; compress() then sets n to the real length, and the string is
    // cut to it.
    uLongf n = compressBound(uLong(s.size()));
    std::string out(n, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()), uLong(s.size()));
    out.resize(n);
    return out;
}

// Chunks a decoder reads past inserted after the header: a colour profile,
// compressed and plain text, a chunk of no known kind.
std::string withSkippedChunks(const std::string& png) {
    // Built with a count because a "\0" literal would convert to an empty string. In iCCP and zTXt
    // the first zero ends the keyword and the second names the deflate method; tEXt has only the
    // first.
    const std::string zero(1, '\0');
    const std::string extra = pngChunk("iCCP", "profile" + zero + zero + compressed(std::string(3000, 'p'))) +
                              pngChunk("zTXt", "Comment" + zero + zero + compressed("drawn for the game")) +
                              pngChunk("tEXt", "Author" + zero + "us") + pngChunk("prVt", std::string(100, 'q'));
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk (length 4, type 4, data 13,
    // CRC 4). IHDR must stay first, and iCCP must come before the image data.
    return png.substr(0, 33) + extra + png.substr(33);
}

std::string encodeJpeg(int w, int h, bool grey, bool progressive) {
    const std::vector<unsigned char> px = pattern(w, h, grey);
    const int components = grey ? 1 : 3;
    std::vector<unsigned char> samples;
    // Grey takes red alone, as the three channels are equal; colour takes three bytes and leaves
    // out alpha.
    for (size_t i = 0; i < px.size(); i += 4) samples.insert(samples.end(), &px[i], &px[i] + components);
    return picture_bytes::encodeJpeg(w, h, components, progressive, samples);
}

std::string encodeBmp(int w, int h) {
    const std::vector<unsigned char> px = pattern(w, h, false);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    // Rows are placed by pitch, which may exceed w * 3 through padding.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::copy_n(&px[(size_t(y) * w + x) * 4], 3, static_cast<unsigned char*>(s->pixels) + y * s->pitch + x * 3);
    char buf[65536];
    SDL_RWops* rw = SDL_RWFromMem(buf, sizeof buf);
    // The 0 keeps the stream open, so its position afterwards gives the file's length.
    SDL_SaveBMP_RW(s, rw, 0);
    const std::string bmp(buf, size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bmp;
}

TEST_F(ImageDecode, EveryKindOfFileGivesSDLImagesPixels) {
    constexpr int W = 37, H = 19;  // odd sizes: partial interlace passes and partial JPEG blocks
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"RGBA 8-bit PNG", encodePng(W, H, LCT_RGBA, 8, false, false)},
        {"RGBA 16-bit PNG", encodePng(W, H, LCT_RGBA, 16, false, false)},
        {"RGBA interlaced PNG", encodePng(W, H, LCT_RGBA, 8, true, false)},
        {"RGB PNG", encodePng(W, H, LCT_RGB, 8, false, false)},
        {"grey PNG", encodePng(W, H, LCT_GREY, 8, false, true)},
        {"grey and alpha PNG", encodePng(W, H, LCT_GREY_ALPHA, 8, false, true)},
        {"palette PNG with transparency", encodePng(W, H, LCT_PALETTE, 8, false, false, 4)},
        {"4-bit palette interlaced PNG", encodePng(W, H, LCT_PALETTE, 4, true, false, 4)},
        {"PNG with a profile, text and a private chunk", withSkippedChunks(encodePng(W, H, LCT_RGBA, 8, false, false))},
        {"baseline JPEG", encodeJpeg(W, H, false, false)},
        {"progressive JPEG", encodeJpeg(W, H, false, true)},
        {"grey JPEG", encodeJpeg(W, H, true, false)},
        {"24-bit BMP", encodeBmp(W, H)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        writeBytes("d.img", c.bytes);
        // Each case reuses one file name, so a picture left in the cache would be served in place
        // of the new bytes.
        ImageCache::instance().clear();
        auto img = ImageCache::instance().get("d.img");
        ASSERT_TRUE(img);
        auto* got = static_cast<SDL_Surface*>(img->surface());
        ASSERT_EQ(got->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
        SDL_Surface* loaded = IMG_Load(path("d.img").c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        // Brings palette, grey and 24-bit surfaces to the cache's layout, so that bytes can be
        // compared directly.
        SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(got->w, want->w);
        ASSERT_EQ(got->h, want->h);
        // The largest difference in any channel, so a bad decode gives one failure and not
        // thousands. Each surface is walked by its own pitch, as the two may differ.
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W * 4; ++x)
                worst = std::max(worst, std::abs(int(static_cast<uint8_t*>(got->pixels)[y * got->pitch + x]) -
                                                 int(static_cast<uint8_t*>(want->pixels)[y * want->pitch + x])));
        EXPECT_EQ(worst, 0);
        SDL_FreeSurface(want);
    }
    EXPECT_TRUE(h.logLines().empty());
}

}  // namespace
