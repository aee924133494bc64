// tunes <score.txt> <out.mid> [times]: writes a score as a Standard MIDI File
// (format 0, 480 ticks a beat), the whole score played `times` times in a row
// (make-sounds renders a loop three times over and keeps the middle one, so
// the loop's start already holds the reverb and release of its end).
//
// Score format, one statement a line; '#' at the start or after a blank begins a comment:
//   tempo <beats per minute>
//   voice <name> <channel 1-16> <General MIDI program 1-128> <volume 1-127>
//   <name>: <event> <event> ...        (events of that voice, appended in order)
// An event is <pitches>:<beats>, where pitches are one or more notes joined by
// '+' (c4, f#5, bb3; middle C is c4; on channel 10 a drum's key number, 36 the
// bass drum) or r for a rest, and beats a decimal (0.5 is an eighth note).
// Every voice must last the same number of beats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTicksPerBeat = 480;

struct Note {
    int key, velocity;
    long start, length;  // ticks
};

struct Voice {
    int channel = 0, program = 0, volume = 100;
    long end = 0;  // ticks written so far
    std::vector<Note> notes;
};

bool fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    return false;
}

// "c4" is 60; sharps '#', flats 'b'; drum keys as plain numbers.
bool parsePitch(const std::string& s, int& key) {
    if (s.empty()) return false;
    if (s[0] >= '0' && s[0] <= '9') {
        key = std::stoi(s);
        return key >= 0 && key < 128;
    }
    static const std::map<char, int> steps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    auto it = steps.find(s[0]);
    if (it == steps.end()) return false;
    int k = it->second;
    size_t i = 1;
    if (i < s.size() && s[i] == '#') ++k, ++i;
    else if (i < s.size() && s[i] == 'b' && i + 1 < s.size()) --k, ++i;
    if (i >= s.size() || s.find_first_not_of("0123456789", i) != std::string::npos) return false;
    key = (std::stoi(s.substr(i)) + 1) * 12 + k;
    return key >= 0 && key < 128;
}

bool parseEvent(const std::string& ev, Voice& v, const std::string& where) {
    size_t colon = ev.find(':');
    if (colon == std::string::npos) return fail(where, "event '" + ev + "' needs :<beats>");
    double beats = std::atof(ev.c_str() + colon + 1);
    if (!(beats > 0 && beats <= 64)) return fail(where, "bad length in '" + ev + "'");
    long ticks = std::lround(beats * kTicksPerBeat);
    std::string pitches = ev.substr(0, colon);
    if (pitches != "r") {
        std::stringstream ps(pitches);
        std::string p;
        while (std::getline(ps, p, '+')) {
            int key;
            if (!parsePitch(p, key)) return fail(where, "bad pitch '" + p + "'");
            // Slightly detached, so repeated notes are heard as two.
            v.notes.push_back({key, 100, v.end, std::max(1L, ticks - ticks / 16)});
        }
    }
    v.end += ticks;
    return true;
}

void putVar(std::vector<unsigned char>& b, unsigned long v) {
    unsigned char tmp[5];
    int n = 0;
    do {
        tmp[n++] = v & 0x7f;
        v >>= 7;
    } while (v);
    while (n--) b.push_back(static_cast<unsigned char>(tmp[n] | (n ? 0x80 : 0)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tunes <score.txt> <out.mid> [times]\n");
        return 2;
    }
    const int times = argc == 4 ? std::atoi(argv[3]) : 1;
    if (times < 1 || times > 8) return fail(argv[3], "times must be 1 to 8"), 2;
    std::ifstream in(argv[1]);
    if (!in) return fail(argv[1], "cannot read"), 1;
    double tempo = 120;
    std::map<std::string, Voice> voices;
    std::vector<std::string> order;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = std::string(argv[1]) + ":" + std::to_string(lineNo);
        // A comment starts with '#' at the line's start or after a blank (f#5 is a note).
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.erase(i);
                break;
            }
        std::stringstream ls(line);
        std::string word;
        if (!(ls >> word)) continue;
        if (word == "tempo") {
            if (!(ls >> tempo) || tempo < 20 || tempo > 300) return fail(where, "bad tempo"), 1;
        } else if (word == "voice") {
            std::string name;
            Voice v;
            if (!(ls >> name >> v.channel >> v.program >> v.volume) || v.channel < 1 || v.channel > 16 ||
                v.program < 1 || v.program > 128 || v.volume < 1 || v.volume > 127 || voices.count(name))
                return fail(where, "voice takes <name> <channel 1-16> <program 1-128> <volume 1-127>"), 1;
            voices[name] = v;
            order.push_back(name);
        } else if (word.back() == ':' && voices.count(word.substr(0, word.size() - 1))) {
            Voice& v = voices[word.substr(0, word.size() - 1)];
            std::string ev;
            while (ls >> ev)
                if (!parseEvent(ev, v, where)) return 1;
        } else {
            return fail(where, "unknown statement '" + word + "'"), 1;
        }
    }
    if (order.empty()) return fail(argv[1], "no voices"), 1;
    const long length = voices[order[0]].end;
    for (const auto& name : order)
        if (voices[name].end != length) return fail(argv[1], "voice " + name + " is not as long as " + order[0]), 1;

    // Every note on and off as (tick, order, bytes): offs sort before ons at one tick.
    struct Event {
        long tick;
        int off;
        unsigned char b[3];
    };
    std::vector<Event> events;
    for (int t = 0; t < times; ++t)
        for (const auto& name : order) {
            const Voice& v = voices[name];
            const unsigned char ch = static_cast<unsigned char>(v.channel - 1);
            for (const Note& n : v.notes) {
                const long at = n.start + t * length;
                events.push_back({at, 1, {static_cast<unsigned char>(0x90 | ch), static_cast<unsigned char>(n.key),
                                          static_cast<unsigned char>(n.velocity)}});
                events.push_back({at + n.length, 0, {static_cast<unsigned char>(0x80 | ch),
                                                     static_cast<unsigned char>(n.key), 0}});
            }
        }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.off < b.off; });

    std::vector<unsigned char> track;
    const unsigned long usPerBeat = std::lround(60e6 / tempo);
    track.insert(track.end(), {0x00, 0xff, 0x51, 0x03, static_cast<unsigned char>(usPerBeat >> 16),
                               static_cast<unsigned char>(usPerBeat >> 8), static_cast<unsigned char>(usPerBeat)});
    for (const auto& name : order) {
        const Voice& v = voices[name];
        const unsigned char ch = static_cast<unsigned char>(v.channel - 1);
        track.insert(track.end(), {0x00, static_cast<unsigned char>(0xc0 | ch), static_cast<unsigned char>(v.program - 1)});
        track.insert(track.end(), {0x00, static_cast<unsigned char>(0xb0 | ch), 7, static_cast<unsigned char>(v.volume)});
    }
    long now = 0;
    for (const Event& e : events) {
        putVar(track, static_cast<unsigned long>(e.tick - now));
        now = e.tick;
        track.insert(track.end(), e.b, e.b + 3);
    }
    // The track ends where the last repetition ends, even after a rest.
    putVar(track, static_cast<unsigned long>(std::max(0L, length * times - now)));
    track.insert(track.end(), {0xff, 0x2f, 0x00});

    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kTicksPerBeat >> 8, kTicksPerBeat & 0xff,
                                       'M', 'T', 'r', 'k'};
    const size_t n = track.size();
    file.insert(file.end(), {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                             static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)});
    file.insert(file.end(), track.begin(), track.end());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) return fail(argv[2], "cannot write"), 1;
    // The loop's length in seconds, for make-sounds' cut.
    std::printf("%.6f\n", static_cast<double>(length) / kTicksPerBeat * 60.0 / tempo);
    return 0;
}
