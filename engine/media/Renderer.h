#pragma once
// Draws the director's scenes with SDL2 into a window or an off-screen target.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Canvas.h"

namespace engine {

class Node;

class Renderer : public Canvas {
public:
    // Window mode draws into the window's renderer (delete the renderer before
    // the window); headless mode draws into a 1096 x 640 off-screen surface on
    // a software renderer and needs no display. Null when SDL refuses. A
    // window drawn in `software` (or when no accelerated renderer exists)
    // draws into the window's own pixels, and no GL library is loaded.
    static std::unique_ptr<Renderer> createForWindow(void* sdlWindow, bool software = false);
    static std::unique_ptr<Renderer> createHeadless();
    ~Renderer() override;

    // Draws the running scene (and the fade through black) and presents it.
    void drawFrame();
    // Draws one node tree only (tests).
    void drawTree(const Node& root);
    bool savePNG(const std::string& path);
    // The off-screen renderer's pixels as last drawn, RGBA row by row (tests
    // compare frames with it); empty for a window's renderer.
    std::vector<unsigned char> pixels();

    void drawImage(const Image& image, const Rect& src, const Transform& world, Size size,
                   Color3 tint, float opacity, bool flipX, bool flipY, Blend blend) override;
    void* sdlRenderer() const { return renderer_; }
    // Textures made from image surfaces so far (each one an upload).
    int texturesMade() const { return texturesMade_; }
    // Makes the textures of pictures the cache took from the prefetch worker
    // ahead of use (ImageCache::takeAdopted), oldest first, while `seconds`
    // of a frame's spare time last; the rest wait for the next call. A
    // picture's first drawing then uploads nothing. Returns how many it made.
    int uploadAhead(double seconds);
    // Whether a picture's decoded surface stays once its texture is made.
    // A window's renderer frees it: the pixels live in the texture alone (a
    // screenshot reads the drawn frame back). The off-screen renderer keeps
    // it, so its pictures can still be drawn by another renderer after it
    // goes (tests, a screenshot renderer made anew). A picture whose only
    // copy went with its renderer is decoded again when next asked for.
    void setKeepSurfaces(bool keep) { keepSurfaces_ = keep; }
    bool keepsSurfaces() const { return keepSurfaces_; }

private:
    Renderer() = default;
    void clear();
    void renderScenes();  // the running scene and the fade overlay, not presented
    void* textureFor(const Image& image);
    // Design points to output pixels, both axes stretched independently.
    float scaleX_ = 1, scaleY_ = 1, outHeight_ = 640;
    void* renderer_ = nullptr;
    void* surface_ = nullptr;
    int texturesMade_ = 0;
    bool keepSurfaces_ = true;
    std::vector<std::weak_ptr<const Image>> uploads_;  // adopted, texture not made yet
};

}  // namespace engine
