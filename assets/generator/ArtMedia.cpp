// Sounds and fonts of the illustrated pack: rendered sounds from
// assets/sound/rendered/ (made by assets/sound/make-sounds) and fonts from
// Debian's font packages, copied under the game's names, with each font
// package's copyright file in the pack's licences/ folder.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Generator.h"

namespace assetgen {
namespace {

// Well above any sound or font the pack holds; anything larger is a mistake.
constexpr std::uintmax_t kMaxSoundBytes = 4u << 20;
constexpr std::uintmax_t kMaxFontBytes = 8u << 20;
constexpr std::uintmax_t kMaxLicenceBytes = 256u << 10;

Bytes readLimited(const std::string& path, std::uintmax_t limit, std::string& err) {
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

}  // namespace

Bytes makeArtSound(const Entry& e, const Context& ctx, std::string& err) {
    return readLimited(ctx.soundDir + "/" + e.art, kMaxSoundBytes, err);
}

Bytes makeArtFont(const Entry& e, const Context& ctx, std::string& err) {
    return readLimited(ctx.systemFontDir + "/" + e.art, kMaxFontBytes, err);
}

int writeLicences(const std::vector<Entry>& entries, const Context& ctx, const std::string& packDir) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(packDir) / "licences";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    std::set<std::string> wanted;
    for (const Entry& e : entries) {
        if (e.kind != Entry::Kind::Font || e.licence.empty() || !wanted.insert(e.licence + ".txt").second) continue;
        std::string err;
        Bytes b = readLimited(ctx.docDir + "/" + e.licence + "/copyright", kMaxLicenceBytes, err);
        const fs::path p = dir / (e.licence + ".txt");
        if (!err.empty()) {
            std::fprintf(stderr, "assetgen: licence of %s: %s\n", e.file.c_str(), err.c_str());
            ++failures;
        } else if (!writePackFile(p, b)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
            ++failures;
        }
    }
    for (const auto& de : fs::directory_iterator(dir, ec))
        if (de.is_regular_file() && !wanted.count(de.path().filename().string())) fs::remove(de.path(), ec);
    return failures;
}

}  // namespace assetgen
