#pragma once
// Makers of the placeholder files. Each returns the file's bytes (empty and a
// message in err on failure); the driver decides whether the disk copy changes.
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

using Bytes = std::vector<unsigned char>;

struct Context {
    std::string fontDir;  // where the DejaVu fonts live
    // Pictures painted like real art (light, shade, grain) over the placeholder's
    // colours, with the placeholder's alpha kept exactly.
    bool realistic = false;
};

// Needs SDL_ttf initialised; images are saved through SDL_image.
Bytes makeImage(const Entry& e, const Context& ctx, std::string& err);
void closeImageFonts();  // before TTF_Quit
Bytes makeFont(const Entry& e, const Context& ctx, std::string& err);
Bytes makeParticles(const Entry& e, std::string& err);
Bytes makeSound(const Entry& e, std::string& err);

// The one texture every particle style points to; the manifest must list it.
inline constexpr const char* kParticleTexture = "p_particle.png";

}  // namespace assetgen
