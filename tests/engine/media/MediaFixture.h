/*
 * Gives media tests a private asset folder and the means to fill it and look at the results. SetUp
 * points the engine at a new folder and empties the shared singletons; a test then writes files,
 * loads them through the engine, and checks pixels with pixelOf and near or messages with
 * linesAbout and reportedMissing. TearDown undoes this, so that neither images nor reports leak
 * into the next test.
 */
#pragma once
// A scratch asset folder of small files made on the spot, and pixel helpers.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/media/AssetRoot.h"
#include "engine/media/ImageCache.h"
#include "engine/media/MissingAssets.h"
#include "support/Harness.h"

namespace media_test {

namespace fs = std::filesystem;

// The members follow the byte order of SDL_PIXELFORMAT_RGBA32 in memory, which makeSurface and
// pixelOf rely on.
struct RGBA {
    uint8_t r, g, b, a;
};

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one process.
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("media_test_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(dir_);
        engine::setAssetRoot(dir_.string());
        // The singletons outlive a test, so an image of the same name from an earlier folder could
        // otherwise be handed out.
        engine::ImageCache::instance().clear();
        engine::MissingAssets::instance().clear();
    }
    void TearDown() override {
        engine::ImageCache::instance().clear();
        engine::MissingAssets::instance().clear();
        engine::setAssetRoot("");
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes a w x h PNG whose pixel colours come from fn(x, y), y counted from the top.
    void writePNG(const std::string& name, int w, int h, std::function<RGBA(int, int)> fn) {
        SDL_Surface* s = makeSurface(w, h, fn);
        // ASSERT_EQ needs a function returning void, and on failure it leaves this helper only;
        // the calling test carries on.
        ASSERT_EQ(IMG_SavePNG(s, path(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void writeJPG(const std::string& name, int w, int h, RGBA c) {
        SDL_Surface* s = makeSurface(w, h, [c](int, int) { return c; });
        ASSERT_EQ(IMG_SaveJPG(s, path(name).c_str(), 90), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void writeSolid(const std::string& name, int w, int h, RGBA c = {255, 255, 255, 255}) {
        writePNG(name, w, h, [c](int, int) { return c; });
    }
    void writeBytes(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on hand for
        // the next read. Binary mode stops newline translation.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string readBytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        // A file that cannot be opened gives an empty string, so callers check the size.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The caller owns the surface and frees it with SDL_FreeSurface.
    static SDL_Surface* makeSurface(int w, int h, const std::function<RGBA(int, int)>& fn) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                RGBA c = fn(x, y);
                // Rows are stepped by pitch, in bytes: with a pitch of 12, pixel (2, 1) starts at
                // 12 + 8 = 20.
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
            }
        return s;
    }

    // Log lines that mention a name.
    int linesAbout(const std::string& name) const {
        // Counts lines, not occurrences: a line naming the file twice adds one.
        int n = 0;
        for (auto& l : h.logLines())
            if (l.find(name) != std::string::npos) ++n;
        return n;
    }
    bool reportedMissing(const std::string& name) const {
        for (auto& n : engine::MissingAssets::instance().names())
            if (n == name) return true;
        return false;
    }

    // As a member, the harness is built before SetUp and destroyed after TearDown, so it covers
    // both.
    testing_support::Harness h;
    fs::path dir_;
};

// One pixel of an RGBA32 surface, in pixel coordinates (y down).
inline RGBA pixelOf(SDL_Surface* s, int x, int y) {
    auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::ostream& operator<<(std::ostream& o, const RGBA& c) {
    // Without the casts the uint8_t channels would print as characters.
    return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

inline bool near(RGBA c, int r, int g, int b, int tol = 3) {
    // Alpha is not compared. The channels are promoted to int, so a difference below zero does not
    // wrap, and the tolerance is inclusive.
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

}  // namespace media_test
