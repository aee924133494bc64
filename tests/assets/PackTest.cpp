// The generated pack holds exactly the manifest's files, and each one opens the
// way the game opens it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "assets/Pack.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Image.h"
#include "engine/media/ImageCache.h"
#include "engine/media/MissingAssets.h"
#include "engine/media/ParticleConfig.h"
#include "support/Emulation.h"

namespace fs = std::filesystem;
using assetgen::Entry;
using pack::entriesOf;
using pack::readAll;

namespace {

// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, or 44100. The top byte is cast before
// the shift because it would otherwise be a signed int, and a value of 0x80 or more would reach
// the sign bit. There is no bounds check, so the caller makes sure that at + 3 lies inside the
// buffer.
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

TEST(AssetPack, ManifestReadsWithoutErrors) {
    const auto& m = pack::manifest();
    // ADD_FAILURE does not stop the test, so one run lists all faulty lines.
    for (const auto& e : m.errors) ADD_FAILURE() << e;
    // With no entries, the loops over the manifest in the tests below would have nothing to check
    // and pass.
    EXPECT_FALSE(m.entries.empty());
}

TEST(AssetPack, PackHoldsExactlyTheListedFiles) {
    std::set<std::string> listed, present;
    for (const auto& e : pack::manifest().entries) listed.insert(e.file);
    // The .stamp file and subdirectories do not count as pack contents.
    for (const auto& de : fs::directory_iterator(TEST_ASSET_DIR))
        if (de.is_regular_file() && de.path().filename() != ".stamp") present.insert(de.path().filename().string());
    // The sets are compared in both directions, so a file that was not made and a leftover of a
    // removed manifest line each get their own message.
    for (const auto& f : listed) EXPECT_TRUE(present.count(f)) << f << " is listed but was not generated";
    for (const auto& f : present) EXPECT_TRUE(listed.count(f)) << f << " is in the pack but not listed";
}

// A string literal's text that names an asset file: a letter, digit or '_',
// then those, spaces, "()-", and one of the asset extensions.
bool isAssetName(const std::string& s) {
    // The last dot splits off the extension. An earlier dot stays in the stem, where the loop
    // below refuses it, so "a.b.png" is no asset name.
    const size_t dot = s.rfind('.');
    // A dot at position 0 leaves no stem; refusing it here also means s[0] below is a character of
    // the stem.
    if (dot == std::string::npos || dot == 0) return false;
    static const std::set<std::string> exts = {"png", "PNG", "jpg", "mp3", "wav", "plist", "ttf", "otf"};
    // The comparison is case-sensitive: png and PNG are both in the set, but "JPG" would not be
    // recognised.
    if (!exts.count(s.substr(dot + 1))) return false;
    // isalnum is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast.
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (!word(s[0])) return false;
    // Path separators and format signs end the match here: "sub/a.png" and "p%d.png" are not taken
    // as names.
    for (size_t i = 1; i < dot; ++i)
        if (!word(s[i]) && !std::strchr(" ()-", s[i])) return false;
    return true;
}

// Every literal asset name in the game's sources must be in the pack; names
// built at run time ("p1_mud_" + i) are covered by the scene sections instead.
TEST(AssetPack, EveryAssetNamedInGameSourcesIsListed) {
    std::map<std::string, std::string> used;  // name -> first source file
    for (const auto& de : fs::recursive_directory_iterator(std::string(TEST_SOURCE_DIR) + "/game")) {
        auto ext = de.path().extension();
        if (!de.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(de.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // From each quote to the next: a name, or else that quote may open one.
        for (size_t open = text.find('"'); open != std::string::npos;) {
            const size_t close = text.find('"', open + 1);
            // A last quote without a partner ends the scan of this file.
            if (close == std::string::npos) break;
            std::string candidate = text.substr(open + 1, close - open - 1);
            const bool named = isAssetName(candidate);
            // emplace leaves an existing key alone, so the map keeps the source file that was
            // visited first.
            if (named) used.emplace(candidate, de.path().filename().string());
            // Quotes in comments or escaped quotes can shift the pairing, so a text that is no
            // name gives up its closing quote as the next opening one. In "p1_" + "h_bg.png" the
            // scan tries p1_, then the plus sign with its blanks, then h_bg.png. After a name both
            // quotes are used up, and the scan goes on at the quote after them.
            open = named ? text.find('"', close + 1) : close;
        }
    }
    for (const auto& [file, source] : used)
        EXPECT_NE(pack::find(file), nullptr) << file << " (used in " << source << ") is not in assets/manifest.txt";
}

class PackMedia : public ::testing::Test {
protected:
    // Runs once for the suite. Whether the device opened is recorded, not asserted, so the image,
    // font and particle tests still run without one and the sound test decides what to do.
    static void SetUpTestSuite() {
        // The dummy driver needs no sound hardware. The last argument 0 keeps a driver that the
        // environment already names.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        // The sound test skips under emulation, where the device cannot open.
        if (testing_support::emulator().empty())
            audioOpen = Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    // The device is closed before SDL_Quit shuts down the audio system under it, and only if it
    // was opened.
    static void TearDownTestSuite() {
        if (audioOpen) Mix_CloseAudio();
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
    // Static because the suite's set-up and tear-down have no fixture object; it stays false under
    // emulation.
    static inline bool audioOpen = false;
};

TEST_F(PackMedia, ImagesDecodeAtTheListedSizeInTheFormatTheirExtensionNames) {
    for (const Entry* e : entriesOf(Entry::Kind::Image)) {
        SCOPED_TRACE(e->file);
        SDL_RWops* rw = SDL_RWFromFile(pack::path(e->file).c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        // The extension is lowered first, so e_icon_1.PNG counts as PNG. Whatever is not jpg has
        // to be PNG.
        bool jpg = assetgen::lowerExtension(e->file) == "jpg";
        // Both format checks look at the file's first bytes and put the read position back, so
        // they can share one handle.
        EXPECT_EQ(IMG_isJPG(rw) != 0, jpg);
        EXPECT_EQ(IMG_isPNG(rw) != 0, !jpg);
        SDL_RWclose(rw);
        auto img = pack::load(e->file);
        ASSERT_TRUE(img) << IMG_GetError();
        EXPECT_EQ(img->w, e->width);
        EXPECT_EQ(img->h, e->height);
    }
}

// Ordinary pictures show something at their middle (the name at least); a
// window cut into a frame is see-through.
TEST_F(PackMedia, ImagesAreDrawnAndHolesAreClear) {
    for (const Entry* e : entriesOf(Entry::Kind::Image)) {
        SCOPED_TRACE(e->file);
        auto img = pack::load(e->file);
        ASSERT_TRUE(img);
        SDL_LockSurface(img.get());
        // The drawn area is the at= box if the line has one, otherwise the whole image. With
        // at=10,20,100,90 the middle is (60, 65).
        const assetgen::Box& a = e->at.set ? e->at : assetgen::Box{0, 0, e->width, e->height, true};
        int cx = a.x + a.w / 2, cy = a.y + a.h / 2;
        const assetgen::Box& h = e->hole;
        // The hole's right and bottom edges are exclusive: hole=30,40,20,10 covers x 30 to 49 and
        // y 40 to 49, so a middle at (60, 65) is not cut.
        bool centreCut = h.set && cx >= h.x && cx < h.x + h.w && cy >= h.y && cy < h.y + h.h;
        // Rings and shapes whose name starts with "eyes" may be clear in the middle, and a hole
        // over the middle must be, so these are left out.
        if (e->shape != "ring" && e->shape.rfind("eyes", 0) != 0 && !centreCut) {
            EXPECT_GT(pack::alphaAt(img.get(), cx, cy), 0);
        }
        if (e->hole.set) {
            EXPECT_EQ(pack::alphaAt(img.get(), e->hole.x + e->hole.w / 2, e->hole.y + e->hole.h / 2), 0);
            // The middle, the first and the last pixel are tested, so a hole that is a pixel short
            // or has rounded corners at these two ends fails. The -1 below names the last pixel
            // inside: 30 + 20 - 1 = 49.
            EXPECT_EQ(pack::alphaAt(img.get(), e->hole.x, e->hole.y), 0);
            EXPECT_EQ(pack::alphaAt(img.get(), e->hole.x + e->hole.w - 1, e->hole.y + e->hole.h - 1), 0);
        }
        SDL_UnlockSurface(img.get());
    }
}

// A blink must be visible: open and closed eyes differ over a good part of the eye area.
TEST_F(PackMedia, OpenAndClosedEyesLookDifferent) {
    int pairs = 0;
    for (const Entry* e : entriesOf(Entry::Kind::Image)) {
        auto at = e->file.find("open");
        if (at == std::string::npos) continue;
        std::string closed = e->file;
        // The partner's name comes from the first "open" in the file name, four letters replaced
        // by "closed"; the rest of the name must match exactly.
        closed.replace(at, 4, "closed");
        const Entry* c = pack::find(closed);
        ASSERT_NE(c, nullptr) << closed << " is missing for " << e->file;
        ++pairs;
        SCOPED_TRACE(e->file);
        auto a = pack::load(e->file), b = pack::load(closed);
        ASSERT_TRUE(a && b);
        // The sizes must agree before the comparison, because one box is used to read the pixels
        // of both images.
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        const assetgen::Box& box = e->at.set ? e->at : assetgen::Box{0, 0, e->width, e->height, true};
        int differ = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            // Rows are found by pitch, not by width times 4, since a surface may pad its rows. The
            // step of 4 bytes per pixel holds because pack::load converts to RGBA32.
            const auto* ra = static_cast<const unsigned char*>(a->pixels) + y * a->pitch;
            const auto* rb = static_cast<const unsigned char*>(b->pixels) + y * b->pitch;
            for (int x = box.x; x < box.x + box.w; ++x) {
                int d = 0;
                for (int k = 0; k < 4; ++k) d += std::abs(ra[x * 4 + k] - rb[x * 4 + k]);
                // The differences of the four channels are added up, and small ones are ignored:
                // 15 in each channel makes 60 and does not count, 16 in each makes 64 and does.
                differ += d > 60;
            }
        }
        // More than a fifth of the area must change: for a box of 100 by 90 that is over 1800 of
        // 9000 pixels.
        EXPECT_GT(differ, box.w * box.h / 5);
    }
    // Without this the test would pass if no file name contained "open".
    EXPECT_GT(pairs, 0);
}

TEST_F(PackMedia, FontsOpenAndRenderDigits) {
    for (const Entry* e : entriesOf(Entry::Kind::Font)) {
        SCOPED_TRACE(e->file);
        TTF_Font* f = TTF_OpenFont(pack::path(e->file).c_str(), 32);
        ASSERT_NE(f, nullptr) << TTF_GetError();
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, "0123456789", SDL_Color{0, 0, 0, 255});
        // Must stop the test on null, because the width is read from the surface next.
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->w, 0);
        SDL_FreeSurface(s);
        TTF_CloseFont(f);
    }
}

TEST_F(PackMedia, ParticleListsParseWithTheirKeysAndAListedTexture) {
    const char* numbers[] = {"emitterType", "maxParticles", "duration", "particleLifespan", "angle", "speed",
                             "gravityx", "gravityy", "startParticleSize", "finishParticleSize", "startColorRed",
                             "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed",
                             "finishColorGreen", "finishColorBlue", "finishColorAlpha", "sourcePositionVariancex",
                             "sourcePositionVariancey", "blendFuncSource", "blendFuncDestination"};
    for (const Entry* e : entriesOf(Entry::Kind::Particles)) {
        SCOPED_TRACE(e->file);
        auto bytes = readAll(pack::path(e->file));
        ASSERT_FALSE(bytes.empty());
        plist_t root = nullptr;
        plist_from_xml(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(plist_get_node_type(root), PLIST_DICT);
        // Looks the key up in the root dictionary and accepts a real or an integer. It returns
        // false for a missing key or another type and then leaves out untouched. The nodes belong
        // to root, so they are not freed here.
        auto number = [&](const char* key, double& out) {
            plist_t n = plist_dict_get_item(root, key);
            if (!n) return false;
            if (plist_get_node_type(n) == PLIST_REAL) {
                plist_get_real_val(n, &out);
                return true;
            }
            if (plist_get_node_type(n) == PLIST_UINT) {
                uint64_t v = 0;
                plist_get_uint_val(n, &v);
                // A negative integer arrives in the unsigned variable as a huge number. Going
                // through int64_t restores the sign, so a duration of -1 reads as -1 and not as
                // about 1.8e19.
                out = static_cast<double>(static_cast<int64_t>(v));
                return true;
            }
            return false;
        };
        double v = 0;
        for (const char* k : numbers) EXPECT_TRUE(number(k, v)) << k;
        // The loop above overwrote v with each key in turn, so the values with a limit are fetched
        // again.
        ASSERT_TRUE(number("maxParticles", v));
        EXPECT_GT(v, 0);
        ASSERT_TRUE(number("particleLifespan", v));
        EXPECT_GT(v, 0);
        double duration = 0;
        ASSERT_TRUE(number("duration", duration));
        // Streams run until the game stops them; bursts end by themselves.
        bool stream = e->source == "dryer" || e->source == "shower" || e->source == "milk" || e->source == "suger" ||
                      e->source == "bubbles";
        if (stream)
            EXPECT_EQ(duration, -1);
        else
            EXPECT_GT(duration, 0);

        plist_t tex = plist_dict_get_item(root, "textureFileName");
        ASSERT_NE(tex, nullptr);
        char* name = nullptr;
        // The library hands out a copy of the string that the caller must free. The message below
        // still prints it, so the free comes after the check.
        plist_get_string_val(tex, &name);
        ASSERT_NE(name, nullptr);
        const Entry* t = pack::find(name);
        EXPECT_TRUE(t && t->kind == Entry::Kind::Image) << name << " is not a listed image";
        free(name);
        // Frees the whole tree, including the nodes looked up from it, so it has to come last.
        plist_free(root);
    }
}

// The engine's own loader takes every list and finds its texture in the pack.
TEST_F(PackMedia, EngineLoadsEveryParticleListWithItsTexture) {
    engine::setAssetRoot(TEST_ASSET_DIR);
    // The record of missing files is shared by the whole process. Names left by earlier code would
    // make the check after the loop fail.
    engine::MissingAssets::instance().clear();
    for (const Entry* e : entriesOf(Entry::Kind::Particles)) {
        SCOPED_TRACE(e->file);
        auto config = engine::loadParticleConfig(e->file);
        ASSERT_NE(config, nullptr);
        EXPECT_NE(config->texture, nullptr);
        // The emission rate is not among the keys checked in the test above, so it is checked on
        // the loaded configuration.
        EXPECT_GT(config->emissionRate, 0);
    }
    // Checked once after all lists are loaded, so a file recorded as missing during any of the
    // loads fails the test.
    EXPECT_TRUE(engine::MissingAssets::instance().names().empty());
    // The image cache outlives the test, so the textures loaded here are dropped before other
    // tests run.
    engine::ImageCache::instance().clear();
}

// Sounds are WAV data under their game names: the stated lengths (short cues
// 0.1 to 0.5 s, music exactly its listed length), no two alike, all loadable by the mixer.
TEST_F(PackMedia, SoundsAreDistinctWavesOfTheRightLength) {
    // Under emulation the files are checked, the mixer's loading is not.
    const bool mixer = testing_support::emulator().empty();
    if (mixer) ASSERT_TRUE(audioOpen) << Mix_GetError();
    else std::printf("mixer loading left out under %s: %s\n", testing_support::emulator().c_str(),
                     testing_support::kNoAudioDeviceUnderEmulator);
    std::map<std::string, std::string> seen;  // file bytes -> name
    for (const Entry* e : entriesOf(Entry::Kind::Sound)) {
        SCOPED_TRACE(e->file);
        auto b = readAll(pack::path(e->file));
        // 44 bytes reach just past the data length field at offsets 40 to 43, so the fixed offsets
        // read below stay inside the buffer.
        ASSERT_GE(b.size(), 44u);
        ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
        // The data chunk must follow a plain 16-byte format chunk directly. An extra chunk between
        // them would move the length away from offset 40.
        ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        // Data bytes divided by the bytes per second at offset 28: 88200 bytes at 44100 bytes per
        // second last 2.0 s.
        double seconds = static_cast<double>(le32(b, 40)) / le32(b, 28);
        if (e->seconds > 0) {
            EXPECT_NEAR(seconds, e->seconds, 0.01);
        } else {
            // The limits of 0.1 and 0.5 s are widened by a millisecond, which leaves room for
            // rounding to whole samples.
            EXPECT_GE(seconds, 0.099);
            EXPECT_LE(seconds, 0.501);
        }
        // The complete file contents are the key. If they are already there, emplace adds nothing
        // and returns the earlier entry, whose name the message prints.
        auto [it, fresh] = seen.emplace(std::string(b.begin(), b.end()), e->file);
        EXPECT_TRUE(fresh) << "same data as " << it->second;

        if (!mixer) continue;
        // The memory stream reads straight from b without copying it, so b has to live until
        // loading is done. The final 1 lets the mixer close the stream.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u);
        Mix_FreeChunk(chunk);
        if (e->seconds > 0) {
            // Music goes through the music loader.
            Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1);
            // The music may go on reading from b while it is loaded, so it is freed inside this
            // pass of the loop, before b goes away.
            EXPECT_NE(music, nullptr) << Mix_GetError();
            if (music) Mix_FreeMusic(music);
        }
    }
}
