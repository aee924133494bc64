// Writes the sounds the page's sound test plays into the folder it is given:
// each passes the header check and then decodes past the effects' limit.
//   sound_fixtures DIR
#include <cstdio>
#include <string>

#include "engine/media/SoundBytes.h"

using namespace sound_bytes;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_fixtures DIR\n");
        return 2;
    }
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        // 19000 frames of 1152 samples (7.9 MB of file, 88 MB once decoded); its Xing header says 10 frames.
        {"xing_says_10_frames.mp3", mp3Bytes(19000, 10)},
        // 10 minutes (106 MB once decoded); the pages the check reads say 1 s.
        {"ogg_says_1s.ogg", vorbisBytes(8000, 600, 64 << 10, 8000)},
        // Just under 8 MiB of data: 47 s by the second format chunk, 8325 s by the first.
        {"two_formats.wav", wavTwoFormats((8u << 20) - (64u << 10))},
    };
    for (const auto& f : files) {
        const std::string path = std::string(argv[1]) + "/" + f.name;
        FILE* out = std::fopen(path.c_str(), "wb");
        const bool ok = out && std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
        if (out && std::fclose(out) != 0) return 1;
        if (!ok) {
            std::fprintf(stderr, "sound_fixtures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
