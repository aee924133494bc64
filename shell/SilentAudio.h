#pragma once
// The sound device of a headless run or of a machine without one: plays
// nothing and keeps nothing but whether music is on, so a long run holds
// no growing record of its calls; a missing sound file is still reported.
#include "engine/media/Audio.h"

namespace shell {

class SilentAudio : public engine::Audio {
public:
    void playMusic(const std::string& file, bool) override {
        musicPlaying_ = true;
        engine::checkSoundFile(file, engine::SoundUse::Music);
    }
    void stopMusic() override { musicPlaying_ = false; }
    bool isMusicPlaying() const override { return musicPlaying_; }
    void playEffect(const std::string& file) override { engine::checkSoundFile(file, engine::SoundUse::Effect); }
    void stopAllEffects() override {}

private:
    bool musicPlaying_ = false;
};

}  // namespace shell
