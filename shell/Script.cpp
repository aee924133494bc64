/*
 * Parses script text into commands, one a line. parseScript cuts the text into numbered lines;
 * parseLine finds the command in kSpecs, splits the rest into words and checks their count, form
 * and range before it fills in a Command. Blank lines and comments give neither a command nor an
 * error. Words are views into the caller's text, so what a Command or a message keeps is copied
 * into a string.
 */
#include "shell/Script.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace shell {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The first words of a line, without copying; `count` says how many there
// were, also beyond the ones kept.
constexpr size_t kMaxWords = 6;
struct Words {
    // Views into the line given to words(), valid only as long as that text is.
    std::array<std::string_view, kMaxWords> word;
    size_t count = 0;
};

Words words(std::string_view s) {
    Words out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        // Blanks at the end of the line leave an empty word here, which is not counted.
        if (i == start) continue;
        if (out.count < kMaxWords) out.word[out.count] = s.substr(start, i - start);
        // Counts on past the array's end, so "drag" with seven words is reported as wrong instead
        // of passing with the first six.
        ++out.count;
    }
    return out;
}

bool number(std::string_view s, double& out) {
    // No number a script needs is this long; the copy gives strtod its end.
    char text[64];
    // One byte is left for the terminator, so at most 63 characters pass.
    if (s.empty() || s.size() >= sizeof text) return false;
    s.copy(text, s.size());
    text[s.size()] = '\0';
    char* end = nullptr;
    out = std::strtod(text, &end);
    // "12x" fails because strtod stops before the x. "inf" and "nan" are read by strtod but
    // refused by isfinite.
    return end == text + s.size() && std::isfinite(out);
}

// A piece of the line for a message: quoted, at most 200 bytes of it.
std::string quote(std::string_view s) {
    std::string q(1, '\'');
    q += shortened(s);
    q += '\'';
    return q;
}

// Shot names become file names inside the shots folder: no paths.
bool safeName(const std::string& s) {
    // "." and ".." consist of permitted characters but name folders, so they are refused
    // separately. A '/' fails the character test below.
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

struct Spec {
    const char* name;
    Command::Kind kind;
    // Also the exact count of words required; the largest, 5 for drag, sets the size of the array
    // in parseLine.
    int numbers;  // -1: takes text
};
constexpr Spec kSpecs[] = {
    {"wait", Command::Kind::Wait, 1},       {"tap", Command::Kind::Tap, 2},
    {"down", Command::Kind::Down, 2},       {"move", Command::Kind::Move, 2},
    {"up", Command::Kind::Up, 2},           {"drag", Command::Kind::Drag, 5},
    {"back", Command::Kind::Back, 0},       {"background", Command::Kind::Background, 0},
    {"foreground", Command::Kind::Foreground, 0}, {"host", Command::Kind::Host, -1},
    {"shot", Command::Kind::Shot, -1},      {"dump", Command::Kind::Dump, -1},
    {"setting", Command::Kind::Setting, -1}, {"quit", Command::Kind::Quit, 0},
};

// Longest wait or drag: about eleven and a half days of game time, whose
// frame count still fits an int.
constexpr double kMaxSeconds = 1e6;
// Points beyond this are no place on any screen; it also keeps them in float range.
constexpr double kMaxCoordinate = 1e6;

const char* argumentsOf(Command::Kind k) {
    switch (k) {
    case Command::Kind::Wait: return "SECONDS";
    case Command::Kind::Drag: return "X1 Y1 X2 Y2 SECONDS";
    // Serves tap, down, move and up. Commands without numbers do not get here.
    default: return "X Y";
    }
}

}  // namespace

const char* commandName(Command::Kind kind) {
    for (const Spec& s : kSpecs)
        if (s.kind == kind) return s.name;
    return "?";
}

int framesFor(double seconds) {
    // Written as a negated comparison so that NaN gives 0 as well.
    if (!(seconds > 0)) return 0;
    // Rounded to the nearest frame at 60 a second: 0.5 s gives 30 and 0.01 s gives 1, but 0.001 s
    // gives 0. The longest permitted time gives 60000000.
    return int(std::lround(seconds * 60.0));
}

// Reads one line without its line break; a '\r' left at the end is trimmed as a blank. The command
// in the result is meaningful only when the status is Command, since a failed line may leave it
// partly filled in.
ParsedLine parseLine(std::string_view text, int lineNumber) {
    ParsedLine r;
    r.command.line = lineNumber;
    auto fail = [&](std::string msg) {
        r.status = ParsedLine::Status::Error;
        r.error = std::move(msg);
        return r;
    };

    std::string_view body = trim(text);
    if (body.empty() || body.front() == '#') return r;

    size_t nameEnd = 0;
    while (nameEnd < body.size() && !isSpace(body[nameEnd])) ++nameEnd;
    std::string_view name = body.substr(0, nameEnd);
    std::string_view rest = body.substr(nameEnd);

    const Spec* spec = nullptr;
    for (const auto& s : kSpecs)
        if (name == s.name) spec = &s;
    if (!spec) return fail("unknown command " + quote(name));
    Command& c = r.command;
    c.kind = spec->kind;

    // Handled before comments are cut off, because a '#' may be part of the JSON. The rest of the
    // line is kept whole, inner blanks included.
    if (spec->kind == Command::Kind::Host) {
        c.text = std::string(trim(rest));
        if (c.text.empty()) return fail("host needs a JSON text");
        r.status = ParsedLine::Status::Command;
        return r;
    }
    size_t hash = rest.find('#');
    // "tap 10 20 # door" leaves "10 20". The name was split off at a blank, so "quit#" is an
    // unknown command while "quit # end" works.
    if (hash != std::string_view::npos) rest = rest.substr(0, hash);

    const std::string command(name);
    if (spec->numbers < 0) {
        Words w = words(rest);
        if (w.count != 1) return fail(command + " needs exactly one argument");
        c.text = std::string(w.word[0]);
        if (c.kind == Command::Kind::Shot && !safeName(c.text))
            return fail("shot name " + quote(c.text) + " may hold only letters, digits, '_', '-' and '.'");
        r.status = ParsedLine::Status::Command;
        return r;
    }

    Words w = words(rest);
    // After this test the count is at most 5, so the loops below stay within both v and the kept
    // words.
    if (int(w.count) != spec->numbers) {
        if (spec->numbers == 0) return fail(command + " takes no arguments");
        return fail(command + " needs " + argumentsOf(c.kind));
    }
    double v[5] = {};
    for (size_t i = 0; i < w.count; ++i)
        if (!number(w.word[i], v[i])) return fail(command + ": " + quote(w.word[i]) + " is not a number");
    // Every number is a coordinate except the time of a wait or a drag (the last one).
    const bool timed = c.kind == Command::Kind::Wait || c.kind == Command::Kind::Drag;
    // For "drag 0 0 50 80 2" the first four numbers are checked as coordinates and the last as a
    // time.
    const size_t coordinates = timed ? w.count - 1 : w.count;
    for (size_t i = 0; i < coordinates; ++i)
        if (std::fabs(v[i]) > kMaxCoordinate)
            return fail(command + ": " + quote(w.word[i]) + " is off every screen (at most 1000000)");
    if (timed && v[w.count - 1] > kMaxSeconds)
        return fail(command + " needs a time of at most 1000000 seconds");
    switch (c.kind) {
    case Command::Kind::Wait:
        if (v[0] < 0) return fail("wait needs a time of 0 seconds or more");
        c.seconds = v[0];
        break;
    case Command::Kind::Drag:
        if (v[4] < 0) return fail("drag needs a time of 0 seconds or more");
        // The casts to float come after the range check, which keeps the values well within
        // float's range.
        c.from = {float(v[0]), float(v[1])};
        c.to = {float(v[2]), float(v[3])};
        c.seconds = v[4];
        break;
    case Command::Kind::Tap:
    case Command::Kind::Down:
    case Command::Kind::Move:
    case Command::Kind::Up:
        c.from = {float(v[0]), float(v[1])};
        break;
    default:
        break;
    }
    r.status = ParsedLine::Status::Command;
    return r;
}

std::string tooLong(std::string_view start) {
    return "the line is longer than " + std::to_string(LineReader::kMaxLineBytes) + " bytes (" +
           shortened(start) + ")";
}

// All or nothing: the first bad line empties the list, so a script with an error yields no
// commands. The error starts with the name and line, as in "a.txt:3: ".
ParsedScript parseScript(std::string_view text, const std::string& name) {
    ParsedScript out;
    // A UTF-8 byte order mark would otherwise become part of the first command's name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    size_t pos = 0;
    // pos may equal the size: empty text, or text ending in a line break, gives one last empty
    // line, which adds nothing.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNumber;
        ParsedLine p;
        // Checked before parsing, so an overlong line is refused even when it is a comment.
        if (line.size() > LineReader::kMaxLineBytes) {
            p.status = ParsedLine::Status::Error;
            p.error = tooLong(line);
        } else {
            p = parseLine(line, lineNumber);
        }
        if (p.status == ParsedLine::Status::Error) {
            out.commands.clear();
            out.error = name + ":" + std::to_string(lineNumber) + ": " + p.error;
            return out;
        }
        if (p.status == ParsedLine::Status::Command) out.commands.push_back(std::move(p.command));
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return out;
}

}  // namespace shell
