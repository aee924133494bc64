#include "engine/media/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <libdeflate.h>
#include <lodepng.h>

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <new>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "engine/media/AssetFile.h"
#include "engine/media/Image.h"
#include "engine/media/ImageLimits.h"
#include "engine/media/ImagePrefetch.h"

namespace engine {

namespace {

bool readBytes(SDL_RWops* rw, void* buf, size_t n) { return SDL_RWread(rw, buf, 1, n) == n; }

uint32_t bigEndian(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

uint32_t littleEndian(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// The first frame header's size; markers before it are skipped by their length.
bool readJpegSize(SDL_RWops* rw, ImageHeader& out, std::string& error) {
    constexpr int kMaxSegments = 4096;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        unsigned char m = 0;
        if (!readBytes(rw, &m, 1) || m != 0xFF) break;
        while (m == 0xFF)
            if (!readBytes(rw, &m, 1)) break;
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a length
        if (m == 0xD9 || m == 0xDA) break;  // the end or the scan before any frame header
        unsigned char len[2];
        if (!readBytes(rw, len, 2) || bigEndian(len, 2) < 2) break;
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            unsigned char f[5];
            if (!readBytes(rw, f, 5)) break;
            out.height = bigEndian(f + 1, 2);
            out.width = bigEndian(f + 3, 2);
            return true;
        }
        if (SDL_RWseek(rw, Sint64(bigEndian(len, 2)) - 2, RW_SEEK_CUR) < 0) break;
    }
    error = "a JPEG file without a readable frame header";
    return false;
}

std::string sizeText(int64_t width, int64_t height) {
    char size[64];
    std::snprintf(size, sizeof size, "%lld x %lld pixels", (long long)width, (long long)height);
    return size;
}

// The header's size and the file's against the limits, before any decoding.
bool withinLimits(const ImageHeader& h, int64_t fileBytes, int64_t pixelsLeft, std::string& error,
                  bool* overBudgetOut) {
    const std::string size = sizeText(h.width, h.height);
    if (h.width <= 0 || h.height <= 0) {
        error = "a picture of " + size;
        return false;
    }
    if (h.width > kMaxImageSide || h.height > kMaxImageSide) {
        error = size + " is over the limit of " + std::to_string(kMaxImageSide) + " on a side";
        return false;
    }
    const int64_t pixels = h.width * h.height;
    if (pixels > kMaxImagePixels) {
        error = size + " is over the limit of " + std::to_string(kMaxImagePixels) + " in one picture";
        return false;
    }
    if (fileBytes > maxImageFileBytes(pixels)) {
        error = "a file of " + std::to_string(fileBytes) + " bytes is over the limit of " +
                std::to_string(maxImageFileBytes(pixels)) + " for " + size;
        return false;
    }
    if (pixels > pixelsLeft) {
        if (overBudgetOut) *overBudgetOut = true;
        error = overBudgetText(h.width, h.height);
        return false;
    }
    return true;
}

// A surface in the textures' format whose pixels are left as they come
// (each decoder writes every one): SDL's own allocation would clear them first.
SDL_Surface* newSurface(int width, int height, std::string& error) {
    const size_t pitch = size_t(width) * 4;
    void* pixels = SDL_malloc(pitch * size_t(height));
    SDL_Surface* s = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch),
                                                                 SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
    if (!s) {
        SDL_free(pixels);
        error = pixels ? SDL_GetError() : "out of memory";
        return nullptr;
    }
    s->flags &= ~Uint32(SDL_PREALLOC);  // the surface owns the pixels: freed with it, by SDL_free
    return s;
}

// What the walk over a PNG's chunks found in its header.
struct PngLayout {
    int bitsPerPixel = 0;
    bool interlaced = false;
};

// Walks the chunks before anything is decoded: each one whole and with its
// checksum right, few and small ones beside the image data, up to the end.
bool walkPng(const unsigned char* data, size_t size, PngLayout& out, std::string& error) {
    int others = 0;
    for (size_t pos = 8; pos + 12 <= size;) {
        const uint32_t length = bigEndian(data + pos, 4);
        const unsigned char* type = data + pos + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (length > size - pos - 12) {
            error = "PNG: the " + name + " chunk is cut short";
            return false;
        }
        if (libdeflate_crc32(0, type, length + 4) != bigEndian(type + 4 + length, 4)) {
            error = "PNG: the " + name + " chunk's checksum is wrong";
            return false;
        }
        if (name == "IEND") return true;
        if (name == "IHDR" && pos == 8 && length >= 13) {
            static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
            const unsigned colourType = type[4 + 9];
            out.bitsPerPixel = colourType < 7 ? kChannels[colourType] * type[4 + 8] : 0;
            out.interlaced = type[4 + 12] != 0;
        } else if (name != "IDAT") {
            if (++others > kMaxPngChunks) {
                error = "PNG: more than " + std::to_string(kMaxPngChunks) + " chunks beside the image data";
                return false;
            }
            if (length > kMaxPngChunkBytes) {
                error = "PNG: a " + name + " chunk of " + std::to_string(length) + " bytes is over the limit of " +
                        std::to_string(kMaxPngChunkBytes);
                return false;
            }
        }
        pos += size_t(length) + 12;
    }
    error = "PNG: the file ends before its last chunk";
    return false;
}

// The bytes of filtered rows the image data inflates to (the seven passes
// of an interlaced picture each have their own rows).
size_t pngRowBytes(const PngLayout& layout, int64_t width, int64_t height) {
    auto rows = [&](int64_t w, int64_t h) {
        return w > 0 && h > 0 ? size_t(h) * (size_t((w * layout.bitsPerPixel + 7) / 8) + 1) : 0;
    };
    if (!layout.interlaced) return rows(width, height);
    static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};  // x, y, step x, step y
    size_t total = 0;
    for (const auto& p : kPass)
        total += rows((width - p[0] + p[2] - 1) / p[2], (height - p[1] + p[3] - 1) / p[3]);
    return total;
}

// lodepng's inflate, done by libdeflate: the image data into exactly the
// bytes its rows need (data that goes on past them is refused, unread), and
// a colour profile's within the chunk limit.
struct PngInflate {
    const unsigned char* file;
    size_t fileSize;
    size_t rowBytes;
    bool surplus = false;
};

unsigned inflateForPng(unsigned char** out, size_t* outSize, const unsigned char* in, size_t inSize,
                       const LodePNGDecompressSettings* settings) {
    auto* c = static_cast<PngInflate*>(const_cast<void*>(settings->custom_context));
    // lodepng gathers the image data into its own buffer; a chunk's own
    // compressed text is inflated from where it lies in the file.
    const bool ofChunk = in >= c->file && in < c->file + c->fileSize;
    const size_t room = ofChunk ? size_t(kMaxPngChunkBytes) : c->rowBytes;
    *out = static_cast<unsigned char*>(std::malloc(room ? room : 1));  // lodepng frees it
    *outSize = 0;
    if (!*out) return 1;
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(libdeflate_alloc_decompressor(),
                                                                                   libdeflate_free_decompressor);
    if (!d) return 1;
    const libdeflate_result r = libdeflate_zlib_decompress(d.get(), in, inSize, *out, room, outSize);
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE && !ofChunk) c->surplus = true;
    return r == LIBDEFLATE_SUCCESS ? 0 : 1;
}

SDL_Surface* decodePng(const unsigned char* data, size_t size, const ImageHeader& h, std::string& error) {
    PngLayout layout;
    if (!walkPng(data, size, layout, error)) return nullptr;
    LodePNGState state;
    lodepng_state_init(&state);
    PngInflate inflate{data, size, pngRowBytes(layout, h.width, h.height)};
    state.decoder.zlibsettings.custom_zlib = inflateForPng;
    state.decoder.zlibsettings.custom_context = &inflate;
    state.decoder.ignore_crc = 1;  // checked by the walk
    state.decoder.read_text_chunks = 0;
    state.decoder.remember_unknown_chunks = 0;
    state.decoder.max_icc_size = size_t(kMaxPngChunkBytes);
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;
    unsigned char* pixels = nullptr;
    unsigned width = 0, height = 0;
    const unsigned r = lodepng_decode(&pixels, &width, &height, &state, data, size);
    lodepng_state_cleanup(&state);
    if (r != 0 || !pixels || width != h.width || height != h.height) {
        std::free(pixels);
        if (inflate.surplus) error = "PNG: the image data goes on past the picture";
        else if (r != 0) error = std::string("PNG: ") + lodepng_error_text(r);
        else error = "the picture is not the " + sizeText(h.width, h.height) + " its header says";
        return nullptr;
    }
    // The decoder's own buffer becomes the surface's pixels, freed with it
    // (SDL's allocator is the C library's in this program).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, int(width), int(height), 32, int(width) * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::free(pixels);
        error = SDL_GetError();
        return nullptr;
    }
    s->flags &= ~Uint32(SDL_PREALLOC);
    return s;
}

// libjpeg reports a fatal error by calling error_exit, which must not return.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    c->err->format_message(c, e->message);
    std::longjmp(e->jump, 1);
}

void jpegIgnore(j_common_ptr, int) {}  // warnings (corrupt data is decoded as far as it goes)

// Called as each part of the input is read: a progressive file's scans are
// counted here, before the decoder's work on each one.
void jpegProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number <= kMaxJpegScans) return;
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    std::snprintf(e->message, sizeof e->message, "JPEG: more than %d scans", kMaxJpegScans);
    std::longjmp(e->jump, 1);
}

// Only plain data lives across the jump (no destructor is skipped).
SDL_Surface* decodeJpeg(const unsigned char* data, size_t size, const ImageHeader& h, std::string& error) {
    SDL_Surface* const surface = newSurface(int(h.width), int(h.height), error);
    if (!surface) return nullptr;
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress = {};
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail;
    errors.mgr.emit_message = jpegIgnore;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        SDL_FreeSurface(surface);
        error = errors.message;
        if (error.rfind("JPEG: ", 0) != 0) error = "JPEG: " + error;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.image_width != h.width || info.image_height != h.height) {
        std::snprintf(errors.message, sizeof errors.message,
                      "the picture is not the %lld x %lld pixels its header says", (long long)h.width,
                      (long long)h.height);
        std::longjmp(errors.jump, 1);
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        std::snprintf(errors.message, sizeof errors.message, "JPEG: CMYK pictures are not supported");
        std::longjmp(errors.jump, 1);
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = static_cast<JSAMPROW>(surface->pixels) + size_t(surface->pitch) * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // The end of the image is not looked for: nothing after the last row is read.
    jpeg_destroy_decompress(&info);
    return surface;
}

SDL_Surface* decodeBmp(const unsigned char* data, size_t size, const ImageHeader& h, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* s = rw ? IMG_LoadBMP_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        error = IMG_GetError();
        return nullptr;
    }
    if (s->w != h.width || s->h != h.height) {
        SDL_FreeSurface(s);
        error = "the picture is not the " + sizeText(h.width, h.height) + " its header says";
        return nullptr;
    }
    s = static_cast<SDL_Surface*>(toRGBA(s));
    if (!s) error = SDL_GetError();
    return s;
}

// The bytes of a file whose header was checked.
SDL_Surface* decodeChecked(const unsigned char* data, size_t size, const ImageHeader& h, std::string& error) {
    switch (h.format) {
    case ImageHeader::Format::PNG: return decodePng(data, size, h, error);
    case ImageHeader::Format::JPEG: return decodeJpeg(data, size, h, error);
    case ImageHeader::Format::BMP: return decodeBmp(data, size, h, error);
    }
    return nullptr;
}

}  // namespace

int64_t maxImageFileBytes(int64_t pixels) { return kFileSlackBytes + kMaxFileBytesPerPixel * pixels; }

std::string overBudgetText(int64_t width, int64_t height) {
    return sizeText(width, height) + " would pass the budget of " + std::to_string(kImageBudgetPixels) +
           " decoded pixels for all pictures";
}

SDL_Surface* decodeImageBytes(const unsigned char* data, size_t size, int64_t pixelsLeft, std::string& error,
                              bool* overBudget) {
    if (size > size_t(maxImageFileBytes(kMaxImagePixels))) {
        error = "a file of " + std::to_string(size) + " bytes is over the limit for any picture";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    ImageHeader h;
    const bool ok = readImageHeader(rw, h, error);
    SDL_RWclose(rw);
    if (!ok || !withinLimits(h, int64_t(size), pixelsLeft, error, overBudget)) return nullptr;
    return decodeChecked(data, size, h, error);
}

DecodedFile decodeImageFile(const std::string& path, int64_t pixelsLeft) {
    DecodedFile out;
    SDL_RWops* rw = path.empty() ? nullptr : openAssetReader(path);
    if (!rw) {
        out.missing = true;
        return out;
    }
    // The header and the file's size are checked before the file is read whole.
    ImageHeader h;
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        out.error = SDL_GetError();
    } else if (readImageHeader(rw, h, out.error) &&
               withinLimits(h, size, pixelsLeft, out.error, &out.overBudget)) {
        std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size_t(size)]);
        if (!bytes)
            out.error = "out of memory";
        else if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || !readBytes(rw, bytes.get(), size_t(size)))
            out.error = "cannot read the file";
        else
            out.surface = decodeChecked(bytes.get(), size_t(size), h, out.error);
    }
    SDL_RWclose(rw);
    return out;
}

int64_t imageFilePixels(const std::string& path) {
    SDL_RWops* rw = path.empty() ? nullptr : openAssetReader(path);
    if (!rw) return 0;
    ImageHeader h;
    std::string error;
    const bool ok = readImageHeader(rw, h, error);
    SDL_RWclose(rw);
    // A side past the limits is refused before decoding: it costs nothing.
    const bool within = ok && h.width <= kMaxImageSide && h.height <= kMaxImageSide;
    return within ? h.width * h.height : 0;
}

bool readImageHeader(SDL_RWops* rw, ImageHeader& out, std::string& error) {
    out = ImageHeader{};
    const Sint64 start = SDL_RWtell(rw);
    unsigned char b[26] = {};
    const size_t got = SDL_RWread(rw, b, 1, sizeof b);
    bool ok = false;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 8 && std::equal(kPng, kPng + 8, b)) {
        // The first chunk must be the image header.
        ok = got >= 24 && std::equal(b + 12, b + 16, "IHDR");
        out.format = ImageHeader::Format::PNG;
        out.width = bigEndian(b + 16, 4);
        out.height = bigEndian(b + 20, 4);
        if (!ok) error = "a PNG file without its image header";
    } else if (got >= 2 && b[0] == 0xFF && b[1] == 0xD8) {
        out.format = ImageHeader::Format::JPEG;
        ok = SDL_RWseek(rw, start + 2, RW_SEEK_SET) >= 0 && readJpegSize(rw, out, error);
    } else if (got >= 2 && b[0] == 'B' && b[1] == 'M') {
        out.format = ImageHeader::Format::BMP;
        const uint32_t info = got >= 18 ? littleEndian(b + 14, 4) : 0;
        if (info == 12 && got >= 22) {  // the oldest header: 16-bit sizes
            out.width = littleEndian(b + 18, 2);
            out.height = littleEndian(b + 20, 2);
            ok = true;
        } else if (info >= 40 && got >= 26) {
            out.width = int32_t(littleEndian(b + 18, 4));
            out.height = int32_t(littleEndian(b + 22, 4));
            if (out.height < 0) out.height = -out.height;  // stored top down
            ok = true;
        }
        if (!ok) error = "a BMP file without a readable header";
    } else {
        error = "not a PNG, JPEG or BMP file";
    }
    SDL_RWseek(rw, start, RW_SEEK_SET);
    return ok;
}

}  // namespace engine
