#pragma once
// Decoded images and the texture cache. Files are looked up by exact name in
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

struct SDL_RWops;

namespace engine {

// A side larger than any screen's; 16 M pixels is 64 MiB decoded; the budget
// is four such pictures (256 MiB), far beyond what the game's art needs.
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t(16) << 20;
constexpr int64_t kImageBudgetPixels = int64_t(64) << 20;
// Decoded bytes of pictures no scene needs any more that the cache keeps, the
// most recently used first: the small pictures a scene shows now and then and
// a good part of the scene before. A scene that can be gone back to is best
// held by the scene that leads back to it (hold() with `ahead`), which keeps
// all of it however large.
constexpr int64_t kIdleBudgetBytes = int64_t(8) << 20;

struct ImageHeader {
    enum class Format { PNG, JPEG, BMP };
    Format format = Format::PNG;
    int64_t width = 0, height = 0;
};
// Reads the format and size from the start of an image file and puts the
// reader back where it was. False, with the reason, for other data.
bool readImageHeader(SDL_RWops* rw, ImageHeader& out, std::string& error);

// A number no other picture of this run has had, so that a picture made
// where a freed one lived is not taken for it.
uint64_t newImageSerial();

struct Image {
    std::string name;
    int width = 0, height = 0;
    // Pixels never change once made: a picture with other pixels is another Image.
    const uint64_t serial = newImageSerial();
    // SDL_Surface*, owned, RGBA. A renderer that keeps pixels in textures
    // only frees it once the texture is made (Renderer::setKeepSurfaces).
    mutable void* surface = nullptr;
    mutable void* texture = nullptr;  // SDL_Texture*, made by the renderer on first draw
    mutable void* textureOwner = nullptr;
    // Decoded size, wherever the pixels live.
    int64_t bytes() const { return int64_t(width) * height * 4; }
    // False once the only copy, a texture, went with its renderer.
    bool hasPixels() const { return surface || texture; }
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();
};

// Texture bookkeeping for renderers: an image whose texture was set is
// tracked, and a renderer releases all textures it made before it goes.
void trackTexture(const Image& image);
void releaseTextures(void* owner);
// Takes an SDL_Surface* and returns it in RGBA32 (the input is freed when
// converted; null stays null).
void* toRGBA(void* surface);

// Which asset names were asked for and not found, in first-miss order.
class MissingAssets {
public:
    static MissingAssets& instance();
    // Returns true the first time a name is reported (callers log only then).
    bool report(const std::string& kind, const std::string& name);
    const std::vector<std::string>& names() const { return names_; }
    void clear() { names_.clear(); }

private:
    std::vector<std::string> names_;
};

// The asset folder all loaders read from.
void setAssetRoot(const std::string& dir);
const std::string& assetRoot();
std::string assetPath(const std::string& name);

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
    // ahead on the worker (`waited`: of those, the ones get() waited for).
    struct Decodes {
        int here = 0, ahead = 0, waited = 0;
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
    std::vector<std::string>* recorded_ = nullptr;
    struct Ahead {
        std::string file;
        bool held = false;  // asked for by a hold: dropped once no hold has it
    };
    std::unordered_map<std::string, Ahead> prefetchedNames_;  // path -> asked ahead
    std::vector<std::weak_ptr<const Image>> adopted_;
};

}  // namespace engine
