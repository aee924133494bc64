// Files the packs copy rather than make: DejaVu and Debian font faces, font
// packages' copyright texts and the illustrated pack's rendered sounds from
// assets/sound/rendered/ (made by assets/sound/make-sounds).
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "Generator.h"

namespace assetgen {
namespace {

// Well above any sound the pack holds; anything larger is a mistake.
constexpr std::uintmax_t kMaxSoundBytes = 4u << 20;

}  // namespace

Bytes readSourceFile(const std::string& path, std::uintmax_t limit, std::string& err) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        err = "no file " + path;
        return {};
    }
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        err = path + " is larger than " + std::to_string(limit >> 10) + " KiB";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || b.size() != static_cast<size_t>(st.st_size)) {
        err = "cannot read " + path;
        return {};
    }
    if (b.empty()) err = path + " is empty";
    return b;
}

Bytes makeArtSound(const Entry& e, const Context& ctx, std::string& err) {
    return readSourceFile(ctx.soundDir + "/" + e.art, kMaxSoundBytes, err);
}

}  // namespace assetgen
