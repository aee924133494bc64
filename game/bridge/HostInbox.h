#pragma once
// The host's messages on their way to the game: any thread may post, the
// game's main thread takes them all once a frame. Bounded in the size of a
// message and in how many wait, so a host that floods the game or sends
// something huge costs it nothing but a log line.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace bridge {

class HostInbox {
public:
    static constexpr size_t kMaxTextBytes = 64 * 1024;
    static constexpr size_t kMaxWaiting = 64;

    // Any thread. False, and counted as dropped, when the text is longer than
    // kMaxTextBytes or kMaxWaiting messages are waiting already.
    bool post(std::string text);
    // Any thread: counts a message dropped before it was copied (too long, or unreadable).
    void drop();
    // Any thread: whether a message of BYTES would be taken now, so that a
    // host can refuse it before copying it.
    bool hasRoom(size_t bytes);

    struct Batch {
        std::vector<std::string> texts;  // in the order they were posted
        size_t dropped = 0;              // since the last take
    };
    // The main thread: everything posted since the last take.
    Batch take();
    // The main thread: takes everything, logs one line when some were
    // dropped, and hands each message to the native receiver in order.
    void deliver();

private:
    std::mutex mutex_;
    std::vector<std::string> waiting_;
    size_t dropped_ = 0;
};

}  // namespace bridge
