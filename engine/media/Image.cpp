#include "engine/media/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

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

std::shared_ptr<const Image> ImageCache::get(const std::string& file) {
    // Keyed by full path, so a changed asset root never serves another folder's file.
    std::string path = assetPath(file);
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;

    std::shared_ptr<const Image> result;
    SDL_RWops* rw = file.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        if (MissingAssets::instance().report("image", file))
            log("missing image: %s", file.c_str());
    } else {
        // Decoded by content; the extension is only a hint for formats without a signature.
        SDL_Surface* s = static_cast<SDL_Surface*>(toRGBA(IMG_Load_RW(rw, 1)));
        if (!s) {
            if (MissingAssets::instance().report("image", file))
                log("cannot decode image %s: %s", file.c_str(), IMG_GetError());
        } else {
            ++decodes_;
            auto img = std::make_shared<Image>();
            img->name = file;
            img->width = s->w;
            img->height = s->h;
            img->surface = s;
            result = img;
        }
    }
    // Failures are remembered too: a broken file is tried once per process.
    cache_.emplace(path, result);
    return result;
}

std::shared_ptr<const Image> ImageCache::adopt(const std::string& name, void* surface) {
    auto it = cache_.find(name);
    if (it != cache_.end() && it->second) {
        if (surface) SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
        return it->second;
    }
    auto* s = static_cast<SDL_Surface*>(toRGBA(surface));
    if (!s) return nullptr;
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = s->w;
    img->height = s->h;
    img->surface = s;
    cache_[name] = img;
    return img;
}

void ImageCache::clear() {
    cache_.clear();
    decodes_ = 0;
}

}  // namespace engine
