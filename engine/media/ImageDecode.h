#pragma once
// Decoding one picture file's bytes into a new surface in the textures'
// format (RGBA32), within limits on its size and on the decoding work, all
// checked before the pixels are made: the header's size (kMaxImageSide,
// kMaxImagePixels in ImageLimits.h, and the pixels the caller's budget has left),
// the file's size in proportion to the pixels, the PNG chunks kept beside
// the image data and the scans of a progressive JPEG. PNG goes straight into
// the surface through lodepng (inflating with libdeflate) and JPEG through
// libjpeg; BMP through SDL_image.
#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_RWops;
struct SDL_Surface;

namespace engine {

struct ImageHeader {
    enum class Format { PNG, JPEG, BMP };
    Format format = Format::PNG;
    int64_t width = 0, height = 0;
};
// Reads the format and size from the start of an image file and puts the
// reader back where it was. False, with the reason, for other data.
bool readImageHeader(SDL_RWops* rw, ImageHeader& out, std::string& error);

// A file may hold this much beyond its decoded pixels' bytes (metadata, a
// colour profile), and at most kMaxFileBytesPerPixel bytes a pixel in all:
// an uncompressed 16-bit RGBA PNG stays within it, surplus data does not.
constexpr int64_t kFileSlackBytes = int64_t(256) << 10;
constexpr int64_t kMaxFileBytesPerPixel = 9;
// Chunks other than the image data a PNG may have, and the size of each:
// ten times what any art tool writes.
constexpr int kMaxPngChunks = 64;
constexpr int64_t kMaxPngChunkBytes = int64_t(1) << 20;
// Scans of a progressive JPEG (encoders write about ten).
constexpr int kMaxJpegScans = 64;

// The largest file allowed for a picture of `pixels`.
int64_t maxImageFileBytes(int64_t pixels);
// Why a picture of width x height is not taken while the budget is spent.
std::string overBudgetText(int64_t width, int64_t height);

// Null, with the reason in `error`, when the bytes are not a picture within
// the limits; `overBudget` is set when only `pixelsLeft` was passed. The
// caller owns the surface.
SDL_Surface* decodeImageBytes(const unsigned char* data, size_t size, int64_t pixelsLeft, std::string& error,
                              bool* overBudget = nullptr);

}  // namespace engine
