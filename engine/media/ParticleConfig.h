#pragma once
// Emitter settings read from a particle property list (XML or binary), in the
// common particle-designer key set. Colours are 0..1, angles in degrees
// counter-clockwise, sizes and distances in design points, times in seconds.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/media/Canvas.h"

namespace engine {

class Image;

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ParticleConfig {
    enum class Mode { Gravity, Radial };
    // Caps no real effect reaches, clamped with a warning: live particles,
    // particles born per second, a size or size variance in design points (by
    // magnitude; a particle is at most their sum), and the area all live
    // particles can cover at their largest, in screens.
    static constexpr int kMaxParticlesCap = 10000;
    static constexpr float kMaxEmissionRate = 10000;
    static constexpr float kMaxParticleSize = 1024;
    static constexpr float kMaxCoverageScreens = 16;

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // below 0: emits for ever
    float emissionRate = 0;  // particles per second
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    Point sourcePosVar;

    // Gravity mode.
    Point gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radial mode: particles circle the birth point while the radius goes
    // from the start radius to the end radius over their life.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // endSize -1: keeps the start size
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    ParticleColor startColor{1, 1, 1, 1}, startColorVar;
    ParticleColor endColor{1, 1, 1, 1}, endColorVar;
    Blend blend = Blend::Alpha;

    std::string textureFile;
    std::shared_ptr<const Image> texture;  // null when it could not be loaded
};

struct ParticleParse {
    ParticleConfig config;
    std::string error;          // set when the list cannot be used
    std::string warning;        // e.g. a particle count that was clamped
    std::string embeddedImage;  // image file bytes from the list, possibly compressed
};

// Limits on the list itself, checked before it is parsed: its size in bytes,
// how deeply values nest and how many values it holds (a value used in
// several places counts each time). A real list is a flat dictionary of
// about seventy values.
constexpr size_t kMaxParticleListBytes = size_t(4) << 20;
constexpr int kMaxParticleListDepth = 16;
constexpr int kMaxParticleListValues = 100000;

// Parses property-list bytes. The texture is not loaded here.
bool parseParticleConfig(const char* data, size_t size, ParticleParse& out);

// Embedded image data: base64 text, then gzip or zlib compression (or none).
bool decodeBase64(const std::string& text, std::string& bytes);
// Inflates gzip or zlib bytes; bytes with neither header are copied as they
// are. False on corrupt input or output over `maxBytes`.
bool inflateImageBytes(const std::string& in, std::string& out, size_t maxBytes = 16u << 20);

// Loads `file` from the asset folder with its texture (embedded image data
// first, else the named texture file through the image cache). Null for a
// missing or malformed file, with one log line and a missing-asset entry the
// first time the name fails. An embedded picture that cannot be used (also
// one over the image limits) leaves a list without picture, logged and
// reported as "<file>#<texture name>".
std::unique_ptr<ParticleConfig> loadParticleConfig(const std::string& file);

}  // namespace engine
