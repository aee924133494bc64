// Asset files made to hurt: pictures claiming billions of pixels or costing
// their decoder far more work than their pixels (scans, chunks, surplus
// data, a file far larger than its picture), a list
// nested a hundred thousand deep, numbers no effect needs, a pipe or a folder
// under an asset's name. Each gives one clear log line and the missing-asset
// placeholder (an empty result, listed in the report), or a capped effect.
#include <SDL.h>
#include <sys/stat.h>
#include <zlib.h>

#include <functional>
#include <random>

#include "MediaFixture.h"
#include "ParticleTestSupport.h"
#include "PictureBytes.h"
#include "engine/media/Font.h"
#include "engine/media/ParticleConfig.h"
#include "engine/scene/ParticleSystem.h"
#include "support/Emulation.h"

using engine::ImageCache;
using engine::ParticleConfig;
using media_test::MediaTest;
using particles_test::Dict;

namespace {

using picture_bytes::bigEndian32;
using picture_bytes::pngChunk;

// A PNG whose header claims w x h, followed by `dataBytes` of compressed rows.
std::string pngClaiming(uint32_t w, uint32_t h, size_t dataBytes) {
    // The length 5 is given because the literal holds zero bytes, which would otherwise end the
    // string early.
    std::string ihdr = bigEndian32(w) + bigEndian32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    // A fixed seed makes the same file on every run. The bytes are random, not real compressed
    // rows, so the expected message about the size can come only from the header.
    std::mt19937 rng(1);
    std::string data(dataBytes, '\0');
    for (char& c : data) c = char(rng());
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", data) +
           pngChunk("IEND", "");
}

// A w x h PNG of one grey whose image data, after its rows, goes on with
// `surplusMiB` MiB of zeros: one flushed piece of compressed zeros repeated,
// so a file of about 1 KB a MiB.
std::string pngWithSurplus(uint32_t w, uint32_t h, int surplusMiB) {
    const std::string rows = [&] {
        std::string r;
        for (uint32_t y = 0; y < h; ++y) r += '\0' + std::string(w * 4, '\x40');
        return r;
    }();
    const std::string zeros(1 << 20, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    auto flushed = [&z](const std::string& in) {
        std::string out(in.size() / 64 + 4096, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FULL_FLUSH);  // byte aligned, nothing refers back past it
        EXPECT_EQ(z.avail_in, 0u);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    std::string data = flushed(rows);
    const std::string piece = flushed(zeros);
    deflateEnd(&z);
    uLong adler = adler32(0, reinterpret_cast<const Bytef*>(rows.data()), uInt(rows.size()));
    const uLong adlerZeros = adler32(0, reinterpret_cast<const Bytef*>(zeros.data()), uInt(zeros.size()));
    for (int i = 0; i < surplusMiB; ++i) {
        data += piece;
        adler = adler32_combine(adler, adlerZeros, z_off_t(zeros.size()));
    }
    data += std::string("\x01\x00\x00\xff\xff", 5) + bigEndian32(uint32_t(adler));  // the last, empty block
    const std::string ihdr = bigEndian32(w) + bigEndian32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", data) +
           pngChunk("IEND", "");
}

// A small valid PNG with `count` text chunks of `bytes` each after its header.
std::string pngWithText(uint32_t side, int count, size_t bytes) {
    const std::string png = pngWithSurplus(side, side, 0);
    const size_t afterHeader = 8 + 25;
    std::string text;
    for (int i = 0; i < count; ++i)
        text += pngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(bytes, 'x'));
    return png.substr(0, afterHeader) + text + png.substr(afterHeader);
}

// A 64 x 64 progressive JPEG whose last scan is followed by `extraScans`
// empty ones (a scan header and no data), each costing the decoder a pass.
std::string jpegWithEmptyScans(int extraScans) {
    const std::string jpeg =
        picture_bytes::encodeJpeg(64, 64, 3, true, std::vector<unsigned char>(64 * 64 * 3, 0x80));
    const size_t lastScan = jpeg.rfind("\xFF\xDA");
    const size_t headerBytes = 2 + (size_t(uint8_t(jpeg[lastScan + 2])) << 8 | uint8_t(jpeg[lastScan + 3]));
    const std::string emptyScan = jpeg.substr(lastScan, headerBytes);
    std::string scans;
    for (int i = 0; i < extraScans; ++i) scans += emptyScan;
    return jpeg.substr(0, jpeg.size() - 2) + scans + "\xFF\xD9";
}

// A JPEG whose frame header, after a comment, claims w x h.
std::string jpegClaiming(uint16_t w, uint16_t h) {
    std::string comment = "made by hand";
    std::string out = "\xFF\xD8";
    out += "\xFF\xFE";
    // The stored length includes its own two bytes: 12 letters give 14, written high byte first. A
    // wrong value would send the reader to the wrong place when it steps over the comment to find
    // the frame header.
    out += char((comment.size() + 2) >> 8);
    out += char(comment.size() + 2);
    out += comment;
    out += std::string("\xFF\xC0\x00\x11\x08", 5);
    // Height comes before width, the reverse of the parameters: for 60000 x 50000 the bytes are C3
    // 50, then EA 60.
    out += {char(h >> 8), char(h), char(w >> 8), char(w)};
    out += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return out + std::string(1000, '\0');
}

// A binary list of arrays each holding the next one, `depth` deep.
std::string deepBinaryList(uint32_t depth) {
    // Object i takes five bytes, a marker and the four-byte number of object i + 1, so it starts
    // at 8 + 5 * i. With a depth of 2 the arrays start at 8 and 13, the innermost value at 18 and
    // the offset table at 20.
    std::string body = "bplist00";
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < depth; ++i) {
        offsets.push_back(uint32_t(body.size()));
        body += char(0xA1);
        body += bigEndian32(i + 1);
    }
    // The last array refers to object number `depth`, so one plain value has to follow the arrays
    // or that reference would lead nowhere.
    offsets.push_back(uint32_t(body.size()));
    body += "\x10\x01";
    const uint64_t table = body.size();
    for (uint32_t o : offsets) body += bigEndian32(o);
    // The two fours give the width of an offset and of an object number, and must agree with the
    // four-byte numbers written above.
    body += std::string(6, '\0') + "\x04\x04";
    // The trailer ends with three 64-bit numbers, each written as two halves: how many objects
    // there are (the arrays and the innermost value), which one is the top, and where the offset
    // table starts.
    for (uint64_t v : {uint64_t(depth) + 1, uint64_t(0), table})
        body += bigEndian32(uint32_t(v >> 32)) + bigEndian32(uint32_t(v));
    return body;
}

// All arrays are closed again, so the text is well formed and its depth is the only reason to
// refuse it. A reader that calls itself for each level without a limit could run out of stack
// here.
std::string deepXmlList(int depth) {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>";
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s + "</dict></plist>";
}

struct HostileAssets : MediaTest {};

TEST_F(HostileAssets, AreRefusedWithOneLineAndAPlaceholder) {
    enum class Load { Image, Particles, Font };
    struct Case {
        const char* what;
        const char* file;
        Load load;
        std::function<void(const std::string& path)> make;
        const char* logged;    // part of the only log line
        const char* reported;  // the missing-asset entry
    };
    auto bytes = [](std::string b) { return [b](const std::string& p) { std::ofstream(p, std::ios::binary) << b; }; };
    auto list = [&](Dict d, bool binary) { return bytes(particles_test::serialise(d, binary)); };
    auto withTexture = [](std::string picture) {
        Dict d = particles_test::baseDict();
        d["textureImageData"] = particles_test::base64(particles_test::compress(picture));
        return d;
    };
    const auto pipe = [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); };
    const auto folder = [](const std::string& p) { ASSERT_TRUE(std::filesystem::create_directory(p)); };

    const Case cases[] = {
        {"a 48 KB PNG claiming 20000 x 20000", "h_huge.png", Load::Image, bytes(pngClaiming(20000, 20000, 48 << 10)),
         "cannot use image h_huge.png: 20000 x 20000 pixels is over the limit of 8192 on a side", "h_huge.png"},
        {"a PNG header claiming 100000 x 100000", "h_header.png", Load::Image, bytes(pngClaiming(100000, 100000, 0)),
         "100000 x 100000 pixels is over the limit of 8192 on a side", "h_header.png"},
        {"a PNG within the side but over the pixels", "h_wide.png", Load::Image, bytes(pngClaiming(8192, 4096, 64)),
         "8192 x 4096 pixels is over the limit of 16777216 in one picture", "h_wide.png"},
        {"a JPEG claiming 60000 x 50000", "h_huge.jpg", Load::Image, bytes(jpegClaiming(60000, 50000)),
         "60000 x 50000 pixels is over the limit", "h_huge.jpg"},
        {"a picture of no known format", "h_what.png", Load::Image, bytes("GIF89a" + std::string(100, '\x01')),
         "not a PNG, JPEG or BMP file", "h_what.png"},
        {"a progressive JPEG with 200 empty scans", "h_scans.jpg", Load::Image, bytes(jpegWithEmptyScans(200)),
         "cannot use image h_scans.jpg: JPEG: more than 64 scans", "h_scans.jpg"},
        {"a PNG with 100 text chunks", "h_texts.png", Load::Image, bytes(pngWithText(8, 100, 100)),
         "cannot use image h_texts.png: PNG: more than 64 chunks beside the image data", "h_texts.png"},
        {"a PNG with a 2 MiB text chunk", "h_text.png", Load::Image, bytes(pngWithText(1024, 1, 2 << 20)),
         "cannot use image h_text.png: PNG: a tEXt chunk of 2097160 bytes is over the limit of 1048576",
         "h_text.png"},
        {"a PNG whose image data goes on for 1 GiB", "h_surplus.png", Load::Image,
         bytes(pngWithSurplus(64, 64, 1024)), "is over the limit of 299008 for 64 x 64 pixels", "h_surplus.png"},
        {"a PNG of the file size its pixels allow whose image data goes on for 512 MiB", "h_surplus2.png",
         Load::Image, bytes(pngWithSurplus(256, 256, 512)),
         "cannot use image h_surplus2.png: PNG: the image data goes on past the picture", "h_surplus2.png"},
        {"a small PNG followed by a 100 MB hole", "h_hole.png", Load::Image,
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << pngWithSurplus(8, 8, 0);
             std::filesystem::resize_file(p, 100 << 20);  // sparse: nothing written
         },
         "cannot use image h_hole.png: a file of 104857600 bytes is over the limit of 262720 for 8 x 8 pixels",
         "h_hole.png"},
        {"an embedded PNG claiming 20000 x 20000", "p_hugetex.plist", Load::Particles,
         list(withTexture(pngClaiming(20000, 20000, 4096)), false),
         "embedded texture cannot be used: 20000 x 20000 pixels is over the limit", "p_hugetex.plist#dot.png"},
        {"an embedded PNG header claiming 100000 x 100000", "p_hugetex2.plist", Load::Particles,
         list(withTexture(pngClaiming(100000, 100000, 0)), true), "100000 x 100000 pixels is over the limit",
         "p_hugetex2.plist#dot.png"},
        {"a binary list 100000 deep", "p_deep.plist", Load::Particles, bytes(deepBinaryList(100000)),
         "bad particles p_deep.plist: values nested deeper than 16", "p_deep.plist"},
        {"an XML list 100000 deep", "p_deepxml.plist", Load::Particles, bytes(deepXmlList(100000)),
         "bad particles p_deepxml.plist: values nested deeper than 16", "p_deepxml.plist"},
        {"a list of more than 100000 values", "p_wide.plist", Load::Particles,
         bytes("<plist><array>" + [] {
             std::string s;
             for (int i = 0; i < 200001; ++i) s += "<true/>";
             return s;
         }() + "</array></plist>"),
         "more than 100000 values", "p_wide.plist"},
        {"a named pipe under a picture's name", "h_pipe.png", Load::Image, pipe, "missing image: h_pipe.png",
         "h_pipe.png"},
        {"a named pipe under a list's name", "p_pipe.plist", Load::Particles, pipe,
         "missing particles: p_pipe.plist", "p_pipe.plist"},
        {"a named pipe under a font's name", "f_pipe.ttf", Load::Font, pipe, "missing font: f_pipe.ttf",
         "f_pipe.ttf"},
        {"a folder under a picture's name", "h_dir.png", Load::Image, folder, "missing image: h_dir.png",
         "h_dir.png"},
        {"a folder under a list's name", "p_dir.plist", Load::Particles, folder, "missing particles: p_dir.plist",
         "p_dir.plist"},
        {"a device under a picture's name", "h_zero.png", Load::Image,
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "missing image: h_zero.png",
         "h_zero.png"},
    };
    // Every case, then each picture again decoded ahead on the prefetch
    // worker (which must not block on a pipe or hang on a device either):
    // the same one line and report.
    for (bool ahead : {false, true}) {
        if (ahead && !testing_support::emulator().empty()) continue;  // no worker thread there
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when asked for");
        ImageCache::instance().clear();
        for (const Case& c : cases) {
            if (ahead && c.load != Load::Image) continue;  // only pictures are decoded ahead
            SCOPED_TRACE(c.what);
            h.log().clear();
            engine::MissingAssets::instance().clear();
            if (!ahead) c.make(path(c.file));
            if (ahead) {
                ImageCache::instance().prefetch(c.file);
                ImageCache::instance().waitForPrefetch();
            }
            for (int attempt = 0; attempt < 2; ++attempt) {  // and once more: no second line
                switch (c.load) {
                case Load::Image: EXPECT_FALSE(ImageCache::instance().get(c.file)); break;
                case Load::Particles: {
                    auto config = engine::loadParticleConfig(c.file);
                    if (config) {
                        EXPECT_FALSE(config->texture);
                    }
                    break;
                }
                case Load::Font: EXPECT_FALSE(engine::renderText(c.file, 20, "hello", {0, 0, 0})); break;
                }
            }
            ASSERT_EQ(h.logLines().size(), 1u);
            EXPECT_NE(h.logLines()[0].find(c.logged), std::string::npos) << h.logLines()[0];
            EXPECT_EQ(engine::MissingAssets::instance().names(), std::vector<std::string>{c.reported});
        }
    }
    EXPECT_EQ(ImageCache::instance().pixels(), 0);
}

// Numbers beyond any real effect are clamped, each named in the one warning;
// the system then runs within the caps.
TEST_F(HostileAssets, HugeParticleNumbersAreCapped) {
    // `changes` is laid over a working base list, and the numbers after it are what the parser
    // should hand back once everything is clamped.
    struct Case {
        const char* what;
        Dict changes;
        int maxParticles;
        float rate, startSize;
        const char* warning;
    };
    // The cap on the count shrinks as particles grow: 280 at size 200 cover 11.2 million pixels,
    // 10 at size 1024 about 10.5 million. In the last case the rate is worked out as count over
    // life, 100 / 0.000001 = 100000000, and only then clamped. The long number in the first
    // warning is the float nearest to 1e30, printed in full.
    const Case cases[] = {
        {"a count of 1e30 and a rate of 1e6", {{"maxParticles", 1e30}, {"emissionRate", 1e6}}, 10000, 10000, 10,
         "\"maxParticles\" 1000000015047466219876688855040 clamped to 10000; \"emissionRate\" 1000000 clamped to "
         "10000"},
        {"huge particles", {{"startParticleSize", 1e6}, {"finishParticleSize", 1e6}, {"maxParticles", 5000.0}}, 10,
         60, 1024, "\"startParticleSize\" 1000000 clamped to 1024"},
        {"a count that covers the screen too often", {{"startParticleSize", 200.0}, {"maxParticles", 9000.0}}, 280,
         60, 200, "\"maxParticles\" 9000 clamped to 280"},
        {"a variance as large, below zero", {{"startParticleSizeVariance", -1e6}, {"maxParticles", 5000.0}}, 10,
         60, 10, "\"startParticleSizeVariance\" 1000000 clamped to 1024"},
        {"a rate from a tiny life", {{"particleLifespan", 1e-6}, {"emissionRate", 0.0}}, 100, 10000, 10,
         "\"emissionRate\" 100000000 clamped to 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dict d = particles_test::baseDict();
        for (const auto& [k, v] : c.changes) d[k] = v;
        const std::string bytes = particles_test::serialise(d, true);
        engine::ParticleParse p;
        // Clamping is not an error: parsing succeeds and what was changed goes into the warning.
        ASSERT_TRUE(engine::parseParticleConfig(bytes.data(), bytes.size(), p)) << p.error;
        EXPECT_EQ(p.config.maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(p.config.emissionRate, c.rate);
        EXPECT_FLOAT_EQ(p.config.startSize, c.startSize);
        // Only the magnitude is checked, as a variance may be negative.
        EXPECT_LE(std::fabs(p.config.startSizeVar), ParticleConfig::kMaxParticleSize);
        EXPECT_NE(p.warning.find(c.warning), std::string::npos) << p.warning;

        // Run for a while: never more particles than the cap.
        writeBytes("p_capped.plist", bytes);
        h.log().clear();
        auto ps = engine::ParticleSystem::create("p_capped.plist");
        ASSERT_TRUE(ps->isValid());
        // However many values were clamped, the log gets a single line.
        EXPECT_EQ(h.logLines().size(), 1u);
        for (int frame = 0; frame < 120; ++frame) {
            ps->update(float(engine::Director::kFrameStep));
            ASSERT_LE(ps->particleCount(), c.maxParticles);
        }
        // Without this a system that never emitted anything would pass the check on the cap.
        EXPECT_GT(ps->particleCount(), 0);
        // The next case uses the same file name, so neither the file nor cached pictures may carry
        // over.
        std::filesystem::remove(path("p_capped.plist"));
        ImageCache::instance().clear();
    }
}

// Within the limits pictures still load: the largest allowed side, and the
// budget for all pictures, after which the next one is refused; the same
// when the pictures were decoded ahead (the budget is charged as the cache
// takes each one over).
TEST_F(HostileAssets, PicturesWithinTheLimitsLoadUntilTheBudgetIsSpent) {
    // Four pictures of 4096 x 4096 fill the budget less the tall one, so the fourth is refused.
    writeSolid("h_tall.png", 1, engine::kMaxImageSide);
    // One such picture has 16777216 pixels, exactly the limit for a single picture, and is still
    // accepted. Four come to 67108864, the whole budget, so the 8192 pixels of the tall one are
    // what pushes the fourth over.
    const int side = 4096;
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(big, nullptr, SDL_MapRGBA(big->format, 9, 8, 7, 255));
    ASSERT_EQ(IMG_SavePNG(big, path("h_big.png").c_str()), 0);
    SDL_FreeSurface(big);
    std::string png = readBytes("h_big.png");
    const std::string bigFiles[] = {"h_big0.png", "h_big1.png", "h_big2.png", "h_big3.png"};
    // The same bytes go under four names because the cache goes by path: one name asked for four
    // times would be charged once.
    for (const auto& b : bigFiles) writeBytes(b, png);

    for (bool ahead : {false, true}) {
        if (ahead && !testing_support::emulator().empty()) continue;  // no worker thread there
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when asked for");
        auto& cache = ImageCache::instance();
        cache.clear();
        engine::MissingAssets::instance().clear();
        auto tall = cache.get("h_tall.png");
        ASSERT_TRUE(tall);
        EXPECT_EQ(tall->height, engine::kMaxImageSide);
        EXPECT_EQ(cache.pixels(), engine::kMaxImageSide);
        if (ahead) {
            // The worker may hold four pictures of this size, so all four can be decoded ahead and
            // the last is refused only when get() takes it over.
            for (const auto& b : bigFiles) cache.prefetch(b);
            cache.waitForPrefetch();
        }
        // The returned pictures are dropped at once; the cache keeps them, so their pixels stay
        // charged.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(cache.get(bigFiles[i])) << i;
        h.log().clear();
        EXPECT_FALSE(cache.get("h_big3.png"));
        ASSERT_EQ(h.logLines().size(), 1u);
        EXPECT_NE(h.logLines()[0].find("would pass the budget of 67108864 decoded pixels"), std::string::npos)
            << h.logLines()[0];
        EXPECT_TRUE(reportedMissing("h_big3.png"));
        // The refused picture adds nothing: 8192 + 3 * 16777216 = 50339840.
        EXPECT_EQ(cache.pixels(), engine::kMaxImageSide + 3 * int64_t(side) * side);
    }
}

}  // namespace
