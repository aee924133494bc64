#pragma once
// A picture's pixels on a renderer: the SDL texture a renderer made, owned
// by that renderer, which destroys its textures before itself.
#include <utility>

namespace engine {

class Texture {
public:
    Texture() = default;
    explicit Texture(void* sdlTexture) : texture_(sdlTexture) {}  // SDL_Texture*, taken
    ~Texture();
    Texture(Texture&& o) noexcept : texture_(std::exchange(o.texture_, nullptr)) {}
    Texture& operator=(Texture&& o) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void* sdl() const { return texture_; }

private:
    void* texture_ = nullptr;
};

}  // namespace engine
