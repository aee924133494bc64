#pragma once
// The placeholder asset manifest: one asset per line (format in manifest.txt).
// Header-only so the pack's tests read the manifest exactly as the generator does.
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

// A rectangle in image pixels. set tells a box given in the manifest from the default; makeImage
// uses the whole picture when at is not set and cuts nothing when hole is not set.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool set = false;
};

struct Entry {
    enum class Kind { Image, Font, Particles, Sound };
    Kind kind = Kind::Image;
    std::string file;
    int line = 0;
    std::string section;  // the "## " header above the line
    // image
    int width = 0, height = 0;
    uint8_t r = 0, g = 0, b = 0, a = 255;
    std::string shape = "rect";
    Box at, hole;
    std::string text = "middle";  // where the file name is written: top, middle, bottom
    // font: the DejaVu file to copy; particles: the style
    // (a font's art is its face for the illustrated pack and variant the
    // Debian package whose copyright text ships beside it; a sound's art is
    // its rendered file under assets/sound/rendered/)
    std::string source;
    // sound: 0 means a short tone whose length follows from the name
    double seconds = 0;
    // The drawing the illustrated pack renders the picture from (empty: the
    // placeholder stands in): an SVG under assets/art/, the element ids drawn
    // (all of it when empty; several stack in order on the one canvas), the
    // part of the drawing mapped onto the picture (its whole canvas when not
    // set) and the variant classes (blank-separated) set on the drawing's root
    // for its own style rules.
    std::string art;
    std::vector<std::string> layers;
    Box crop;
    std::string variant;
};

// Both lists can be filled at once, because good lines are kept even when others fail. Callers
// need to look at errors before treating entries as complete.
struct Manifest {
    std::vector<Entry> entries;
    std::vector<std::string> errors;  // "line N: message"
};

// makeImage compares against these same names. A name added only here would be accepted but drawn
// as just its file name, so a new shape needs a branch there too.
inline const std::set<std::string>& imageShapes() {
    static const std::set<std::string> s = {"rect", "full", "ellipse", "ring", "eyes", "eyes-closed", "dot"};
    return s;
}

// These must match the keys of the style table in Particles.cpp; a name found only here passes
// parsing and then fails in makeParticles.
inline const std::set<std::string>& particleStyles() {
    static const std::set<std::string> s = {"sparkle", "coin", "hearts", "dryer", "shower", "milk", "suger", "bubbles"};
    return s;
}

// Takes the text after the last dot, so "a.b.PNG" gives "png". Only A to Z are changed, which
// keeps the result independent of the locale.
inline std::string lowerExtension(const std::string& file) {
    auto dot = file.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = file.substr(dot + 1);
    for (auto& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

namespace detail {

// Accepts digits only, so signs and blanks are refused and results are never negative. The limit
// of six digits caps the value at 999999, which keeps this loop and the later sums of box position
// and size within int. On failure out is unchanged.
inline bool parseInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads #rrggbb or #rrggbbaa: "#ff8000" gives 255, 128, 0 and keeps the preset alpha of 255. The
// entry is written only after every digit has passed.
inline bool parseColour(const std::string& s, Entry& e) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    e.r = v[0], e.g = v[1], e.b = v[2], e.a = v[3];
    return true;
}

// Lower-case letters, digits, '-' and '_': element ids and variant classes.
inline bool plainName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

// "<scene>/<name>.svg": one folder deep under assets/art/, plain names only.
inline bool artPath(const std::string& s) {
    auto slash = s.find('/');
    if (slash == std::string::npos || s.find('/', slash + 1) != std::string::npos) return false;
    if (s.size() < 5 || s.compare(s.size() - 4, 4, ".svg") != 0) return false;
    return plainName(s.substr(0, slash)) && plainName(s.substr(slash + 1, s.size() - 4 - slash - 1));
}

// "a+b+c": element ids or classes.
inline bool parseNames(const std::string& s, std::vector<std::string>& names) {
    if (s.empty() || s.back() == '+') return false;  // getline drops an empty last part
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, '+')) {
        if (!plainName(part)) return false;
        names.push_back(part);
    }
    return !names.empty() && names.size() <= 16;
}

inline bool parseBox(const std::string& s, Box& box) {
    std::vector<int> v;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) {
        int n;
        if (!parseInt(part, n)) return false;
        v.push_back(n);
    }
    // Width and height must be positive; x and y may be zero and cannot be negative, as parseInt
    // takes no sign.
    if (v.size() != 4 || v[2] <= 0 || v[3] <= 0) return false;
    box = {v[0], v[1], v[2], v[3], true};
    return true;
}

// A crop box may start left of or above the drawing (a picture wider than the
// drawing's part it shows): "-x,-y,w,h" with a positive size.
inline bool parseCrop(const std::string& s, Box& box) {
    std::string plain;
    std::vector<bool> negative;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) {
        negative.push_back(!part.empty() && part[0] == '-');
        if (!plain.empty()) plain += ',';
        plain.append(part, negative.back() ? 1 : 0, std::string::npos);
    }
    if (negative.size() != 4 || negative[2] || negative[3] || !parseBox(plain, box)) return false;
    if (negative[0]) box.x = -box.x;
    if (negative[1]) box.y = -box.y;
    return true;
}

// A file name the game can load and the generator can safely write: no
// folders, no control characters; inner blanks are allowed (some of the
// game's names have them), leading and trailing ones are not.
inline bool plainFileName(const std::string& f) {
    // The empty test comes first because f[0] and f.back() need at least one character. A leading
    // dot is refused as well, which rules out hidden files.
    if (f.empty() || f == "." || f == ".." || f[0] == '.' || f[0] == ' ' || f.back() == ' ') return false;
    for (char c : f)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Splits a line at blanks; "a quoted word" keeps its blanks. An unclosed
// quote makes the line unreadable (false).
inline bool splitWords(const std::string& line, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // A quote counts only at the start of a word; inside one it is an ordinary character. The
        // pair "" yields an empty word, which plainFileName later refuses as a file name.
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t end = line.find_first_of(" \t", i);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

inline std::string parseImage(const std::vector<std::string>& t, Entry& e) {
    if (t.size() < 5) return "image needs <file> <width> <height> <#colour>";
    if (!parseInt(t[2], e.width) || !parseInt(t[3], e.height) || e.width <= 0 || e.height <= 0 ||
        e.width > 4096 || e.height > 4096)
        return "bad image size";
    if (!parseColour(t[4], e)) return "bad colour '" + t[4] + "'";
    for (size_t i = 5; i < t.size(); ++i) {
        const std::string& o = t[i];
        if (o.rfind("at=", 0) == 0) {
            if (!parseBox(o.substr(3), e.at)) return "bad at= box";
        } else if (o.rfind("hole=", 0) == 0) {
            if (!parseBox(o.substr(5), e.hole)) return "bad hole= box";
        } else if (o.rfind("art=", 0) == 0) {
            e.art = o.substr(4);
            if (!artPath(e.art)) return "bad art= drawing (want <scene>/<name>.svg)";
        } else if (o.rfind("layer=", 0) == 0) {
            if (!parseNames(o.substr(6), e.layers)) return "bad layer= ids (want id+id...)";
        } else if (o.rfind("crop=", 0) == 0) {
            if (!parseCrop(o.substr(5), e.crop)) return "bad crop= box";
        } else if (o.rfind("var=", 0) == 0) {
            std::vector<std::string> classes;
            if (!parseNames(o.substr(4), classes)) return "bad var= classes (want class+class...)";
            for (const auto& c : classes) e.variant += (e.variant.empty() ? "" : " ") + c;
        } else if (o == "text=top" || o == "text=middle" || o == "text=bottom") {
            e.text = o.substr(5);
        } else if (imageShapes().count(o)) {
            e.shape = o;
        } else {
            return "unknown image option '" + o + "'";
        }
    }
    for (const Box* b : {&e.at, &e.hole})
        if (b->set && (b->x + b->w > e.width || b->y + b->h > e.height))
            return "box outside the image";
    if (e.art.empty() && (!e.layers.empty() || e.crop.set || !e.variant.empty()))
        return "layer=, crop= and var= need an art= drawing";
    std::string ext = lowerExtension(e.file);
    if (ext != "png" && ext != "jpg") return "images must be .png or .jpg";
    return "";
}

// A rendered sound: letters, digits, '-' and '_', then .ogg or .wav.
inline bool soundArtName(const std::string& s) {
    if (s.size() < 5 || s.size() > 68) return false;
    const std::string ext = s.substr(s.size() - 4);
    if (ext != ".ogg" && ext != ".wav") return false;
    for (size_t i = 0; i + 4 < s.size(); ++i) {
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

// font <file> [dejavu-file] [art=<folder>/.../<face> licence=<package>]: the
// illustrated pack's face is a file under the system's font folder, shipped
// with its Debian package's copyright text.
inline std::string parseFont(const std::vector<std::string>& t, Entry& e) {
    const char* usage = "font takes <file> [dejavu-file] [art=<path under the font folder> licence=<package>]";
    e.source = "DejaVuSans.ttf";
    size_t i = 2;
    if (i < t.size() && t[i].find('=') == std::string::npos) e.source = t[i++];
    if (!plainFileName(e.source)) return usage;
    for (; i < t.size(); ++i) {
        if (t[i].rfind("art=", 0) == 0 && e.art.empty()) {
            e.art = t[i].substr(4);
            std::stringstream ss(e.art);
            std::string part;
            int parts = 0;
            while (std::getline(ss, part, '/'))
                if (!plainFileName(part) || ++parts > 4) return "bad art= font path";
            if (parts < 2 || e.art.back() == '/') return "bad art= font path";
        } else if (t[i].rfind("licence=", 0) == 0 && e.variant.empty()) {
            e.variant = t[i].substr(8);
            if (!plainName(e.variant)) return "bad licence= package";
        } else {
            return usage;
        }
    }
    if (e.art.empty() != e.variant.empty()) return "art= and licence= go together";
    return "";
}

inline std::string parseSound(const std::vector<std::string>& t, Entry& e) {
    for (size_t i = 2; i < t.size(); ++i) {
        const std::string& o = t[i];
        if (o.rfind("art=", 0) == 0) {
            e.art = o.substr(4);
            if (!soundArtName(e.art)) return "bad art= sound (want <name>.ogg or <name>.wav)";
        } else if (i == 2) {
            try {
                size_t used = 0;
                e.seconds = std::stod(o, &used);
                if (used != o.size() || !(e.seconds > 0 && e.seconds <= 30)) return "bad length";
            } catch (...) {
                return "bad length";
            }
        } else {
            return "sound takes <file> [seconds] [art=<rendered sound>]";
        }
    }
    return "";
}

}  // namespace detail

inline Manifest parseManifest(std::istream& in) {
    Manifest m;
    std::set<std::string> seen;
    std::string line, section;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] == '#') {
            if (line.compare(first, 3, "## ") == 0) section = line.substr(first + 3);
            continue;
        }
        std::vector<std::string> t;
        const bool split = detail::splitWords(line, t);

        Entry e;
        e.line = lineNo;
        e.section = section;
        std::string err;
        if (!split) {
            err = "unclosed quote";
        } else if (t.size() < 2) {
            err = "expected <kind> <file> ...";
        } else {
            e.file = t[1];
            if (!detail::plainFileName(e.file)) {
                err = "bad file name '" + e.file + "'";
            } else if (t[0] == "image") {
                e.kind = Entry::Kind::Image;
                err = detail::parseImage(t, e);
            } else if (t[0] == "font") {
                e.kind = Entry::Kind::Font;
                err = detail::parseFont(t, e);
            } else if (t[0] == "particles") {
                e.kind = Entry::Kind::Particles;
                if (t.size() != 3 || !particleStyles().count(t[2]))
                    err = "particles takes <file> <style>";
                else
                    e.source = t[2];
            } else if (t[0] == "sound") {
                e.kind = Entry::Kind::Sound;
                err = detail::parseSound(t, e);
            } else {
                err = "unknown kind '" + t[0] + "'";
            }
        }
        if (err.empty() && !seen.insert(e.file).second) err = "'" + e.file + "' is listed twice";
        if (!err.empty())
            m.errors.push_back("line " + std::to_string(lineNo) + ": " + err);
        else
            m.entries.push_back(e);
    }
    return m;
}

// An unreadable file yields a manifest with one error and no entries, so callers handle it like
// any other parse error.
inline Manifest loadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Manifest m;
        m.errors.push_back("cannot read " + path);
        return m;
    }
    return parseManifest(in);
}

// FNV-1a: stable across runs and platforms, so the pack is deterministic.
inline uint32_t nameHash(const std::string& s) {
    // The multiplication is meant to wrap at 32 bits. Reading the characters as unsigned char
    // gives bytes above 127 the same value whether or not plain char is signed. Changing the hash
    // changes the look of every picture in the realistic pack, since makeImage uses it as the
    // seed.
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace assetgen
