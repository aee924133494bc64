// Placeholder sounds: WAV data (16-bit mono) whatever the extension; the
// game's audio layer recognises the format from the content.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Generator.h"

namespace assetgen {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

void putTag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
}

Bytes wav(const std::vector<int16_t>& samples) {
    Bytes b;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kRate);
    put32(b, kRate * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
    return b;
}

int16_t sample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000)); }

// A note with a short attack and a decaying tail; the phase is kept by the caller.
void note(std::vector<int16_t>& out, double& phase, double f0, double f1, size_t n, double harmonic) {
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        double env = std::min(1.0, i / (0.005 * kRate)) * std::pow(1 - t, 1.5);
        phase += 2 * kPi * (f0 + (f1 - f0) * t) / kRate;
        out.push_back(sample(0.45 * env * (std::sin(phase) + harmonic * std::sin(2 * phase))));
    }
}

}  // namespace

Bytes makeSound(const Entry& e, std::string&) {
    uint32_t h = nameHash(e.file);
    std::vector<int16_t> s;
    double phase = 0;
    double harmonic = (h >> 28) / 30.0;
    if (e.seconds <= 0) {
        // A short tone, 0.10 to 0.50 s, pitch and glide picked by the name.
        double f0 = 330 + h % 900;
        double glide = 1 + ((static_cast<int>((h >> 12) % 5)) - 2) * 0.15;
        double len = 0.10 + ((h >> 16) % 41) / 100.0;
        note(s, phase, f0, f0 * glide, static_cast<size_t>(len * kRate), harmonic);
    } else {
        // Music: a pentatonic tune of quarter-second notes, exactly the listed length.
        static const double scale[] = {1.0, 9 / 8.0, 5 / 4.0, 3 / 2.0, 5 / 3.0, 2.0};
        double base = 220 + h % 120;
        uint32_t x = h | 1;
        size_t total = static_cast<size_t>(e.seconds * kRate);
        while (s.size() < total) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            double f = base * scale[x % 6];
            note(s, phase, f, f, std::min<size_t>(kRate / 4, total - s.size()), harmonic);
        }
    }
    return wav(s);
}

}  // namespace assetgen
