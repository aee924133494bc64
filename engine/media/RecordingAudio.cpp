/*
 * Each play and stop request is appended to one list with its time. Music requests also set the
 * flag behind isMusicPlaying(), and the play methods then have the file checked.
 */
#include "engine/media/RecordingAudio.h"

#include <cstdio>

namespace engine {

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    calls_.push_back({now(), loop ? "music-loop" : "music", file});
    musicPlaying_ = true;
    checkSoundFile(file, SoundUse::Music);
}

void RecordingAudio::stopMusic() {
    calls_.push_back({now(), "stop-music", ""});
    musicPlaying_ = false;
}

void RecordingAudio::playEffect(const std::string& file) {
    calls_.push_back({now(), "effect", file});
    checkSoundFile(file, SoundUse::Effect);
}

void RecordingAudio::stopAllEffects() {
    calls_.push_back({now(), "stop-effects", ""});
}

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.what == "effect") out.push_back(c.file);
    return out;
}

std::string RecordingAudio::format(const Call& c) {
    char t[32];
    // Three decimals: music at 1.5 s prints as "1.500 music a.ogg"; a stop call has no file and
    // ends after its name.
    std::snprintf(t, sizeof t, "%.3f", c.time);
    std::string line = std::string(t) + " " + c.what;
    if (!c.file.empty()) line += " " + c.file;
    return line;
}

}  // namespace engine
