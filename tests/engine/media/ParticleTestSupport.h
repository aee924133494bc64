/*
 * Feeds a particle loader from a plain map of keys and shows what comes out as a list of draws. A
 * test changes entries of a Dict, which is serialised to an XML or binary property list and
 * written into the folder that is the engine's asset root for the moment. The texture takes its
 * own path into that Dict: BMP bytes, then gzip, then base64 text. The canvas stores each draw
 * call as plain values, so tests can compare positions and angles without rendering.
 */
#pragma once
// Particle lists written into a temporary asset folder, an embedded texture,
// and a canvas that records what particles draw.
#include <SDL.h>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <stdlib.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/media/AssetRoot.h"
#include "engine/media/Canvas.h"
#include "engine/media/Image.h"

namespace particles_test {

using Value = std::variant<double, int64_t, std::string>;
using Dict = std::map<std::string, Value>;

// Three bytes become four characters of 6 bits each, so "Man" gives 0x4D616E and then "TWFu". The
// uint8_t casts keep a byte of 0x80 or more from sign-extending over its neighbours.
inline std::string base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the unsigned subtraction would wrap for
    // inputs under two bytes. Empty input gives an empty string.
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    // One byte left over: its 8 bits fill two characters, padded to four, so "M" gives "TQ==".
    if (i + 1 == in.size()) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += k[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// windowBits 31 writes a gzip stream, 15 a zlib one.
inline std::string compress(const std::string& in, int windowBits = 31) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized for the worst case, so the single deflate call with Z_FINISH can write
    // the whole stream without a loop.
    std::string out(deflateBound(&zs, uLong(in.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the unused tail; total_out is the length really written.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A small white picture as BMP file bytes.
inline std::string bmpBytes(int w = 8, int h = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    // Four bytes a pixel plus 1024 for the headers: 1152 bytes for the default 8 x 4.
    std::vector<char> buf(size_t(w * h * 4 + 1024));
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    // The last argument 0 leaves the stream open, since its position is read next as the length of
    // the file.
    SDL_SaveBMP_RW(s, rw, 0);
    size_t len = size_t(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buf.data(), len);
}

inline std::string embeddedTexture() { return base64(compress(bmpBytes())); }

// Keys of a quiet gravity emitter with an embedded texture: no variance, one
// particle per frame at 60 per second.
inline Dict baseDict() {
    return {
        {"emitterType", 0.0},
        {"maxParticles", 100.0},
        {"duration", -1.0},
        {"particleLifespan", 1.0},
        {"emissionRate", 60.0},
        {"angle", 90.0},
        {"speed", 0.0},
        {"startParticleSize", 10.0},
        {"finishParticleSize", 10.0},
        {"startColorRed", 1.0},
        {"startColorGreen", 1.0},
        {"startColorBlue", 1.0},
        {"startColorAlpha", 1.0},
        {"finishColorRed", 1.0},
        {"finishColorGreen", 1.0},
        {"finishColorBlue", 1.0},
        {"finishColorAlpha", 1.0},
        {"textureFileName", std::string("dot.png")},
        {"textureImageData", embeddedTexture()},
    };
}

inline plist_t toPlist(const Dict& d) {
    plist_t dict = plist_new_dict();
    for (const auto& [key, v] : d) {
        // The variant holds exactly one of the three types, so exactly one branch makes the node.
        plist_t n = nullptr;
        if (auto* x = std::get_if<double>(&v)) n = plist_new_real(*x);
        if (auto* x = std::get_if<int64_t>(&v)) n = plist_new_uint(uint64_t(*x));
        if (auto* x = std::get_if<std::string>(&v)) n = plist_new_string(x->c_str());
        // The dictionary takes ownership of the node, so freeing the dictionary later frees its
        // items too.
        plist_dict_set_item(dict, key.c_str(), n);
    }
    return dict;
}

inline std::string serialise(const Dict& d, bool binary) {
    plist_t p = toPlist(d);
    char* out = nullptr;
    uint32_t len = 0;
    if (binary) plist_to_bin(p, &out, &len);
    else plist_to_xml(p, &out, &len);
    // Copies by length, as a binary list contains zero bytes, and does so before the library's
    // buffer is freed by the function that matches the format.
    std::string s(out, len);
    if (binary) plist_to_bin_free(out);
    else plist_to_xml_free(out);
    plist_free(p);
    return s;
}

// A temporary asset folder, made the engine's asset root while it lives.
class AssetDir {
public:
    AssetDir() {
        // A writable array, because mkdtemp puts the chosen name in place of the X's.
        char tmpl[] = "/tmp/particles-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (made) dir_ = made;
        previous_ = engine::assetRoot();
        engine::setAssetRoot(dir_.string());
    }
    ~AssetDir() {
        // Puts back the root found at construction, so nested folders have to go in reverse order
        // of their making.
        engine::setAssetRoot(previous_);
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the file can be read as soon
        // as this returns.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const Dict& d, bool binary = false) const {
        write(name, serialise(d, binary));
    }

private:
    std::filesystem::path dir_;
    std::string previous_;
};

struct DrawCall {
    engine::Point centre;  // world position of the quad's centre
    // As passed to the canvas, before the world transform: a node's scale does not show here.
    engine::Size size;
    float rotation;        // degrees clockwise
    engine::Color3 tint;
    float opacity;
    engine::Blend blend;
};

class RecordingCanvas : public engine::Canvas {
public:
    void drawImage(const engine::Image&, const engine::Rect&, const engine::Transform& world,
                   engine::Size size, engine::Color3 tint, float opacity, bool, bool,
                   engine::Blend blend) override {
        // The quad runs from (0, 0) to its size in local units, so half the size is its centre
        // whatever the anchor.
        engine::Point c = world.apply({size.width * 0.5f, size.height * 0.5f});
        // The sign of b is turned to count clockwise: a = 0, b = -1 gives 90.
        float rot = float(std::atan2(-world.b, world.a) * 180.0 / M_PI);
        calls.push_back({c, size, rot, tint, opacity, blend});
    }
    std::vector<DrawCall> calls;
};

}  // namespace particles_test
