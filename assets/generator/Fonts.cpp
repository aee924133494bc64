// Fonts: a DejaVu face copied under the name the game opens, or in the
// illustrated pack the face the manifest names from a Debian font package.
// SDL_ttf recognises the face by content, so an .otf name may hold TrueType data.
#include "Generator.h"

namespace assetgen {
namespace {

// Font files and copyright texts are far smaller; anything larger is not one.
constexpr std::uintmax_t kMaxBytes = 16u << 20;

}  // namespace

Bytes makeFont(const Entry& e, const Context& ctx, std::string& err) {
    if (!ctx.artDir.empty() && !e.art.empty()) return readSourceFile(ctx.systemFontDir + "/" + e.art, kMaxBytes, err);
    return readSourceFile(ctx.fontDir + "/" + e.source, kMaxBytes, err);
}

std::string licenceFile(const std::string& package) { return "LICENCE-" + package + ".txt"; }

Bytes readLicence(const std::string& package, const Context& ctx, std::string& err) {
    return readSourceFile(ctx.docDir + "/" + package + "/copyright", kMaxBytes, err);
}

}  // namespace assetgen
