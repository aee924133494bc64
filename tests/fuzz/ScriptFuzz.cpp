// Feeds arbitrary bytes as a script: read whole (parseScript) and streamed
// from a file (the line reader and its two passes) they must give the same
// commands or the same first error, and an error quotes only a bounded part
// of its line.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/Script.h"
#include "shell/ScriptRunner.h"
#include "shell/StreamSource.h"

namespace {

int reportFd = 2;

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
    dprintf(reportFd, "fuzz_script: %s %s\n", what, detail.substr(0, 300).c_str());
    std::abort();
}

// What one command is, for comparing.
std::string describe(const shell::Command& c) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%d@%d %a %a %a %a %a ", int(c.kind), c.line, double(c.from.x),
                  double(c.from.y), double(c.to.x), double(c.to.y), c.seconds);
    return numbers + c.text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reportFd = dup(2);
    if (reportFd < 0) reportFd = 2;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    shell::ParsedScript whole = shell::parseScript(text, "s");
    std::vector<std::string> expected;
    for (const auto& c : whole.commands) expected.push_back(describe(c));
    // The name, the line number and 200 bytes of the line (plus a few quotes and dots).
    if (whole.error.size() > 400) fail("a long message", whole.error);

    const int fd = memfd_create("script", 0);
    if (fd < 0) fail("no memory file");
    if (size > 0 && write(fd, data, size) != ssize_t(size)) fail("cannot write the memory file");
    lseek(fd, 0, SEEK_SET);
    shell::StreamSource source(fd, "s", true);
    std::string error = source.check([](const shell::Command&) { return std::string(); });
    if (error != whole.error) fail("the check and the whole parse differ:", error + " / " + whole.error);
    if (!error.empty()) return 0;
    std::vector<std::string> streamed;
    shell::Command c;
    while (source.next(c, error, true) == shell::CommandSource::Status::Ready) streamed.push_back(describe(c));
    if (!error.empty()) fail("the second pass failed:", error);
    if (streamed != expected) fail("the streamed commands differ");
    return 0;
}
