/*
 * Judges a sound file by its headers, without decoding it. soundProblem() opens it, checks its
 * size on disk and hands the descriptor to readSoundHeader(), which picks wav() or ogg() by the
 * leading marker and tries mp3() otherwise. A parser returns a reason for refusal, or an empty
 * string with the format and decoded size filled in; mp3() alone also returns empty for data it
 * does not recognise, leaving the format Unknown. soundProblem() then holds the decoded size
 * against the limit for effects.
 */
#include "engine/media/SoundFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/media/AssetFile.h"

namespace engine {

namespace {

constexpr uint64_t kOutRate = 44100, kOutFrameBytes = 4;
constexpr size_t kHeadBytes = 16 << 10;  // where a format's headers must be
constexpr size_t kTailBytes = 64 << 10;  // where an Ogg file's last page starts (a page is under 64 KiB)
constexpr int kMaxWavChunks = 1000;

// The top byte is widened first: shifted by 24 as an int it could run into the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Frames at `rate` as bytes in the mixer's format, saturating.
uint64_t decoded(uint64_t frames, uint64_t rate) {
    if (rate == 0) return UINT64_MAX;
    // 48000 frames at 48000 Hz give 44100 frames of 4 bytes, 176400. The product is taken in
    // floating point because frames * kOutRate may not fit 64 bits.
    const long double bytes = (long double)frames * kOutRate / rate * kOutFrameBytes;
    return bytes >= (long double)UINT64_MAX ? UINT64_MAX : uint64_t(bytes);
}

// Repeats short reads until n bytes are in. The result is shorter at the file's end or on an
// error, so callers check its size before they index it.
std::vector<unsigned char> readAt(int fd, uint64_t at, size_t n) {
    std::vector<unsigned char> b(n);
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, b.data() + got, n - got, off_t(at + got));
        if (r <= 0) break;
        got += size_t(r);
    }
    b.resize(got);
    return b;
}

// RIFF WAVE: the "fmt " and "data" chunks, found by their headers. A file
// with two format chunks is refused: decoders differ on which one counts.
std::string wav(int fd, uint64_t size, SoundInfo& info) {
    uint64_t at = 12;
    uint32_t channels = 0, rate = 0, bits = 0;
    bool fmt = false;
    for (int n = 0; n < kMaxWavChunks && at + 8 <= size; ++n) {
        auto h = readAt(fd, at, 8);
        if (h.size() < 8) break;
        const uint32_t len = le32(&h[4]);
        if (std::memcmp(h.data(), "fmt ", 4) == 0) {
            if (fmt) return "a WAV file with two format chunks";
            auto f = readAt(fd, at + 8, 16);
            if (f.size() < 16 || len < 16) return "a WAV file with a short format chunk";
            channels = le16(&f[2]);
            rate = le32(&f[4]);
            bits = le16(&f[14]);
            fmt = true;
        } else if (std::memcmp(h.data(), "data", 4) == 0) {
            if (!fmt) return "a WAV file with its data before its format";
            if (channels == 0 || rate == 0 || bits == 0) return "a WAV file with no channels, rate or sample size";
            info.format = SoundInfo::Format::Wav;
            // 176400 bytes of 16-bit stereo are 1411200 / 32 = 44100 frames.
            info.decodedBytes = decoded(uint64_t(len) * 8 / (uint64_t(bits) * channels), rate);
            return "";
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14. The step is at
        // least 8, so the walk always moves on.
        at += 8 + uint64_t(len) + (len & 1);
    }
    return "a WAV file without audio data";
}

// Ogg (Vorbis or Opus): the first page's stream header gives the rate, the
// last page's position the length in frames.
std::string ogg(int fd, uint64_t size, const std::vector<unsigned char>& head, SoundInfo& info) {
    if (head.size() < 28) return "a short Ogg file";
    // A page header is 27 bytes, the last one the length of the segment table that follows; with
    // one segment the stream header starts at 28.
    const size_t segs = head[26];
    const size_t body = 27 + segs;
    if (head.size() < body + 19) return "a short Ogg file";
    const unsigned char* p = &head[body];
    uint64_t rate = 0;
    if (std::memcmp(p, "\x01vorbis", 7) == 0) rate = le32(p + 12);
    else if (std::memcmp(p, "OpusHead", 8) == 0) rate = 48000, info.opus = true;  // Opus positions count at 48 kHz
    else return "an Ogg file of an unknown codec";
    const uint32_t serial = le32(&head[14]);
    const uint64_t tailAt = size > kTailBytes ? size - kTailBytes : 0;
    auto tail = readAt(fd, tailAt, size_t(size - tailAt));
    int64_t last = -1;
    // Pages start at no fixed alignment, so the tail is searched byte by byte. A page on which no
    // packet ends has position -1, which max() passes over.
    for (size_t i = 0; i + 27 <= tail.size(); ++i) {
        if (std::memcmp(&tail[i], "OggS", 4) != 0 || le32(&tail[i + 14]) != serial) continue;
        int64_t g = int64_t(uint64_t(le32(&tail[i + 6])) | uint64_t(le32(&tail[i + 10])) << 32);
        last = std::max(last, g);
    }
    if (last < 0) return "an Ogg file whose end gives no length";
    info.format = SoundInfo::Format::Ogg;
    info.decodedBytes = decoded(uint64_t(last), rate);
    return "";
}

struct Mp3Frame {
    uint64_t rate = 0, samples = 0, bytes = 0;
    bool mpeg1 = false, mono = false;
};

// An MPEG audio frame header at `p`.
bool mp3Frame(const unsigned char* p, Mp3Frame& f) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    // Reserved values, and the free bitrate (index 0), from which no frame length follows. Bitrate
    // index 15 and rate index 3 would also read past the tables.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int rates[3] = {44100, 48000, 32000};
    f.mpeg1 = version == 3;
    const int l = 3 - layer;  // 0: I, 1: II, 2: III
    const uint64_t bitrate = uint64_t(kbps[f.mpeg1 ? 0 : 1][l][bitrateIndex]) * 1000;
    f.rate = uint64_t(rates[rateIndex]) >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    f.samples = l == 0 ? 384 : (l == 2 && !f.mpeg1) ? 576 : 1152;
    f.bytes = l == 0 ? (12 * bitrate / f.rate + padding) * 4 : f.samples / 8 * bitrate / f.rate + padding;
    f.mono = (p[3] >> 6) == 3;
    return f.bytes >= 4;
}

// MPEG audio after an optional ID3v2 tag: two frames in a row near the
// start; the length from a Xing, Info or VBRI header, else from the size.
std::string mp3(int fd, uint64_t size, const std::vector<unsigned char>& head, SoundInfo& info) {
    uint64_t start = 0;
    if (head.size() >= 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
        // The tag size has 7 bits a byte: 0, 0, 2, 1 is 257, so audio starts at 267 after the
        // 10-byte header.
        start = 10 + (uint64_t(head[6] & 0x7F) << 21 | uint64_t(head[7] & 0x7F) << 14 | uint64_t(head[8] & 0x7F) << 7 |
                      uint64_t(head[9] & 0x7F));
        if (head[5] & 0x10) start += 10;  // a footer
        if (start >= size) return "an MP3 file whose tag runs past its end";
    }
    auto b = readAt(fd, start, kHeadBytes);
    for (size_t i = 0; i + 4 <= b.size() && i < 4096; ++i) {
        Mp3Frame f, next;
        if (!mp3Frame(&b[i], f)) continue;
        const uint64_t second = i + f.bytes;
        // A sync pattern can turn up by chance, so a second header must follow directly. Where
        // none fits in the buffer, the frame must reach the file's end.
        if (second + 4 <= b.size() ? !mp3Frame(&b[second], next) : start + second < size) continue;
        uint64_t frames = (size - start - i) / f.bytes;
        // A Xing or Info tag follows the side information, whose size depends on version and
        // channels; bit 0 of its flags says a frame count is there. VBRI sits at a fixed 32 bytes
        // after the frame header.
        const size_t side = f.mpeg1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
        const size_t xing = i + 4 + side, vbri = i + 36;
        if (xing + 12 <= b.size() && (std::memcmp(&b[xing], "Xing", 4) == 0 || std::memcmp(&b[xing], "Info", 4) == 0) &&
            (be32(&b[xing + 4]) & 1))
            frames = be32(&b[xing + 8]);
        else if (vbri + 18 <= b.size() && std::memcmp(&b[vbri], "VBRI", 4) == 0)
            frames = be32(&b[vbri + 14]);
        info.format = SoundInfo::Format::Mp3;
        info.decodedBytes = decoded(frames * f.samples, f.rate);
        return "";
    }
    return "";  // not MPEG audio
}

// Rounds up, so a size one byte over 8 MiB reads 9 MiB and not the limit itself.
std::string sizeText(uint64_t bytes) { return std::to_string((bytes >> 20) + ((bytes & 0xFFFFF) != 0)) + " MiB"; }

}  // namespace

std::string readSoundHeader(int fd, uint64_t size, SoundInfo& info) {
    info = {};
    auto head = readAt(fd, 0, kHeadBytes);
    if (head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(&head[8], "WAVE", 4) == 0)
        return wav(fd, size, info);
    if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) return ogg(fd, size, head, info);
    if (std::string e = mp3(fd, size, head, info); !e.empty() || info.format != SoundInfo::Format::Unknown) return e;
    return "not a WAV, Ogg or MP3 file";
}

std::string soundProblem(const std::string& path, SoundUse use) {
    const int fd = openRegularFile(path);
    if (fd < 0) return "cannot be opened as a regular file";
    struct stat st;
    std::string problem;
    SoundInfo info;
    const uint64_t maxFile = use == SoundUse::Effect ? kMaxEffectFileBytes : kMaxMusicFileBytes;
    // The size comes from the open descriptor, so it belongs to the very file whose header is
    // read.
    if (::fstat(fd, &st) != 0) problem = "cannot be looked at";
    else if (uint64_t(st.st_size) > maxFile) problem = "over " + sizeText(maxFile) + " on disk";
    else problem = readSoundHeader(fd, uint64_t(st.st_size), info);
    if (problem.empty() && use == SoundUse::Effect && info.decodedBytes > kMaxEffectDecodedBytes)
        problem = "over " + sizeText(kMaxEffectDecodedBytes) + " decoded (its header declares " +
                  sizeText(info.decodedBytes) + ")";
    ::close(fd);
    return problem;
}

}  // namespace engine
