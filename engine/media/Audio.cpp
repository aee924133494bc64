/*
 * Holds the process-wide audio object, made on first use, and vets sound files. The checks run
 * from the file's existence to its contents, and the first to fail words the problem for the log.
 */
#include "engine/media/Audio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/MissingAssets.h"
#include "engine/media/RecordingAudio.h"

namespace engine {

namespace {
std::unique_ptr<Audio>& current() {
    static std::unique_ptr<Audio> a = std::make_unique<RecordingAudio>();
    return a;
}
}  // namespace

// The reference is good only until the next setAudio, which destroys the object behind it.
Audio& audio() { return *current(); }

void setAudio(std::unique_ptr<Audio> a) {
    current() = a ? std::move(a) : std::make_unique<RecordingAudio>();
}

bool checkSoundFile(const std::string& file, SoundUse use) {
    const std::string path = assetPath(file);
    std::string problem;
    struct stat st;
    if (file.empty() || ::stat(path.c_str(), &st) != 0) {
        // An empty name never reaches stat, so errno would be stale; ENOENT stands in for it.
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
    // report() decides only whether a line is logged; the answer is false either way.
    if (MissingAssets::instance().report("sound", file)) log("%s", problem.c_str());
    return false;
}

}  // namespace engine
