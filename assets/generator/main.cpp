// assetgen [--realistic | --art <art dir>] <manifest> <pack dir>: writes the
// placeholder pack the manifest lists; --realistic paints every picture like
// real art at the same size and with the same alpha (a pack for measuring
// decode and draw costs); --art renders each picture that names a drawing from
// the drawings under <art dir>, the others falling back to the placeholder,
// and takes the sounds and fonts that name their own (rendered sounds beside
// <art dir> in ../sound/rendered, Debian fonts with their licences).
// Files whose bytes did not change are left alone, and files the manifest no
// longer lists are removed, so the pack always mirrors the manifest.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "Generator.h"

#ifndef ASSETGEN_FONT_DIR
// Fallback font folder for builds that define none. An environment variable of the same name still
// overrides it at run time.
#define ASSETGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// The size is compared first, so a file whose length changed is never read. For a missing file
// file_size sets ec, which gives false, and the caller then writes the asset.
bool sameContent(const fs::path& p, const Bytes& b) {
    std::error_code ec;
    if (fs::file_size(p, ec) != b.size() || ec) return false;
    std::ifstream in(p, std::ios::binary);
    Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == b;
}

// Writes through a temporary and a rename, so a reader never sees half a file.
bool writeFile(const fs::path& p, const Bytes& b) {
    // Appending to the full path keeps the temporary in the target's own folder, so the rename
    // stays within one file system and replaces the target in a single step.
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner block ends the stream's life, so the file is flushed and closed before it is
        // renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    Context ctx;
    if (argc == 4 && std::string(argv[1]) == "--realistic") {
        ctx.realistic = true;
        ++argv;
        --argc;
    } else if (argc == 5 && std::string(argv[1]) == "--art") {
        ctx.artDir = argv[2];
        // The rendered sounds live beside the drawings: assets/sound/rendered.
        ctx.soundDir = (fs::path(ctx.artDir) / ".." / "sound" / "rendered").lexically_normal().string();
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen [--realistic | --art <art dir>] <manifest> <pack dir>\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    Manifest m = loadManifest(argv[1]);
    for (const auto& e : m.errors) std::fprintf(stderr, "%s: %s\n", argv[1], e.c_str());
    if (!m.errors.empty()) return 1;

    std::set<std::string> listed, licences;
    bool needsTexture = false;
    for (const auto& e : m.entries) {
        listed.insert(e.file);
        needsTexture |= e.kind == Entry::Kind::Particles;
        if (!ctx.artDir.empty() && e.kind == Entry::Kind::Font && !e.variant.empty()) licences.insert(e.variant);
    }
    for (const auto& l : licences) listed.insert(licenceFile(l));
    if (needsTexture && !listed.count(kParticleTexture)) {
        std::fprintf(stderr, "%s: particle lists need %s in the manifest\n", argv[1], kParticleTexture);
        return 1;
    }

    fs::path outDir = argv[2];
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    const char* fontDir = SDL_getenv("ASSETGEN_FONT_DIR");
    ctx.fontDir = fontDir ? fontDir : ASSETGEN_FONT_DIR;

    int failures = 0, written = 0, drawn = 0, placeholders = 0, dejaVuFonts = 0, ownSounds = 0, tones = 0;
    const bool illustrated = !ctx.artDir.empty();
    for (const auto& e : m.entries) {
        std::string err;
        Bytes b;
        switch (e.kind) {
            case Entry::Kind::Image:
                if (illustrated && !e.art.empty()) {
                    b = makeArt(e, ctx, err);
                    ++drawn;
                } else {
                    b = makeImage(e, ctx, err);
                    placeholders += illustrated;
                }
                break;
            case Entry::Kind::Font:
                b = makeFont(e, ctx, err);
                dejaVuFonts += illustrated && e.art.empty();
                break;
            case Entry::Kind::Particles: b = makeParticles(e, err); break;
            case Entry::Kind::Sound:
                if (illustrated && !e.art.empty()) {
                    b = makeArtSound(e, ctx, err);
                    ++ownSounds;
                } else {
                    b = makeSound(e, err);
                    tones += illustrated;
                }
                break;
        }
        fs::path p = outDir / e.file;
        if (b.empty() || !err.empty()) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", argv[1], e.line, e.file.c_str(),
                         err.empty() ? "nothing generated" : err.c_str());
            ++failures;
            continue;
        }
        if (sameContent(p, b)) continue;
        if (!writeFile(p, b)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
            ++failures;
            continue;
        }
        ++written;
    }

    // The fonts' licence texts, once per package.
    for (const auto& l : licences) {
        std::string err;
        Bytes b = readLicence(l, ctx, err);
        fs::path p = outDir / licenceFile(l);
        if (b.empty()) {
            std::fprintf(stderr, "assetgen: licence of %s: %s\n", l.c_str(), err.c_str());
            ++failures;
        } else if (!sameContent(p, b)) {
            if (writeFile(p, b)) {
                ++written;
            } else {
                std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
                ++failures;
            }
        }
    }

    int removed = 0;
    for (const auto& de : fs::directory_iterator(outDir, ec)) {
        std::string name = de.path().filename().string();
        if (de.is_regular_file() && !listed.count(name) && name != ".stamp") {
            fs::remove(de.path(), ec);
            ++removed;
        }
    }

    closeImageFonts();
    IMG_Quit();
    TTF_Quit();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu assets, %d written, %d removed, %d failed, %.0f ms\n", m.entries.size(), written,
                removed, failures, ms);
    if (illustrated) {
        std::printf("assetgen: %d pictures drawn, %d still placeholders\n", drawn, placeholders);
        std::printf("assetgen: %d sounds rendered, %d still tones; %d fonts still DejaVu copies\n", ownSounds, tones,
                    dejaVuFonts);
    }
    return failures ? 1 : 0;
}
