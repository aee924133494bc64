#pragma once
// The image cache: decoded pictures by file name. Files are looked up by exact name in
// the asset folder and decoded once while something needs them: a node that
// draws the picture, a hold a scene keeps on its pictures (hold()), or the
// cache's budget of idle pictures, the most recently used of those nobody
// needs any more (trim()).
//
// Image files come from outside, so their size is read from the header and
// checked before anything is decoded: PNG, JPEG and BMP files (the formats
// whose header says how large the picture is) of at most kMaxImageSide on a
// side and kMaxImagePixels in all, while the cache holds at most
// kImageBudgetPixels decoded pixels. Anything else is refused like a file
// that cannot be decoded.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/media/Image.h"
#include "engine/media/ImageLimits.h"

namespace engine {

class ImagePrefetch;

class ImageCache {
public:
    static ImageCache& instance();
    ~ImageCache();
    // Null (and one log line, one missing-asset entry) when the file is
    // missing or cannot be decoded. A file asked for ahead by prefetch() is
    // taken from the worker instead of decoded here (see ImagePrefetch::take);
    // either way the same limits apply and the same reports are made here.
    std::shared_ptr<const Image> get(const std::string& file);
    // Main thread. Has a worker thread decode the file ahead of its first
    // get(); the result, a failure too, only becomes visible through get(), so
    // nothing changes but where the decoding happens. Skips files in the cache.
    void prefetch(const std::string& file);
    // Where prefetch() decodes: on a worker thread (the default), or, with
    // `thread` false, only in decodeAheadFor(). Takes effect at the next
    // prefetch worker made (the first prefetch(), or the first after clear()).
    void setPrefetchThread(bool thread) { prefetchThread_ = thread; }
    // Main thread, without a prefetch thread: decodes files asked for ahead
    // while less than `seconds` have passed (see ImagePrefetch::decodeFor);
    // returns how many. Nothing with a thread.
    int decodeAheadFor(double seconds);
    // Main thread. Puts the pictures the worker has finished into the cache
    // now (as far as the budget allows), so they can get their textures in a
    // frame's spare time before a scene asks for them; returns how many.
    // Files that could not be decoded stay for get() to report.
    int adoptDecodedAhead();
    // Pictures adopted ahead and not yet handed out here, oldest first (a
    // renderer makes their textures ahead); the list is emptied.
    std::vector<std::weak_ptr<const Image>> takeAdopted();
    // Main thread. Keeps the files (decoded now or later, here or ahead) in
    // the cache for as long as the returned hold lives; a scene keeps one on
    // its pictures (Scene::keepAlive). With `ahead`, the files are also
    // decoded ahead (prefetch()), and a decode ahead nobody holds any more
    // is dropped by the next trim().
    std::shared_ptr<const void> hold(const std::vector<std::string>& files, bool ahead = false);
    // Main thread. Releases the pictures nothing needs: not drawn by any node
    // (no reference outside the cache), not held, and past the idle budget
    // counted from the most recently used. The director calls it whenever
    // scenes are released.
    void trim();
    void setIdleBudget(int64_t bytes) { idleBudget_ = bytes; }
    int64_t idleBudget() const { return idleBudget_; }
    // Decoded bytes of the pictures in the cache, and of those nobody needs.
    int64_t bytes() const;
    int64_t idleBytes() const;
    // Blocks until the prefetch worker has decoded everything asked for
    // (benchmarks and tests), and tells how many files it decoded in all.
    int waitForPrefetch();
    // While a list is set, every name asked of get() is added to it once.
    void recordNames(std::vector<std::string>* names) { recorded_ = names; }
    // Adopts an already decoded surface under a name.
    std::shared_ptr<const Image> adopt(const std::string& name, void* surface);
    // Decodes image file bytes under a name (embedded particle textures)
    // within the limits; null with the reason in `error` otherwise.
    std::shared_ptr<const Image> decode(const std::string& name, const std::string& bytes, std::string& error);
    int decodeCount() const { return decodes_; }
    // Where the files get() took were decoded: here on the calling thread, or
    // ahead on the worker (`waited`: of those, the ones get() waited for);
    // `spare`: files decodeAheadFor() decoded.
    struct Decodes {
        int here = 0, ahead = 0, waited = 0, spare = 0;
    };
    Decodes decodes() const { return where_; }
    // Decoded pixels the cache holds, counted against kImageBudgetPixels.
    int64_t pixels() const { return pixels_; }
    // Forgets every entry (also remembered failures) and every hold, resets
    // the decode count and the idle budget; stops the prefetch worker and drops what it decoded.
    void clear();

private:
    ImageCache();
    std::shared_ptr<const Image> keep(const std::string& key, const std::string& name, void* surface);
    std::shared_ptr<const Image> cached(const std::string& key);  // null if absent (or a failure)
    bool held(const std::string& key) const;
    void forget(const std::string& key);
    void refreshHeld();
    struct Entry {
        std::shared_ptr<const Image> image;  // null: a remembered failure
        uint64_t used = 0;                    // the use clock when last asked for or needed
    };
    struct Hold {
        std::vector<std::string> paths;
    };
    std::unordered_map<std::string, Entry> cache_;
    std::vector<std::weak_ptr<const Hold>> holds_;
    std::unordered_set<std::string> heldPaths_;  // of the live holds, as of refreshHeld()
    uint64_t clock_ = 0;
    int64_t idleBudget_ = kIdleBudgetBytes;
    int decodes_ = 0;
    int64_t pixels_ = 0;
    Decodes where_;
    std::unique_ptr<ImagePrefetch> prefetch_;  // made by the first prefetch()
    bool prefetchThread_ = true;
    std::vector<std::string>* recorded_ = nullptr;
    struct Ahead {
        std::string file;
        bool held = false;  // asked for by a hold: dropped once no hold has it
    };
    std::unordered_map<std::string, Ahead> prefetchedNames_;  // path -> asked ahead
    std::vector<std::weak_ptr<const Image>> adopted_;
};

}  // namespace engine
