// The illustrated pack's sounds and fonts: every sound is one of the rendered
// sounds, decodes with the engine's own decoder within the engine's limits,
// peaks below full scale at an even level; the music loops without a gap; the
// fonts come from Debian font packages whose licences ship in the pack.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/Pack.h"
#include "engine/media/SoundFile.h"
#include "support/Emulation.h"

#ifdef TEST_ART_PACK_DIR

namespace fs = std::filesystem;
using assetgen::Entry;
using pack::entriesOf;
using pack::readAll;

namespace {

const fs::path kPack = TEST_ART_PACK_DIR;
const fs::path kRendered = fs::path(TEST_SOURCE_DIR) / "assets/sound/rendered";

// What the game plays as looping music; every other sound is an effect.
const std::set<std::string> kMusic = {"m_bg.mp3", "mg_bg.mp3"};

using Chunk = std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)>;

// The sound decoded as the mixer plays it: 44.1 kHz, 16-bit stereo.
Chunk decode(const fs::path& p) {
    SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb");
    return Chunk(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr, Mix_FreeChunk);
}

struct Samples {
    const int16_t* data;
    size_t frames;
    int16_t at(size_t frame, int ch) const { return data[frame * 2 + ch]; }
};

Samples samplesOf(const Mix_Chunk& c) { return {reinterpret_cast<const int16_t*>(c.abuf), c.alen / 4}; }

// Root mean square of n frames from `from`, as a fraction of full scale.
double rms(const Samples& s, size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n; ++i)
        for (int ch = 0; ch < 2; ++ch) sum += double(s.at(i, ch)) * s.at(i, ch);
    return std::sqrt(sum / (2.0 * n)) / 32768.0;
}

class ArtSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // The engine's device format; under emulation the device cannot open.
        if (testing_support::emulator().empty()) {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            audioOpen = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        }
    }
    static void TearDownTestSuite() {
        if (audioOpen) Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    void SetUp() override {
        if (!testing_support::emulator().empty()) GTEST_SKIP() << "no audio device under the emulator";
        ASSERT_TRUE(audioOpen) << Mix_GetError();
    }
    static inline bool audioOpen = false;
};

}  // namespace

// No tone left: every sound names a rendered file, every rendered file is
// used, and the pack holds its bytes under the game's name.
TEST(ArtSoundFiles, EverySoundIsARenderedOneAndEveryRenderedOneIsUsed) {
    std::set<std::string> named;
    for (const Entry* e : entriesOf(Entry::Kind::Sound)) {
        SCOPED_TRACE(e->file);
        ASSERT_FALSE(e->art.empty()) << "no rendered sound named";
        named.insert(e->art);
        EXPECT_TRUE(readAll(kPack / e->file) == readAll(kRendered / e->art)) << e->art;
    }
    for (const auto& de : fs::directory_iterator(kRendered))
        EXPECT_TRUE(named.count(de.path().filename().string())) << de.path() << " is not in the manifest";
    for (const auto& m : kMusic) EXPECT_NE(pack::find(m), nullptr) << m;
}

TEST_F(ArtSounds, DecodeWithTheEnginesDecoderWithinItsLimitsAtAnEvenLevelBelowFullScale) {
    for (const Entry* e : entriesOf(Entry::Kind::Sound)) {
        SCOPED_TRACE(e->file);
        const fs::path p = kPack / e->file;
        const bool music = kMusic.count(e->file) > 0;
        EXPECT_EQ(engine::soundProblem(p.string(), music ? engine::SoundUse::Music : engine::SoundUse::Effect), "");
        // A file named .wav holds WAV data; the others are Ogg Vorbis whatever their name.
        const auto head = readAll(p);
        ASSERT_GE(head.size(), 4u);
        EXPECT_EQ(std::string(head.begin(), head.begin() + 4),
                  assetgen::lowerExtension(e->file) == "wav" ? "RIFF" : "OggS");
        Chunk c = decode(p);
        ASSERT_TRUE(c) << Mix_GetError();
        const Samples s = samplesOf(*c);
        ASSERT_GT(s.frames, 1000u);
        int peak = 0;
        for (size_t i = 0; i < s.frames * 2; ++i) peak = std::max(peak, std::abs(int(s.data[i])));
        // Peaks at -3 dBFS, dense sounds held to -12 dBFS RMS: after encoding
        // every peak is below -1 dBFS and every level within a range of 18 dB.
        EXPECT_LT(peak, 0.89 * 32768) << "clips or nearly";
        EXPECT_GT(peak, 0.25 * 32768) << "far quieter than the others";
        const double level = rms(s, 0, s.frames);
        EXPECT_LT(level, 0.28) << "far louder than the others";
        EXPECT_GT(level, 0.035) << "far quieter than the others";
        // Effects start and end at rest: no click at either end.
        if (!music) {
            for (size_t at : {size_t(0), s.frames - 1})
                for (int ch = 0; ch < 2; ++ch) EXPECT_LT(std::abs(s.at(at, ch)), 0.05 * 32768) << "frame " << at;
        }
    }
}

// A loop is cut from the middle of the music played three times over: its end
// runs on into its start, so the seam is no louder a step than any inside it,
// and neither end is silent (a gap of silence would show there).
TEST_F(ArtSounds, MusicLoopsWithoutAGap) {
    for (const auto& file : kMusic) {
        SCOPED_TRACE(file);
        Chunk c = decode(kPack / file);
        ASSERT_TRUE(c) << Mix_GetError();
        const Samples s = samplesOf(*c);
        const size_t edge = 441;  // 10 ms
        ASSERT_GT(s.frames, 100 * edge);
        EXPECT_GT(rms(s, 0, edge), 0.002) << "silence at the start";
        EXPECT_GT(rms(s, s.frames - edge, edge), 0.002) << "silence at the end";
        for (int ch = 0; ch < 2; ++ch) {
            int inside = 0;
            for (size_t i = 1; i < s.frames; ++i) inside = std::max(inside, std::abs(s.at(i, ch) - s.at(i - 1, ch)));
            const int seam = std::abs(s.at(0, ch) - s.at(s.frames - 1, ch));
            EXPECT_LE(seam, inside / 4) << "channel " << ch;
        }
    }
}

// Five font files from Debian font packages, no two the same, each package's
// copyright file in the pack beside them, each face rendering digits.
TEST(ArtFonts, ComeFromFontPackagesOnceEachWithTheirLicences) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::map<std::string, std::string> seen;  // a font's bytes, and the file that had them first
    for (const Entry* e : entriesOf(Entry::Kind::Font)) {
        SCOPED_TRACE(e->file);
        ASSERT_FALSE(e->art.empty()) << "still a DejaVu copy";
        const auto bytes = readAll(kPack / e->file);
        EXPECT_TRUE(bytes == readAll(fs::path("/usr/share/fonts") / e->art));
        const std::string key(bytes.begin(), bytes.end());
        EXPECT_TRUE(seen.emplace(key, e->file).second) << "the same file as " << seen[key];
        const auto licence = readAll(kPack / ("LICENCE-" + e->variant + ".txt"));
        EXPECT_NE(std::string(licence.begin(), licence.end()).find("OFL"), std::string::npos) << e->variant;
        TTF_Font* f = TTF_OpenFont((kPack / e->file).c_str(), 40);
        ASSERT_NE(f, nullptr) << TTF_GetError();
        SDL_Surface* text = TTF_RenderUTF8_Blended(f, "0123456789", SDL_Color{0, 0, 0, 255});
        EXPECT_NE(text, nullptr) << TTF_GetError();
        SDL_FreeSurface(text);
        TTF_CloseFont(f);
    }
    EXPECT_EQ(seen.size(), 5u);
    TTF_Quit();
}

#endif  // TEST_ART_PACK_DIR
