/*
 * Formats each message into one line and passes it to the installed sink, or to standard error
 * while the sink is empty.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    // A longer message is cut to 2047 characters, since vsnprintf never writes past the size
    // given.
    char buf[2048];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    std::string line(buf);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (sink()) sink()(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

LogSink setLogSink(LogSink s) {
    std::swap(sink(), s);
    return s;
}

LogCapture::LogCapture() {
    // The sink holds a raw this, so the capture must stay at its address until its destructor
    // replaces the sink.
    setLogSink([this](const std::string& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { setLogSink({}); }

bool LogCapture::contains(const std::string& line) const { return count(line) > 0; }
int LogCapture::count(const std::string& line) const {
    return int(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
