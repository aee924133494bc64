// Fonts: a DejaVu face copied under the name the game opens, or in the
// illustrated pack the face the manifest names from a Debian font package.
// SDL_ttf recognises the face by content, so an .otf name may hold TrueType data.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "Generator.h"

namespace assetgen {
namespace {

// Font files and copyright texts are far smaller; anything larger is not one.
constexpr long long kMaxBytes = 16ll << 20;

Bytes readRegular(const std::string& path, std::string& err) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        err = "cannot read " + path;
        return {};
    }
    if (st.st_size > kMaxBytes) {
        err = path + " is larger than 16 MB";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = "cannot read " + path;
        return {};
    }
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.empty()) err = path + " is empty";
    return b;
}

}  // namespace

Bytes makeFont(const Entry& e, const Context& ctx, std::string& err) {
    if (!ctx.artDir.empty() && !e.art.empty()) return readRegular(ctx.systemFontDir + "/" + e.art, err);
    return readRegular(ctx.fontDir + "/" + e.source, err);
}

std::string licenceFile(const std::string& package) { return "LICENCE-" + package + ".txt"; }

Bytes readLicence(const std::string& package, const Context& ctx, std::string& err) {
    return readRegular(ctx.docDir + "/" + package + "/copyright", err);
}

}  // namespace assetgen
