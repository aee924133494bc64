#pragma once
// A decoded picture: its name, its size and its pixels (RGBA) in memory,
// shared const by the nodes that draw it. A renderer draws it through a
// texture of its own (Texture.h); a renderer that keeps pixels in textures
// alone takes the pixels when it makes the texture, and the picture then
// has pixels only while that renderer lives.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A number no other picture of this run has had, so that a picture made
// where a freed one lived is not taken for it.
uint64_t newImageSerial();

class Image : public std::enable_shared_from_this<Image> {
public:
    // Takes `surface` (SDL_Surface*, RGBA; not null).
    Image(std::string name, void* surface);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const std::string name;
    const int width, height;
    // Pixels never change once made: a picture with other pixels is another Image.
    const uint64_t serial = newImageSerial();
    // Decoded size, wherever the pixels live.
    int64_t bytes() const { return int64_t(width) * height * 4; }
    // SDL_Surface*, or null once a renderer took the pixels.
    void* surface() const { return surface_; }
    // False once the only copy, a texture, went with its renderer.
    bool hasPixels() const { return surface_ || !pixelsHolder_.expired(); }
    // The renderer that made a texture of the pixels takes them (the caller
    // frees the surface); the picture has pixels while `holder` lives.
    void* takeSurface(std::weak_ptr<const void> holder) const;

private:
    // Where the pixels live is not what the picture is: a renderer moves
    // them into its texture from a picture shared const.
    mutable void* surface_;
    mutable std::weak_ptr<const void> pixelsHolder_;
};

// Takes an SDL_Surface* and returns it in RGBA32 (the input is freed when
// converted; null stays null).
void* toRGBA(void* surface);

}  // namespace engine
