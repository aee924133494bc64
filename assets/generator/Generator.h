#pragma once
// Makers of the placeholder files. Each returns the file's bytes (empty and a
// message in err on failure); the driver decides whether the disk copy changes.
#include <cstdint>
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

// Needs SDL_ttf initialised; JPEGs are saved through SDL_image.
Bytes makeImage(const Entry& e, const Context& ctx, std::string& err);
void closeImageFonts();  // before TTF_Quit
// A picture rendered from its drawing (Entry::art), exactly its listed size.
Bytes makeArt(const Entry& e, const Context& ctx, std::string& err);
// Straight-alpha RGBA pixels as the file's format: PNG, or JPEG over white for .jpg.
Bytes encodePicture(unsigned char* rgba, int width, int height, const std::string& file, std::string& err);
// PNG files, as small as libdeflate makes them: a palette picture (one index
// byte per pixel, at most 256 colours) or straight-alpha RGBA, kept as it is.
struct PaletteColour {
    unsigned char r, g, b, a;
};
Bytes palettePng(const unsigned char* index, int width, int height, const std::vector<PaletteColour>& palette,
                 std::string& err);
Bytes rgbaPng(const unsigned char* rgba, int width, int height, std::string& err);
Bytes makeFont(const Entry& e, const Context& ctx, std::string& err);
// The file name and text of a font package's licence, shipped in the illustrated pack.
std::string licenceFile(const std::string& package);
Bytes readLicence(const std::string& package, const Context& ctx, std::string& err);
Bytes makeParticles(const Entry& e, std::string& err);
Bytes makeSound(const Entry& e, std::string& err);
// A regular file of at most limit bytes, not empty.
Bytes readSourceFile(const std::string& path, std::uintmax_t limit, std::string& err);
// The illustrated pack's rendered sound that the entry's art= names.
Bytes makeArtSound(const Entry& e, const Context& ctx, std::string& err);

// The one texture every particle style points to; the manifest must list it.
inline constexpr const char* kParticleTexture = "p_particle.png";

}  // namespace assetgen
