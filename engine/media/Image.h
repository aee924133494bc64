#pragma once
// Decoded images and the texture cache. Files are looked up by exact name in
// the asset folder and decoded once for the life of the process.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Image {
    std::string name;
    int width = 0, height = 0;
    void* surface = nullptr;          // SDL_Surface*, owned, RGBA
    mutable void* texture = nullptr;  // SDL_Texture*, made by the renderer on first draw
    mutable void* textureOwner = nullptr;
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

class ImageCache {
public:
    static ImageCache& instance();
    // Null (and one log line, one missing-asset entry) when the file is
    // missing or cannot be decoded.
    std::shared_ptr<const Image> get(const std::string& file);
    // Adopts an already decoded surface under a name (embedded particle textures).
    std::shared_ptr<const Image> adopt(const std::string& name, void* surface);
    int decodeCount() const { return decodes_; }
    // Forgets every entry (also remembered failures) and resets the decode count.
    void clear();

private:
    std::unordered_map<std::string, std::shared_ptr<const Image>> cache_;
    int decodes_ = 0;
};

}  // namespace engine
