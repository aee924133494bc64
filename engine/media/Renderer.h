#pragma once
// Draws with SDL2 into a window or an off-screen target: a frame is begun,
// drawn onto (nodes draw through Canvas) and presented. What it draws, the
// director's scenes, comes from runtime/FrameDrawing.h.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/WorkPace.h"
#include "engine/media/Canvas.h"
#include "engine/media/Texture.h"

namespace engine {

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

    // Clears the target to black and maps `design` points onto all of it.
    void begin(Size design);
    // Covers what is drawn so far with black of opacity `amount` (0..1).
    void darken(float amount);
    void present();
    // Saves the frame last drawn. A window's frame cannot be read back once
    // presented: `redraw` draws it again (begin and the drawing, no present).
    bool savePNG(const std::string& path, const std::function<void()>& redraw);
    // The off-screen renderer's pixels as last drawn, RGBA row by row (tests
    // compare frames with it); empty for a window's renderer.
    std::vector<unsigned char> pixels();

    void drawImage(const Image& image, const Rect& src, const Transform& world, Size size,
                   Color3 tint, float opacity, bool flipX, bool flipY, Blend blend) override;
    void* sdlRenderer() const { return renderer_; }
    // Textures made from image surfaces so far (each one an upload).
    int texturesMade() const { return texturesMade_; }
    // Whether this renderer holds a texture of the picture; how many it holds.
    bool hasTexture(const Image& image) const;
    int texturesHeld() const { return int(textures_.size()); }
    // Makes the textures of pictures the cache took from the prefetch worker
    // ahead of use (ImageCache::takeAdopted), oldest first, while each is
    // expected (from its pixels and the pace of the uploads so far) to end
    // within `seconds` of a frame's spare time; the rest wait for the next
    // call. One expected to take longer goes only first, given at least
    // kUploadAloneSeconds. A picture's first drawing then uploads nothing.
    // Returns how many it made.
    int uploadAhead(double seconds);
    static constexpr double kUploadAloneSeconds = 0.004;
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
    void* textureFor(const Image& image);
    // Destroys the textures of pictures that are gone.
    void dropDeadTextures();
    // Design points to output pixels, both axes stretched independently.
    float scaleX_ = 1, scaleY_ = 1, outHeight_ = 640;
    void* renderer_ = nullptr;
    void* surface_ = nullptr;
    int texturesMade_ = 0;
    bool keepSurfaces_ = true;
    std::vector<std::weak_ptr<const Image>> uploads_;  // adopted, texture not made yet
    WorkPace uploadPace_;                              // uploadAhead()'s seconds a pixel
    // The textures this renderer made, by picture; an entry whose picture
    // is gone is dropped at the next frame (or found stale first, when a new
    // picture took the old one's address).
    struct Held {
        std::weak_ptr<const Image> image;
        Texture texture;
    };
    std::unordered_map<const Image*, Held> textures_;
    // The pictures whose only pixels are in this renderer's textures have
    // pixels while it lives.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace engine
