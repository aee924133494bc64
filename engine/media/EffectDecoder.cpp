#include "engine/media/EffectDecoder.h"

#include <SDL.h>
#include <unistd.h>

#include <utility>

#ifdef GAME_SOUND_DECODERS
#include <mpg123.h>
#include <opusfile.h>
#include <vorbis/vorbisfile.h>
#endif

namespace engine {

// Samples in the file's own format, a piece at a time.
struct EffectDecoder::Source {
    virtual ~Source() = default;
    // Up to `max` bytes into `buf` in the format it sets: the count, 0 at the
    // end, -1 on an error (with `error` set), -2 when this read brought no
    // samples but more may follow (a format change, a gap).
    virtual long read(uint8_t* buf, size_t max, PcmFormat& format, std::string& error) = 0;
};

namespace {

constexpr size_t kReadBytes = 16 << 10;
// Reads that bring no samples (format changes, holes) before a step gives up for now.
constexpr int kMaxEmptyReads = 64;

#ifdef GAME_SOUND_DECODERS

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

class Mp3Source : public EffectDecoder::Source {
public:
    explicit Mp3Source(int fd) : fd_(fd) {}
    ~Mp3Source() override {
        if (h_) {
            mpg123_close(h_);
            mpg123_delete(h_);
        }
    }
    bool open(std::string& error) {
        static const bool initialised = mpg123_init() == MPG123_OK;
        int err = MPG123_OK;
        if (initialised) h_ = mpg123_new(nullptr, &err);
        if (!h_) {
            error = std::string("mpg123: ") + mpg123_plain_strerror(err);
            return false;
        }
        // A length a Xing or ID3 header declares only trims the end; the
        // frames decode on past it, up to the limit.
        mpg123_param(h_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_format_none(h_);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i) mpg123_format(h_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open_fd(h_, fd_.get()) != MPG123_OK) {
            error = std::string("mpg123: ") + mpg123_strerror(h_);
            return false;
        }
        return true;
    }
    long read(uint8_t* buf, size_t max, PcmFormat& format, std::string& error) override {
        size_t done = 0;
        const int r = mpg123_read(h_, buf, max, &done);
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT && r != MPG123_DONE) {
            error = std::string("mpg123: ") + mpg123_strerror(h_);
            return -1;
        }
        if (done == 0) return r == MPG123_DONE ? 0 : -2;
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(h_, &rate, &channels, &encoding);
        format = {int(rate), AUDIO_S16SYS, channels};
        return long(done);
    }

private:
    Fd fd_;
    mpg123_handle* h_ = nullptr;
};

size_t fdRead(void* ptr, size_t size, size_t n, void* src) {
    const ssize_t r = ::read(static_cast<Fd*>(src)->get(), ptr, size * n);
    return r > 0 ? size_t(r) / size : 0;
}
int fdSeek(void* src, int64_t offset, int whence) {
    return ::lseek(static_cast<Fd*>(src)->get(), off_t(offset), whence) < 0 ? -1 : 0;
}
long fdTell(void* src) { return long(::lseek(static_cast<Fd*>(src)->get(), 0, SEEK_CUR)); }

class VorbisSource : public EffectDecoder::Source {
public:
    explicit VorbisSource(int fd) : fd_(fd) {}
    ~VorbisSource() override {
        if (opened_) ov_clear(&vf_);
    }
    bool open(std::string& error) {
        const ov_callbacks calls{fdRead, fdSeek, nullptr, fdTell};
        if (ov_open_callbacks(&fd_, &vf_, nullptr, 0, calls) != 0) {
            error = "not an Ogg Vorbis stream vorbisfile takes";
            return false;
        }
        opened_ = true;
        return true;
    }
    long read(uint8_t* buf, size_t max, PcmFormat& format, std::string& error) override {
        int link = 0;
        const long r = ov_read(&vf_, reinterpret_cast<char*>(buf), int(max), 0, 2, 1, &link);
        if (r == OV_HOLE) return -2;  // a gap in the data: read on
        if (r < 0) {
            error = "vorbisfile: error " + std::to_string(r);
            return -1;
        }
        if (r > 0) {
            const vorbis_info* vi = ov_info(&vf_, link);
            if (!vi) {
                error = "vorbisfile: a stream without its header";
                return -1;
            }
            format = {int(vi->rate), AUDIO_S16LSB, vi->channels};
        }
        return r;
    }

private:
    Fd fd_;
    OggVorbis_File vf_{};
    bool opened_ = false;
};

int opRead(void* src, unsigned char* ptr, int n) {
    const ssize_t r = ::read(static_cast<Fd*>(src)->get(), ptr, size_t(n));
    return r < 0 ? -1 : int(r);
}
int opSeek(void* src, opus_int64 offset, int whence) { return fdSeek(src, offset, whence); }
opus_int64 opTell(void* src) { return fdTell(src); }

class OpusSource : public EffectDecoder::Source {
public:
    explicit OpusSource(int fd) : fd_(fd) {}
    ~OpusSource() override {
        if (of_) op_free(of_);
    }
    bool open(std::string& error) {
        const OpusFileCallbacks calls{opRead, opSeek, opTell, nullptr};
        int err = 0;
        of_ = op_open_callbacks(&fd_, &calls, nullptr, 0, &err);
        if (!of_) error = "not an Ogg Opus stream opusfile takes (error " + std::to_string(err) + ")";
        return of_ != nullptr;
    }
    long read(uint8_t* buf, size_t max, PcmFormat& format, std::string& error) override {
        const int r = op_read_stereo(of_, reinterpret_cast<opus_int16*>(buf), int(max / 2));
        if (r == OP_HOLE) return -2;
        if (r < 0) {
            error = "opusfile: error " + std::to_string(r);
            return -1;
        }
        format = {48000, AUDIO_S16SYS, 2};
        return long(r) * 4;
    }

private:
    Fd fd_;
    OggOpusFile* of_ = nullptr;
};

template <class S>
std::unique_ptr<EffectDecoder::Source> openSource(int fd, std::string& error) {
    auto s = std::make_unique<S>(fd);
    if (!s->open(error)) return nullptr;
    return s;
}

#endif  // GAME_SOUND_DECODERS

}  // namespace

bool EffectDecoder::decodes(const SoundInfo& info) {
#ifdef GAME_SOUND_DECODERS
    return info.format == SoundInfo::Format::Mp3 || info.format == SoundInfo::Format::Ogg;
#else
    (void)info;
    return false;
#endif
}

std::unique_ptr<EffectDecoder> EffectDecoder::open(int fd, const SoundInfo& info, const PcmFormat& out,
                                                   uint64_t limitBytes, std::string& error) {
    std::unique_ptr<Source> source;
#ifdef GAME_SOUND_DECODERS
    if (info.format == SoundInfo::Format::Mp3) source = openSource<Mp3Source>(fd, error);
    else if (info.format == SoundInfo::Format::Ogg && info.opus) source = openSource<OpusSource>(fd, error);
    else if (info.format == SoundInfo::Format::Ogg) source = openSource<VorbisSource>(fd, error);
    else
#endif
    {
        (void)info;
        ::close(fd);
        error = "no decoder here for this format";
    }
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
    if (!s) return true;
    if (flush) SDL_AudioStreamFlush(s);
    for (int ready; (ready = SDL_AudioStreamAvailable(s)) > 0;) {
        if (out_.size() + size_t(ready) > limit_) return false;
        const size_t at = out_.size();
        out_.resize(at + size_t(ready));
        const int got = SDL_AudioStreamGet(s, out_.data() + at, ready);
        out_.resize(at + size_t(got > 0 ? got : 0));
        if (got <= 0) break;
    }
    return true;
}

EffectDecoder::State EffectDecoder::step(size_t bytes) {
    if (state_ != State::Decoding) return state_;
    const size_t target = out_.size() + bytes;
    uint8_t buf[kReadBytes];
    int empty = 0;
    auto end = [this](State s) {
        state_ = s;
        if (s != State::Done) std::vector<uint8_t>().swap(out_);
        source_.reset();
        return s;
    };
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
