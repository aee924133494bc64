/*
 * Ties an SDL surface to the Image that owns it: the destructor frees the surface unless
 * takeSurface() has passed it to a renderer.
 */
#include "engine/media/Image.h"

#include <SDL.h>

#include <atomic>
#include <utility>

namespace engine {

Image::Image(std::string imageName, void* surface)
    : name(std::move(imageName)),
      width(static_cast<SDL_Surface*>(surface)->w),
      height(static_cast<SDL_Surface*>(surface)->h),
      surface_(surface) {}

uint64_t newImageSerial() {
    // Pictures are made on the prefetch worker too.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

Image::~Image() {
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

void* Image::takeSurface(std::weak_ptr<const void> holder) const {
    pixelsHolder_ = std::move(holder);
    return std::exchange(surface_, nullptr);
}

// Use the returned pointer from here on: it may be the input itself, and otherwise the input is
// freed, even when the conversion fails and gives null.
void* toRGBA(void* surface) {
    auto* s = static_cast<SDL_Surface*>(surface);
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

}  // namespace engine
