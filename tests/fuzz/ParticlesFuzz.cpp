// Feeds arbitrary bytes to the particle-list parser (XML and binary) and, when
// a list parses, its embedded picture to the image decoder through the
// limits; checks that a parsed list stays within every cap.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/ImageCache.h"
#include "engine/media/ParticleConfig.h"

namespace {

int reportFd = 2;

[[noreturn]] void fail(const char* what, double value = 0) {
    dprintf(reportFd, "fuzz_particles: %s (%g)\n", what, value);
    std::abort();
}

// The bound is inclusive and applies to both signs, so v may be exactly cap or -cap. Finiteness is
// tested separately because a NaN compares false with everything and would pass the second test
// alone.
void within(float v, double cap, const char* what) {
    if (!std::isfinite(v) || std::fabs(v) > cap) fail(what, double(v));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reportFd = dup(2);
    if (reportFd < 0) reportFd = 2;
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::ParticleConfig;
    engine::ParticleParse parse;
    const bool ok = engine::parseParticleConfig(reinterpret_cast<const char*>(data), size, parse);
    // Success must come with an empty error and refusal with a message; either mismatch is a
    // failure.
    if (ok != parse.error.empty()) fail("the result and the error disagree");
    // A refused list is a normal outcome, and its config is not examined.
    if (!ok) return 0;
    const ParticleConfig& c = parse.config;
    if (c.maxParticles < 1 || c.maxParticles > ParticleConfig::kMaxParticlesCap) fail("count", c.maxParticles);
    // Written as a negated comparison so that NaN fails too: NaN >= 0 is false, and the negation
    // turns that into a failure. The life check below works the same way.
    if (!(c.emissionRate >= 0) || c.emissionRate > ParticleConfig::kMaxEmissionRate) fail("rate", c.emissionRate);
    if (!(c.life > 0)) fail("life", c.life);
    within(c.startSize, ParticleConfig::kMaxParticleSize, "start size");
    within(c.endSize, ParticleConfig::kMaxParticleSize, "end size");
    within(c.startSizeVar, ParticleConfig::kMaxParticleSize, "start size variance");
    within(c.endSizeVar, ParticleConfig::kMaxParticleSize, "end size variance");
    for (float v : {c.duration, c.lifeVar, c.angle, c.angleVar, c.speed, c.speedVar, c.gravity.x, c.gravity.y,
                    c.startRadius, c.endRadius, c.rotatePerSecond, c.startSpin, c.endSpin, c.startColor.r,
                    c.endColorVar.a})
        within(v, 1e6, "a number");

    if (!parse.embeddedImage.empty()) {
        std::string bytes, error;
        // Embedded bytes that do not inflate are accepted as an outcome; the decoder is reached
        // only with inflated bytes.
        if (engine::inflateImageBytes(parse.embeddedImage, bytes)) {
            auto image = engine::ImageCache::instance().decode("fuzz#texture", bytes, error);
            if (image && (image->width > engine::kMaxImageSide || image->height > engine::kMaxImageSide))
                fail("picture over the limit", image->width);
            if (!image && error.empty()) fail("a refused picture without a reason");
        }
        // The decoder runs only inside this branch, so the shared cache is emptied here, whether
        // or not a picture came out.
        engine::ImageCache::instance().clear();
    }
    return 0;
}
