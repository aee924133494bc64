// Placeholder fonts: a DejaVu face copied under the name the game opens.
// SDL_ttf recognises the face by content, so an .otf name may hold TrueType data.
#include <fstream>
#include <iterator>

#include "Generator.h"

namespace assetgen {

Bytes makeFont(const Entry& e, const Context& ctx, std::string& err) {
    std::string path = ctx.fontDir + "/" + e.source;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = "cannot read " + path;
        return {};
    }
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.empty()) err = path + " is empty";
    return b;
}

}  // namespace assetgen
