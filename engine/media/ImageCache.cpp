/*
 * Keeps decoded pictures by path and decides how long they stay. get() looks in the cache, then
 * asks the prefetch worker, then decodes on the spot; adoptDecodedAhead() brings in finished work
 * earlier. Pictures enter through keep() and leave one by one through forget(), which together
 * hold pixels_ equal to the pixels in the cache. trim() drops idle pictures by a use clock that
 * lookups and insertions advance. Releasing a hold has no effect until trim() looks at the holds
 * again.
 */
#include "engine/media/ImageCache.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/ImageDecode.h"
#include "engine/media/ImagePrefetch.h"
#include "engine/media/MissingAssets.h"

namespace engine {

ImageCache& ImageCache::instance() {
    static ImageCache c;
    return c;
}

ImageCache::ImageCache() = default;
ImageCache::~ImageCache() = default;

void ImageCache::prefetch(const std::string& file) {
    if (file.empty()) return;
    std::string path = assetPath(file);
    // Remembered failures count as cached too, so a broken file is not sent to the worker.
    if (cache_.count(path)) return;
    if (!prefetch_) prefetch_ = std::make_unique<ImagePrefetch>(prefetchThread_);
    prefetchedNames_.emplace(path, Ahead{file, false});
    prefetch_->request(path);
}

int ImageCache::decodeAheadFor(double seconds) {
    const int n = prefetch_ ? prefetch_->decodeFor(seconds) : 0;
    where_.spare += n;
    return n;
}

std::shared_ptr<const void> ImageCache::hold(const std::vector<std::string>& files, bool ahead) {
    auto h = std::make_shared<Hold>();
    for (const auto& f : files) {
        if (f.empty()) continue;
        std::string path = assetPath(f);
        // Entered at once, so held() is right before the next refreshHeld().
        heldPaths_.insert(path);
        if (ahead && !cache_.count(path)) {
            prefetch(f);
            // The file is not cached, so prefetch() has left an entry here. One made earlier by a
            // plain prefetch() is marked as well, and trim() may then discard it once no hold has
            // it.
            prefetchedNames_[path].held = true;
        }
        h->paths.push_back(std::move(path));
    }
    // holds_ keeps a weak pointer; the caller's pointer alone keeps the hold alive.
    holds_.push_back(h);
    return h;
}

// Rebuilds the set from the live holds instead of removing a dead hold's paths, since another hold
// may share them. The predicate both collects paths and picks out dead holds, which works because
// remove_if applies it once to each element.
void ImageCache::refreshHeld() {
    heldPaths_.clear();
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(),
                                [&](const std::weak_ptr<const Hold>& w) {
                                    auto h = w.lock();
                                    if (h) heldPaths_.insert(h->paths.begin(), h->paths.end());
                                    return !h;
                                }),
                 holds_.end());
}

bool ImageCache::held(const std::string& key) const { return heldPaths_.count(key) > 0; }

void ImageCache::forget(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    // Takes off what keep() added. Nodes that still share the picture keep it alive, but it no
    // longer counts here.
    if (it->second.image) pixels_ -= int64_t(it->second.image->width) * it->second.image->height;
    cache_.erase(it);
}

void ImageCache::trim() {
    refreshHeld();
    ++clock_;
    // Pictures drawn by a node (referenced outside the cache) or held are
    // needed now; the rest are idle, kept newest first within the budget.
    std::vector<std::pair<uint64_t, std::string>> idle;
    // Keys are copied out first because forget() erases from cache_, which this loop is walking.
    for (auto& [key, e] : cache_) {
        if (!e.image) continue;  // a remembered failure: reported once per process
        // A count of 1 is the cache's own reference. Pictures in use get the current clock, so one
        // that falls idle later ranks by the last trim() that saw it in use, or a later lookup.
        if (e.image.use_count() > 1 || held(key)) e.used = clock_;
        else idle.emplace_back(e.used, key);
    }
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int64_t kept = 0;
    // A picture that does not fit is dropped, but smaller, older ones may still fit. With a budget
    // of 100 MB and 60, 50 and 30 MB newest first, 60 stays, 50 would make 110 and goes, and 30
    // stays at 90.
    for (const auto& [used, key] : idle) {
        const int64_t b = cache_[key].image->bytes();
        if (kept + b <= idleBudget_) kept += b;
        else forget(key);
    }
    // Decodes ahead that no hold wants any more: nothing will ask for them soon.
    for (auto it = prefetchedNames_.begin(); it != prefetchedNames_.end();) {
        // The entry goes only if the worker agrees to discard the file; otherwise it stays, as
        // adoptDecodedAhead() needs it to name the picture.
        if (it->second.held && !held(it->first) && prefetch_ && prefetch_->discard(it->first))
            it = prefetchedNames_.erase(it);
        else
            ++it;
    }
}

int64_t ImageCache::bytes() const {
    int64_t n = 0;
    for (const auto& [key, e] : cache_)
        if (e.image) n += e.image->bytes();
    return n;
}

int64_t ImageCache::idleBytes() const {
    int64_t n = 0;
    for (const auto& [key, e] : cache_)
        if (e.image && e.image.use_count() == 1 && !held(key)) n += e.image->bytes();
    return n;
}

int ImageCache::adoptDecodedAhead() {
    if (!prefetch_) return 0;
    int n = 0;
    for (auto& [path, d] : prefetch_->takeFinished(kImageBudgetPixels - pixels_)) {
        auto name = prefetchedNames_.find(path);
        if (cache_.count(path) || name == prefetchedNames_.end()) {  // cannot happen: taken once
            SDL_FreeSurface(static_cast<SDL_Surface*>(d.surface));
            continue;
        }
        ++decodes_;
        ++where_.ahead;
        // Stored as a weak pointer: a shared one would raise the use count and make trim() take
        // the picture for one in use.
        adopted_.push_back(keep(path, name->second.file, d.surface));
        prefetchedNames_.erase(name);
        ++n;
    }
    return n;
}

std::vector<std::weak_ptr<const Image>> ImageCache::takeAdopted() { return std::exchange(adopted_, {}); }

int ImageCache::waitForPrefetch() {
    if (!prefetch_) return 0;
    prefetch_->waitUntilIdle();
    return prefetch_->workerDecodes();
}

// A lookup counts as a use, and for a remembered failure it returns null just as for an absent
// key.
std::shared_ptr<const Image> ImageCache::cached(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    it->second.used = ++clock_;
    return it->second.image;
}

std::shared_ptr<const Image> ImageCache::get(const std::string& file) {
    // Recorded before the lookup, so names served from the cache are listed too.
    if (recorded_ && std::find(recorded_->begin(), recorded_->end(), file) == recorded_->end())
        recorded_->push_back(file);
    // Keyed by full path, so a changed asset root never serves another folder's file.
    std::string path = assetPath(file);
    auto it = cache_.find(path);
    // A picture whose only copy went with its renderer's textures is decoded again.
    if (it != cache_.end() && it->second.image && !it->second.image->hasPixels()) forget(path);
    else if (it != cache_.end()) return cached(path);

    // Decoded ahead by the prefetch worker, or here and now.
    const int64_t pixelsLeft = kImageBudgetPixels - pixels_;
    ImagePrefetch::How how = ImagePrefetch::How::DecodedHere;
    std::optional<DecodedFile> ahead = prefetch_ ? prefetch_->take(path, how) : std::nullopt;
    prefetchedNames_.erase(path);
    // An empty name is passed on as an empty path, which decodeImageFile() reports as missing; the
    // joined path would name the asset folder.
    DecodedFile d = ahead ? std::move(*ahead) : decodeImageFile(file.empty() ? "" : path, pixelsLeft);
    if (auto* s = static_cast<SDL_Surface*>(d.surface); s && int64_t(s->w) * s->h > pixelsLeft) {
        // The worker checks each picture's own limits; the budget of the whole
        // cache is only known here.
        d.error = overBudgetText(s->w, s->h);
        SDL_FreeSurface(s);
        d.surface = nullptr;
    }
    if (d.surface) {
        if (how == ImagePrefetch::How::DecodedHere) ++where_.here;
        else ++where_.ahead, where_.waited += how == ImagePrefetch::How::Waited;
    }

    std::shared_ptr<const Image> result;
    if (d.missing) {
        if (MissingAssets::instance().report("image", file))
            log("missing image: %s", file.c_str());
    } else {
        SDL_Surface* s = static_cast<SDL_Surface*>(d.surface);
        if (!s) {
            if (MissingAssets::instance().report("image", file))
                log("cannot use image %s: %s", file.c_str(), d.error.c_str());
        } else {
            ++decodes_;
            result = keep(path, file, s);
        }
    }
    // Failures are remembered too: a broken file is tried once per process.
    if (!result) cache_.emplace(path, Entry{nullptr, ++clock_});
    return result;
}

std::shared_ptr<const Image> ImageCache::keep(const std::string& key, const std::string& name, void* surface) {
    auto* s = static_cast<SDL_Surface*>(surface);
    auto img = std::make_shared<Image>(name, s);
    // An older picture under the key is forgotten first, or its pixels would stay counted:
    // replacing 1024 x 1024 by 512 x 512 takes off 1048576 and adds 262144.
    forget(key);
    pixels_ += int64_t(s->w) * s->h;
    cache_[key] = Entry{img, ++clock_};
    return img;
}

// Takes over the surface on every path: it is freed if the name already has a picture with pixels,
// otherwise converted and kept. The name itself is the key, without assetPath().
std::shared_ptr<const Image> ImageCache::adopt(const std::string& name, void* surface) {
    if (auto img = cached(name); img && img->hasPixels()) {
        if (surface) SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
        return img;
    }
    auto* s = static_cast<SDL_Surface*>(toRGBA(surface));
    if (!s) return nullptr;
    return keep(name, name, s);
}

std::shared_ptr<const Image> ImageCache::decode(const std::string& name, const std::string& bytes,
                                                std::string& error) {
    if (auto img = cached(name); img && img->hasPixels()) return img;
    SDL_Surface* s = decodeImageBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                      kImageBudgetPixels - pixels_, error);
    // Unlike in get(), a failure is not remembered: the next call with this name decodes again.
    if (!s) return nullptr;
    ++decodes_;
    return keep(name, name, s);
}

void ImageCache::clear() {
    // The worker goes first, before the lists that describe its work are emptied. Pictures that
    // nodes share live on, but holds still alive outside no longer keep anything in the cache.
    prefetch_.reset();
    prefetchedNames_.clear();
    adopted_.clear();
    cache_.clear();
    holds_.clear();
    heldPaths_.clear();
    idleBudget_ = kIdleBudgetBytes;
    decodes_ = 0;
    pixels_ = 0;
    where_ = {};
}

}  // namespace engine
