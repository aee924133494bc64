#pragma once
// Shared helpers for the placeholder pack tests: the manifest as the generator
// reads it, and decoded pack images.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

// The manifest's entries of one kind, in its order.
inline std::vector<const assetgen::Entry*> entriesOf(assetgen::Entry::Kind k) {
    std::vector<const assetgen::Entry*> v;
    for (const auto& e : manifest().entries)
        if (e.kind == k) v.push_back(&e);
    return v;
}

// A file's bytes; empty when it cannot be read.
inline std::vector<unsigned char> readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
