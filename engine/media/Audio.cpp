#include "engine/media/Audio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/MissingAssets.h"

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

bool checkSoundFile(const std::string& file, SoundUse use) {
    const std::string path = assetPath(file);
    std::string problem;
    struct stat st;
    if (file.empty() || ::stat(path.c_str(), &st) != 0) {
        const int err = file.empty() ? ENOENT : errno;
        if (err == ENOENT || err == ENOTDIR) problem = "missing sound: " + file;
        else problem = "cannot read sound " + file + ": " + std::strerror(err);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "missing sound: " + file + " (not a regular file)";
    } else if (::access(path.c_str(), R_OK) != 0) {
        const int err = errno;
        problem = "cannot read sound " + file + ": " + std::strerror(err);
    } else if (std::string why = soundProblem(path, use); !why.empty()) {
        problem = "refused sound " + file + ": " + why;
    } else {
        return true;
    }
    if (MissingAssets::instance().report("sound", file)) log("%s", problem.c_str());
    return false;
}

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
    std::snprintf(t, sizeof t, "%.3f", c.time);
    std::string line = std::string(t) + " " + c.what;
    if (!c.file.empty()) line += " " + c.file;
    return line;
}

}  // namespace engine
