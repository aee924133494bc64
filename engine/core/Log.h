#pragma once
// The engine's debug log: one line per call, printf-style.
#include <functional>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where lines go: by default standard error. Tests capture them.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);  // empty sink restores standard error; gives the one before

// Captures every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    int count(const std::string& line) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace engine
