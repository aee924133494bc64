// The effect decoders over SDL_mixer's single-file ones (BundledDecoders.h):
// dr_mp3 for MP3, stb_vorbis for Ogg Vorbis. Ogg Opus has none here.
#ifdef GAME_SOUND_BUNDLED_DECODERS
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "engine/media/BundledDecoders.h"
#include "engine/media/EffectSource.h"

namespace engine {

namespace {

// The end of the file and a failed read both come back as 0, so the decoder takes a read error for
// the end of the data.
size_t fdRead(void* fd, void* buf, size_t bytes) {
    const ssize_t r = ::read(static_cast<Fd*>(fd)->get(), buf, bytes);
    return r > 0 ? size_t(r) : 0;
}

// Returns nonzero when the seek worked. The offset counts from the start of the file or from the
// current position, as fromStart says.
int fdSeek(void* fd, int offset, int fromStart) {
    return ::lseek(static_cast<Fd*>(fd)->get(), off_t(offset), fromStart ? SEEK_SET : SEEK_CUR) >= 0;
}

class Mp3Source : public EffectDecoder::Source {
public:
    explicit Mp3Source(int fd) : fd_(fd) {}
    // The body runs before the members are destroyed, so the decoder closes while the fd_ it was
    // given still exists.
    ~Mp3Source() override { engine_mp3_close(d_); }
    bool open(std::string& error) {
        d_ = engine_mp3_open(fdRead, fdSeek, &fd_);
        if (!d_) error = "dr_mp3: no MPEG audio frame";
        return d_ != nullptr;
    }
    long read(uint8_t* buf, size_t max, PcmFormat& format, std::string&) override {
        const int channels = engine_mp3_channels(d_);
        // max counts bytes and a frame holds 2 bytes per channel: 4096 bytes of stereo are 1024
        // frames, and 1024 frames read are returned as 4096 bytes. Call this after open()
        // succeeded, since d_ is used unchecked.
        const size_t frames = engine_mp3_read(d_, reinterpret_cast<int16_t*>(buf), max / (2 * size_t(channels)));
        format = {engine_mp3_rate(d_), AUDIO_S16SYS, channels};
        return long(frames * 2 * size_t(channels));
    }

private:
    Fd fd_;
    engine_mp3* d_ = nullptr;
};

// stb_vorbis reads from memory: the file, which the header check has bounded.
class VorbisSource : public EffectDecoder::Source {
public:
    explicit VorbisSource(int fd) : fd_(fd) {}
    ~VorbisSource() override { engine_vorbis_close(d_); }
    bool open(std::string& error) {
        struct stat st;
        if (::fstat(fd_.get(), &st) != 0 || st.st_size <= 0 || uint64_t(st.st_size) > kMaxEffectFileBytes) {
            error = "not a file of an effect's size";
            return false;
        }
        file_.resize(size_t(st.st_size));
        // pread may return less than asked, so the loop goes on from what has arrived: if 4096 of
        // 10000 bytes came, it next asks for 5904 at offset 4096. A 0 here means the file ended
        // before the size fstat gave, and fails like an error.
        for (size_t at = 0; at < file_.size();) {
            const ssize_t r = ::pread(fd_.get(), file_.data() + at, file_.size() - at, off_t(at));
            if (r <= 0) {
                error = "cannot read it";
                return false;
            }
            at += size_t(r);
        }
        int err = 0;
        d_ = engine_vorbis_open(file_.data(), int(file_.size()), &err);
        if (!d_) error = "not an Ogg Vorbis stream stb_vorbis takes (error " + std::to_string(err) + ")";
        return d_ != nullptr;
    }
    long read(uint8_t* buf, size_t max, PcmFormat& format, std::string&) override {
        const int channels = engine_vorbis_channels(d_);
        const int frames = engine_vorbis_read(d_, reinterpret_cast<int16_t*>(buf), int(max / (2 * size_t(channels))));
        format = {engine_vorbis_rate(d_), AUDIO_S16SYS, channels};
        return long(frames) * 2 * channels;
    }

private:
    Fd fd_;
    // The decoder keeps reading from this memory after open(), so it must not be resized or freed
    // while d_ is open.
    std::vector<unsigned char> file_;
    engine_vorbis* d_ = nullptr;
};

}  // namespace

// Keep this in step with the branches of openEffectSource().
bool effectSourceDecodes(const SoundInfo& info) {
    return info.format == SoundInfo::Format::Mp3 || (info.format == SoundInfo::Format::Ogg && !info.opus);
}

// Takes over fd on every path: a format with no decoder closes it here, the others hand it to
// openSource().
std::unique_ptr<EffectDecoder::Source> openEffectSource(int fd, const SoundInfo& info, std::string& error) {
    if (info.format == SoundInfo::Format::Mp3) return openSource<Mp3Source>(fd, error);
    if (info.format == SoundInfo::Format::Ogg && !info.opus) return openSource<VorbisSource>(fd, error);
    ::close(fd);
    error = "no decoder here for this format";
    return nullptr;
}

}  // namespace engine
#endif  // GAME_SOUND_BUNDLED_DECODERS
