#include "engine/media/ParticleConfig.h"

#include <SDL.h>
#include <SDL_image.h>
#include <plist/plist.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/media/Image.h"

namespace engine {

namespace {

// Anything larger is not a particle list.
constexpr size_t kMaxFileBytes = 32u << 20;
// Bounds on every number in a list: far beyond any real effect, small enough
// that positions and sizes stay finite for the life of a particle.
constexpr double kMaxMagnitude = 1e6;

struct PlistHolder {
    plist_t p = nullptr;
    ~PlistHolder() {
        if (p) plist_free(p);
    }
};

class Reader {
public:
    explicit Reader(plist_t dict) : dict_(dict) {}

    bool has(const char* key) const { return plist_dict_get_item(dict_, key) != nullptr; }

    // A number under `key`, or `fallback` when the key is absent.
    float number(const char* key, float fallback, double limit = kMaxMagnitude) {
        plist_t n = plist_dict_get_item(dict_, key);
        if (!n) return fallback;
        double v = 0;
        switch (plist_get_node_type(n)) {
            case PLIST_REAL:
                plist_get_real_val(n, &v);
                break;
            case PLIST_UINT: {
                // Integers are stored as 64-bit two's complement.
                uint64_t u = 0;
                plist_get_uint_val(n, &u);
                v = double(int64_t(u));
                break;
            }
            case PLIST_BOOLEAN: {
                uint8_t b = 0;
                plist_get_bool_val(n, &b);
                v = b ? 1 : 0;
                break;
            }
            case PLIST_STRING: {
                const char* s = plist_get_string_ptr(n, nullptr);
                char* end = nullptr;
                v = s ? std::strtod(s, &end) : 0;
                if (!s || end == s || *end != '\0') return fail(key, "is not a number");
                break;
            }
            default:
                return fail(key, "is not a number");
        }
        if (!std::isfinite(v) || std::fabs(v) > limit) return fail(key, "is out of range");
        return float(v);
    }

    // A number that must be present.
    float required(const char* key, double limit = kMaxMagnitude) {
        if (!has(key)) {
            fail(key, "is missing");
            return 0;
        }
        return number(key, 0, limit);
    }

    std::string text(const char* key) {
        plist_t n = plist_dict_get_item(dict_, key);
        if (!n || plist_get_node_type(n) != PLIST_STRING) return "";
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(n, &len);
        return s ? std::string(s, size_t(len)) : std::string();
    }

    // Raw bytes of a data node, or the text of a string node.
    bool blob(const char* key, std::string& out, bool& isText) {
        plist_t n = plist_dict_get_item(dict_, key);
        if (!n) return false;
        uint64_t len = 0;
        if (plist_get_node_type(n) == PLIST_STRING) {
            const char* s = plist_get_string_ptr(n, &len);
            if (!s) return false;
            out.assign(s, size_t(len));
            isText = true;
            return true;
        }
        if (plist_get_node_type(n) == PLIST_DATA) {
            const char* d = plist_get_data_ptr(n, &len);
            if (!d) return false;
            out.assign(d, size_t(len));
            isText = false;
            return true;
        }
        return false;
    }

    const std::string& error() const { return error_; }

private:
    float fail(const char* key, const char* what) {
        if (error_.empty()) error_ = std::string("\"") + key + "\" " + what;
        return 0;
    }

    plist_t dict_;
    std::string error_;
};

ParticleColor color(Reader& r, const char* prefix, ParticleColor fallback) {
    std::string p(prefix);
    return {r.number((p + "Red").c_str(), fallback.r), r.number((p + "Green").c_str(), fallback.g),
            r.number((p + "Blue").c_str(), fallback.b), r.number((p + "Alpha").c_str(), fallback.a)};
}

// The first of the spellings that is present, else `fallback`.
float either(Reader& r, const char* a, const char* b, float fallback) {
    return r.has(a) ? r.number(a, fallback) : r.number(b, fallback);
}

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

bool readFile(const std::string& path, std::string& out, bool& tooLarge) {
    tooLarge = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff len = in.tellg();
    if (len < 0) return false;
    if (size_t(len) > kMaxFileBytes) {
        tooLarge = true;
        return true;
    }
    in.seekg(0, std::ios::beg);
    out.resize(size_t(len));
    if (len > 0 && !in.read(out.data(), len)) return false;
    return true;
}

// Problems that leave a usable system are logged once per list, as the same
// list is built by many scenes.
void noteOnce(const std::string& file, const std::string& what) {
    static std::unordered_set<std::string> noted;
    if (noted.insert(assetPath(file) + "\n" + what).second) log("particles %s: %s", file.c_str(), what.c_str());
}

std::shared_ptr<const Image> loadTexture(const std::string& file, const std::string& textureFile,
                                         const std::string& embedded) {
    if (!embedded.empty()) {
        std::string bytes;
        SDL_Surface* s = nullptr;
        if (inflateImageBytes(embedded, bytes) && bytes.size() <= INT32_MAX) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
            if (rw) s = IMG_Load_RW(rw, 1);
        }
        if (!s) {
            noteOnce(file, "embedded texture cannot be decoded");
            return nullptr;
        }
        // Named after the list as well, so two lists embedding different
        // pictures under one texture name do not share an entry.
        return ImageCache::instance().adopt(assetPath(file) + "#" + textureFile, s);
    }
    if (textureFile.empty()) {
        noteOnce(file, "no texture");
        return nullptr;
    }
    return ImageCache::instance().get(textureFile);
}

}  // namespace

bool decodeBase64(const std::string& text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool ended = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ended = true;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || ended) return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(char((acc >> bits) & 0xFF));
        }
    }
    // A lone leftover character carries fewer than 8 bits: the text was cut.
    return bits < 6;
}

bool inflateImageBytes(const std::string& in, std::string& out, size_t maxBytes) {
    out.clear();
    const auto* u = reinterpret_cast<const unsigned char*>(in.data());
    bool gzip = in.size() >= 2 && u[0] == 0x1F && u[1] == 0x8B;
    bool zlib = in.size() >= 2 && (u[0] & 0x0F) == 8 && ((u[0] << 8) | u[1]) % 31 == 0;
    if (!gzip && !zlib) {
        if (in.size() > maxBytes) return false;
        out = in;
        return true;
    }
    if (in.size() > UINT32_MAX) return false;
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: either header
    zs.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(in.data()));
    zs.avail_in = uInt(in.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t got = sizeof chunk - zs.avail_out;
        if (out.size() + got > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, got);
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

bool parseParticleConfig(const char* data, size_t size, ParticleParse& out) {
    out = ParticleParse{};
    if (!data || size == 0 || size > kMaxFileBytes) {
        out.error = "not a property list";
        return false;
    }
    PlistHolder root;
    plist_from_memory(data, uint32_t(size), &root.p);
    if (!root.p) {
        out.error = "not a property list";
        return false;
    }
    if (plist_get_node_type(root.p) != PLIST_DICT) {
        out.error = "not a dictionary";
        return false;
    }

    Reader r(root.p);
    ParticleConfig& c = out.config;
    float type = r.number("emitterType", 0);
    // Any finite count: one beyond the cap is clamped below.
    float max = r.required("maxParticles", 3.4e38);
    c.duration = r.number("duration", -1);
    c.life = r.required("particleLifespan");
    c.lifeVar = r.number("particleLifespanVariance", 0);
    c.angle = r.number("angle", 0);
    c.angleVar = r.number("angleVariance", 0);
    c.sourcePosVar = {r.number("sourcePositionVariancex", 0), r.number("sourcePositionVariancey", 0)};

    c.gravity = {r.number("gravityx", 0), r.number("gravityy", 0)};
    c.speed = r.number("speed", 0);
    c.speedVar = r.number("speedVariance", 0);
    c.radialAccel = r.number("radialAcceleration", 0);
    c.radialAccelVar = either(r, "radialAccelVariance", "radialAccelerationVariance", 0);
    c.tangentialAccel = r.number("tangentialAcceleration", 0);
    c.tangentialAccelVar = either(r, "tangentialAccelVariance", "tangentialAccelerationVariance", 0);

    c.startRadius = r.number("maxRadius", 0);
    c.startRadiusVar = r.number("maxRadiusVariance", 0);
    c.endRadius = r.number("minRadius", 0);
    c.endRadiusVar = r.number("minRadiusVariance", 0);
    c.rotatePerSecond = r.number("rotatePerSecond", 0);
    c.rotatePerSecondVar = r.number("rotatePerSecondVariance", 0);

    c.startSize = r.number("startParticleSize", 0);
    c.startSizeVar = r.number("startParticleSizeVariance", 0);
    c.endSize = r.number("finishParticleSize", -1);
    c.endSizeVar = r.number("finishParticleSizeVariance", 0);
    c.startSpin = r.number("rotationStart", 0);
    c.startSpinVar = r.number("rotationStartVariance", 0);
    c.endSpin = r.number("rotationEnd", c.startSpin);
    c.endSpinVar = r.number("rotationEndVariance", 0);

    c.startColor = color(r, "startColor", {1, 1, 1, 1});
    c.startColorVar = color(r, "startColorVariance", {});
    c.endColor = color(r, "finishColor", c.startColor);
    c.endColorVar = color(r, "finishColorVariance", {});

    float src = r.number("blendFuncSource", 770);
    float dst = r.number("blendFuncDestination", 771);
    c.blend = (dst == 1 && (src == 770 || src == 1)) ? Blend::Additive : Blend::Alpha;
    c.textureFile = r.text("textureFileName");
    float rate = r.number("emissionRate", 0);

    if (!r.error().empty()) {
        out.error = r.error();
        return false;
    }
    if (type == 0) {
        c.mode = ParticleConfig::Mode::Gravity;
    } else if (type == 1) {
        c.mode = ParticleConfig::Mode::Radial;
    } else {
        out.error = "\"emitterType\" is neither 0 nor 1";
        return false;
    }
    if (max < 1) {
        out.error = "\"maxParticles\" is below 1";
        return false;
    }
    if (max > ParticleConfig::kMaxParticlesCap) {
        // Printed as a float: the count may be far beyond any integer type.
        char asked[64];
        std::snprintf(asked, sizeof asked, "%.0f", double(max));
        out.warning = "\"maxParticles\" " + std::string(asked) + " clamped to " +
                      std::to_string(ParticleConfig::kMaxParticlesCap);
        max = ParticleConfig::kMaxParticlesCap;
    }
    c.maxParticles = int(max);
    if (c.life <= 0) {
        out.error = "\"particleLifespan\" is not above 0";
        return false;
    }
    if (rate < 0) {
        out.error = "\"emissionRate\" is below 0";
        return false;
    }
    c.emissionRate = rate > 0 ? rate : float(c.maxParticles) / c.life;

    bool isText = false;
    std::string blob;
    if (r.blob("textureImageData", blob, isText) && !blob.empty()) {
        if (!isText) {
            out.embeddedImage = std::move(blob);
        } else if (!decodeBase64(blob, out.embeddedImage)) {
            out.embeddedImage.clear();
            out.warning = "\"textureImageData\" is not base64";
        }
    }
    return true;
}

std::unique_ptr<ParticleConfig> loadParticleConfig(const std::string& file) {
    std::string bytes;
    bool tooLarge = false;
    if (file.empty() || !readFile(assetPath(file), bytes, tooLarge)) {
        if (MissingAssets::instance().report("particles", file)) log("missing particles: %s", file.c_str());
        return nullptr;
    }
    ParticleParse parse;
    if (tooLarge) {
        parse.error = "file too large";
    } else {
        parseParticleConfig(bytes.data(), bytes.size(), parse);
    }
    if (!parse.error.empty()) {
        if (MissingAssets::instance().report("particles", file))
            log("bad particles %s: %s", file.c_str(), parse.error.c_str());
        return nullptr;
    }
    if (!parse.warning.empty()) noteOnce(file, parse.warning);
    auto config = std::make_unique<ParticleConfig>(std::move(parse.config));
    config->texture = loadTexture(file, config->textureFile, parse.embeddedImage);
    return config;
}

}  // namespace engine
