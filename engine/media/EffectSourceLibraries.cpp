// The effect decoders over the system's libraries: libmpg123 for MP3,
// libvorbisfile and libopusfile for Ogg Vorbis and Opus.
#ifdef GAME_SOUND_DECODERS
#include <mpg123.h>
#include <opusfile.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <SDL.h>

#include "engine/media/EffectSource.h"

namespace engine {

namespace {

class Mp3Source : public EffectDecoder::Source {
public:
    explicit Mp3Source(int fd) : fd_(fd) {}
    ~Mp3Source() override {
        // The handle can exist although open() failed after mpg123_new, so it is tested by itself.
        // mpg123_close leaves a descriptor given through mpg123_open_fd open; that one belongs to
        // fd_.
        if (h_) {
            mpg123_close(h_);
            mpg123_delete(h_);
        }
    }
    bool open(std::string& error) {
        // A static local, so the library is started once, by the first open(), and a failed start
        // is remembered: later calls then make no handle and fail below.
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
        // Clears the accepted output formats, then allows 16-bit mono and stereo at each rate the
        // library supports. read() labels its output AUDIO_S16SYS without looking at the encoding,
        // so another encoding let through here would be played as noise.
        mpg123_format_none(h_);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(h_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open_fd(h_, fd_.get()) != MPG123_OK) {
            error = std::string("mpg123: ") + mpg123_strerror(h_);
            return false;
        }
        return true;
    }
    // Returns the bytes written, 0 at the end, -1 with a reason in error, or -2 when this call
    // gave no sound but the next may.
    long read(uint8_t* buf, size_t max, PcmFormat& format, std::string& error) override {
        size_t done = 0;
        const int r = mpg123_read(h_, buf, max, &done);
        // MPG123_NEW_FORMAT is news, not a failure: it announces the stream's format and can come
        // with no bytes, which gives -2 below.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT && r != MPG123_DONE) {
            error = std::string("mpg123: ") + mpg123_strerror(h_);
            return -1;
        }
        // MPG123_DONE can arrive together with the last bytes. These are returned first, and the
        // end is reported by a later call that brings none.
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

// Follows fread: the result counts whole items, not bytes. With items of 4 bytes, 30 bytes read
// count as 7.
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
        // ov_clear is for a file that ov_open_callbacks accepted, hence the flag.
        if (opened_) ov_clear(&vf_);
    }
    bool open(std::string& error) {
        // The null is the close callback, so vorbisfile leaves the descriptor to fd_. The order is
        // read, seek, close, tell; opusfile's struct has tell before close.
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
        // The arguments 0, 2, 1 ask for little-endian, 2-byte, signed samples, which is why the
        // format below is AUDIO_S16LSB and not the machine's own order. link receives the index of
        // the logical stream the samples came from; chained streams may differ in rate and
        // channels, so the format is looked up for each read that brings data.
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

// Unlike fdRead, this tells an error (-1) from the end of the file (0), as opusfile expects.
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
        // The size passed is in 16-bit values over both channels, while the result counts samples
        // per channel, 4 bytes each in stereo. A buffer of 4096 bytes is 2048 values, and a result
        // of 960 means 3840 bytes.
        const int r = op_read_stereo(of_, reinterpret_cast<opus_int16*>(buf), int(max / 2));
        if (r == OP_HOLE) return -2;
        if (r < 0) {
            error = "opusfile: error " + std::to_string(r);
            return -1;
        }
        // opusfile decodes at 48 kHz, and op_read_stereo mixes to two channels, so the format is
        // the same for each link.
        format = {48000, AUDIO_S16SYS, 2};
        return long(r) * 4;
    }

private:
    Fd fd_;
    OggOpusFile* of_ = nullptr;
};

}  // namespace

bool effectSourceDecodes(const SoundInfo& info) {
    return info.format == SoundInfo::Format::Mp3 || info.format == SoundInfo::Format::Ogg;
}

std::unique_ptr<EffectDecoder::Source> openEffectSource(int fd, const SoundInfo& info, std::string& error) {
    if (info.format == SoundInfo::Format::Mp3) return openSource<Mp3Source>(fd, error);
    // Opus must be tested before plain Ogg: both have Format::Ogg, and the next line would send an
    // Opus file to vorbisfile.
    if (info.format == SoundInfo::Format::Ogg && info.opus) return openSource<OpusSource>(fd, error);
    if (info.format == SoundInfo::Format::Ogg) return openSource<VorbisSource>(fd, error);
    ::close(fd);
    error = "no decoder here for this format";
    return nullptr;
}

}  // namespace engine
#endif  // GAME_SOUND_DECODERS
