// Feeds arbitrary bytes to the image decoder through the limits: a picture
// comes out within them and as its header said, or is refused with a reason.
#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/ImageCache.h"
#include "engine/media/ImageDecode.h"

namespace {

// Holds a private copy of stderr once the initializer has run, so a failure can still be printed
// if libFuzzer closes the target's own.
int reportFd = 2;

[[noreturn]] void fail(const char* what, long long value = 0) {
    dprintf(reportFd, "fuzz_image: %s (%lld)\n", what, value);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reportFd = dup(2);
    // A failed dup gives -1, and reports then go to descriptor 2 itself.
    if (reportFd < 0) reportFd = 2;
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto image = engine::ImageCache::instance().decode("fuzz", bytes, error);
    if (!image) {
        if (error.empty()) fail("a refused picture without a reason");
    } else {
        engine::ImageHeader header;
        std::string headerError;
        // The stream reads the bytes in place, so the string must outlive it.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        if (!engine::readImageHeader(rw, header, headerError)) fail("decoded without a header");
        SDL_RWclose(rw);
        if (header.width != image->width || header.height != image->height) fail("not the header's size", image->width);
        // One side is widened before multiplying: 70000 x 70000 is 4,900,000,000, which does not
        // fit a 32-bit int.
        if (int64_t(image->width) * image->height > engine::kMaxImagePixels) fail("over the limit", image->width);
        auto* s = static_cast<SDL_Surface*>(image->surface());
        if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) fail("not RGBA");
    }
    // The cache is one shared instance and each input uses the same name, so it is emptied before
    // the next input.
    engine::ImageCache::instance().clear();
    return 0;
}
