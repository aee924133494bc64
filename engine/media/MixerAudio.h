#pragma once
// Plays music and effects through SDL_mixer. Files are read by exact name from
// the asset folder; their format (mp3, ogg, wav) is told by content. An MP3
// or Ogg effect is decoded here a bounded piece at a time (EffectDecoder):
// the first play decodes a few seconds of it, a longer one goes on at each
// frame step and plays once it is whole; past its limit it is refused.
#include <map>
#include <memory>
#include <string>

#include "engine/media/Audio.h"

namespace engine {

class MixerAudio : public Audio {
public:
    // Samples decoded when an effect is first asked for, and at each frame
    // step after that while it is not whole.
    static constexpr size_t kFirstDecodeBytes = 512 << 10;
    static constexpr size_t kFrameDecodeBytes = 256 << 10;

    // Opens the audio device; null when no device can be opened.
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void playEffect(const std::string& file) override;
    void preloadEffect(const std::string& file) override { effect(file); }
    void stopAllEffects() override;
    void frameStep() override;
    // Effects kept, failures and those still decoding included (tests).
    size_t cachedEffects() const { return effects_.size(); }
    // Effects whose decoding is not finished.
    size_t decodingEffects() const;

    struct Effect;

private:
    MixerAudio() = default;
    Effect& effect(const std::string& file);
    void finishDecoding(const std::string& file, Effect& e);
    std::map<std::string, std::unique_ptr<Effect>> effects_;  // by path
    void* music_ = nullptr;                                    // Mix_Music*
};

}  // namespace engine
