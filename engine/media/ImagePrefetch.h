#pragma once
// Decoding image files ahead of use on one worker thread, or, where there is
// no thread (the web page), on the main thread in the time the host gives it
// after each frame (decodeFor). The worker only
// reads files and decodes them into pixel memory (SDL surfaces); it touches no
// node, scene, texture, log or missing-asset report. Finished decodes wait in
// a table the main thread takes them from (ImageCache::get), so everything a
// scene sees is still made on the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/WorkPace.h"

namespace engine {

// One image file read and decoded, or why not. The surface is owned by
// whoever holds the result.
struct DecodedFile {
    void* surface = nullptr;  // SDL_Surface*, RGBA32; null when not decoded
    bool missing = false;     // the file could not be opened
    std::string error;        // why it was not decoded
    bool overBudget = false;  // not decoded: it would pass `pixelsLeft`
};

// Opens the regular file at `path` and decodes it within the limits on one
// picture (see ImageLimits.h) and `pixelsLeft` decoded pixels. Uses nothing but the
// file and new pixel memory, so it runs on any thread.
DecodedFile decodeImageFile(const std::string& path, int64_t pixelsLeft);
// The pixels the header of the image file at `path` gives; 0 for a file that
// cannot be opened or is no picture.
int64_t imageFilePixels(const std::string& path);

class ImagePrefetch {
public:
    // `thread`: decode on a worker thread started with the first request;
    // without it, only decodeFor() decodes.
    explicit ImagePrefetch(bool thread = true);
    // Lets the worker finish the file it is on, stops it and frees every
    // decode nobody took.
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Main thread. Queues a file by path unless it was requested already.
    void request(const std::string& path);

    enum class How { Ready, Waited, DecodedHere };
    // Main thread. The decode of a requested file, which the caller then owns:
    // a finished one at once; one the worker is on is waited for (at most one
    // file's decode, and decoding it again would waste the worker's); one
    // still queued is taken off the queue and decoded here (no wait behind the
    // files before it). Nothing for a file never requested (or taken already)
    // or one the worker left undecoded because of its own budget.
    std::optional<DecodedFile> take(const std::string& path, How& how);

    // Main thread. Takes finished decodes of pictures (not failures, which
    // stay for take() and whoever reports them) in the order they were
    // requested, as long as their pixels together fit in `pixelsLeft`.
    std::vector<std::pair<std::string, DecodedFile>> takeFinished(int64_t pixelsLeft);

    // Main thread. Forgets a requested file: off the queue, or its finished
    // decode freed. False while the worker is on it (ask again later) or for
    // a file not requested.
    bool discard(const std::string& path);

    // Main thread, without a worker thread. Decodes queued files one at a
    // time, in the order requested, while each is expected (from its pixels
    // and the pace of the decodes so far) to end within `seconds` of the
    // call (infinity: all of them); returns how many. A file expected to take
    // longer goes only first, given at least kAloneSeconds: it never starts
    // late in a frame, and is not left waiting for ever.
    int decodeFor(double seconds);
    static constexpr double kAloneSeconds = 0.008;

    // Files the worker (or decodeFor) decoded so far.
    int workerDecodes();
    // Main thread. Blocks until the worker has decoded everything queued, or
    // without a thread decodes it here (benchmarks and tests; the game never
    // waits for the worker as a whole).
    void waitUntilIdle();

private:
    void run();
    // Decodes the file at the queue's front with the lock released; false
    // when it gave no pixels.
    bool decodeNext(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;                     // requested, not started
    std::vector<std::string> finishedOrder_;            // done_'s paths in the order finished
    std::string current_;                               // the file the worker is on; empty when idle
    std::unordered_map<std::string, DecodedFile> done_; // finished, not taken
    std::unordered_set<std::string> known_;             // every path requested and not taken
    int64_t heldPixels_ = 0;                            // decoded pixels in done_
    int workerDecodes_ = 0;
    WorkPace pace_;                                     // decodeFor()'s seconds a pixel
    std::pair<std::string, int64_t> frontPixels_;       // the queue's front file and its pixels
    bool stop_ = false;
    const bool thread_;
    std::thread worker_;  // started with the first request
};

}  // namespace engine
