#include "engine/media/Audio.h"

#include <cstdio>

#include "engine/runtime/Director.h"

namespace engine {

namespace {
std::unique_ptr<Audio>& current() {
    static std::unique_ptr<Audio> a = std::make_unique<RecordingAudio>();
    return a;
}
}  // namespace

Audio& audio() { return *current(); }

void setAudio(std::unique_ptr<Audio> a) {
    current() = a ? std::move(a) : std::make_unique<RecordingAudio>();
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    calls_.push_back({Director::instance().time(), loop ? "music-loop" : "music", file});
    musicPlaying_ = true;
}

void RecordingAudio::stopMusic() {
    calls_.push_back({Director::instance().time(), "stop-music", ""});
    musicPlaying_ = false;
}

void RecordingAudio::playEffect(const std::string& file) {
    calls_.push_back({Director::instance().time(), "effect", file});
}

void RecordingAudio::stopAllEffects() {
    calls_.push_back({Director::instance().time(), "stop-effects", ""});
}

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.what == "effect") out.push_back(c.file);
    return out;
}

std::string RecordingAudio::format(const Call& c) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", c.time);
    std::string line = std::string(t) + " " + c.what;
    if (!c.file.empty()) line += " " + c.file;
    return line;
}

}  // namespace engine
