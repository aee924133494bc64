/*
 * Wraps another audio engine: each call that plays or stops sound is first written to the log and
 * then passed to the inner engine. The log is held by reference, so the stream must outlive this
 * object.
 */
#include "shell/LoggingAudio.h"

#include "engine/media/RecordingAudio.h"
#include "engine/runtime/Director.h"

namespace shell {

LoggingAudio::LoggingAudio(std::unique_ptr<engine::Audio> inner, std::ostream& log)
    : inner_(std::move(inner)), log_(log) {}

void LoggingAudio::write(const char* what, const std::string& file) {
    engine::RecordingAudio::Call call{engine::Director::instance().time(), what, file};
    // The flush pushes the line out before the inner engine is called.
    log_ << engine::RecordingAudio::format(call) << '\n' << std::flush;
}

void LoggingAudio::playMusic(const std::string& file, bool loop) {
    write(loop ? "music-loop" : "music", file);
    inner_->playMusic(file, loop);
}

void LoggingAudio::stopMusic() {
    write("stop-music", "");
    inner_->stopMusic();
}

void LoggingAudio::playEffect(const std::string& file) {
    write("effect", file);
    inner_->playEffect(file);
}

void LoggingAudio::stopAllEffects() {
    write("stop-effects", "");
    inner_->stopAllEffects();
}

}  // namespace shell
