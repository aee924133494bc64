#pragma once
// An audio engine that passes every call on and writes it, with its game
// time, to a log stream (one line a call, in the recording engine's format).
#include <memory>
#include <ostream>

#include "engine/media/Audio.h"

namespace shell {

class LoggingAudio : public engine::Audio {
public:
    LoggingAudio(std::unique_ptr<engine::Audio> inner, std::ostream& log);
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return inner_->isMusicPlaying(); }
    void playEffect(const std::string& file) override;
    void stopAllEffects() override;
    void frameStep() override { inner_->frameStep(); }
    // Not a call the game makes: passed on, not written.
    void preloadEffect(const std::string& file) override { inner_->preloadEffect(file); }

private:
    void write(const char* what, const std::string& file);
    std::unique_ptr<engine::Audio> inner_;
    std::ostream& log_;
};

}  // namespace shell
