/*
 * Turns a line of text into a picture. renderText() gets a font from a process-wide cache, has
 * SDL_ttf draw the text, converts the result to RGBA and wraps it in an Image. SDL_ttf is started
 * by the first font that has to be opened and stopped when the cache is destroyed, after its fonts
 * are closed.
 */
#include "engine/media/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/media/AssetFile.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Image.h"
#include "engine/media/MissingAssets.h"

namespace engine {

namespace {

// Open fonts per (path, point size); a null entry marks a font that failed to open.
class FontCache {
public:
    ~FontCache() {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        if (initialised_) TTF_Quit();
    }

    // The key holds the full path, so another asset root gives another font. A null result is
    // stored as well, so a font that failed is not opened again at that size.
    TTF_Font* get(const std::string& file, int points) {
        std::string path = assetPath(file);
        auto key = std::make_pair(path, points);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* font = open(file, path, points);
        fonts_.emplace(key, font);
        return font;
    }

private:
    TTF_Font* open(const std::string& file, const std::string& path, int points) {
        if (!initialised_) {
            if (TTF_Init() != 0) {
                log("cannot start the font renderer: %s", TTF_GetError());
                return nullptr;
            }
            initialised_ = true;
        }
        // An empty name is reported as a missing font without trying to open anything.
        SDL_RWops* rw = file.empty() ? nullptr : openAssetReader(path);
        if (!rw) {
            if (MissingAssets::instance().report("font", file)) log("missing font: %s", file.c_str());
            return nullptr;
        }
        TTF_Font* font = nullptr;
        // The 1 hands rw to the font, which reads from it later and closes it with itself. An
        // empty file, or one of unknown size, never gets that far, so rw is closed here.
        if (SDL_RWsize(rw) > 0) font = TTF_OpenFontRW(rw, 1, points);  // closes rw on failure
        else SDL_RWclose(rw);
        if (!font) {
            if (MissingAssets::instance().report("font", file))
                log("cannot open font %s", file.c_str());
        }
        return font;
    }

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    bool initialised_ = false;
};

FontCache& fonts() {
    static FontCache c;
    return c;
}

}  // namespace

std::shared_ptr<const Image> renderText(const std::string& fontFile, float size,
                                        const std::string& text, Color3 color) {
    // Rounds to whole points, at least 1: 12.5 becomes 13 and 0.3 becomes 1.
    int points = std::max(1, int(std::lround(size)));
    TTF_Font* font = fonts().get(fontFile, points);
    // Tested after the font was fetched, so a missing font is reported even for empty text.
    if (!font || text.empty()) return nullptr;
    SDL_Color c{color.r, color.g, color.b, 255};
    // toRGBA passes null through, so the one test below covers a failed rendering and a failed
    // conversion.
    SDL_Surface* s = static_cast<SDL_Surface*>(toRGBA(TTF_RenderUTF8_Blended(font, text.c_str(), c)));
    if (!s) {
        log("cannot render text in %s: %s", fontFile.c_str(), TTF_GetError());
        return nullptr;
    }
    return std::make_shared<Image>(fontFile + ": " + text, s);
}

}  // namespace engine
