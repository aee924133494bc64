#include "engine/media/Image.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/media/ImageDecode.h"
#include "engine/media/ImagePrefetch.h"

namespace engine {

namespace {

// Images that currently hold a texture. Never destroyed, so images released
// during static destruction can still unregister themselves.
std::unordered_set<const Image*>& textured() {
    static auto* set = new std::unordered_set<const Image*>;
    return *set;
}

std::string& rootDir() {
    static std::string root;
    return root;
}

}  // namespace

Image::~Image() {
    if (texture) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
        textured().erase(this);
    }
    if (surface) SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
}

void trackTexture(const Image& image) { textured().insert(&image); }

void releaseTextures(void* owner) {
    auto& set = textured();
    for (auto it = set.begin(); it != set.end();) {
        const Image* img = *it;
        if (img->textureOwner == owner) {
            SDL_DestroyTexture(static_cast<SDL_Texture*>(img->texture));
            img->texture = nullptr;
            img->textureOwner = nullptr;
            it = set.erase(it);
        } else {
            ++it;
        }
    }
}

void* toRGBA(void* surface) {
    auto* s = static_cast<SDL_Surface*>(surface);
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

// ---- missing assets ----

MissingAssets& MissingAssets::instance() {
    static MissingAssets m;
    return m;
}

bool MissingAssets::report(const std::string& kind, const std::string& name) {
    (void)kind;
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) return false;
    names_.push_back(name);
    return true;
}

// ---- asset root ----

void setAssetRoot(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    rootDir() = d;
}

const std::string& assetRoot() { return rootDir(); }

std::string assetPath(const std::string& name) {
    const std::string& root = rootDir();
    if (root.empty()) return name;
    if (root == "/") return root + name;
    return root + "/" + name;
}

// ---- image cache ----

ImageCache& ImageCache::instance() {
    static ImageCache c;
    return c;
}

ImageCache::ImageCache() = default;
ImageCache::~ImageCache() = default;

void ImageCache::prefetch(const std::string& file) {
    if (file.empty()) return;
    std::string path = assetPath(file);
    if (cache_.count(path)) return;
    if (!prefetch_) prefetch_ = std::make_unique<ImagePrefetch>();
    prefetchedNames_.emplace(path, file);
    prefetch_->request(path);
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
        adopted_.push_back(keep(path, name->second, d.surface));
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

std::shared_ptr<const Image> ImageCache::get(const std::string& file) {
    if (recorded_ && std::find(recorded_->begin(), recorded_->end(), file) == recorded_->end())
        recorded_->push_back(file);
    // Keyed by full path, so a changed asset root never serves another folder's file.
    std::string path = assetPath(file);
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;

    // Decoded ahead by the prefetch worker, or here and now.
    const int64_t pixelsLeft = kImageBudgetPixels - pixels_;
    ImagePrefetch::How how = ImagePrefetch::How::DecodedHere;
    std::optional<DecodedFile> ahead = prefetch_ ? prefetch_->take(path, how) : std::nullopt;
    prefetchedNames_.erase(path);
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
    cache_.emplace(path, result);
    return result;
}

std::shared_ptr<const Image> ImageCache::keep(const std::string& key, const std::string& name, void* surface) {
    auto* s = static_cast<SDL_Surface*>(surface);
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = s->w;
    img->height = s->h;
    img->surface = s;
    pixels_ += int64_t(s->w) * s->h;
    cache_[key] = img;
    return img;
}

std::shared_ptr<const Image> ImageCache::adopt(const std::string& name, void* surface) {
    auto it = cache_.find(name);
    if (it != cache_.end() && it->second) {
        if (surface) SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
        return it->second;
    }
    auto* s = static_cast<SDL_Surface*>(toRGBA(surface));
    if (!s) return nullptr;
    return keep(name, name, s);
}

std::shared_ptr<const Image> ImageCache::decode(const std::string& name, const std::string& bytes,
                                                std::string& error) {
    auto it = cache_.find(name);
    if (it != cache_.end() && it->second) return it->second;
    SDL_Surface* s = decodeImageBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                      kImageBudgetPixels - pixels_, error);
    if (!s) return nullptr;
    ++decodes_;
    return keep(name, name, s);
}

void ImageCache::clear() {
    prefetch_.reset();
    prefetchedNames_.clear();
    adopted_.clear();
    cache_.clear();
    decodes_ = 0;
    pixels_ = 0;
    where_ = {};
}

}  // namespace engine
