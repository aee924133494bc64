#include "engine/media/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/media/AssetFile.h"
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

bool readBytes(SDL_RWops* rw, void* buf, size_t n) { return SDL_RWread(rw, buf, 1, n) == n; }

uint32_t bigEndian(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

uint32_t littleEndian(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// The first frame header's size; markers before it are skipped by their length.
bool readJpegSize(SDL_RWops* rw, ImageHeader& out, std::string& error) {
    constexpr int kMaxSegments = 4096;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        unsigned char m = 0;
        if (!readBytes(rw, &m, 1) || m != 0xFF) break;
        while (m == 0xFF)
            if (!readBytes(rw, &m, 1)) break;
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a length
        if (m == 0xD9 || m == 0xDA) break;  // the end or the scan before any frame header
        unsigned char len[2];
        if (!readBytes(rw, len, 2) || bigEndian(len, 2) < 2) break;
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            unsigned char f[5];
            if (!readBytes(rw, f, 5)) break;
            out.height = bigEndian(f + 1, 2);
            out.width = bigEndian(f + 3, 2);
            return true;
        }
        if (SDL_RWseek(rw, Sint64(bigEndian(len, 2)) - 2, RW_SEEK_CUR) < 0) break;
    }
    error = "a JPEG file without a readable frame header";
    return false;
}

std::string sizeText(int64_t width, int64_t height) {
    char size[64];
    std::snprintf(size, sizeof size, "%lld x %lld pixels", (long long)width, (long long)height);
    return size;
}

std::string overBudget(int64_t width, int64_t height) {
    return sizeText(width, height) + " would pass the budget of " + std::to_string(kImageBudgetPixels) +
           " decoded pixels for all pictures";
}

// Decodes a file whose header fits the limits, with the decoder of the format
// the header names; `pixelsLeft`: what the cache's budget still allows.
SDL_Surface* decodeWithin(SDL_RWops* rw, int64_t pixelsLeft, std::string& error, bool* overBudgetOut = nullptr) {
    ImageHeader h;
    if (!readImageHeader(rw, h, error)) return nullptr;
    const std::string size = sizeText(h.width, h.height);
    if (h.width <= 0 || h.height <= 0) {
        error = "a picture of " + size;
        return nullptr;
    }
    if (h.width > kMaxImageSide || h.height > kMaxImageSide) {
        error = size + " is over the limit of " + std::to_string(kMaxImageSide) + " on a side";
        return nullptr;
    }
    if (h.width * h.height > kMaxImagePixels) {
        error = size + " is over the limit of " + std::to_string(kMaxImagePixels) + " in one picture";
        return nullptr;
    }
    if (h.width * h.height > pixelsLeft) {
        if (overBudgetOut) *overBudgetOut = true;
        error = overBudget(h.width, h.height);
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    switch (h.format) {
    case ImageHeader::Format::PNG: s = IMG_LoadPNG_RW(rw); break;
    case ImageHeader::Format::JPEG: s = IMG_LoadJPG_RW(rw); break;
    case ImageHeader::Format::BMP: s = IMG_LoadBMP_RW(rw); break;
    }
    if (!s) {
        error = IMG_GetError();
        return nullptr;
    }
    if (s->w != h.width || s->h != h.height) {
        SDL_FreeSurface(s);
        error = "the picture is not the " + size + " its header says";
        return nullptr;
    }
    s = static_cast<SDL_Surface*>(toRGBA(s));
    if (!s) error = SDL_GetError();
    return s;
}

}  // namespace

DecodedFile decodeImageFile(const std::string& path, int64_t pixelsLeft) {
    DecodedFile out;
    SDL_RWops* rw = path.empty() ? nullptr : openAssetReader(path);
    if (!rw) {
        out.missing = true;
        return out;
    }
    out.surface = decodeWithin(rw, pixelsLeft, out.error, &out.overBudget);
    SDL_RWclose(rw);
    return out;
}

bool readImageHeader(SDL_RWops* rw, ImageHeader& out, std::string& error) {
    out = ImageHeader{};
    const Sint64 start = SDL_RWtell(rw);
    unsigned char b[26] = {};
    const size_t got = SDL_RWread(rw, b, 1, sizeof b);
    bool ok = false;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 8 && std::equal(kPng, kPng + 8, b)) {
        // The first chunk must be the image header.
        ok = got >= 24 && std::equal(b + 12, b + 16, "IHDR");
        out.format = ImageHeader::Format::PNG;
        out.width = bigEndian(b + 16, 4);
        out.height = bigEndian(b + 20, 4);
        if (!ok) error = "a PNG file without its image header";
    } else if (got >= 2 && b[0] == 0xFF && b[1] == 0xD8) {
        out.format = ImageHeader::Format::JPEG;
        ok = SDL_RWseek(rw, start + 2, RW_SEEK_SET) >= 0 && readJpegSize(rw, out, error);
    } else if (got >= 2 && b[0] == 'B' && b[1] == 'M') {
        out.format = ImageHeader::Format::BMP;
        const uint32_t info = got >= 18 ? littleEndian(b + 14, 4) : 0;
        if (info == 12 && got >= 22) {  // the oldest header: 16-bit sizes
            out.width = littleEndian(b + 18, 2);
            out.height = littleEndian(b + 20, 2);
            ok = true;
        } else if (info >= 40 && got >= 26) {
            out.width = int32_t(littleEndian(b + 18, 4));
            out.height = int32_t(littleEndian(b + 22, 4));
            if (out.height < 0) out.height = -out.height;  // stored top down
            ok = true;
        }
        if (!ok) error = "a BMP file without a readable header";
    } else {
        error = "not a PNG, JPEG or BMP file";
    }
    SDL_RWseek(rw, start, RW_SEEK_SET);
    return ok;
}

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
    prefetchedNames_.emplace(path, Ahead{file, false});
    prefetch_->request(path);
}

std::shared_ptr<const void> ImageCache::hold(const std::vector<std::string>& files, bool ahead) {
    auto h = std::make_shared<Hold>();
    for (const auto& f : files) {
        if (f.empty()) continue;
        std::string path = assetPath(f);
        heldPaths_.insert(path);
        if (ahead && !cache_.count(path)) {
            prefetch(f);
            prefetchedNames_[path].held = true;
        }
        h->paths.push_back(std::move(path));
    }
    holds_.push_back(h);
    return h;
}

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
    if (it->second.image) pixels_ -= int64_t(it->second.image->width) * it->second.image->height;
    cache_.erase(it);
}

void ImageCache::trim() {
    refreshHeld();
    ++clock_;
    // Pictures drawn by a node (referenced outside the cache) or held are
    // needed now; the rest are idle, kept newest first within the budget.
    std::vector<std::pair<uint64_t, std::string>> idle;
    for (auto& [key, e] : cache_) {
        if (!e.image) continue;  // a remembered failure: reported once per process
        if (e.image.use_count() > 1 || held(key)) e.used = clock_;
        else idle.emplace_back(e.used, key);
    }
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int64_t kept = 0;
    for (const auto& [used, key] : idle) {
        const int64_t b = cache_[key].image->bytes();
        if (kept + b <= idleBudget_) kept += b;
        else forget(key);
    }
    // Decodes ahead that no hold wants any more: nothing will ask for them soon.
    for (auto it = prefetchedNames_.begin(); it != prefetchedNames_.end();) {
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

std::shared_ptr<const Image> ImageCache::cached(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    it->second.used = ++clock_;
    return it->second.image;
}

std::shared_ptr<const Image> ImageCache::get(const std::string& file) {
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
    DecodedFile d = ahead ? std::move(*ahead) : decodeImageFile(file.empty() ? "" : path, pixelsLeft);
    if (auto* s = static_cast<SDL_Surface*>(d.surface); s && int64_t(s->w) * s->h > pixelsLeft) {
        // The worker checks each picture's own limits; the budget of the whole
        // cache is only known here.
        d.error = overBudget(s->w, s->h);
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
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = s->w;
    img->height = s->h;
    img->surface = s;
    forget(key);
    pixels_ += int64_t(s->w) * s->h;
    cache_[key] = Entry{img, ++clock_};
    return img;
}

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
    if (bytes.size() > size_t(INT32_MAX)) {
        error = "too many bytes";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = decodeWithin(rw, kImageBudgetPixels - pixels_, error);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    ++decodes_;
    return keep(name, name, s);
}

void ImageCache::clear() {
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
