// Placeholder particle definitions: XML property lists with the usual
// particle-designer keys, one look per style, all on the shared dot texture.
#include <cstdio>
#include <map>
#include <string>

#include "Generator.h"

namespace assetgen {
namespace {

// The table below fills this struct by position, so adding or reordering a field means changing
// every row. A Var field is the spread around the value before it, and colours are red, green,
// blue and alpha from 0 to 1.
struct Style {
    int maxParticles;
    double duration;  // -1: emits until stopped
    double life, lifeVar;
    double angle, angleVar;
    double speed, speedVar;
    double gravityX, gravityY;
    double startSize, startSizeVar, finishSize;
    double start[4], startVar[4], finish[4];
    double sourceVarX, sourceVarY;
    int blendSrc, blendDst;  // GL blend factors: 770/1 additive, 770/771 normal
};

// The keys must match particleStyles() in Manifest.h, including the spelling "suger". The table is
// built on the first call and shared afterwards, so the references makeParticles takes into it
// stay valid.
const std::map<std::string, Style>& styles() {
    static const std::map<std::string, Style> s = {
        {"sparkle", {150, 0.6, 0.9, 0.3, 90, 360, 220, 80, 0, -200, 28, 10, 6,
                     {1, 0.95, 0.6, 1}, {0, 0.05, 0.4, 0}, {1, 0.4, 0.8, 0}, 40, 40, 770, 1}},
        {"coin", {80, 0.8, 0.8, 0.2, 90, 180, 160, 50, 0, -300, 24, 6, 10,
                  {1, 0.84, 0.2, 1}, {0, 0.08, 0.1, 0}, {1, 0.6, 0, 0}, 20, 20, 770, 771}},
        {"hearts", {60, 2.0, 1.5, 0.4, 90, 30, 80, 30, 0, 40, 30, 8, 40,
                    {1, 0.4, 0.7, 1}, {0, 0.1, 0.1, 0}, {1, 0.2, 0.5, 0}, 120, 20, 770, 771}},
        {"dryer", {80, -1, 0.35, 0.1, 165, 8, 420, 60, 0, 0, 18, 4, 40,
                   {0.85, 0.95, 1, 0.8}, {0.05, 0.05, 0, 0.1}, {1, 1, 1, 0}, 4, 4, 770, 771}},
        {"shower", {200, -1, 0.6, 0.1, 270, 12, 300, 40, 0, -400, 12, 4, 6,
                    {0.4, 0.7, 1, 0.9}, {0.05, 0.05, 0, 0.1}, {0.6, 0.85, 1, 0.2}, 10, 4, 770, 771}},
        {"milk", {120, -1, 0.5, 0.1, 270, 4, 200, 20, 0, -500, 20, 4, 14,
                  {1, 1, 0.97, 1}, {0, 0, 0, 0}, {0.95, 0.95, 0.92, 0.6}, 4, 2, 770, 771}},
        {"suger", {120, -1, 0.5, 0.1, 270, 10, 150, 30, 0, -450, 8, 2, 6,
                   {1, 1, 1, 1}, {0, 0, 0, 0}, {0.9, 0.9, 0.9, 0.5}, 6, 2, 770, 771}},
        {"bubbles", {40, -1, 1.6, 0.4, 90, 20, 60, 20, 0, 40, 14, 6, 22,
                     {0.8, 0.95, 1, 0.8}, {0.05, 0.05, 0, 0.1}, {0.9, 1, 1, 0}, 6, 6, 770, 771}},
    };
    return s;
}

// %g writes up to six significant digits and drops trailing zeros, so 0.6 becomes "0.6" and -200
// becomes "-200" with no decimal point. The longest such text fits well within the buffer.
std::string real(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// Looks up the style, collects each property as a ready XML value under its key, then writes them
// all out in one pass. The result depends only on the style and the file name, so repeated runs
// give the same bytes.
Bytes makeParticles(const Entry& e, std::string& err) {
    auto it = styles().find(e.source);
    // parseManifest already refuses unknown styles, so this catches entries built in another way
    // and the two lists drifting apart.
    if (it == styles().end()) {
        err = "unknown particle style " + e.source;
        return {};
    }
    const Style& s = it->second;
    // Keys in alphabetical order, as the designer tools write them.
    std::map<std::string, std::string> keys;
    // r and i wrap a number in the tag for its type, so the choice between them decides whether a
    // reader sees a real or an integer. Setting a key twice keeps the later value.
    auto r = [&](const std::string& k, double v) { keys[k] = "<real>" + real(v) + "</real>"; };
    auto i = [&](const std::string& k, int v) { keys[k] = "<integer>" + std::to_string(v) + "</integer>"; };
    static const char* channel[4] = {"Red", "Green", "Blue", "Alpha"};
    r("angle", s.angle);
    r("angleVariance", s.angleVar);
    i("blendFuncSource", s.blendSrc);
    i("blendFuncDestination", s.blendDst);
    r("duration", s.duration);
    i("emitterType", 0);
    // Builds four keys per channel, such as startColorRed and finishColorVarianceRed. The finish
    // variance is fixed at 0, so particles of one style all fade towards the same colour.
    for (int c = 0; c < 4; ++c) {
        r(std::string("startColor") + channel[c], s.start[c]);
        r(std::string("startColorVariance") + channel[c], s.startVar[c]);
        r(std::string("finishColor") + channel[c], s.finish[c]);
        r(std::string("finishColorVariance") + channel[c], 0);
    }
    r("finishParticleSize", s.finishSize);
    r("finishParticleSizeVariance", 0);
    r("gravityx", s.gravityX);
    r("gravityy", s.gravityY);
    i("maxParticles", s.maxParticles);
    r("maxRadius", 0);
    r("maxRadiusVariance", 0);
    r("minRadius", 0);
    r("particleLifespan", s.life);
    r("particleLifespanVariance", s.lifeVar);
    r("radialAccelVariance", 0);
    r("radialAcceleration", 0);
    r("rotatePerSecond", 0);
    r("rotatePerSecondVariance", 0);
    r("rotationEnd", 0);
    r("rotationEndVariance", 0);
    r("rotationStart", 0);
    r("rotationStartVariance", 0);
    r("sourcePositionVariancex", s.sourceVarX);
    r("sourcePositionVariancey", s.sourceVarY);
    r("sourcePositionx", 0);
    r("sourcePositiony", 0);
    r("speed", s.speed);
    r("speedVariance", s.speedVar);
    r("startParticleSize", s.startSize);
    r("startParticleSizeVariance", s.startSizeVar);
    r("tangentialAccelVariance", 0);
    r("tangentialAcceleration", 0);
    // Drops the extension from the last dot on. Without a dot rfind returns npos, and substr then
    // keeps the whole name.
    keys["configName"] = "<string>" + e.file.substr(0, e.file.rfind('.')) + "</string>";
    keys["textureFileName"] = std::string("<string>") + kParticleTexture + "</string>";

    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // The map sorts by character code, so the order of the calls above has no effect on the file.
    // Capitals sort before small letters, which puts sourcePositionVariancex ahead of
    // sourcePositionx.
    for (const auto& [k, v] : keys) x += "\t<key>" + k + "</key>\n\t" + v + "\n";
    x += "</dict>\n</plist>\n";
    // Copies just the characters of the text, without a terminating zero.
    return Bytes(x.begin(), x.end());
}

}  // namespace assetgen
