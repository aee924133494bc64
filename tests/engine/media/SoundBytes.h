#pragma once
// Sound files made by the tests, byte by byte: WAV, MP3 frames of silence,
// the first and last pages of an Ogg stream, and (where the build has the
// encoder) whole Ogg Vorbis streams.
#include <cstdint>
#include <string>

#ifdef TEST_VORBISENC
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#endif

namespace sound_bytes {

inline std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }
inline std::string be32(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A mono 16-bit PCM WAV file at 22050 Hz: its header declares `declared`
// samples, of which `samples` of silence follow.
inline std::string wavBytes(int samples, uint32_t declared = 0) {
    const uint32_t data = uint32_t(samples) * 2, says = declared ? declared * 2 : data;
    return "RIFF" + le32(36 + says) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(22050) + le32(44100) +
           le16(2) + le16(16) + "data" + le32(says) + std::string(data, '\0');
}

// An Ogg page of stream 7 at position `granule`, holding `packet`.
inline std::string oggPage(uint64_t granule, const std::string& packet, char type) {
    return "OggS" + std::string(1, '\0') + std::string(1, type) + le32(uint32_t(granule)) +
           le32(uint32_t(granule >> 32)) + le32(7) + le32(0) + le32(0) + std::string(1, '\1') +
           std::string(1, char(packet.size())) + packet;
}

// An Ogg Vorbis stream's first page and a last page at `frames`.
inline std::string oggBytes(uint64_t frames) {
    const std::string id = std::string("\x01vorbis") + le32(0) + std::string(1, '\2') + le32(44100) + le32(0) +
                           le32(128000) + le32(0) + std::string(1, '\xB8') + std::string(1, '\1');
    return oggPage(0, id, 2) + oggPage(frames, std::string(20, '\x55'), 4);
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo (417 bytes each),
// the first carrying a Xing header that declares `declared` frames.
inline std::string mp3Bytes(int frames, uint32_t declared) {
    const std::string header("\xFF\xFB\x90\x00", 4);
    std::string first = header + std::string(32, '\0') + "Xing" + be32(1) + be32(declared);
    first.resize(417, '\0');
    std::string out = "ID3" + std::string("\x03\x00\x00", 3) + std::string("\x00\x00\x00\x0A", 4) +
                      std::string(10, '\0') + first;
    for (int i = 1; i < frames; ++i) out += header + std::string(413, '\0');
    return out;
}

// A WAV file with two format chunks: a first that says 8-bit mono at
// 1000 Hz (as a decoder that takes the first reads it) and a second that says
// 16-bit stereo at 44100 Hz, then `bytes` of silence.
inline std::string wavTwoFormats(uint32_t bytes) {
    const std::string slow = "fmt " + le32(16) + le16(1) + le16(1) + le32(1000) + le32(1000) + le16(1) + le16(8);
    const std::string cd = "fmt " + le32(16) + le16(1) + le16(2) + le32(44100) + le32(176400) + le16(4) + le16(16);
    return "RIFF" + le32(uint32_t(4 + slow.size() + cd.size() + 8 + bytes)) + "WAVE" + slow + cd + "data" +
           le32(bytes) + std::string(bytes, '\0');
}

#ifdef TEST_VORBISENC
// `seconds` of a quiet tone as an Ogg Vorbis stream, mono at `rate`. Every
// page that starts in the last `tailBytes` says the stream ends by
// `claimFrames`, its checksum made anew.
inline std::string vorbisBytes(int rate, double seconds, size_t tailBytes = 0, int64_t claimFrames = 0) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 1, rate, 0.0f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet id, comment, books;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &books);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &books);
    std::string out;
    ogg_page og;
    auto put = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), size_t(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), size_t(p.body_len));
    };
    while (ogg_stream_flush(&os, &og)) put(og);
    const long total = long(seconds * rate);
    for (long done = 0;;) {
        const long n = std::min(1024L, total - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i) buf[0][i] = float(0.1 * std::sin(double(done + i) * 0.3));
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) put(og);
            }
        }
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&os, &og)) put(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);

    // The pages in the tail claim their new end.
    for (size_t at = 0; at + 27 <= out.size();) {
        auto* h = reinterpret_cast<unsigned char*>(&out[at]);
        const size_t headerLen = 27 + h[26];
        size_t bodyLen = 0;
        for (size_t i = 0; i < h[26]; ++i) bodyLen += h[27 + i];
        int64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | h[6 + i];
        if (tailBytes > 0 && at + tailBytes >= out.size() && granule > claimFrames) {
            for (int i = 0; i < 8; ++i) h[6 + i] = (unsigned char)(uint64_t(claimFrames) >> (8 * i));
            ogg_page p{h, long(headerLen), h + headerLen, long(bodyLen)};
            ogg_page_checksum_set(&p);
        }
        at += headerLen + bodyLen;
    }
    return out;
}
#endif

}  // namespace sound_bytes
