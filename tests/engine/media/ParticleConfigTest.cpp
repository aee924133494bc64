/*
 * Checks how particle settings are read from property lists, from raw bytes up to a loaded
 * texture. Tests start from a valid dictionary, change a few keys, serialise it as XML or binary
 * and parse the result, looking at the error, the warning or the settings. The later tests cover
 * the stages of an embedded picture, base64 and then decompression, and finally
 * loadParticleConfig, which reads a list from an asset folder and attaches the texture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ParticleTestSupport.h"
#include "engine/core/Log.h"
#include "engine/media/ParticleConfig.h"

using engine::Blend;
using engine::ParticleConfig;
using engine::ParticleParse;
using namespace particles_test;

namespace {

// Passes the length along with the pointer, because binary lists may contain zero bytes that would
// end a C string early.
ParticleParse parse(const std::string& bytes) {
    ParticleParse p;
    engine::parseParticleConfig(bytes.data(), bytes.size(), p);
    return p;
}

// Builds on the valid base dictionary. A setting and its variance get different values (speed 120
// and 20, say), so a parser that mixed up the two would be caught.
Dict fullDict() {
    Dict d = baseDict();
    // An explicit rate takes precedence, so it has to go for the derived rate to be tested.
    d.erase("emissionRate");
    d["emitterType"] = 1.0;
    d["maxParticles"] = 50.0;
    d["duration"] = 2.5;
    d["particleLifespan"] = 2.0;
    d["particleLifespanVariance"] = 0.5;
    d["angle"] = 45.0;
    d["angleVariance"] = 10.0;
    d["speed"] = 120.0;
    d["speedVariance"] = 20.0;
    d["gravityx"] = 3.0;
    d["gravityy"] = -40.0;
    d["radialAcceleration"] = 5.0;
    d["radialAccelVariance"] = 1.0;
    d["tangentialAcceleration"] = 6.0;
    d["tangentialAccelVariance"] = 2.0;
    d["startParticleSizeVariance"] = 4.0;
    d["finishParticleSize"] = -1.0;
    d["finishParticleSizeVariance"] = 3.0;
    d["startColorRed"] = 0.25;
    d["startColorVarianceAlpha"] = 0.125;
    d["finishColorGreen"] = 0.5;
    d["finishColorVarianceBlue"] = 0.75;
    d["sourcePositionVariancex"] = 7.0;
    d["sourcePositionVariancey"] = 8.0;
    d["rotationStart"] = 15.0;
    d["rotationStartVariance"] = 5.0;
    d["rotationEnd"] = 90.0;
    d["rotationEndVariance"] = 9.0;
    d["maxRadius"] = 100.0;
    d["maxRadiusVariance"] = 11.0;
    d["minRadius"] = 12.0;
    d["rotatePerSecond"] = 30.0;
    d["rotatePerSecondVariance"] = 13.0;
    // Stored as integers while the other numbers here are reals, so one list exercises both number
    // types.
    d["blendFuncSource"] = int64_t(770);
    d["blendFuncDestination"] = int64_t(1);
    return d;
}

}  // namespace

TEST(ParticleConfig, XmlAndBinaryListsGiveTheSameSettings) {
    for (bool binary : {false, true}) {
        // Adds the format to failure messages, since the same checks run for both.
        SCOPED_TRACE(binary ? "binary" : "xml");
        ParticleParse p = parse(serialise(fullDict(), binary));
        ASSERT_TRUE(p.error.empty()) << p.error;
        const ParticleConfig& c = p.config;
        EXPECT_EQ(c.mode, ParticleConfig::Mode::Radial);
        EXPECT_EQ(c.maxParticles, 50);
        EXPECT_FLOAT_EQ(c.duration, 2.5f);
        EXPECT_FLOAT_EQ(c.life, 2.0f);
        EXPECT_FLOAT_EQ(c.lifeVar, 0.5f);
        EXPECT_FLOAT_EQ(c.emissionRate, 25.0f);  // maxParticles / particleLifespan
        EXPECT_FLOAT_EQ(c.angle, 45);
        EXPECT_FLOAT_EQ(c.angleVar, 10);
        EXPECT_FLOAT_EQ(c.speed, 120);
        EXPECT_FLOAT_EQ(c.speedVar, 20);
        EXPECT_EQ(c.gravity, engine::Point(3, -40));
        EXPECT_FLOAT_EQ(c.radialAccel, 5);
        EXPECT_FLOAT_EQ(c.radialAccelVar, 1);
        EXPECT_FLOAT_EQ(c.tangentialAccel, 6);
        EXPECT_FLOAT_EQ(c.tangentialAccelVar, 2);
        // fullDict sets only the variance of the start size, so this 10 does not come from the
        // values listed there.
        EXPECT_FLOAT_EQ(c.startSize, 10);
        EXPECT_FLOAT_EQ(c.startSizeVar, 4);
        EXPECT_FLOAT_EQ(c.endSize, -1);
        EXPECT_FLOAT_EQ(c.endSizeVar, 3);
        EXPECT_FLOAT_EQ(c.startColor.r, 0.25f);
        EXPECT_FLOAT_EQ(c.startColorVar.a, 0.125f);
        EXPECT_FLOAT_EQ(c.endColor.g, 0.5f);
        EXPECT_FLOAT_EQ(c.endColorVar.b, 0.75f);
        EXPECT_EQ(c.sourcePosVar, engine::Point(7, 8));
        EXPECT_FLOAT_EQ(c.startSpin, 15);
        EXPECT_FLOAT_EQ(c.startSpinVar, 5);
        EXPECT_FLOAT_EQ(c.endSpin, 90);
        EXPECT_FLOAT_EQ(c.endSpinVar, 9);
        // The names change on the way: maxRadius becomes the start radius and minRadius the end
        // radius, so particles travel inwards from 100 to 12.
        EXPECT_FLOAT_EQ(c.startRadius, 100);
        EXPECT_FLOAT_EQ(c.startRadiusVar, 11);
        EXPECT_FLOAT_EQ(c.endRadius, 12);
        EXPECT_FLOAT_EQ(c.rotatePerSecond, 30);
        EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 13);
        EXPECT_EQ(c.blend, Blend::Additive);
        EXPECT_EQ(c.textureFile, "dot.png");
        // These two bytes open a gzip stream. The parser has undone the base64 but not the
        // compression, which inflateImageBytes handles separately. The explicit length keeps the
        // comparison to two bytes.
        EXPECT_EQ(p.embeddedImage.substr(0, 2), std::string("\x1f\x8b", 2));
    }
}

// The way designer tools write lists by hand: integers, negative integers,
// a missing optional key and whitespace inside the embedded data.
TEST(ParticleConfig, HandWrittenXml) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "  <key>emitterType</key><integer>0</integer>\n"
        "  <key>maxParticles</key><integer>30</integer>\n"
        "  <key>duration</key><integer>-1</integer>\n"
        "  <key>particleLifespan</key><real>0.5</real>\n"
        "  <key>gravityy</key><integer>-300</integer>\n"
        "  <key>blendFuncSource</key><integer>1</integer>\n"
        "  <key>blendFuncDestination</key><integer>771</integer>\n"
        "  <key>textureImageData</key><string>H4sI\n  AAAA</string>\n"
        "</dict></plist>\n";
    ParticleParse p = parse(xml);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.config.maxParticles, 30);
    EXPECT_FLOAT_EQ(p.config.duration, -1);
    EXPECT_FLOAT_EQ(p.config.gravity.y, -300);
    // No rate is given, so it is derived: 30 particles / 0.5 seconds = 60 per second.
    EXPECT_FLOAT_EQ(p.config.emissionRate, 60);
    EXPECT_EQ(p.config.blend, Blend::Alpha);
    EXPECT_FLOAT_EQ(p.config.endSize, -1);  // absent: keeps the start size
    // With the line break and spaces dropped, the text is "H4sIAAAA": eight base64 characters,
    // hence six bytes. The length is spelled out because the last three are zero and would cut the
    // literal short.
    EXPECT_EQ(p.embeddedImage, std::string("\x1f\x8b\x08\x00\x00\x00", 6));
}

// A destination of 1 is not enough for additive blending: 770/1 and 1/1 give Additive, but 0/1
// falls back to Alpha, as do the pairs ending in 771.
TEST(ParticleConfig, BlendPairs) {
    struct Case { int64_t src, dst; Blend expected; };
    const Case cases[] = {
        {770, 1, Blend::Additive}, {1, 1, Blend::Additive}, {770, 771, Blend::Alpha},
        {1, 771, Blend::Alpha},    {0, 1, Blend::Alpha},
    };
    for (const auto& c : cases) {
        Dict d = baseDict();
        d["blendFuncSource"] = c.src;
        d["blendFuncDestination"] = c.dst;
        EXPECT_EQ(parse(serialise(d, false)).config.blend, c.expected) << c.src << "/" << c.dst;
    }
}

TEST(ParticleConfig, ExplicitEmissionRateWins) {
    Dict d = baseDict();
    d["emissionRate"] = 7.5;
    EXPECT_FLOAT_EQ(parse(serialise(d, true)).config.emissionRate, 7.5f);
    // The same dictionary without the key falls back to 100 / 4 = 25, which shows that 7.5 came
    // from the key and not from the division.
    d.erase("emissionRate");
    d["maxParticles"] = 100.0;
    d["particleLifespan"] = 4.0;
    EXPECT_FLOAT_EQ(parse(serialise(d, true)).config.emissionRate, 25.0f);
}

TEST(ParticleConfig, UnusableListsAreRejectedWithAReason) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinity are written to binary lists only.
    struct Case { const char* what; const char* key; Value value; bool erase = false; bool binaryOnly = false; };
    const Case cases[] = {
        {"missing count", "maxParticles", 0.0, true, false},
        {"missing life", "particleLifespan", 0.0, true, false},
        {"negative count", "maxParticles", -5.0, false},
        {"negative integer count", "maxParticles", int64_t(-5), false},
        {"zero count", "maxParticles", 0.0, false},
        {"not a number", "speed", nan, false, true},
        {"infinite", "gravityy", inf, false, true},
        {"huge", "speed", 1e30, false},
        {"unknown emitter type", "emitterType", 2.0, false},
        {"no life", "particleLifespan", 0.0, false},
        {"negative life", "particleLifespan", -1.0, false},
        {"text where a number goes", "angle", std::string("north"), false},
        {"negative rate", "emissionRate", -3.0, false},
    };
    for (const auto& c : cases) {
        // A fresh valid dictionary per case means that exactly one key is wrong, so the error can
        // only be about that key.
        Dict d = baseDict();
        if (c.erase) d.erase(c.key);
        else d[c.key] = c.value;
        for (bool binary : {false, true}) {
            // Thirteen cases in two formats, less the two that are binary only, make 24 parses.
            if (!binary && c.binaryOnly) continue;
            ParticleParse p = parse(serialise(d, binary));
            EXPECT_FALSE(p.error.empty()) << c.what << (binary ? " (binary)" : " (xml)");
            // A rejection must also name the offending key, so that whoever edits the list can
            // find it.
            EXPECT_NE(p.error.find(c.key), std::string::npos) << c.what << ": " << p.error;
        }
    }
}

TEST(ParticleConfig, BytesThatAreNoDictionaryAreRejected) {
    // Used below for a list cut in half. A binary property list keeps its trailer at the end, so
    // the cut removes the part that tells a reader where the objects are.
    std::string bin = serialise(baseDict(), true);
    const std::string cases[] = {
        "",
        "hello",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><real>1</real></array></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>",
        bin.substr(0, bin.size() / 2),
        std::string("bplist00") + std::string(40, '\xff'),
    };
    // The inputs fail at different depths: nothing to read, plain text, sound XML with an array at
    // the top, XML that stops after a key, half a binary list, and a binary header followed by 40
    // bytes of 0xff. The last is long enough to hold a trailer, but its offsets point far outside
    // the data.
    for (const auto& bytes : cases) {
        ParticleParse p = parse(bytes);
        // Shows 40 bytes at most, to keep a failure message readable.
        EXPECT_FALSE(p.error.empty()) << "bytes: " << bytes.substr(0, 40);
    }
}

TEST(ParticleConfig, HugeCountIsClampedWithAWarning) {
    // Counts beyond every integer type still name the count that was asked for.
    struct Case { double count; const char* warning; } cases[] = {
        {1e6, "\"maxParticles\" 1000000 clamped to 10000"},
        {1e30, "\"maxParticles\" 1000000015047466219876688855040 clamped to 10000"},
    };
    for (const auto& c : cases) {
        Dict d = baseDict();
        d["maxParticles"] = c.count;
        ParticleParse p = parse(serialise(d, false));
        // An excessive count is a warning, not an error, and the list stays usable. This differs
        // from "speed", where 1e30 is rejected outright.
        EXPECT_TRUE(p.error.empty());
        EXPECT_EQ(p.config.maxParticles, ParticleConfig::kMaxParticlesCap);
        EXPECT_EQ(p.warning, c.warning);
    }
}

TEST(ParticleConfig, EmbeddedDataDecoding) {
    // Ends in bytes that are not text, so a decoder that treats its output as characters would
    // show up.
    const std::string data = "any picture bytes \x01\x02\xff";
    std::string out;
    ASSERT_TRUE(engine::decodeBase64(base64(data), out));
    EXPECT_EQ(out, data);
    // Line breaks as written by tools are ignored.
    std::string wrapped = base64(data);
    // Lands after the first group of four characters, in the way tools wrap long data.
    wrapped.insert(4, "\n  ");
    ASSERT_TRUE(engine::decodeBase64(wrapped, out));
    EXPECT_EQ(out, data);
    // The dollar sign is outside the base64 alphabet and is refused, unlike whitespace, which is
    // skipped.
    EXPECT_FALSE(engine::decodeBase64("ab$d", out));
    // Five characters leave one over after a group of four; its 6 bits cannot make up a byte.
    EXPECT_FALSE(engine::decodeBase64("abcde", out));  // cut short

    // In zlib's window-bits convention 31 asks for a gzip wrapper and 15 for a zlib one; the
    // reader has to recognise both by itself.
    for (int bits : {31, 15}) {
        ASSERT_TRUE(engine::inflateImageBytes(compress(data, bits), out)) << bits;
        EXPECT_EQ(out, data);
    }
    std::string raw = "\x89PNG raw picture";
    // Bytes that do not start like a compressed stream are passed through unchanged, so a list may
    // embed a picture without compressing it.
    ASSERT_TRUE(engine::inflateImageBytes(raw, out));
    EXPECT_EQ(out, raw);

    std::string gz = compress(data);
    EXPECT_FALSE(engine::inflateImageBytes(gz.substr(0, gz.size() / 2), out));  // truncated
    std::string corrupt = gz;
    // The first ten bytes, the length of a plain gzip header, stay intact. The data is therefore
    // still taken for a compressed stream and fails while unpacking, instead of passing through as
    // raw bytes.
    for (size_t i = 10; i < corrupt.size(); ++i) corrupt[i] = char(~corrupt[i]);
    EXPECT_FALSE(engine::inflateImageBytes(corrupt, out));
    // A small stream that unpacks past the limit is refused.
    EXPECT_FALSE(engine::inflateImageBytes(compress(std::string(1 << 20, 'a')), out, 1 << 16));
}

TEST(ParticleConfig, LoadsTheEmbeddedTextureIntoTheImageCache) {
    AssetDir dir;
    dir.write("p_embedded.plist", baseDict(), true);
    // Starts capturing before the load, so that the empty log below covers the whole path from
    // list to texture.
    engine::LogCapture log;
    auto c = engine::loadParticleConfig("p_embedded.plist");
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->texture);
    EXPECT_EQ(c->texture->width, 8);
    EXPECT_EQ(c->texture->height, 4);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ParticleConfig, TextureByFileName) {
    AssetDir dir;
    dir.write("dot.bmp", bmpBytes(5, 6));
    Dict d = baseDict();
    // With the embedded picture gone, the file name is the only source left. The width of 5,
    // against 8 for the embedded picture in the test above, confirms which one was used.
    d.erase("textureImageData");
    d["textureFileName"] = std::string("dot.bmp");
    dir.write("p_named.plist", d);
    auto c = engine::loadParticleConfig("p_named.plist");
    ASSERT_TRUE(c && c->texture);
    EXPECT_EQ(c->texture->width, 5);
}

// A list whose picture is broken still emits; the picture is reported once.
TEST(ParticleConfig, BrokenEmbeddedTextureLeavesAWorkingListWithoutPicture) {
    AssetDir dir;
    Dict d = baseDict();
    // The base64 and the compression are both sound, so the failure comes only at the last step,
    // when the unpacked bytes turn out to be no image.
    d["textureImageData"] = base64(compress("not a picture"));
    dir.write("p_badpicture.plist", d);
    engine::LogCapture log;
    auto c = engine::loadParticleConfig("p_badpicture.plist");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->texture);
    EXPECT_EQ(log.lines().size(), 1u);
    // Loading again must not add a second line, so the capture still holds the one from the first
    // load.
    engine::loadParticleConfig("p_badpicture.plist");
    EXPECT_EQ(log.lines().size(), 1u);
}
