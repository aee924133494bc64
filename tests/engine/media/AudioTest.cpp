/*
 * Plays sound files, good and bad, through the recording engine and the SDL mixer engine and
 * checks that both treat them alike. The first two tests cover the recording engine's call list
 * and the swapping of the global engine. The later ones write made-up files into the fixture's
 * asset folder, play them, then read the harness log and the missing-asset report. Both records
 * outlive an engine, so the loops clear them between engines; otherwise one engine's lines would
 * count against the next. The mixer is left out under an emulator or where it cannot open, while
 * the recording engine needs no device.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "MediaFixture.h"
#include "SoundBytes.h"
#include "engine/media/Audio.h"
#include "engine/media/MixerAudio.h"
#include "engine/media/RecordingAudio.h"
#include "engine/runtime/Director.h"
#include "support/Emulation.h"

using engine::RecordingAudio;
using media_test::MediaTest;

namespace {

using namespace sound_bytes;

struct AudioTest : MediaTest {};

TEST_F(AudioTest, RecordingKeepsCallsInOrderWithGameTime) {
    // The engine gets its clock as a function, so a call is stamped with the time at which it is
    // made: 12.500 after the advance, then 12.550 once three frames of 1/60 s have passed.
    RecordingAudio a([] { return engine::Director::instance().time(); });
    h.advance(12.5);
    a.playEffect("m_click.mp3");
    a.playMusic("m_bg.mp3", true);
    EXPECT_TRUE(a.isMusicPlaying());
    h.frames(3);
    a.stopAllEffects();
    a.playEffect("m_coin.mp3");
    a.stopMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    a.playMusic("m_once.mp3", false);

    std::vector<std::string> lines;
    for (auto& c : a.calls()) lines.push_back(RecordingAudio::format(c));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "12.500 effect m_click.mp3", "12.500 music-loop m_bg.mp3",
                         "12.550 stop-effects", "12.550 effect m_coin.mp3", "12.550 stop-music",
                         "12.550 music m_once.mp3"}));
    // Holds effect names alone, in call order; music and stop calls are left out.
    EXPECT_EQ(a.effects(), (std::vector<std::string>{"m_click.mp3", "m_coin.mp3"}));
    a.clear();
    EXPECT_TRUE(a.calls().empty());
}

TEST_F(AudioTest, DefaultEngineRecordsAndCanBeReplaced) {
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&engine::audio()), nullptr);
    auto mine = std::make_unique<RecordingAudio>();
    // Ownership moves into setAudio, so this plain pointer is the test's way back to its engine.
    // Do not use it after the next setAudio call replaces that engine.
    RecordingAudio* raw = mine.get();
    engine::setAudio(std::move(mine));
    engine::audio().playEffect("m_click.mp3");
    EXPECT_EQ(raw->effects().size(), 1u);
    engine::setAudio(nullptr);  // back to a fresh recording engine
    auto* fresh = dynamic_cast<RecordingAudio*>(&engine::audio());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->calls().empty());
}

// The mixer on the dummy audio driver: decoding and failure paths, no sound heard.
TEST_F(AudioTest, MixerPlaysGoodFilesAndLogsBadOnesOnce) {
    SKIP_UNDER_EMULATOR(testing_support::kNoAudioDeviceUnderEmulator);
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = engine::MixerAudio::open();
    if (!mixer) GTEST_SKIP() << "no audio device";
    h.log().clear();
    writeBytes("m_tone.mp3", wavBytes(2205));  // WAV data under an .mp3 name
    writeBytes("m_text.mp3", "not a sound at all, just some text in a file\n");
    writeBytes("m_empty.mp3", "");

    mixer->playEffect("m_tone.mp3");
    mixer->playEffect("m_tone.mp3");
    EXPECT_EQ(linesAbout("m_tone.mp3"), 0);
    for (const char* bad : {"m_text.mp3", "m_empty.mp3", "m_absent.mp3"}) {
        mixer->playEffect(bad);
        mixer->playEffect(bad);
        mixer->playMusic(bad, true);
        // No music was started before this loop, so true here could only come from the bad file.
        EXPECT_FALSE(mixer->isMusicPlaying()) << bad;
        // Two effect calls and one music call still give one line, so a failure seen by one path
        // must also silence the other.
        EXPECT_EQ(linesAbout(bad), 1) << bad;
        EXPECT_TRUE(reportedMissing(bad)) << bad;
    }
    // One good file and three bad ones: failures take a cache entry too, and repeated plays add
    // none.
    EXPECT_EQ(mixer->cachedEffects(), 4u);
    mixer->playMusic("m_tone.mp3", true);
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->stopMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());
    mixer->stopAllEffects();
}

// A sound that is not a readable regular file in the asset folder goes into
// the missing-asset report with one log line, whichever engine plays it; the
// recording engine still records every call.
TEST_F(AudioTest, UnplayableSoundFilesAreReportedOnceByEitherEngine) {
    writeBytes("m_tone.mp3", wavBytes(2205));
    std::filesystem::create_directory(path("m_folder.mp3"));
    std::filesystem::create_symlink("m_loop.mp3", path("m_loop.mp3"));  // a link to itself
    struct Case {
        std::string file;
        std::string line;  // "" for a file that plays
    };
    // A path that runs through a regular file counts as missing, just like an absent name, while a
    // folder or a link loop gets its own reason.
    std::vector<Case> cases = {
        {"m_tone.mp3", ""},
        {"m_absent.mp3", "missing sound: m_absent.mp3"},
        {"m_tone.mp3/m_inner.mp3", "missing sound: m_tone.mp3/m_inner.mp3"},
        {"m_folder.mp3", "missing sound: m_folder.mp3 (not a regular file)"},
        {"m_loop.mp3", "cannot read sound m_loop.mp3: Too many levels of symbolic links"},
    };
    if (geteuid() != 0) {  // permissions do not stop the superuser
        writeBytes("m_locked.mp3", wavBytes(2205));
        // Permissions go last, since the file must still be writable while its bytes are written.
        chmod(path("m_locked.mp3").c_str(), 0);
        cases.push_back({"m_locked.mp3", "cannot read sound m_locked.mp3: Permission denied"});
    }

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::pair<const char*, std::unique_ptr<engine::Audio>>> engines;
    engines.emplace_back("recording", std::make_unique<RecordingAudio>());
    // Under emulation the recording engine alone is tried.
    if (!testing_support::emulator().empty())
        std::printf("mixer engine left out under %s: %s\n", testing_support::emulator().c_str(),
                    testing_support::kNoAudioDeviceUnderEmulator);
    else if (auto mixer = engine::MixerAudio::open())
        engines.emplace_back("mixer", std::move(mixer));
    for (auto& [name, audio] : engines) {
        SCOPED_TRACE(name);
        engine::MissingAssets::instance().clear();
        h.log().clear();
        std::vector<std::string> wantLines, wantMissing;
        for (const Case& c : cases) {
            audio->playEffect(c.file);
            audio->playEffect(c.file);
            audio->playMusic(c.file, true);
            audio->stopMusic();
            if (c.line.empty()) continue;
            wantLines.push_back(c.line);
            wantMissing.push_back(c.file);
        }
        // Compares the whole log, so a repeated line, a line for the good file or a change of
        // order fails.
        EXPECT_EQ(h.logLines(), wantLines);
        EXPECT_EQ(engine::MissingAssets::instance().names(), wantMissing);
        if (auto* rec = dynamic_cast<RecordingAudio*>(audio.get())) {
            // Two effect calls, one music call and one stop per case: 20 calls for five cases, 24
            // with the locked file.
            EXPECT_EQ(rec->calls().size(), 4 * cases.size());
        }
    }
}

// Sounds a decoder would choke on are refused from their headers, before any
// decoding, by either engine: an effect over its limits on disk or decoded,
// music over its limit on disk, and anything no decoder here knows from its
// first bytes (zeros, text, noise). Sparse files keep the large ones small on
// disk; none of them is read whole.
TEST_F(AudioTest, SoundsOverTheLimitsAreRefusedFromTheirHeaders) {
    using engine::SoundUse;
    // Writes the real first bytes, then extends the file to the wanted size with a hole that reads
    // as zeros.
    auto sparse = [this](const std::string& name, const std::string& head, uintmax_t size) {
        writeBytes(name, head);
        std::filesystem::resize_file(path(name), size);
    };
    // A declared sample here costs 8 bytes decoded, as 64 Mi samples give the 512 MiB expected
    // below. So 47 s makes 8290800 bytes, just under the limit of 8388608, and 48 s makes 8467200,
    // just over.
    const uint32_t k47s = 47 * 22050, k48s = 48 * 22050;  // around 8 MiB once decoded
    writeBytes("e_tone.wav", wavBytes(2205));
    writeBytes("e_47s.wav", wavBytes(10, k47s));
    writeBytes("e_declares_128mb.wav", wavBytes(2000, 64u << 20));
    writeBytes("e_declares_48s.wav", wavBytes(10, k48s));
    writeBytes("e_two_formats.wav", wavTwoFormats(64 << 10));
    writeBytes("e_ogg_short.ogg", oggBytes(44100));
    // 158760000 samples at 4 bytes each are 635040000 bytes, which rounds to the 606 MiB expected
    // below.
    writeBytes("e_ogg_declares_hour.ogg", oggBytes(3600ull * 44100));
    writeBytes("e_mp3_short.mp3", mp3Bytes(8, 8));
    // Eight frames are present but 140400 are declared, so only the header can cause the refusal.
    writeBytes("e_mp3_declares_hour.mp3", mp3Bytes(8, 3600 * 39));
    sparse("e_mp3_9mb.mp3", mp3Bytes(8, 8), 9u << 20);
    sparse("e_zeros.mp3", "", 1u << 20);
    // The letters after ID3 fall where the tag's size is stored and read as about 69 million
    // bytes, in a file of 32.
    writeBytes("e_text.mp3", "ID3 is not enough: this is text\n");
    std::string noise(4096, '\0');
    // Each byte depends on its index alone, so every run tests the same noise.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
    writeBytes("e_noise.mp3", noise);
    writeBytes("m_tone.mp3", wavBytes(2205));
    // Same header as m_wav_17mb.wav below; only the size on disk differs, 15 MiB against 17 with
    // the limit at 16.
    sparse("m_long.wav", wavBytes(10, 8u << 20), 15u << 20);
    // Zeros are also no known format, yet the size is the reason expected, so the size check must
    // come first. The ull suffix matters: 2 << 30 does not fit a 32-bit int.
    sparse("m_zeros_2gb.mp3", "", 2ull << 30);
    sparse("m_zeros.mp3", "", 8u << 20);
    sparse("m_wav_17mb.wav", wavBytes(10, 8u << 20), 17u << 20);
    writeBytes("m_noise.ogg", "OggS" + noise);
    struct Case {
        const char* file;
        SoundUse use;
        const char* refused;  // what the log line says, "" for a sound that is taken
    };
    const Case cases[] = {
        {"e_tone.wav", SoundUse::Effect, ""},
        {"e_47s.wav", SoundUse::Effect, ""},
        {"e_declares_128mb.wav", SoundUse::Effect, "over 8 MiB decoded (its header declares 512 MiB)"},
        {"e_declares_48s.wav", SoundUse::Effect, "over 8 MiB decoded"},
        {"e_two_formats.wav", SoundUse::Effect, "a WAV file with two format chunks"},
        {"e_ogg_short.ogg", SoundUse::Effect, ""},
        {"e_ogg_declares_hour.ogg", SoundUse::Effect, "over 8 MiB decoded (its header declares 606 MiB)"},
        {"e_mp3_short.mp3", SoundUse::Effect, ""},
        {"e_mp3_declares_hour.mp3", SoundUse::Effect, "over 8 MiB decoded"},
        {"e_mp3_9mb.mp3", SoundUse::Effect, "over 8 MiB on disk"},
        {"e_zeros.mp3", SoundUse::Effect, "not a WAV, Ogg or MP3 file"},
        {"e_text.mp3", SoundUse::Effect, "an MP3 file whose tag runs past its end"},
        {"e_noise.mp3", SoundUse::Effect, "not a WAV, Ogg or MP3 file"},
        {"m_tone.mp3", SoundUse::Music, ""},
        {"m_long.wav", SoundUse::Music, ""},  // streamed: its decoded size is no limit
        {"m_zeros_2gb.mp3", SoundUse::Music, "over 16 MiB on disk"},
        {"m_zeros.mp3", SoundUse::Music, "not a WAV, Ogg or MP3 file"},
        {"m_wav_17mb.wav", SoundUse::Music, "over 16 MiB on disk"},
        {"m_noise.ogg", SoundUse::Music, "an Ogg file of an unknown codec"},
    };
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::pair<const char*, std::unique_ptr<engine::Audio>>> engines;
    engines.emplace_back("recording", std::make_unique<RecordingAudio>());
    if (testing_support::emulator().empty()) {
        if (auto mixer = engine::MixerAudio::open()) engines.emplace_back("mixer", std::move(mixer));
    }
    for (auto& [name, audio] : engines) {
        engine::MissingAssets::instance().clear();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.file);
            // Cleared for each case, so the count below belongs to this file alone.
            h.log().clear();
            if (c.use == SoundUse::Effect) audio->playEffect(c.file);
            else audio->playMusic(c.file, true);
            // Stops accepted music before the next case starts.
            audio->stopMusic();
            if (!*c.refused) {
                // The recording engine only checks; the mixer may still fail to decode a made-up body.
                if (std::string(name) == "recording") {
                    EXPECT_EQ(h.logLines().size(), 0u);
                }
                continue;
            }
            // Must be an ASSERT, as the next check indexes the first line.
            ASSERT_EQ(h.logLines().size(), 1u);
            // A substring search, so a case may give just the start of a reason, as
            // e_declares_48s.wav does by leaving out the declared size.
            EXPECT_NE(h.logLines()[0].find(std::string("refused sound ") + c.file + ": " + c.refused),
                      std::string::npos)
                << h.logLines()[0];
            EXPECT_TRUE(reportedMissing(c.file));
        }
    }
}

}  // namespace
