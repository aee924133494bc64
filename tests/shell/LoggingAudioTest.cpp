/*
 * Wraps a recording backend in the logging one and checks that play and stop calls reach it and
 * leave one log line each, while the isMusicPlaying query leaves none.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/media/RecordingAudio.h"
#include "shell/LoggingAudio.h"
#include "support/Harness.h"

namespace {

TEST(LoggingAudio, PassesCallsOnAndLogsThemWithGameTime) {
    testing_support::Harness h;
    auto inner = std::make_unique<engine::RecordingAudio>();
    // Taken before the move: audio owns the recorder from then on, and rec is good only while
    // audio lives.
    engine::RecordingAudio* rec = inner.get();
    std::ostringstream log;
    shell::LoggingAudio audio(std::move(inner), log);

    audio.playMusic("m_bg.mp3", true);
    // Thirty frames are 0.5 s of game time; the 90 below bring it to 2.0 s.
    h.frames(30);
    audio.playEffect("m_click.mp3");
    EXPECT_TRUE(audio.isMusicPlaying());
    h.frames(90);
    audio.stopAllEffects();
    audio.stopMusic();
    audio.playMusic("m_once.mp3", false);
    EXPECT_EQ(log.str(),
              "0.000 music-loop m_bg.mp3\n"
              "0.500 effect m_click.mp3\n"
              "2.000 stop-effects\n"
              "2.000 stop-music\n"
              "2.000 music m_once.mp3\n");
    ASSERT_EQ(rec->calls().size(), 5u);
    EXPECT_EQ(rec->effects(), std::vector<std::string>{"m_click.mp3"});
}

}  // namespace
