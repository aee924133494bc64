// Effects are bounded by what they decode to: decoding goes a bounded piece
// at a time and stops at the limit, whatever the headers declare.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "SoundBytes.h"
#include "engine/media/EffectDecoder.h"
#include "engine/media/MixerAudio.h"
#include "support/Emulation.h"

using engine::EffectDecoder;
using media_test::MediaTest;
using namespace sound_bytes;

namespace {

struct EffectDecode : MediaTest {
    // The header check's view of a file in the asset folder.
    engine::SoundInfo header(const std::string& name) {
        engine::SoundInfo info;
        const int fd = ::open(path(name).c_str(), O_RDONLY);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0) engine::readSoundHeader(fd, uint64_t(st.st_size), info);
        if (fd >= 0) ::close(fd);
        return info;
    }
};

struct Sound {
    const char* name;
    std::string bytes;
    bool overLimit;
};

// Short ones (under 3 s) decode whole in one first step; long ones whose headers say they are short pass
// the header check and are stopped by what they decode to.
std::vector<Sound> sounds() {
    std::vector<Sound> s = {
        {"e_short.mp3", mp3Bytes(100, 100), false},
        // 2400 frames of 1152 samples: 11 MB once decoded; its Xing header says 10 frames.
        {"e_xing_says_10_frames.mp3", mp3Bytes(2400, 10), true},
    };
#ifdef TEST_VORBISENC
    s.push_back({"e_short.ogg", vorbisBytes(8000, 2), false});
    // 60 s: 10.6 MB once decoded; the pages the check reads say 1 s.
    s.push_back({"e_ogg_says_1s.ogg", vorbisBytes(8000, 60, 64 << 10, 8000), true});
#endif
    return s;
}

TEST_F(EffectDecode, EachStepIsBoundedAndDecodingStopsAtTheLimit) {
    const engine::PcmFormat out{44100, AUDIO_S16SYS, 2};
    constexpr size_t kStep = 256 << 10;
    // One read of the source past the step: 16 KiB of 8 kHz mono, converted.
    constexpr size_t kSlack = 192 << 10;
    for (const Sound& s : sounds()) {
        SCOPED_TRACE(s.name);
        writeBytes(s.name, s.bytes);
        ASSERT_EQ(engine::soundProblem(path(s.name), engine::SoundUse::Effect), "") << "passes the header check";
        const engine::SoundInfo info = header(s.name);
        if (!EffectDecoder::decodes(info)) GTEST_SKIP() << "this build leaves MP3 and Ogg effects to SDL_mixer";
        std::string error;
        auto d = EffectDecoder::open(::open(path(s.name).c_str(), O_RDONLY), info, out,
                                     engine::kMaxEffectDecodedBytes, error);
        ASSERT_NE(d, nullptr) << error;
        int steps = 0;
        size_t before = 0;
        while (d->step(kStep) == EffectDecoder::State::Decoding) {
            ++steps;
            EXPECT_LE(d->samples().size() - before, kStep + kSlack);
            before = d->samples().size();
            EXPECT_LE(before, engine::kMaxEffectDecodedBytes);
            ASSERT_LE(steps, int(engine::kMaxEffectDecodedBytes / kStep) + 2);
        }
        if (s.overLimit) {
            EXPECT_EQ(d->state(), EffectDecoder::State::OverLimit);
            EXPECT_TRUE(d->samples().empty());
            EXPECT_GE(steps, int(engine::kMaxEffectDecodedBytes / (kStep + kSlack)));
        } else {
            EXPECT_EQ(d->state(), EffectDecoder::State::Done) << d->error();
            EXPECT_GT(d->samples().size(), 100000u);
        }
    }
}

// Through the mixer: a short effect plays at its first call; a long one is
// not decoded whole by that call but over frame steps, and is then refused
// with one log line, never decoded again. A WAV with two format chunks is
// refused by the check, which cannot tell which one a decoder would take.
TEST_F(EffectDecode, TheMixerRefusesWhatDecodesPastTheLimitWithOneLine) {
    SKIP_UNDER_EMULATOR(testing_support::kNoAudioDeviceUnderEmulator);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = engine::MixerAudio::open();
    if (!mixer) GTEST_SKIP() << "no audio device";
    std::vector<Sound> all = sounds();
    all.push_back({"e_two_formats.wav", wavTwoFormats(64 << 10), true});
    for (const Sound& s : all) {
        SCOPED_TRACE(s.name);
        writeBytes(s.name, s.bytes);
        h.log().clear();
        mixer->playEffect(s.name);
        const bool decodedHere = EffectDecoder::decodes(header(s.name));
        if (!s.overLimit) {
            EXPECT_EQ(mixer->decodingEffects(), 0u);
            EXPECT_TRUE(h.logLines().empty());
            continue;
        }
        if (decodedHere) {
            EXPECT_EQ(mixer->decodingEffects(), 1u) << "decoded whole by its first play";
            EXPECT_TRUE(h.logLines().empty());
        }
        int steps = 0;
        for (; mixer->decodingEffects() > 0 && steps < 100; ++steps) {
            mixer->playEffect(s.name);  // asked again meanwhile: no second decoding
            mixer->frameStep();
        }
        EXPECT_EQ(mixer->decodingEffects(), 0u);
        mixer->playEffect(s.name);
        mixer->frameStep();
        ASSERT_EQ(h.logLines().size(), 1u);
        const std::string why = decodedHere || std::string(s.name).find(".wav") == std::string::npos
                                    ? ": over 8 MiB decoded"
                                    : ": a WAV file with two format chunks";
        EXPECT_EQ(h.logLines()[0], std::string("refused sound ") + s.name + why);
        EXPECT_TRUE(reportedMissing(s.name));
    }
    mixer->stopAllEffects();
}

}  // namespace
