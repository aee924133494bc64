#pragma once
// Decodes a compressed effect (MP3, Ogg Vorbis, Ogg Opus) into the mixer's
// sample format a bounded piece at a time: each step decodes about as much
// as it is asked for, and decoding stops once the samples pass the limit,
// whatever the file's headers declare. The game's short effects decode in
// their first step; a long one goes on over later frames. The decoders under
// it are the system's libraries or SDL_mixer's single-file ones, as the
// build has them (EffectSource.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/SoundFile.h"

namespace engine {

// Samples as SDL describes them: frames a second, SDL_AudioFormat, channels.
struct PcmFormat {
    int rate = 0;
    uint16_t format = 0;
    int channels = 0;
    bool operator==(const PcmFormat&) const = default;
};

class EffectDecoder {
public:
    enum class State { Decoding, Done, OverLimit, Failed };

    // Whether this build decodes `info`'s format here; the others go to the
    // mixer's own loader, bounded by their headers (WAV: its one data chunk).
    static bool decodes(const SoundInfo& info);
    // Takes the open file `fd` (closed with the decoder, or at once when it
    // cannot start: null, with `error` set). `limitBytes`: of samples in `out`.
    static std::unique_ptr<EffectDecoder> open(int fd, const SoundInfo& info, const PcmFormat& out,
                                               uint64_t limitBytes, std::string& error);
    ~EffectDecoder();
    EffectDecoder(const EffectDecoder&) = delete;
    EffectDecoder& operator=(const EffectDecoder&) = delete;

    // Decodes until about `bytes` more samples are out, or to the end.
    State step(size_t bytes);
    State state() const { return state_; }
    const std::string& error() const { return error_; }
    // The samples once Done (emptied when over the limit or failed).
    std::vector<uint8_t>& samples() { return out_; }

    struct Source;

private:
    EffectDecoder(std::unique_ptr<Source> source, const PcmFormat& out, uint64_t limit);
    bool drain(bool flush);

    std::unique_ptr<Source> source_;
    PcmFormat out_format_, in_format_;
    void* stream_ = nullptr;  // SDL_AudioStream*, from in_format_ to out_format_
    uint64_t limit_;
    std::vector<uint8_t> out_;
    State state_ = State::Decoding;
    std::string error_;
};

}  // namespace engine
