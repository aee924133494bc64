/*
 * Feeds script text to the parser and checks the commands, errors and line numbers that come out.
 * Tables of single lines go through parseLine, one for accepted lines and one for rejected ones,
 * and whole texts go through parseScript, which adds the file name and line to an error. The last
 * test covers framesFor, which turns the seconds in a command into 1/60 s frames.
 */
#include <gtest/gtest.h>

#include "shell/Script.h"

using shell::Command;
using shell::ParsedLine;
using shell::parseLine;
using shell::parseScript;

namespace {

// One accepted line and the command expected from it. x1, y1 are compared with from and x2, y2
// with to; fields a command does not use are expected to be zero or empty, so every row checks all
// of them.
struct Good {
    const char* line;
    Command::Kind kind;
    float x1, y1, x2, y2;
    double seconds;
    const char* text;
};

// The rows also fix the edges of what is accepted: spaces and tabs around words, exponents such as
// 1e2, negative points, and exactly 1e6 seconds as the longest time. A host text is trimmed at
// both ends but need not be valid JSON.
TEST(ScriptParse, CommandsAndTheirArguments) {
    const Good cases[] = {
        {"wait 2.5", Command::Kind::Wait, 0, 0, 0, 0, 2.5, ""},
        {"  wait   0  ", Command::Kind::Wait, 0, 0, 0, 0, 0, ""},
        {"tap 548 320", Command::Kind::Tap, 548, 320, 0, 0, 0, ""},
        {"down -10 1e2", Command::Kind::Down, -10, 100, 0, 0, 0, ""},
        {"move 1.5 2.25", Command::Kind::Move, 1.5f, 2.25f, 0, 0, 0, ""},
        {"up 3 4 # lift", Command::Kind::Up, 3, 4, 0, 0, 0, ""},
        {"drag 10 20 30 40 0.5", Command::Kind::Drag, 10, 20, 30, 40, 0.5, ""},
        {"drag -1e6 0 1e6 640 1e6", Command::Kind::Drag, -1e6f, 0, 1e6f, 640, 1e6, ""},
        {"back", Command::Kind::Back, 0, 0, 0, 0, 0, ""},
        {"background", Command::Kind::Background, 0, 0, 0, 0, 0, ""},
        {"foreground\t", Command::Kind::Foreground, 0, 0, 0, 0, 0, ""},
        {"shot home_1.v2", Command::Kind::Shot, 0, 0, 0, 0, 0, "home_1.v2"},
        {"dump -", Command::Kind::Dump, 0, 0, 0, 0, 0, "-"},
        {"dump out/scene.json", Command::Kind::Dump, 0, 0, 0, 0, 0, "out/scene.json"},
        {"setting coin", Command::Kind::Setting, 0, 0, 0, 0, 0, "coin"},
        {"quit # done", Command::Kind::Quit, 0, 0, 0, 0, 0, ""},
        // The JSON of a host command is kept whole, '#' included.
        {"host {\"calling_method_name\":\"a#b\"} # x", Command::Kind::Host, 0, 0, 0, 0, 0,
         "{\"calling_method_name\":\"a#b\"} # x"},
        {"host   not json at all  ", Command::Kind::Host, 0, 0, 0, 0, 0, "not json at all"},
    };
    for (const auto& g : cases) {
        SCOPED_TRACE(g.line);
        // The 7 is an arbitrary line number, there to show that it is carried into the command.
        ParsedLine p = parseLine(g.line, 7);
        // A line that fails to parse ends the test here, with the parser's message, before its
        // command is compared.
        ASSERT_EQ(p.status, ParsedLine::Status::Command) << p.error;
        EXPECT_EQ(p.command.kind, g.kind);
        EXPECT_EQ(p.command.line, 7);
        EXPECT_FLOAT_EQ(p.command.from.x, g.x1);
        EXPECT_FLOAT_EQ(p.command.from.y, g.y1);
        EXPECT_FLOAT_EQ(p.command.to.x, g.x2);
        EXPECT_FLOAT_EQ(p.command.to.y, g.y2);
        EXPECT_DOUBLE_EQ(p.command.seconds, g.seconds);
        EXPECT_EQ(p.command.text, g.text);
    }
}

TEST(ScriptParse, BlankAndCommentLines) {
    // A lone carriage return counts as blank, so empty lines of a CRLF script pass. "#host {}" is
    // a comment because the '#' comes before the command word; only after host is it kept as text.
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "#host {}"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(parseLine(line, 1).status, ParsedLine::Status::Blank);
    }
}

// Command words are case sensitive, and a number must use up its whole word, so "1s" fails. "tap 1
// # 2" is short of an argument because the comment is cut off before arguments are counted. Shot
// names may contain a dot, as home_1.v2 does above, but not a slash, nor be "..".
TEST(ScriptParse, BadLinesNameTheProblem) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "wait needs SECONDS"},
        {"wait 1 2", "wait needs SECONDS"},
        {"wait -1", "0 seconds or more"},
        {"wait abc", "'abc' is not a number"},
        {"wait 1s", "'1s' is not a number"},
        {"wait nan", "'nan' is not a number"},
        {"wait inf", "'inf' is not a number"},
        {"tap 1", "tap needs X Y"},
        {"tap 1 2 3", "tap needs X Y"},
        {"move x 2", "'x' is not a number"},
        {"drag 1 2 3 4", "drag needs X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 -0.1", "0 seconds or more"},
        {"back now", "back takes no arguments"},
        {"quit 0", "quit takes no arguments"},
        {"host", "host needs a JSON text"},
        {"host    ", "host needs a JSON text"},
        {"shot", "shot needs exactly one argument"},
        {"shot a b", "shot needs exactly one argument"},
        {"shot ../escape", "shot name '../escape'"},
        {"shot sub/name", "shot name 'sub/name'"},
        {"shot ..", "shot name '..'"},
        {"dump", "dump needs exactly one argument"},
        {"setting", "setting needs exactly one argument"},
        {"tap 1 # 2", "tap needs X Y"},
        // Times whose frame count would not fit, and points no float holds.
        {"wait 1e9", "at most 1000000 seconds"},
        {"drag 1 2 3 4 5e6", "at most 1000000 seconds"},
        {"tap 1e300 2", "'1e300' is off every screen"},
        {"drag 0 0 3 -1e40 1", "'-1e40' is off every screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p = parseLine(c.line, 3);
        ASSERT_EQ(p.status, ParsedLine::Status::Error);
        // The expected text may be just a part of the message, so rows can leave out its remaining
        // wording.
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
    }
}

TEST(ScriptParse, WholeScriptKeepsLineNumbers) {
    auto s = parseScript("# start\nwait 1\n\n  tap 1 2\r\nquit", "a.txt");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[2].line, 5);
}

TEST(ScriptParse, FirstBadLineStopsTheScript) {
    auto s = parseScript("wait 1\ntap 1 2\nfly away\njump\n", "dir/s.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.commands.empty());
    EXPECT_EQ(s.error, "dir/s.txt:3: unknown command 'fly'");
}

// Rounding is to the nearest frame: 0.005 s is 0.3 of a frame and gives 0, 0.01 s is 0.6 and gives
// 1. Negative times give 0. The longest time the parser accepts, 1e6 s, gives 60000000 frames,
// which fits a 32-bit int.
TEST(ScriptParse, SecondsBecomeWholeFrames) {
    EXPECT_EQ(shell::framesFor(0), 0);
    EXPECT_EQ(shell::framesFor(-1), 0);
    EXPECT_EQ(shell::framesFor(1.0), 60);
    EXPECT_EQ(shell::framesFor(2.5), 150);
    EXPECT_EQ(shell::framesFor(0.2), 12);
    EXPECT_EQ(shell::framesFor(1.0 / 60.0), 1);
    EXPECT_EQ(shell::framesFor(0.005), 0);
    EXPECT_EQ(shell::framesFor(0.01), 1);
    EXPECT_EQ(shell::framesFor(1e6), 60000000);
}

}  // namespace
