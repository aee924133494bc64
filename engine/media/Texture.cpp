/*
 * Destroys the held SDL texture when its owner goes or takes another by move; a self-move leaves
 * it alone.
 */
#include "engine/media/Texture.h"

#include <SDL.h>

namespace engine {

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
}

Texture& Texture::operator=(Texture&& o) noexcept {
    if (this != &o) {
        if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
        texture_ = std::exchange(o.texture_, nullptr);
    }
    return *this;
}

}  // namespace engine
