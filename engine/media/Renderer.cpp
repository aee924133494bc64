/*
 * Turns a frame's begin, draw and present calls into SDL calls on a window's renderer or an
 * off-screen surface. begin() sets the scale from design points to output pixels that drawImage()
 * applies, so it comes first in a frame. Textures are made by textureFor(), at a picture's first
 * drawing or earlier through uploadAhead(), and kept in one map by picture address. Whether
 * surface_ is set decides how savePNG() and pixels() get at the frame.
 */
#include "engine/media/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/DesignSize.h"
#include "engine/core/Log.h"
#include "engine/media/ImageCache.h"

namespace engine {

namespace {

SDL_Renderer* sdl(void* r) { return static_cast<SDL_Renderer*>(r); }

// Rounds to nearest and clamps: 0.5 gives 128, 1.2 gives 255 and a negative value 0.
Uint8 toByte(float v) { return Uint8(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }

}  // namespace

std::unique_ptr<Renderer> Renderer::createHeadless() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    int w = int(kDesignSize.width), h = int(kDesignSize.height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("cannot create the off-screen surface: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log("cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer);
    out->renderer_ = r;
    out->surface_ = s;
    return out;
}

std::unique_ptr<Renderer> Renderer::createForWindow(void* sdlWindow, bool software) {
    auto* win = static_cast<SDL_Window*>(sdlWindow);
    if (!win) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* r = software ? nullptr : SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        if (!software) log("no accelerated renderer (%s); drawing in software", SDL_GetError());
        // Without this SDL opens a GL context to decide how to show the
        // window's pixels, loading the GL library software drawing avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log("cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer);
    out->renderer_ = r;
    out->keepSurfaces_ = false;
    return out;
}

Renderer::~Renderer() {
    // Its textures go before the SDL renderer they belong to.
    textures_.clear();
    // The software renderer draws into surface_, so it is destroyed before the surface is freed.
    if (renderer_) SDL_DestroyRenderer(sdl(renderer_));
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

void Renderer::begin(Size design) {
    dropDeadTextures();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl(renderer_), &w, &h);
    // A 2192 x 1280 output for a 1096 x 640 design gives a scale of 2 on both axes. With an empty
    // design or output the previous scale stays, which also avoids a division by zero.
    if (design.width > 0 && design.height > 0 && w > 0 && h > 0) {
        scaleX_ = float(w) / design.width;
        scaleY_ = float(h) / design.height;
        outHeight_ = float(h);
    }
    SDL_SetRenderDrawColor(sdl(renderer_), 0, 0, 0, 255);
    SDL_RenderClear(sdl(renderer_));
}

void Renderer::darken(float amount) {
    Uint8 a = toByte(amount);
    if (a == 0) return;
    // SDL's default for fills is no blending, which would paint the frame solid black.
    SDL_SetRenderDrawBlendMode(sdl(renderer_), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl(renderer_), 0, 0, 0, a);
    SDL_RenderFillRect(sdl(renderer_), nullptr);
}

void Renderer::present() { SDL_RenderPresent(sdl(renderer_)); }

bool Renderer::hasTexture(const Image& image) const {
    auto it = textures_.find(&image);
    // The address alone proves nothing: an expired entry belongs to a picture that is gone, even
    // if a new one sits at its address.
    return it != textures_.end() && !it->second.image.expired();
}

void Renderer::dropDeadTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.image.expired(); });
}

// Finds the picture's texture or uploads it. Null when the picture has no surface or SDL refuses;
// nothing is stored then, so the next drawing tries again.
void* Renderer::textureFor(const Image& image) {
    auto it = textures_.find(&image);
    if (it != textures_.end()) {
        if (!it->second.image.expired()) return it->second.texture.sdl();
        textures_.erase(it);  // a picture gone, whose address this one has now
    }
    if (!image.surface()) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl(renderer_), static_cast<SDL_Surface*>(image.surface()));
    if (!t) {
        log("cannot create a texture for %s: %s", image.name.c_str(), SDL_GetError());
        return nullptr;
    }
    // The weak pointer notices the picture's end without prolonging its life. The picture must be
    // owned by a shared_ptr, or the entry would count as expired at once.
    textures_.emplace(&image, Held{image.weak_from_this(), Texture(t)});
    ++texturesMade_;
    if (!keepSurfaces_) SDL_FreeSurface(static_cast<SDL_Surface*>(image.takeSurface(alive_)));
    return t;
}

int Renderer::uploadAhead(double seconds) {
    dropDeadTextures();
    std::vector<std::weak_ptr<const Image>> fresh = ImageCache::instance().takeAdopted();
    uploads_.insert(uploads_.end(), fresh.begin(), fresh.end());
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    auto since = [&](Uint64 t) { return double(SDL_GetPerformanceCounter() - t) / freq; };
    int made = 0;
    size_t i = 0;
    for (; i < uploads_.size(); ++i) {
        std::shared_ptr<const Image> image = uploads_[i].lock();
        if (!image || hasTexture(*image)) continue;  // gone, or drawn meanwhile
        const double pixels = double(image->width) * image->height;
        // Stops at the first picture that does not fit the time left, so later ones cannot
        // overtake it. made == 0 tells the pace that this would be the call's first upload.
        if (!uploadPace_.fits(pixels, seconds - since(start), made == 0, kUploadAloneSeconds)) break;
        const Uint64 began = SDL_GetPerformanceCounter();
        if (textureFor(*image)) {
            uploadPace_.record(pixels, since(began));
            ++made;
        }
    }
    // Index i is the picture that did not fit, or the end. Stopping at 2 of 5 removes two and
    // leaves three waiting.
    uploads_.erase(uploads_.begin(), uploads_.begin() + std::ptrdiff_t(i));
    return made;
}

void Renderer::drawImage(const Image& image, const Rect& src, const Transform& world, Size size,
                         Color3 tint, float opacity, bool flipX, bool flipY, Blend blend) {
    Uint8 alpha = toByte(opacity);
    if (alpha == 0 || size.width <= 0 || size.height <= 0) return;
    auto* tex = static_cast<SDL_Texture*>(textureFor(image));
    if (!tex) return;

    // Screen axes of the image (u right, v down, in content units) and its top-left corner.
    const float sx = scaleX_, sy = scaleY_;
    // World y points up and screen y down, hence the minus signs, and the top-left corner is the
    // content point (0, height). With no rotation, scale 1, tx 10, ty 20, height 50 and an output
    // 640 high, the corner lands at (10, 570).
    const float ux = sx * world.a, uy = -sy * world.b;
    const float vx = -sx * world.c, vy = sy * world.d;
    const float ox = sx * (world.c * size.height + world.tx);
    const float oy = outHeight_ - sy * (world.d * size.height + world.ty);
    const float lenU = std::sqrt(ux * ux + uy * uy), lenV = std::sqrt(vx * vx + vy * vy);
    if (lenU == 0 || lenV == 0) return;

    SDL_SetTextureBlendMode(tex, blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
               int(std::lround(src.size.width)), int(std::lround(src.size.height))};

    const float dot = ux * vx + uy * vy;
    // The bound grows with both lengths, so the test is on the angle alone, whatever the scale.
    if (std::fabs(dot) <= 1e-4f * lenU * lenV) {
        // Orthogonal axes: one rotated, scaled, possibly mirrored copy.
        const bool mirrored = ux * vy - uy * vx < 0;
        const float w = size.width * lenU, h = size.height * lenV;
        // SDL turns the rectangle about its own centre, so the unrotated rectangle is placed
        // around the middle of the rotated picture.
        const float cx = ox + (ux * size.width + vx * size.height) * 0.5f;
        const float cy = oy + (uy * size.width + vy * size.height) * 0.5f;
        // Float noise off whole pixels (a 160.00001 px width) would make SDL scale as well.
        auto snap = [](float v) {
            float r = std::round(v);
            return std::fabs(v - r) < 1e-3f ? r : v;
        };
        SDL_FRect dst{snap(cx - w * 0.5f), snap(cy - h * 0.5f), snap(w), snap(h)};
        // The axes are in screen space with y down, so the angle is clockwise, as SDL wants it: a
        // quarter turn counterclockwise in the world gives -90.
        double angle = std::atan2(double(uy), double(ux)) * 180.0 / M_PI;
        // Whole degrees stay whole, so quarter turns take SDL's exact paths.
        if (std::fabs(angle - std::round(angle)) < 1e-3) angle = std::round(angle);
        // A mirrored transform is drawn as a vertical flip plus the angle of u. With world.a at -1
        // and no rotation the angle is a half turn, and both together mirror left to right. A
        // flipY on a mirrored picture cancels out.
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrored) ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, alpha);
        SDL_RenderCopyExF(sdl(renderer_), tex, &s, &dst, angle, nullptr, SDL_RendererFlip(flip));
        return;
    }

    // Skewed: two textured triangles; the vertex colour carries tint and opacity.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    float u0 = float(s.x) / float(tw), u1 = float(s.x + s.w) / float(tw);
    float v0 = float(s.y) / float(th), v1 = float(s.y + s.h) / float(th);
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const float W = size.width, H = size.height;
    SDL_Color c{tint.r, tint.g, tint.b, alpha};
    SDL_Vertex v[4] = {
        {{ox, oy}, c, {u0, v0}},
        {{ox + ux * W, oy + uy * W}, c, {u1, v0}},
        {{ox + vx * H, oy + vy * H}, c, {u0, v1}},
        {{ox + ux * W + vx * H, oy + uy * W + vy * H}, c, {u1, v1}},
    };
    static const int indices[6] = {0, 1, 2, 1, 3, 2};
    // Modulation stays on a texture between draws, so a tint set by an earlier copy is cleared
    // here.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(sdl(renderer_), tex, v, 4, indices, 6);
}

std::vector<unsigned char> Renderer::pixels() {
    std::vector<unsigned char> out;
    auto* s = static_cast<SDL_Surface*>(surface_);
    if (!s) return out;
    // Batched draws may still be queued; without the flush the surface could lack them.
    SDL_RenderFlush(sdl(renderer_));
    const size_t row = size_t(s->w) * 4;
    out.resize(row * size_t(s->h));
    const auto* in = static_cast<const unsigned char*>(s->pixels);
    // Row by row, since the surface's pitch may exceed width * 4; the result has no padding.
    for (size_t y = 0; y < size_t(s->h); ++y) std::memcpy(out.data() + row * y, in + size_t(s->pitch) * y, row);
    return out;
}

bool Renderer::savePNG(const std::string& path, const std::function<void()>& redraw) {
    SDL_Renderer* r = sdl(renderer_);
    if (surface_) {
        SDL_RenderFlush(r);
        if (IMG_SavePNG(static_cast<SDL_Surface*>(surface_), path.c_str()) == 0) return true;
        log("cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    // A window's back buffer is undefined after presenting, so draw the frame again to read it.
    redraw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                           shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) log("cannot save %s: %s", path.c_str(), SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
