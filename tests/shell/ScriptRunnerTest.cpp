/*
 * Runs small scripts through ScriptRunner against a fake target and checks what happened and in
 * which frame. Most tests go through play(), which parses the text, calls beforeFrame once per
 * frame and leaves events, output, final state and error in a Played. The stream tests call
 * beforeFrame themselves, so that they can write to a pipe between calls. FakeTarget owns the
 * frame number and the runner is never handed it, so an expected tag such as "30" shows how many
 * Running answers the runner gave before acting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "shell/ListSource.h"
#include "shell/ScriptRunner.h"
#include "shell/StreamSource.h"

using shell::CommandSource;
using shell::ListSource;
using shell::ScriptRunner;
using shell::StreamSource;

namespace {

// Records what the script does, tagged with the frame it happened before.
class FakeTarget : public shell::ScriptTarget {
public:
    int frame = 0;
    std::vector<std::string> events;
    std::string shotError;
    bool away = false;
    int leaveAtFrame = -1;  // the app leaves by itself from this frame on (a minimised window)

    // The tag is the frame at the moment of the call, so one string comparison checks order and
    // timing together.
    void note(const std::string& what) { events.push_back(std::to_string(frame) + " " + what); }
    static std::string pt(engine::Point p) {
        char b[64];
        // %g drops trailing zeros, so 10.0 reads "10" and the expected strings stay short.
        std::snprintf(b, sizeof b, "%g,%g", p.x, p.y);
        return b;
    }
    void touchDown(engine::Point p) override { note("down " + pt(p)); }
    void touchMove(engine::Point p) override { note("move " + pt(p)); }
    void touchUp(engine::Point p) override { note("up " + pt(p)); }
    void back() override { note("back"); }
    void background() override {
        note("background");
        away = true;
    }
    void foreground() override {
        note("foreground");
        away = false;
    }
    // Two separate causes: away follows the script's own background and foreground commands, while
    // leaveAtFrame holds from that frame on whatever foreground() does. The default -1 turns the
    // second one off.
    bool inBackground() const override { return away || (leaveAtFrame >= 0 && frame >= leaveAtFrame); }
    void host(const std::string& json) override { note("host " + json); }
    std::string shot(const std::string& name) override {
        note("shot " + name);
        return shotError;
    }
    // dump() and setting() record no event; their answers are checked through the output stream or
    // the dump file instead.
    std::string dump() override { return "{\"scenes\":[]}"; }
    std::string setting(const std::string& key) override { return "{\"key\":\"" + key + "\"}"; }
};

struct Played {
    FakeTarget target;
    std::ostringstream out;
    ScriptRunner::State state;
    std::string error;
};

// Plays a script to its end, counting frames, with a frame limit.
void play(const std::string& text, Played& run, int maxFrames = 10000) {
    auto parsed = shell::parseScript(text, "t.txt");
    // ASSERT_TRUE returns from the enclosing function, which must be void; that is why results
    // come back through the run parameter.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ListSource source(parsed.commands);
    ScriptRunner runner(source, run.target, run.out, "t.txt");
    // The frame number rises only after a Running answer, so a script that ends during frame 90
    // leaves it at 90. A script that never ends stops at maxFrames with its state still Running,
    // and a test expecting Finished then fails instead of hanging.
    while (runner.beforeFrame(true) == ScriptRunner::State::Running && run.target.frame < maxFrames)
        ++run.target.frame;
    run.state = runner.state();
    run.error = runner.error();
}

TEST(ScriptRunner, WaitsCountFramesAndTapIsOneFrame) {
    Played r;
    // wait 0.5 is 30 frames, so the second tap lands in frame 30; wait 0 takes none, so back
    // shares that frame.
    play("tap 1 2\nwait 0.5\ntap 3 4\nwait 0\nback\nwait 1\n", r);
    EXPECT_EQ(r.state, ScriptRunner::State::Finished);
    std::vector<std::string> want = {"0 down 1,2", "0 up 1,2", "30 down 3,4", "30 up 3,4", "30 back"};
    EXPECT_EQ(r.target.events, want);
    EXPECT_EQ(r.target.frame, 90);  // the last wait runs its frames, then the script ends
}

TEST(ScriptRunner, DragMovesOncePerFrameThenReleasesAtTheEnd) {
    Played r;
    // 0.0667 s times 60 is 4.002, rounded to 4 frames, so each move covers a quarter of the way:
    // 10,5. The next command runs in the same frame as the release.
    play("drag 0 0 40 20 0.0667\nup 9 9\n", r);  // four frames
    std::vector<std::string> want = {"0 down 0,0",  "1 move 10,5", "2 move 20,10",
                                     "3 move 30,15", "4 move 40,20", "4 up 40,20",
                                     "4 up 9,9"};
    EXPECT_EQ(r.target.events, want);
}

TEST(ScriptRunner, DragOfNoTimeIsPressMoveRelease) {
    Played r;
    // With no frames to spread the path over, the single move goes straight to the end point, all
    // in frame 0.
    play("drag 1 1 5 5 0\n", r);
    std::vector<std::string> want = {"0 down 1,1", "0 move 5,5", "0 up 5,5"};
    EXPECT_EQ(r.target.events, want);
}

// In the background every touch and key command is dropped with one line
// naming it; a drag still takes its time. Back in the foreground input flows again.
TEST(ScriptRunner, InputInTheBackgroundIsDroppedWithOneLineEach) {
    struct Case {
        const char* command;
        const char* name;
        int frames;  // how long the command takes
    };
    const Case cases[] = {
        {"tap 1 2", "tap", 0},   {"down 1 2", "down", 0}, {"move 1 2", "move", 0},
        {"up 1 2", "up", 0},     {"back", "back", 0},     {"drag 0 0 40 20 0.0667", "drag", 4},
        {"drag 1 1 5 5 0", "drag", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A new capture for each case keeps the one-line check from seeing the lines of earlier
        // cases.
        engine::LogCapture log;
        Played r;
        play(std::string("background\n") + c.command + "\nforeground\ntap 7 8\n", r);
        const std::string at = std::to_string(c.frames);
        std::vector<std::string> want = {"0 background", at + " foreground", at + " down 7,8",
                                         at + " up 7,8"};
        EXPECT_EQ(r.target.events, want);
        EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("t.txt:2: ") + c.name +
                                                        " dropped: the game is in the background"});
    }
}

// The app leaving during a drag (a minimised window) drops the rest of it,
// and the script goes on at the frame the drag would have ended.
TEST(ScriptRunner, LeavingMidDragDropsTheRestAndKeepsItsEnd) {
    engine::LogCapture log;
    Played r;
    // Frames 0 and 1 still deliver the press and the first move; from frame 2 on nothing more of
    // the drag arrives, not even the release. The host command is not input, so it gets through in
    // frame 4 although the target still reports the background.
    r.target.leaveAtFrame = 2;
    play("drag 0 0 40 20 0.0667\nhost {}\n", r);
    std::vector<std::string> want = {"0 down 0,0", "1 move 10,5", "4 host {}"};
    EXPECT_EQ(r.target.events, want);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "t.txt:1: rest of drag dropped: the game is in the background"});
}

TEST(ScriptRunner, QuitEndsBeforeLaterLines) {
    Played r;
    play("back\nquit\nback\n", r);
    EXPECT_EQ(r.state, ScriptRunner::State::Finished);
    EXPECT_EQ(r.target.events.size(), 1u);
    EXPECT_EQ(r.target.frame, 0);
}

TEST(ScriptRunner, AnswersGoToTheOutputOneLineEach) {
    Played r;
    play("dump -\nsetting coin\nsetting COINS\n", r);
    EXPECT_EQ(r.out.str(), "{\"scenes\":[]}\n{\"key\":\"coin\"}\n{\"key\":\"COINS\"}\n");
}

TEST(ScriptRunner, DumpWritesItsFile) {
    // The process id keeps test programs running at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("dump_" + std::to_string(getpid()) + ".json");
    Played r;
    play("dump " + path.string() + "\n", r);
    EXPECT_EQ(r.state, ScriptRunner::State::Finished);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "{\"scenes\":[]}");
    std::filesystem::remove(path);
}

TEST(ScriptRunner, FailuresStopWithTheLineNumber) {
    Played r;
    // The first back-free event list shows that the line after the failing dump never ran.
    play("wait 0.1\ndump /nonexistent-dir/x/y.json\nback\n", r);
    EXPECT_EQ(r.state, ScriptRunner::State::Failed);
    EXPECT_EQ(r.error, "t.txt:2: cannot write dump file '/nonexistent-dir/x/y.json'");
    EXPECT_TRUE(r.target.events.empty());

    Played s;
    s.target.shotError = "disk full";
    play("\n\nshot a\nback\n", s);
    EXPECT_EQ(s.state, ScriptRunner::State::Failed);
    EXPECT_EQ(s.error, "t.txt:3: disk full");
    EXPECT_EQ(s.target.events.size(), 1u);
}

// Commands from a pipe arrive while frames run; the runner never blocks unless asked.
TEST(ScriptRunner, StreamCommandsArriveAsTheyAreWritten) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    StreamSource source(fds[0], "<stdin>");
    FakeTarget target;
    std::ostringstream out;
    ScriptRunner runner(source, target, out, "<stdin>");

    // The pipe is still empty and open: with false the call returns Running at once instead of
    // waiting for a command.
    EXPECT_EQ(runner.beforeFrame(false), ScriptRunner::State::Running);
    EXPECT_TRUE(target.events.empty());
    auto write = [&](const std::string& s) { ASSERT_EQ(::write(fds[1], s.data(), s.size()), ssize_t(s.size())); };
    // "ta" has no newline yet, so only back may run. The comment line still counts towards line
    // numbers.
    write("back\n# note\nta");  // a partial line waits for the rest
    EXPECT_EQ(runner.beforeFrame(false), ScriptRunner::State::Running);
    EXPECT_EQ(target.events, std::vector<std::string>{"0 back"});
    write("p 5 6\nsetting coin\n");
    EXPECT_EQ(runner.beforeFrame(false), ScriptRunner::State::Running);
    EXPECT_EQ(target.events.size(), 3u);
    EXPECT_EQ(out.str(), "{\"key\":\"coin\"}\n");
    write("wait 1\nbogus 1\n");
    // This changes only the tag on later events; the wait below is measured in beforeFrame calls.
    target.frame = 1;
    EXPECT_EQ(runner.beforeFrame(false), ScriptRunner::State::Running);
    for (int i = 0; i < 59; ++i) EXPECT_EQ(runner.beforeFrame(false), ScriptRunner::State::Running);
    EXPECT_EQ(runner.beforeFrame(false), ScriptRunner::State::Failed);
    EXPECT_EQ(runner.error(), "<stdin>:6: unknown command 'bogus'");
    close(fds[1]);
    close(fds[0]);
}

TEST(ScriptRunner, StreamEndFinishesTheScriptAndKeepsALastLineWithoutNewline) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    StreamSource source(fds[0], "<stdin>");
    FakeTarget target;
    std::ostringstream out;
    ScriptRunner runner(source, target, out, "<stdin>");
    ASSERT_EQ(::write(fds[1], "back\nback", 9), 9);
    // Closing the write end is what gives the reader its end of input; while it stayed open, the
    // waiting call below could not tell that the script was over.
    close(fds[1]);
    EXPECT_EQ(runner.beforeFrame(true), ScriptRunner::State::Finished);
    EXPECT_EQ(target.events.size(), 2u);
    close(fds[0]);
}

}  // namespace
