// The illustrated pack: assetgen --art renders every picture that names a
// drawing, at its listed size and format, the same bytes on every build, and
// pictures that stack come from one drawing on one canvas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "assets/Pack.h"

namespace fs = std::filesystem;
using assetgen::Entry;
using pack::readAll;

namespace {

struct Header {
    std::string format;  // "png", "jpg" or "" when neither
    int width = 0, height = 0;
    int pngColourType = -1;
};

// Width, height and format from a PNG's IHDR or a JPEG's first frame header.
[[maybe_unused]] Header readHeader(const std::vector<unsigned char>& b) {
    Header h;
    auto be16 = [&](size_t i) { return b[i] << 8 | b[i + 1]; };
    auto be32 = [&](size_t i) { return int(unsigned(b[i]) << 24 | unsigned(b[i + 1]) << 16 | unsigned(b[i + 2]) << 8 | b[i + 3]); };
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() > 29 && std::equal(png, png + 8, b.begin())) {
        h.format = "png";
        h.width = be32(16);
        h.height = be32(20);
        h.pngColourType = b[25];
        return h;
    }
    if (b.size() > 4 && b[0] == 0xff && b[1] == 0xd8) {
        for (size_t i = 2; i + 9 < b.size() && b[i] == 0xff;) {
            unsigned marker = b[i + 1];
            if (marker >= 0xc0 && marker <= 0xc3) {
                h.format = "jpg";
                h.height = be16(i + 5);
                h.width = be16(i + 7);
                return h;
            }
            i += 2 + be16(i + 2);
        }
    }
    return h;
}

#ifdef TEST_ART_PACK_DIR

// The pack the build made, and its report.
const fs::path kPack = TEST_ART_PACK_DIR;

// assetgen --art into a fresh folder; its exit status and report.
int buildPack(const fs::path& out, std::string& report) {
    fs::path log = out;
    log += ".log";
    // fontconfig's lifelong caches are no leak of assetgen's (see the file).
    std::string cmd = std::string("LSAN_OPTIONS=suppressions=") + TEST_SOURCE_DIR + "/assets/generator/lsan.supp " +
                      TEST_ASSETGEN_BIN + " --art " + TEST_SOURCE_DIR + "/assets/art " + TEST_SOURCE_DIR +
                      "/assets/manifest.txt " + out.string() + " >" + log.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(log);
    report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
}

class ArtPack : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("art_pack_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// A fresh build counts what it drew and what it left to the placeholder, and
// names only drawings that exist.
TEST_F(ArtPack, EveryPictureHasADrawingOrIsCountedAsPlaceholder) {
    std::string report;
    ASSERT_EQ(buildPack(dir / "pack", report), 0) << report;
    int drawn = 0, placeholders = 0;
    for (const Entry& e : pack::manifest().entries) {
        if (e.kind != Entry::Kind::Image) continue;
        if (e.art.empty()) {
            ++placeholders;
            continue;
        }
        ++drawn;
        EXPECT_TRUE(fs::is_regular_file(fs::path(TEST_SOURCE_DIR) / "assets/art" / e.art)) << e.file << ": " << e.art;
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"((\d+) pictures drawn, (\d+) still placeholders)"))) << report;
    EXPECT_EQ(std::stoi(m[1]), drawn);
    EXPECT_EQ(std::stoi(m[2]), placeholders);
}

TEST_F(ArtPack, EveryPictureHasItsListedSizeAndFormat) {
    for (const Entry& e : pack::manifest().entries) {
        if (e.kind != Entry::Kind::Image) continue;
        SCOPED_TRACE(e.file);
        Header h = readHeader(readAll(kPack / e.file));
        EXPECT_EQ(h.format, assetgen::lowerExtension(e.file));
        EXPECT_EQ(h.width, e.width);
        EXPECT_EQ(h.height, e.height);
        // PNGs keep alpha: full colour with alpha, or a palette with its transparency.
        if (h.format == "png") {
            EXPECT_TRUE(h.pngColourType == 6 || h.pngColourType == 3) << h.pngColourType;
        }
    }
}

// The build's pack and a second build from scratch hold the same bytes.
TEST_F(ArtPack, TwoBuildsGiveTheSameFiles) {
    std::string report;
    ASSERT_EQ(buildPack(dir / "pack", report), 0) << report;
    std::vector<std::string> a, b;
    for (const auto& de : fs::directory_iterator(kPack))
        if (de.path().filename() != ".stamp") a.push_back(de.path().filename().string());
    for (const auto& de : fs::directory_iterator(dir / "pack")) b.push_back(de.path().filename().string());
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b);
    for (const auto& f : a) EXPECT_TRUE(readAll(kPack / f) == readAll(dir / "pack" / f)) << f;
}

#endif  // TEST_ART_PACK_DIR

// Pictures the scenes stack: each member with its box on the group's shared
// canvas (pixels from its top-left corner).
struct Member {
    const char* file;
    int x, y, w, h;
};
struct Group {
    const char* name;
    int width, height;  // the shared canvas
    std::vector<Member> members;
};

std::vector<Member> sameBox(std::initializer_list<const char*> files, int w, int h) {
    std::vector<Member> m;
    for (const char* f : files) m.push_back({f, 0, 0, w, h});
    return m;
}

const std::vector<Group>& groups() {
    static const std::vector<Group> g = [] {
        std::vector<Group> v = {
            {"Home girl", 240, 400, sameBox({"h_chr_1.png", "h_eyes_open.png", "h_eyes_closed.png"}, 240, 400)},
            {"Home boy", 240, 400, sameBox({"h_chr_2.png", "h_eyes1_open.png", "h_eyes1_closed.png"}, 240, 400)},
            // The scene shows the caps 60 points above the boy.
            {"activity 1 character", 360, 600, {{"p1_chr.png", 0, 60, 360, 540},
                                                {"p1_eyes_open.png", 0, 60, 360, 540},
                                                {"p1_eyes_closed.png", 0, 60, 360, 540},
                                                {"p1_cap.png", 0, 0, 360, 540},
                                                {"p1_cap_2.png", 0, 0, 360, 540}}},
            {"activity 3 character", 1096, 640,
             sameBox({"p3_bar.png", "p3_chr.png", "p3_eyes_open.png", "p3_eyes_closed.png"}, 1096, 640)},
            // Hair and its layers in their boxes on the girl's full-screen canvas.
            {"activity 5 character", 1096, 640, {{"p5_chr.png", 0, 0, 1096, 640},
                                                 {"p5_chr_eyesOpen.png", 0, 0, 1096, 640},
                                                 {"p1_chr_eyesClosed.png", 0, 0, 1096, 640},
                                                 {"p5_chr_hairs.png", 368, 133, 360, 200},
                                                 {"p5_chr_hairs_1.png", 368, 133, 360, 200},
                                                 {"p5_chr_shampooLayer.png", 368, 133, 360, 200},
                                                 {"p5_chr_conditionerLayer.png", 383, 100, 300, 140}}},
            {"activity 7 character", 300, 420, sameBox({"p7_chr.png", "p7_chr_eyes.png", "p7_chr_eyesClose.png"}, 300, 420)},
            {"bin", 150, 170, sameBox({"p3_dustbin1.png", "p3_dustbin2.png"}, 150, 170)},
            {"blender", 220, 300, sameBox({"p7_blender_1.png", "p7_blender_2.png"}, 220, 300)},
            {"chair", 1096, 640, {{"p2_chair.png", 0, 0, 1096, 640},
                       {"p2_chair_apply_1.png", 578, 210, 200, 260},
                       {"p2_chair_apply_2.png", 578, 210, 200, 260},
                       {"p2_chair_apply_3.png", 578, 210, 200, 260},
                       {"p2_chair_apply_4.png", 578, 210, 200, 260}}},
        };
        std::vector<const char*> p6 = {"p6_chr.png", "p6_chr_eyes.png", "p6_chr_eyesClose.png"};
        static std::vector<std::string> hair;
        for (int i = 1; i <= 10; ++i) hair.push_back("p6_hair_" + std::to_string(i) + ".png");
        Group six{"activity 6 character", 320, 560, {}};
        for (const char* f : p6) six.members.push_back({f, 0, 0, 320, 560});
        for (const auto& f : hair) six.members.push_back({f.c_str(), 0, 0, 320, 560});
        v.push_back(six);
        return v;
    }();
    return g;
}

// Once one picture of a group is drawn, all are, from the one drawing, each
// cropped to its own box of the shared canvas at one pixel per pixel.
TEST(ArtManifest, LayersThatStackComeFromOneCanvas) {
    for (const Group& g : groups()) {
        SCOPED_TRACE(g.name);
        std::string drawing;
        bool anyDrawn = false;
        for (const Member& m : g.members)
            if (const Entry* e = pack::find(m.file); e && !e->art.empty()) anyDrawn = true, drawing = e->art;
        if (!anyDrawn) continue;
        for (const Member& m : g.members) {
            SCOPED_TRACE(m.file);
            const Entry* e = pack::find(m.file);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->art, drawing);
            EXPECT_EQ(e->width, m.w);
            EXPECT_EQ(e->height, m.h);
            const bool whole = m.x == 0 && m.y == 0 && m.w == g.width && m.h == g.height;
            if (whole) {
                EXPECT_FALSE(e->crop.set);
            } else {
                ASSERT_TRUE(e->crop.set);
                const std::array<int, 4> crop{e->crop.x, e->crop.y, e->crop.w, e->crop.h}, box{m.x, m.y, m.w, m.h};
                EXPECT_EQ(crop, box);
            }
        }
    }
}

}  // namespace
