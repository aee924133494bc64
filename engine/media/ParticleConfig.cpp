/*
 * Turns the bytes of a particle property list into a ParticleConfig with its texture.
 * loadParticleConfig reads the file and hands it to parseParticleConfig, which measures nesting
 * and value count before libplist builds a tree, reads the keys through a Reader that remembers
 * the first bad value, and then checks and clamps the numbers. Embedded picture data passes
 * through decodeBase64 in the parser and inflateImageBytes in loadTexture; without it the named
 * texture comes from the image cache. Errors yield no config, while warnings and texture trouble
 * leave a usable one.
 */
#include "engine/media/ParticleConfig.h"

#include <plist/plist.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/media/AssetFile.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Image.h"
#include "engine/media/ImageCache.h"
#include "engine/media/MissingAssets.h"

namespace engine {

namespace {

// Bounds on every number in a list: far beyond any real effect, small enough
// that positions and sizes stay finite for the life of a particle.
constexpr double kMaxMagnitude = 1e6;

// Frees the tree on every return from parseParticleConfig. Nodes and string pointers taken from it
// die with it, which is why Reader hands out copies.
struct PlistHolder {
    plist_t p = nullptr;
    ~PlistHolder() {
        if (p) plist_free(p);
    }
};

// Typed lookups in one dictionary. A bad number does not stop the reading: it comes back as 0 and
// the first failure stays in error_, so the caller can read all the numbers in a row and check
// error() once before using them.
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
                // Going through int64_t turns a stored 0xFFFFFFFFFFFFFFFF into -1 instead of about
                // 1.8e19.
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
                // The whole string has to be a number: "12" gives 12, while "" stops at its start
                // and "12px" leaves text behind, so both fail.
                if (!s || end == s || *end != '\0') return fail(key, "is not a number");
                break;
            }
            default:
                return fail(key, "is not a number");
        }
        // strtod accepts "inf" and "nan", so finiteness is tested too. The test is made on the
        // double, before the cast, so that the value is known to fit a float.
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
        // An absent key or a node of another type reads as empty and records no error, which keeps
        // the texture name optional.
        if (!n || plist_get_node_type(n) != PLIST_STRING) return "";
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(n, &len);
        return s ? std::string(s, size_t(len)) : std::string();
    }

    // Raw bytes of a data node, or the text of a string node.
    bool blob(const char* key, std::string& out, bool& isText) {
        // When this returns false, `out` and `isText` are left as they were.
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
        // Later failures do not replace the first, so the message names the earliest bad key in
        // reading order.
        if (error_.empty()) error_ = std::string("\"") + key + "\" " + what;
        return 0;
    }

    // Borrowed: the PlistHolder that owns the tree must outlive this reader.
    plist_t dict_;
    std::string error_;
};

// Each component falls back on its own, so a list that gives only the red part keeps the
// fallback's green, blue and alpha.
ParticleColor color(Reader& r, const char* prefix, ParticleColor fallback) {
    std::string p(prefix);
    return {r.number((p + "Red").c_str(), fallback.r), r.number((p + "Green").c_str(), fallback.g),
            r.number((p + "Blue").c_str(), fallback.b), r.number((p + "Alpha").c_str(), fallback.a)};
}

// The first of the spellings that is present, else `fallback`.
float either(Reader& r, const char* a, const char* b, float fallback) {
    // With both spellings present `a` wins, even when its value is bad and `b` would have been
    // readable.
    return r.has(a) ? r.number(a, fallback) : r.number(b, fallback);
}

// The 6-bit value of one base64 digit, or -1. Both the standard and the URL-safe alphabet are
// taken, so '+' and '-' are each 62.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

// `n` may be at most 8, or the leading bytes are shifted out. The bytes 01 02 give 258.
uint64_t bigEndian(const unsigned char* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// A binary list's objects form a graph that the parser expands into a tree,
// recursively: walked here first without recursion, so that a list nested
// too deeply, a loop or sharing that multiplies into millions of values is
// refused before the parser sees it.
bool checkBinaryList(const unsigned char* d, size_t size, std::string& error) {
    // Set in advance so that each bare `return false` below reports a broken layout; the limit
    // checks overwrite it. It stays set on success too, so callers must go by the result and not
    // by the text.
    error = "a binary list with a broken layout";
    if (size < 8 + 32) return false;
    const unsigned char* t = d + size - 32;
    const size_t offsetSize = t[6], refSize = t[7];
    const uint64_t objects = bigEndian(t + 8, 8), top = bigEndian(t + 16, 8), table = bigEndian(t + 24, 8);
    // `table` is compared with size - 32 before it is subtracted, so the difference cannot wrap,
    // and dividing avoids the product objects * offsetSize, which could. Once this passes,
    // offsetOf stays inside the buffer for every object number below `objects`.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || top >= objects ||
        table < 8 || table > size - 32 || objects > (size - 32 - table) / offsetSize)
        return false;
    auto offsetOf = [&](uint64_t obj) { return bigEndian(d + table + obj * offsetSize, offsetSize); };

    struct Visit {
        uint64_t object;
        int depth;
    };
    // An object is pushed once for each reference to it, so a shared value counts as often as it
    // will appear in the expanded tree, and a loop goes on until one of the two limits ends it.
    std::vector<Visit> stack{{top, 1}};
    int64_t values = 1;
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        if (v.depth > kMaxParticleListDepth) {
            error = "values nested deeper than " + std::to_string(kMaxParticleListDepth);
            return false;
        }
        const uint64_t at = offsetOf(v.object);
        // Objects lie between the 8-byte header and the offset table.
        if (at < 8 || at >= table) return false;
        const unsigned char marker = d[at];
        const int type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) continue;  // not a container
        // The count: in the marker, or an integer object right after it.
        uint64_t count = marker & 0x0F;
        uint64_t refs = at + 1;
        // A low nibble of 15 means the count follows as an integer object. For DF 10 46 the 0 in
        // 0x10 gives 1 << 0 = 1 byte, 0x46 makes 70 entries, and the references start at `at` + 3.
        if (count == 0x0F) {
            if (refs >= table || (d[refs] >> 4) != 0x1) return false;
            const size_t bytes = size_t(1) << (d[refs] & 0x0F);
            if (bytes > 8 || refs + 1 + bytes > table) return false;
            count = bigEndian(d + refs + 1, bytes);
            refs += 1 + bytes;
        }
        // A dictionary holds one reference for each key and another for each value.
        const uint64_t entries = type == 0xD ? 2 * count : count;
        // `count` is tested first: at 100000 or less, entries * refSize is at most 1.6 million and
        // cannot overflow, whatever count the file claimed.
        if (count > uint64_t(kMaxParticleListValues) || refs + entries * refSize > table) return false;
        // Added before the children are pushed, so the stack cannot outgrow the value limit
        // either.
        values += int64_t(entries);
        if (values > kMaxParticleListValues) {
            error = "more than " + std::to_string(kMaxParticleListValues) + " values";
            return false;
        }
        for (uint64_t i = 0; i < entries; ++i) {
            const uint64_t child = bigEndian(d + refs + i * refSize, refSize);
            // offsetOf does no check of its own and relies on this one for each number on the
            // stack.
            if (child >= objects) return false;
            stack.push_back({child, v.depth + 1});
        }
    }
    return true;
}

// An XML list's elements, counted without parsing: every opening tag deepens,
// every closing tag rises. Text that only looks like a tag counts too, which
// errs on the safe side.
bool checkXmlList(const char* d, size_t size, std::string& error) {
    int depth = 0;
    int64_t elements = 0;
    for (size_t i = 0; i + 1 < size; ++i) {
        if (d[i] != '<') continue;
        const char next = d[i + 1];
        if (next == '/') {
            // Stray closing tags stop at zero; a negative depth would let later tags nest deeper
            // than the limit.
            if (depth > 0) --depth;
            continue;
        }
        // Declarations, comments and the doctype hold no value and have no closing tag to match.
        if (next == '?' || next == '!') continue;
        // Stopping at the next '<' as well keeps the scan linear: a long run of unclosed '<' would
        // otherwise be searched to the end of the data from each one.
        size_t end = i + 1;
        while (end < size && d[end] != '>' && d[end] != '<') ++end;
        if (end < size && d[end] == '>' && d[end - 1] == '/') {  // <tag/>
            ++elements;
        } else if (++depth > kMaxParticleListDepth + 1) {  // + 1: the <plist> around it all
            error = "values nested deeper than " + std::to_string(kMaxParticleListDepth);
            return false;
        } else {
            ++elements;
        }
        if (elements > 2 * int64_t(kMaxParticleListValues)) {  // 2: a key and its value
            error = "more than " + std::to_string(kMaxParticleListValues) + " values";
            return false;
        }
    }
    return true;
}

// Problems that leave a usable system are logged once per list, as the same
// list is built by many scenes.
void noteOnce(const std::string& file, const std::string& what) {
    // The set lasts as long as the process and is keyed by path and message, so a different
    // problem in the same list is still logged.
    static std::unordered_set<std::string> noted;
    if (noted.insert(assetPath(file) + "\n" + what).second) log("particles %s: %s", file.c_str(), what.c_str());
}

std::shared_ptr<const Image> loadTexture(const std::string& file, const std::string& textureFile,
                                         const std::string& embedded) {
    // Embedded data takes precedence for good: when it cannot be used the result is null, and the
    // file named by `textureFile` is not tried instead.
    if (!embedded.empty()) {
        // inflateImageBytes gives no reason for a failure, so this text stands for it.
        std::string bytes, error = "the data does not unpack";
        std::shared_ptr<const Image> image;
        // Named after the list as well, so two lists embedding different
        // pictures under one texture name do not share an entry.
        if (inflateImageBytes(embedded, bytes))
            image = ImageCache::instance().decode(assetPath(file) + "#" + textureFile, bytes, error);
        if (!image) {
            noteOnce(file, "embedded texture cannot be used: " + error);
            MissingAssets::instance().report("image", file + "#" + textureFile);
        }
        return image;
    }
    if (textureFile.empty()) {
        noteOnce(file, "no texture");
        return nullptr;
    }
    return ImageCache::instance().get(textureFile);
}

}  // namespace

// Gathers 6 bits a digit and takes out a byte whenever 8 are there. For "TWFu" the digits are 19,
// 22, 5 and 46: the second completes 0x4D with 4 bits left, the third leaves 2, the fourth none,
// giving "Man". On failure `bytes` keeps what was decoded so far, so the caller has to drop it.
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
        // After the first '=' only more padding or white space may follow.
        if (v < 0 || ended) return false;
        // `acc` is not reset between bytes: old bits drop off the top, and the 0xFF mask below
        // hides those that remain.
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
    // A zlib stream has 8 in the low nibble of its first byte, and its first two bytes as one
    // number divide by 31: 78 9C is 30876 = 31 * 996. A PNG starts with 0x89 and fails on the
    // nibble.
    bool zlib = in.size() >= 2 && (u[0] & 0x0F) == 8 && ((u[0] << 8) | u[1]) % 31 == 0;
    if (!gzip && !zlib) {
        if (in.size() > maxBytes) return false;
        out = in;
        return true;
    }
    // zlib counts its input in a uInt, so the cast below would cut a longer size.
    if (in.size() > UINT32_MAX) return false;
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: either header
    zs.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(in.data()));
    zs.avail_in = uInt(in.size());
    char chunk[16384];
    int rc = Z_OK;
    // The whole input is handed over at once, so each turn only supplies a fresh output chunk,
    // until the stream ends or something fails.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t got = sizeof chunk - zs.avail_out;
        // Tested before appending, so `out` does not grow past maxBytes however far a small input
        // expands. Overwriting rc matters when this chunk also ended the stream, as Z_STREAM_END
        // would count as success below.
        if (out.size() + got > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, got);
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
        }
    }
    // Each way out of the loop arrives here, so the zlib state is released once, and anything but
    // a complete stream leaves `out` empty.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

bool parseParticleConfig(const char* data, size_t size, ParticleParse& out) {
    // Starts from defaults, so nothing of an earlier parse survives in `out`. On false `error` is
    // set, and `config` may be partly filled.
    out = ParticleParse{};
    if (!data || size == 0) {
        out.error = "not a property list";
        return false;
    }
    // This limit also makes the uint32_t cast in the plist_from_memory call lossless.
    if (size > kMaxParticleListBytes) {
        out.error = "more than " + std::to_string(kMaxParticleListBytes) + " bytes";
        return false;
    }
    const bool binary = size >= 8 && std::equal(data, data + 8, "bplist00");
    std::string shape;
    if (binary ? !checkBinaryList(reinterpret_cast<const unsigned char*>(data), size, shape)
               : !checkXmlList(data, size, shape)) {
        out.error = shape;
        return false;
    }
    PlistHolder root;
    // Success is judged by root.p, which stays null when no tree was built.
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
    // This key and its tangential counterpart are known under two spellings.
    c.radialAccelVar = either(r, "radialAccelVariance", "radialAccelerationVariance", 0);
    c.tangentialAccel = r.number("tangentialAcceleration", 0);
    c.tangentialAccelVar = either(r, "tangentialAccelVariance", "tangentialAccelerationVariance", 0);

    // The list's maximum is the radius at birth and its minimum the one at death; nothing here
    // requires the first to be the larger.
    c.startRadius = r.number("maxRadius", 0);
    c.startRadiusVar = r.number("maxRadiusVariance", 0);
    c.endRadius = r.number("minRadius", 0);
    c.endRadiusVar = r.number("minRadiusVariance", 0);
    c.rotatePerSecond = r.number("rotatePerSecond", 0);
    c.rotatePerSecondVar = r.number("rotatePerSecondVariance", 0);

    c.startSize = r.number("startParticleSize", 0);
    c.startSizeVar = r.number("startParticleSizeVariance", 0);
    // The default is the marker for keeping the start size, so a list that writes -1 itself means
    // the same.
    c.endSize = r.number("finishParticleSize", -1);
    c.endSizeVar = r.number("finishParticleSizeVariance", 0);
    c.startSpin = r.number("rotationStart", 0);
    c.startSpinVar = r.number("rotationStartVariance", 0);
    // Must follow the start value, which stands in when the end is absent; the end colour below
    // depends on its start in the same way.
    c.endSpin = r.number("rotationEnd", c.startSpin);
    c.endSpinVar = r.number("rotationEndVariance", 0);

    c.startColor = color(r, "startColor", {1, 1, 1, 1});
    c.startColorVar = color(r, "startColorVariance", {});
    c.endColor = color(r, "finishColor", c.startColor);
    c.endColorVar = color(r, "finishColorVariance", {});

    float src = r.number("blendFuncSource", 770);
    float dst = r.number("blendFuncDestination", 771);
    // Destination 1 with source 770 or 1 is additive. Any other pair, the defaults included,
    // becomes Alpha and is not refused.
    c.blend = (dst == 1 && (src == 770 || src == 1)) ? Blend::Additive : Blend::Alpha;
    c.textureFile = r.text("textureFileName");
    float rate = r.number("emissionRate", 0);

    // One check covers all the numbers above. It has to come before they are used, because a
    // failed read left a 0 that looks like a real value.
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
    // Printed as floats: a number may be far beyond any integer type.
    auto clamp = [&](float& v, float cap, const char* key) {
        // A value equal to the cap passes without a warning.
        if (!(v > cap)) return;
        char line[160];
        std::snprintf(line, sizeof line, "\"%s\" %.0f clamped to %.0f", key, double(v), double(cap));
        out.warning += (out.warning.empty() ? "" : "; ") + std::string(line);
        v = cap;
    };
    clamp(max, float(ParticleConfig::kMaxParticlesCap), "maxParticles");
    // Sizes and their variances by magnitude: a particle's size is their sum at most.
    auto clampSize = [&](float& v, const char* key) {
        // The sign is taken off for the comparison and put back after: -2000 is reported as 2000
        // and becomes -1024.
        float magnitude = std::fabs(v);
        clamp(magnitude, ParticleConfig::kMaxParticleSize, key);
        v = std::copysign(magnitude, v);
    };
    clampSize(c.startSize, "startParticleSize");
    clampSize(c.startSizeVar, "startParticleSizeVariance");
    if (c.endSize != -1) clampSize(c.endSize, "finishParticleSize");
    clampSize(c.endSizeVar, "finishParticleSizeVariance");
    // So many particles at their largest could cover the screen too many times over.
    const float endLargest = c.endSize == -1 ? 0.0f : std::fabs(c.endSize) + std::fabs(c.endSizeVar);
    const float largest = std::max(std::fabs(c.startSize) + std::fabs(c.startSizeVar), endLargest);
    const float screens = ParticleConfig::kMaxCoverageScreens * 1096.0f * 640.0f;
    // 16 screens of 1096 by 640 are 11223040 square points. A size of 200 with a variance of 56
    // makes 256 at most, so 11223040 / 65536 = 171.25 allows 171 particles. The test for `largest`
    // keeps a list without sizes from dividing by zero.
    if (largest > 0) clamp(max, std::max(1.0f, std::floor(screens / (largest * largest))), "maxParticles");
    // `max` is between 1 and 10000 by now, so the conversion cannot overflow.
    c.maxParticles = int(max);
    // Has to come before the division by `life` that derives the emission rate.
    if (c.life <= 0) {
        out.error = "\"particleLifespan\" is not above 0";
        return false;
    }
    if (rate < 0) {
        out.error = "\"emissionRate\" is below 0";
        return false;
    }
    // Without a rate, particles are born as fast as a full set dies: 500 living 2 seconds give 250
    // a second. The count used is the clamped one.
    c.emissionRate = rate > 0 ? rate : float(c.maxParticles) / c.life;
    // The derived rate needs the cap as well: 100 particles living 0.001 seconds would ask for
    // 100000 a second.
    clamp(c.emissionRate, ParticleConfig::kMaxEmissionRate, "emissionRate");

    bool isText = false;
    std::string blob;
    if (r.blob("textureImageData", blob, isText) && !blob.empty()) {
        if (!isText) {
            // The bytes of a data node need no base64 step here; only text does.
            out.embeddedImage = std::move(blob);
        } else if (!decodeBase64(blob, out.embeddedImage)) {
            // Drops the part decoded before the bad character, so loadTexture finds no embedded
            // picture and turns to the named file.
            out.embeddedImage.clear();
            out.warning = "\"textureImageData\" is not base64";
        }
    }
    return true;
}

std::unique_ptr<ParticleConfig> loadParticleConfig(const std::string& file) {
    std::string bytes;
    // An empty name counts as missing without touching the disk.
    const FileRead read = file.empty() ? FileRead::Missing : readRegularFile(assetPath(file), kMaxParticleListBytes, bytes);
    if (read == FileRead::Missing) {
        if (MissingAssets::instance().report("particles", file)) log("missing particles: %s", file.c_str());
        return nullptr;
    }
    ParticleParse parse;
    // Read failures are put into parse.error so that they share the report below with malformed
    // lists.
    if (read == FileRead::TooLarge) parse.error = "more than " + std::to_string(kMaxParticleListBytes) + " bytes";
    else if (read == FileRead::Failed) parse.error = "the file cannot be read";
    else parseParticleConfig(bytes.data(), bytes.size(), parse);
    if (!parse.error.empty()) {
        if (MissingAssets::instance().report("particles", file))
            log("bad particles %s: %s", file.c_str(), parse.error.c_str());
        return nullptr;
    }
    if (!parse.warning.empty()) noteOnce(file, parse.warning);
    auto config = std::make_unique<ParticleConfig>(std::move(parse.config));
    // The name is taken from `config` because parse.config has been moved from. A null texture
    // does not fail the load.
    config->texture = loadTexture(file, config->textureFile, parse.embeddedImage);
    return config;
}

}  // namespace engine
