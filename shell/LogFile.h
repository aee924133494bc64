#pragma once
// A log the program writes line by line (the host log, the audio log): only
// a regular file or a new one is opened (a pipe would hold the program at
// launch, a device would be written over), each line is written out when the
// stream is flushed, and a failed write (a full disk) is reported once on
// standard error; the lines after it are lost.
#include <ostream>
#include <streambuf>
#include <string>

namespace shell {

class LogFile {
public:
    LogFile() : out_(&buf_) {}
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Creates or empties the file; "" or the reason it cannot be used.
    // `what` names the log in messages ("host log").
    std::string open(const std::string& path, const std::string& what);
    bool isOpen() const { return buf_.fd >= 0; }
    std::ostream& stream() { return out_; }
    // A write failed (and was reported).
    bool failed() const { return buf_.failed; }

private:
    struct Buffer : std::streambuf {
        int fd = -1;
        bool failed = false;
        std::string name;  // "host log 'x.log'"
        std::string line;
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;
    };
    Buffer buf_;
    std::ostream out_;
};

}  // namespace shell
