#pragma once
// The decoders behind EffectDecoder: samples in a file's own format, a piece
// at a time. A build has one set of them, over the system's libraries
// (EffectSourceLibraries.cpp: libmpg123, libvorbisfile, libopusfile) or over
// the single-file decoders of SDL_mixer's source (EffectSourceBundled.cpp:
// dr_mp3, stb_vorbis), or none.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/EffectDecoder.h"

namespace engine {

struct EffectDecoder::Source {
    virtual ~Source() = default;
    // Up to `max` bytes into `buf` in the format it sets: the count, 0 at the
    // end, -1 on an error (with `error` set), -2 when this read brought no
    // samples but more may follow (a format change, a gap).
    virtual long read(uint8_t* buf, size_t max, PcmFormat& format, std::string& error) = 0;
};

// Whether this build's decoders take `info`'s format.
bool effectSourceDecodes(const SoundInfo& info);
// A source reading the open file `fd`, which it closes; null with `error`
// set (and `fd` closed) when it cannot start.
std::unique_ptr<EffectDecoder::Source> openEffectSource(int fd, const SoundInfo& info, std::string& error);

// An open file, closed with its owner.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A source of type S over `fd`, once its open(error) has succeeded.
template <class S>
std::unique_ptr<EffectDecoder::Source> openSource(int fd, std::string& error) {
    auto s = std::make_unique<S>(fd);
    if (!s->open(error)) return nullptr;
    return s;
}

}  // namespace engine
