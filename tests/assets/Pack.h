#pragma once
// Shared helpers for the placeholder pack tests: the manifest as the generator
// reads it, and decoded pack images.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "assets/generator/Manifest.h"

namespace pack {

inline const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m = assetgen::loadManifest(std::string(TEST_SOURCE_DIR) + "/assets/manifest.txt");
    return m;
}

inline std::string path(const std::string& file) { return std::string(TEST_ASSET_DIR) + "/" + file; }

inline const assetgen::Entry* find(const std::string& file) {
    for (const auto& e : manifest().entries)
        if (e.file == file) return &e;
    return nullptr;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The image as RGBA32, or null when it does not decode.
inline Surface load(const std::string& file) {
    Surface raw(IMG_Load(path(file).c_str()), SDL_FreeSurface);
    if (!raw) return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// Alpha of pixel (x, y) counted from the top-left corner.
inline int alphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
}

}  // namespace pack
