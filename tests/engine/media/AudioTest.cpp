/*
 * Exercises the two sound engines behind one interface: one writes down the calls it gets, the
 * other decodes and plays through SDL. Tests write small files into the fixture's asset folder,
 * play them and compare the recorded calls, the log and the missing-asset report. The installed
 * engine, the log and the report are shared state, so tests that count lines empty the log first.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "MediaFixture.h"
#include "engine/media/Audio.h"
#include "engine/media/MixerAudio.h"
#include "support/Emulation.h"

using engine::RecordingAudio;
using media_test::MediaTest;

namespace {

// A short mono 16-bit PCM WAV file of silence.
std::string wavBytes(int samples) {
    // Low byte first: 22050 is 0x5622 and becomes 22 56 00 00.
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Two bytes a sample, so 2205 samples make 4410 bytes, a tenth of a second at 22050 samples a
    // second.
    uint32_t data = uint32_t(samples) * 2;
    // The size after "RIFF" leaves out the first eight bytes: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's own header make 36, then the samples. The byte rate 44100
    // is 22050 samples of two bytes.
    return "RIFF" + le32(36 + data) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
           le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(data) +
           std::string(data, '\0');
}

struct AudioTest : MediaTest {};

TEST_F(AudioTest, RecordingKeepsCallsInOrderWithGameTime) {
    RecordingAudio a;
    h.advance(12.5);
    a.playEffect("m_click.mp3");
    a.playMusic("m_bg.mp3", true);
    EXPECT_TRUE(a.isMusicPlaying());
    // Three frames of a sixtieth of a second move the stamp from 12.500 to 12.550.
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
    // Only the effects are listed here; music and stop calls are left out.
    EXPECT_EQ(a.effects(), (std::vector<std::string>{"m_click.mp3", "m_coin.mp3"}));
    a.clear();
    EXPECT_TRUE(a.calls().empty());
}

TEST_F(AudioTest, DefaultEngineRecordsAndCanBeReplaced) {
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&engine::audio()), nullptr);
    auto mine = std::make_unique<RecordingAudio>();
    // Taken before the move, which leaves the unique_ptr empty. It may be used only while this
    // engine is installed.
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
    // Three tries through two different calls must still give one line, so a failure met as an
    // effect has to be remembered when the same file is asked for as music.
    for (const char* bad : {"m_text.mp3", "m_empty.mp3", "m_absent.mp3"}) {
        mixer->playEffect(bad);
        mixer->playEffect(bad);
        mixer->playMusic(bad, true);
        EXPECT_FALSE(mixer->isMusicPlaying()) << bad;
        EXPECT_EQ(linesAbout(bad), 1) << bad;
        EXPECT_TRUE(reportedMissing(bad)) << bad;
    }
    // One good file and three bad ones: a failed load takes up a cache entry too.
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
    // The path that goes through m_tone.mp3 treats a plain file as a folder; that counts as
    // missing, not as unreadable.
    std::vector<Case> cases = {
        {"m_tone.mp3", ""},
        {"m_absent.mp3", "missing sound: m_absent.mp3"},
        {"m_tone.mp3/m_inner.mp3", "missing sound: m_tone.mp3/m_inner.mp3"},
        {"m_folder.mp3", "missing sound: m_folder.mp3 (not a regular file)"},
        {"m_loop.mp3", "cannot read sound m_loop.mp3: Too many levels of symbolic links"},
    };
    if (geteuid() != 0) {  // permissions do not stop the superuser
        writeBytes("m_locked.mp3", wavBytes(2205));
        // The permissions go only after the contents are written.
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
        // Both engines are given the same files, so what the first one left in the report and the
        // log must go before the second is judged.
        engine::MissingAssets::instance().clear();
        h.log().clear();
        std::vector<std::string> wantLines, wantMissing;
        for (const Case& c : cases) {
            audio->playEffect(c.file);
            audio->playEffect(c.file);
            audio->playMusic(c.file, true);
            audio->stopMusic();
            // A file that plays adds nothing to the expected lists, so a stray line about it fails
            // the comparison below.
            if (c.line.empty()) continue;
            wantLines.push_back(c.line);
            wantMissing.push_back(c.file);
        }
        // Whole lists are compared, which checks the order and the absence of repeats as well as
        // the wording.
        EXPECT_EQ(h.logLines(), wantLines);
        EXPECT_EQ(engine::MissingAssets::instance().names(), wantMissing);
        if (auto* rec = dynamic_cast<RecordingAudio*>(audio.get())) {
            // Two effects, one music start and one stop for a file: five files give 20 calls, bad
            // ones included.
            EXPECT_EQ(rec->calls().size(), 4 * cases.size());
        }
    }
}

}  // namespace
