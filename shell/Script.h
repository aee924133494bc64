#pragma once
// The script language: one command per line, points in design units.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "shell/LineReader.h"

namespace shell {

struct Command {
    enum class Kind {
        Wait, Tap, Down, Move, Up, Drag, Back, Background, Foreground,
        Host, Shot, Dump, Setting, Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;        // wait, drag
    engine::Point from, to;    // tap/down/move/up use `from`; drag both
    std::string text;          // host JSON, shot name, dump file, setting key
};

struct ParsedLine {
    enum class Status { Command, Blank, Error };
    Status status = Status::Blank;
    Command command;
    std::string error;  // without the line number
};

// Parses one line. `#` starts a comment, except inside a host command's JSON,
// which is taken as it stands. A message quotes at most 200 bytes of the line.
ParsedLine parseLine(std::string_view text, int lineNumber);
// The message for a line over LineReader::kMaxLineBytes, given its start.
std::string tooLong(std::string_view start);

struct ParsedScript {
    std::vector<Command> commands;
    std::string error;  // "<name>:<line>: <message>" for the first bad line
    bool ok() const { return error.empty(); }
};

// Parses a whole script held in memory (a leading byte-order mark is
// skipped); `name` prefixes error messages.
ParsedScript parseScript(std::string_view text, const std::string& name);

// The command's word in the script language ("tap", "drag", ...).
const char* commandName(Command::Kind kind);

// Number of frames a span of game time takes at 60 frames per second.
int framesFor(double seconds);

}  // namespace shell
