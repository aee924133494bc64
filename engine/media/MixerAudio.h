#pragma once
// Plays music and effects through SDL_mixer. Files are read by exact name from
// the asset folder; their format (mp3, ogg, wav) is told by content.
#include <map>
#include <memory>
#include <string>

#include "engine/media/Audio.h"

namespace engine {

class MixerAudio : public Audio {
public:
    // Opens the audio device; null when no device can be opened.
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void playEffect(const std::string& file) override;
    void stopAllEffects() override;
    // Decoded effects kept, failures included (tests).
    size_t cachedEffects() const { return effects_.size(); }

private:
    MixerAudio() = default;
    void* effect(const std::string& file);  // Mix_Chunk*, null for a missing or broken file
    std::map<std::string, void*> effects_;
    void* music_ = nullptr;                 // Mix_Music*
};

}  // namespace engine
