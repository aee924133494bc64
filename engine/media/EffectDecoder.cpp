/*
 * Pulls pieces in the file's own format from a source, runs them through an SDL audio stream and
 * gathers the converted bytes. step() drives this until enough has come out, while drain() empties
 * the converter and enforces the limit. Once decoding ends for whatever reason, the source is
 * released and later steps only repeat the final state.
 */
#include "engine/media/EffectDecoder.h"

#include <SDL.h>

#include <utility>

#include "engine/media/EffectSource.h"

namespace engine {

namespace {

constexpr size_t kReadBytes = 16 << 10;
// Reads that bring no samples (format changes, holes) before a step gives up for now.
constexpr int kMaxEmptyReads = 64;

}  // namespace

#if !defined(GAME_SOUND_DECODERS) && !defined(GAME_SOUND_BUNDLED_DECODERS)
// No decoders in this build: MP3 and Ogg effects go to the mixer's own loader.
bool effectSourceDecodes(const SoundInfo&) { return false; }

std::unique_ptr<EffectDecoder::Source> openEffectSource(int fd, const SoundInfo&, std::string& error) {
    ::close(fd);
    error = "no decoder here for this format";
    return nullptr;
}
#endif

bool EffectDecoder::decodes(const SoundInfo& info) { return effectSourceDecodes(info); }

std::unique_ptr<EffectDecoder> EffectDecoder::open(int fd, const SoundInfo& info, const PcmFormat& out,
                                                   uint64_t limitBytes, std::string& error) {
    // The source takes over fd even when it fails to start, so a null return leaves nothing to
    // close here.
    std::unique_ptr<Source> source = openEffectSource(fd, info, error);
    if (!source) return nullptr;
    return std::unique_ptr<EffectDecoder>(new EffectDecoder(std::move(source), out, limitBytes));
}

EffectDecoder::EffectDecoder(std::unique_ptr<Source> source, const PcmFormat& out, uint64_t limit)
    : source_(std::move(source)), out_format_(out), limit_(limit) {}

EffectDecoder::~EffectDecoder() {
    if (stream_) SDL_FreeAudioStream(static_cast<SDL_AudioStream*>(stream_));
}

// Moves what the converter has ready into the samples; false once they pass the limit.
bool EffectDecoder::drain(bool flush) {
    auto* s = static_cast<SDL_AudioStream*>(stream_);
    // No converter exists until the first samples arrive, so a file that ends without any finishes
    // as Done with no samples.
    if (!s) return true;
    // The converter can hold back samples while resampling; flushing makes that tail available.
    if (flush) SDL_AudioStreamFlush(s);
    for (int ready; (ready = SDL_AudioStreamAvailable(s)) > 0;) {
        // Landing exactly on the limit is allowed: with a limit of 1000 and 900 bytes out, 100
        // more pass and 101 do not.
        if (out_.size() + size_t(ready) > limit_) return false;
        const size_t at = out_.size();
        out_.resize(at + size_t(ready));
        const int got = SDL_AudioStreamGet(s, out_.data() + at, ready);
        // Cuts the buffer back to what was really delivered, so no unfilled bytes count as
        // samples.
        out_.resize(at + size_t(got > 0 ? got : 0));
        if (got <= 0) break;
    }
    return true;
}

EffectDecoder::State EffectDecoder::step(size_t bytes) {
    if (state_ != State::Decoding) return state_;
    // The target is relative to what is already out: 5000 bytes held and 10000 asked for gives
    // 15000. The last read is converted whole, so a step can end above it.
    const size_t target = out_.size() + bytes;
    uint8_t buf[kReadBytes];
    int empty = 0;
    auto end = [this](State s) {
        state_ = s;
        // Swapping with a fresh vector frees the memory, which clear() would keep allocated.
        if (s != State::Done) std::vector<uint8_t>().swap(out_);
        source_.reset();
        return s;
    };
    // Reaching the empty-read cap leaves the state at Decoding, so the next step carries on with a
    // new count.
    while (out_.size() < target && empty < kMaxEmptyReads) {
        PcmFormat format = in_format_;
        const long n = source_->read(buf, sizeof buf, format, error_);
        if (n == -1) return end(State::Failed);
        if (n == 0) return end(drain(true) ? State::Done : State::OverLimit);
        if (n < 0) {
            ++empty;
            continue;
        }
        if (!stream_ || !(format == in_format_)) {
            // The old converter is flushed before it is replaced, or the samples still inside it
            // would be lost at a format change.
            if (!drain(true)) return end(State::OverLimit);
            if (stream_) SDL_FreeAudioStream(static_cast<SDL_AudioStream*>(stream_));
            stream_ = SDL_NewAudioStream(format.format, Uint8(format.channels), format.rate, out_format_.format,
                                         Uint8(out_format_.channels), out_format_.rate);
            if (!stream_) {
                error_ = std::string("cannot convert its samples: ") + SDL_GetError();
                return end(State::Failed);
            }
            in_format_ = format;
        }
        if (SDL_AudioStreamPut(static_cast<SDL_AudioStream*>(stream_), buf, int(n)) != 0) {
            error_ = std::string("cannot convert its samples: ") + SDL_GetError();
            return end(State::Failed);
        }
        if (!drain(false)) return end(State::OverLimit);
    }
    return state_;
}

}  // namespace engine
