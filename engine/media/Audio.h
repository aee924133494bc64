#pragma once
// The audio engine: one background music track and any number of effects.
#include <memory>
#include <string>

#include "engine/media/SoundFile.h"

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void playEffect(const std::string& file) = 0;
    virtual void stopAllEffects() = 0;
    // Loads an effect as its first play would, without playing it (the page
    // does so while loading; see platform/web/WebMain.cpp). Nothing by default.
    virtual void preloadEffect(const std::string& /*file*/) {}
    // Once a frame step, for work spread over frames (effects decoding).
    virtual void frameStep() {}
};

// The process-wide audio engine; a recording one unless the program installs another.
Audio& audio();
void setAudio(std::unique_ptr<Audio> a);

// True when the sound is a readable regular file in the asset folder that a
// decoder here takes within the limits for its use (see SoundFile.h).
// Otherwise it goes into the missing-asset report, with one log line the
// first time it is reported.
bool checkSoundFile(const std::string& file, SoundUse use);

}  // namespace engine
