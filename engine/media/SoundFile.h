#pragma once
// What a sound file holds, read from its first bytes (and, for Ogg, its last
// page) before any decoder sees it, so that the decoders only get files they
// can handle within limits: an effect is decoded whole into memory, music is
// streamed.
#include <cstdint>
#include <string>

namespace engine {

enum class SoundUse { Effect, Music };

// Limits, chosen well above the game's own sounds (effects of a few seconds,
// one music loop of a few minutes). Decoded sizes are counted in the mixer's
// format: 44100 frames a second, two channels of 16 bits.
constexpr uint64_t kMaxEffectFileBytes = 8u << 20;
constexpr uint64_t kMaxEffectDecodedBytes = 8u << 20;  // 47 s
constexpr uint64_t kMaxMusicFileBytes = 16u << 20;     // 11 min of MP3 at 192 kbit/s

struct SoundInfo {
    enum class Format { Unknown, Wav, Ogg, Mp3 } format = Format::Unknown;
    uint64_t decodedBytes = 0;  // as its headers declare it, in the mixer's format
    bool opus = false;          // an Ogg stream of Opus, not Vorbis
};

// Reads the header of the open regular file `fd` of `size` bytes: "" and
// `info`, or why it is no sound any decoder here takes.
std::string readSoundHeader(int fd, uint64_t size, SoundInfo& info);

// "" when the regular file at `path` may be given to the decoders for `use`,
// else the reason (an unknown format, over a limit).
std::string soundProblem(const std::string& path, SoundUse use);

}  // namespace engine
