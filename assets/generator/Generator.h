#pragma once
// Makers of the placeholder files. Each returns the file's bytes (empty and a
// message in err on failure); the driver decides whether the disk copy changes.
#include <filesystem>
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
    // The illustrated pack: pictures with a drawing are rendered from artDir
    // (assets/art); the rest fall back to the placeholder.
    std::string artDir;
    // Its sounds and fonts: rendered sounds (assets/sound/rendered), the
    // system's fonts and the Debian packages' copyright files.
    std::string soundDir;
    std::string systemFontDir = "/usr/share/fonts";
    std::string docDir = "/usr/share/doc";
};

// Needs SDL_ttf initialised; images are saved through SDL_image.
Bytes makeImage(const Entry& e, const Context& ctx, std::string& err);
void closeImageFonts();  // before TTF_Quit
// A picture rendered from its drawing (Entry::art), exactly its listed size.
Bytes makeArt(const Entry& e, const Context& ctx, std::string& err);
// Straight-alpha RGBA pixels as the file's format: PNG, or JPEG over white for .jpg.
Bytes encodePicture(unsigned char* rgba, int width, int height, const std::string& file, std::string& err);
Bytes makeFont(const Entry& e, const Context& ctx, std::string& err);
Bytes makeParticles(const Entry& e, std::string& err);
Bytes makeSound(const Entry& e, std::string& err);
// The illustrated pack's sound or font that the entry's art= names.
Bytes makeArtSound(const Entry& e, const Context& ctx, std::string& err);
Bytes makeArtFont(const Entry& e, const Context& ctx, std::string& err);
// The copyright file of every font package the entries name, as
// <pack>/licences/<package>.txt (others there are removed); the failures.
int writeLicences(const std::vector<Entry>& entries, const Context& ctx, const std::string& packDir);
// Writes the file unless it holds these bytes already; false on failure.
bool writePackFile(const std::filesystem::path& p, const Bytes& b);

// The one texture every particle style points to; the manifest must list it.
inline constexpr const char* kParticleTexture = "p_particle.png";

}  // namespace assetgen
