#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/media/Audio.h"

namespace engine {

// Keeps the ordered list of calls with their game time, read from `clock`
// (0 without one); opens no device.
// Every file played is looked up, so a missing one is reported as the mixer
// would report it; the call is recorded all the same.
class RecordingAudio : public Audio {
public:
    struct Call {
        double time;
        std::string what;  // "effect", "music", "music-loop", "stop-effects", "stop-music"
        std::string file;
    };
    using Clock = std::function<double()>;
    explicit RecordingAudio(Clock clock = {}) : clock_(std::move(clock)) {}
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void playEffect(const std::string& file) override;
    void stopAllEffects() override;
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> effects() const;  // files of effect calls, in order
    void clear() { calls_.clear(); }
    // Text line of a call, as the audio log writes it.
    static std::string format(const Call& c);

private:
    double now() const { return clock_ ? clock_() : 0; }
    Clock clock_;
    std::vector<Call> calls_;
    bool musicPlaying_ = false;
};

}  // namespace engine
