// Placeholder pictures: a shape in the listed colour with the file name on it;
// in the realistic pack the same picture painted over with light, shade and grain.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "Generator.h"

namespace assetgen {
namespace {

// Channels are floats so that darkening, edge blending and partial coverage lose nothing on the
// way; Canvas::over rounds to bytes when it stores the pixel.
struct Rgba {
    float r, g, b, a;  // 0..255
};

// Straight-alpha RGBA canvas; composited with "over".
class Canvas {
public:
    // All zeroes means fully transparent, so whatever no shape touches stays transparent in a PNG.
    // The cast comes first so the product is computed in size_t, not int.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0) {}
    int width() const { return w_; }
    int height() const { return h_; }
    unsigned char* data() { return px_.data(); }

    // Out-of-range pixels are dropped here, so shapes, rims and text may run past the canvas
    // without their own checks. Coverage scales the source alpha: opaque red at coverage 0.5 on a
    // transparent pixel gives oa = 0.5 and a stored alpha of 128, with the red still 255 because
    // mix divides by oa again.
    void over(int x, int y, Rgba c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float sa = c.a / 255.f * std::clamp(coverage, 0.f, 1.f);
        // Returning here also keeps oa above zero, which the division in mix relies on.
        if (sa <= 0) return;
        unsigned char* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        float da = p[3] / 255.f;
        float oa = sa + da * (1 - sa);
        auto mix = [&](float s, unsigned char d) {
            return static_cast<unsigned char>(std::lround((s * sa + d * da * (1 - sa)) / oa));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<unsigned char>(std::lround(oa * 255));
    }

    // Unlike over and clear this does no bounds check; the caller must keep x and y inside the
    // canvas, as the loops in paintLikeArt do.
    unsigned char* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    void clear(int x, int y) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        std::fill_n(&px_[(static_cast<size_t>(y) * w_ + x) * 4], 4, 0);
    }

private:
    int w_, h_;
    std::vector<unsigned char> px_;
};

// Signed distances (negative inside) of shapes centred at the origin.
float roundBox(float px, float py, float hx, float hy, float r) {
    float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// An estimate from the scaled radius k0 and its gradient k1, close near the outline, which is
// where paint needs it. With a = 10, b = 5 the point (12, 0) gives k0 = 1.2, k1 = 0.12 and a
// distance of 2.
float ellipse(float px, float py, float a, float b) {
    float k0 = std::sqrt((px / a) * (px / a) + (py / b) * (py / b));
    float k1 = std::sqrt((px / (a * a)) * (px / (a * a)) + (py / (b * b)) * (py / (b * b)));
    // At the exact centre the gradient vanishes and the division would fail, so the depth to the
    // nearest side is returned.
    if (k1 == 0) return -std::min(a, b);
    return k0 * (k0 - 1) / k1;
}

Rgba darker(Rgba c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Fills the area where dist() < 0 with fill, and its inner band of width border with edge.
template <class Dist>
void paint(Canvas& cv, const Box& area, Rgba fill, Rgba edge, float border, Dist dist) {
    float cx = area.x + area.w / 2.f, cy = area.y + area.h / 2.f;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            float d = dist(x + 0.5f - cx, y + 0.5f - cy);
            // A one-pixel soft edge: a pixel centre on the outline is half covered, one half a
            // pixel inside is fully covered. Deeper values exceed 1 and are clamped by
            // Canvas::over.
            float cover = 0.5f - d;
            if (cover <= 0) continue;
            // Share of the edge colour, fading over one pixel at the inner side of the border.
            // With border 2, d = -1 gives 1 (all edge) and d = -3 gives 0 (all fill).
            float e = std::clamp(d + border + 0.5f, 0.f, 1.f);
            Rgba c{fill.r + (edge.r - fill.r) * e, fill.g + (edge.g - fill.g) * e,
                   fill.b + (edge.b - fill.b) * e, fill.a + (edge.a - fill.a) * e};
            cv.over(x, y, c, cover);
        }
}

// Splits the box into two eyes with a gap between them: a width of 100 gives a gap of 8 and eyes
// 46 wide, starting at 0 and 54. The layers are painted back to front, so their order matters:
// eyeball, iris, pupil, glint. The colour is the iris when open and the lid when closed.
void drawEyes(Canvas& cv, const Box& r, Rgba colour, bool open) {
    const Rgba white{255, 255, 255, 255}, black{20, 20, 20, 255};
    int gap = std::max(2, r.w / 12);
    int ew = (r.w - gap) / 2;
    for (int i = 0; i < 2; ++i) {
        Box eye{r.x + i * (ew + gap), r.y, ew, r.h, true};
        float a = ew / 2.f, b = r.h / 2.f;
        float border = std::max(2.f, std::min(a, b) / 6);
        if (open) {
            paint(cv, eye, white, black, border, [&](float x, float y) { return ellipse(x, y, a, b); });
            float ir = std::min(a, b) * 0.7f;
            paint(cv, eye, colour, colour, 0, [&](float x, float y) { return std::hypot(x, y) - ir; });
            paint(cv, eye, black, black, 0, [&](float x, float y) { return std::hypot(x, y) - ir * 0.5f; });
            // Adding to x and y moves the glint's centre up and to the left of the pupil's,
            // because y grows downwards.
            paint(cv, eye, white, white, 0,
                  [&](float x, float y) { return std::hypot(x + ir * 0.35f, y + ir * 0.35f) - ir * 0.2f; });
        } else {
            // Lids in skin colour with a dark lash line across the middle.
            Rgba lid{colour.r, colour.g, colour.b, 255};
            paint(cv, eye, lid, darker(lid, 0.6f), border, [&](float x, float y) { return ellipse(x, y, a, b); });
            float line = std::max(2.f, b / 4);
            paint(cv, eye, black, black, 0, [&](float x, float y) {
                // The larger of two distances is the intersection of the shapes: a horizontal bar
                // slightly below the middle, cut off by an ellipse of 90% width so the line stays
                // within the lid.
                return std::max(std::fabs(y - b * 0.15f) - line / 2, ellipse(x, y, a * 0.9f, b));
            });
        }
    }
}

// A white glow that takes no colour from the entry. The radius comes from the shorter side, so it
// stays round in an oblong box.
void drawDot(Canvas& cv, const Box& r) {
    float cx = r.x + r.w / 2.f, cy = r.y + r.h / 2.f, rad = std::min(r.w, r.h) / 2.f;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            // Falls from 1 at the centre to 0 at the radius; squaring it softens the rim, so
            // halfway out the coverage is 0.25.
            float t = 1 - std::hypot(x + 0.5f - cx, y + 0.5f - cy) / rad;
            if (t > 0) cv.over(x, y, {255, 255, 255, 255}, t * t);
        }
}

// Clears the pixels outright, since compositing with over cannot lower alpha, then draws the rim
// outside the hole so the opening keeps its full size.
void cutHole(Canvas& cv, const Box& h) {
    for (int y = h.y; y < h.y + h.h; ++y)
        for (int x = h.x; x < h.x + h.w; ++x) cv.clear(x, y);
    // A dark rim so the window reads as one.
    const Rgba rim{30, 30, 30, 255};
    // Three one-pixel frames growing outwards. A hole at y = 10 with height 20 clears rows 10 to
    // 29 and gets rim rows 9, 8, 7 above and 30, 31, 32 below. The corners are drawn twice, which
    // changes nothing because the rim is opaque.
    for (int t = 1; t <= 3; ++t) {
        for (int x = h.x - t; x < h.x + h.w + t; ++x) {
            cv.over(x, h.y - t, rim, 1);
            cv.over(x, h.y + h.h - 1 + t, rim, 1);
        }
        for (int y = h.y - t; y < h.y + h.h + t; ++y) {
            cv.over(h.x - t, y, rim, 1);
            cv.over(h.x + h.w - 1 + t, y, rim, 1);
        }
    }
}

// A deterministic pseudo-random number in [0, 1) for a lattice point.
float latticeValue(uint32_t seed, int x, int y) {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the largest result stays just below 1 instead of rounding up
    // to it.
    return static_cast<float>(h & 0xffffff) / 16777216.f;
}

// Smooth value noise at one scale: random values on a lattice `cell` pixels
// apart, blended with smoothstep weights. One lattice row set per image.
class ValueNoise {
public:
    // Two extra columns and rows let at() read the neighbour to the right and below without a
    // check. For w = 100 and cell = 32 there are 5 columns, and x = 99 reads columns 3 and 4.
    ValueNoise(uint32_t seed, int w, int h, int cell)
        : cell_(cell), cols_(w / cell + 2), rows_(h / cell + 2), v_(static_cast<size_t>(cols_) * rows_) {
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < cols_; ++x) v_[static_cast<size_t>(y) * cols_ + x] = latticeValue(seed, x, y);
    }
    // Valid for x in [0, w) and y in [0, h) of the constructor. Blends the four surrounding
    // lattice values, first along x, then along y, so the result stays within their range.
    float at(int x, int y) const {
        int cx = x / cell_, cy = y / cell_;
        float fx = smooth(float(x % cell_) / float(cell_)), fy = smooth(float(y % cell_) / float(cell_));
        const float* r0 = &v_[static_cast<size_t>(cy) * cols_ + cx];
        const float* r1 = r0 + cols_;
        float top = r0[0] + (r0[1] - r0[0]) * fx, bottom = r1[0] + (r1[1] - r1[0]) * fx;
        return top + (bottom - top) * fy;
    }

private:
    // The slope is zero at 0 and 1, so neighbouring cells join without visible creases along the
    // lattice lines.
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    int cell_, cols_, rows_;
    std::vector<float> v_;
};

// Repaints every visible pixel the way painted art looks: the placeholder's own
// colour (so text, rims and eyes still read) under broad light and shade from
// several octaves of value noise, a tint that drifts across the picture and a
// fine grain. Alpha is left exactly as it is, so shapes and hit areas match the
// plain pack pixel for pixel.
void paintLikeArt(Canvas& cv, uint32_t seed) {
    const int w = cv.width(), h = cv.height();
    struct Octave { int cell; float weight; };
    // The weights add up to 1, which keeps n between 0 and 1 and the light factor below between
    // 0.72 and 1.28, centred on 1. Changing one weight means rebalancing the others.
    const Octave octaves[] = {{256, 0.40f}, {96, 0.25f}, {32, 0.17f}, {12, 0.11f}, {4, 0.07f}};
    std::vector<ValueNoise> noise;
    // Each octave gets its own seed, otherwise the scales would share lattice values and their
    // patterns would line up.
    for (size_t i = 0; i < std::size(octaves); ++i)
        noise.emplace_back(seed + static_cast<uint32_t>(i) * 0x9e3779b9u, w, h, octaves[i].cell);
    // The tint's direction and colour follow from the name, so each file differs.
    float angle = latticeValue(seed, 7, 11) * 6.2831853f;
    float dx = std::cos(angle), dy = std::sin(angle);
    float tint[3] = {latticeValue(seed, 1, 2) - 0.5f, latticeValue(seed, 3, 4) - 0.5f, latticeValue(seed, 5, 6) - 0.5f};
    // The span and origin map the position along the tint direction to t in -0.5 to 0.5 for any
    // angle. With dx = 1, dy = 0 and w = 200, x = 0 gives -0.5; with dx = -1 the origin is -200
    // and x = 0 gives 0.5.
    float span = std::fabs(dx) * float(w) + std::fabs(dy) * float(h);
    float origin = std::min(0.f, dx * float(w)) + std::min(0.f, dy * float(h));
    // The added 1 gives seed 0 a usable start: the xorshift steps below would stay at 0 once
    // there.
    uint32_t grain = seed * 0x2545f491u + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = cv.at(x, y);
            grain ^= grain << 13, grain ^= grain >> 17, grain ^= grain << 5;  // advanced for every pixel
            if (p[3] == 0) continue;
            float n = 0;
            for (size_t i = 0; i < std::size(octaves); ++i) n += octaves[i].weight * noise[i].at(x, y);
            float light = 0.72f + 0.56f * n;
            float t = ((dx * float(x) + dy * float(y)) - origin) / span - 0.5f;
            // The low four bits become -6 to 5.25, cast to int before subtracting so the value can
            // go negative. The same grain goes to all three channels, so it varies brightness, not
            // hue.
            float g = static_cast<float>(static_cast<int>(grain & 15) - 8) * 0.75f;
            for (int c = 0; c < 3; ++c) {
                // The tint adds at most 22.5 either way (0.5 * 0.5 * 90), so the placeholder's
                // colour stays dominant.
                float v = float(p[c]) * light + tint[c] * t * 90.f + g + 10.f * (n - 0.5f);
                p[c] = static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
}

// TTF fonts by (size, outline), opened once per run.
class Fonts {
public:
    // Pointers handed out by get() are invalid afterwards. The class has no destructor that closes
    // fonts, so this call is what releases them.
    void closeAll() {
        for (auto& [key, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
    }
    // The cache owns the returned font, so callers must not close it. The path is not part of the
    // key: callers have to use one font file until closeAll().
    TTF_Font* get(const std::string& path, int size, int outline) {
        auto key = std::make_pair(size, outline);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        // The outline is a setting of the font object itself, so each outline width needs its own
        // opened font.
        if (f && outline) TTF_SetFontOutline(f, outline);
        // A failed open is stored as null too, so it is not tried again for that key; callers must
        // handle null.
        fonts_[key] = f;
        return f;
    }

private:
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

// Text is composited through Canvas::over, with the glyph's alpha as coverage. The caller keeps
// ownership of s; the converted copy is freed here.
void blitText(Canvas& cv, SDL_Surface* s, int left, int top) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return;
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, because a surface row may be padded beyond w * 4 bytes.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const unsigned char* p = row + x * 4;
            if (p[3]) cv.over(left + x, top + y, {float(p[0]), float(p[1]), float(p[2]), 255}, p[3] / 255.f);
        }
    }
    SDL_UnlockSurface(rgba.get());
}

// Largest font size (at most maxSize, at least 7) at which every line fits the
// width; 0 when none does.
int fittingSize(const std::string& path, const std::vector<std::string>& lines, int maxSize, int width,
                int& lineHeight) {
    // Searching downwards makes the first fit the largest. lineHeight is set only on success, so
    // callers must not use it when the result is 0.
    for (int size = maxSize; size >= 7; --size) {
        TTF_Font* f = fonts().get(path, size, 0);
        if (!f) return 0;
        bool fits = true;
        for (const auto& l : lines) {
            int w = 0, h = 0;
            // The 4 leaves room for a 2-pixel outline on both sides, within 92% of the width: in a
            // width of 100, text may be about 88 wide.
            if (TTF_SizeUTF8(f, l.c_str(), &w, &h) != 0 || w + 4 > width * 0.92) fits = false;
        }
        if (fits) {
            lineHeight = TTF_FontLineSkip(f);
            return size;
        }
    }
    return 0;
}

// Writes the file name in the area, in black or white against the fill, with a
// contrasting outline so it also reads over transparent parts. Names too long
// for one line break before their last '_' or '.'.
void drawName(Canvas& cv, const std::string& name, const Box& r, const std::string& where, Rgba fill,
              const Context& ctx) {
    const std::string path = ctx.fontDir + "/DejaVuSans-Bold.ttf";
    // Grows with the height but slowly: 20 gives 9, 100 gives 22, and 400 would give 52 but is
    // capped at 40.
    int maxSize = static_cast<int>(std::clamp(std::min(r.h * 0.45f, 12 + r.h / 10.f), 9.f, 40.f));
    std::vector<std::string> lines{name};
    int lineHeight = 0;
    int size = fittingSize(path, lines, maxSize, r.w, lineHeight);
    // Below 12 the name is hard to read, so two lines are tried; a size of 0 (no fit at all) comes
    // here as well.
    if (size < 12) {
        int maxTwo = std::min(maxSize, static_cast<int>(r.h * 0.4f));
        for (size_t cut = name.find_first_of("_."); cut != std::string::npos; cut = name.find_first_of("_.", cut + 1)) {
            if (cut == 0) continue;
            // The separator starts the second line, so "p_particle.png" can become "p" and
            // "_particle.png". A cut at 0 is skipped because its first line would be empty.
            std::vector<std::string> two{name.substr(0, cut), name.substr(cut)};
            int h2 = 0;
            int size2 = fittingSize(path, two, maxTwo, r.w, h2);
            // Only a strictly larger size replaces the current choice, so one line wins over two
            // at the same size, and the earliest cut wins among equals.
            if (size2 > size) lines = two, size = size2, lineHeight = h2;
        }
    }
    // Without a usable font or fitting size the picture is still made, just without its name; no
    // error is reported.
    if (size == 0) return;
    // Weighted brightness of the fill. A mostly transparent fill counts as dark whatever its
    // colour, so the name below the eyes (white with alpha 0) comes out white with a black halo.
    bool light = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b > 140 && fill.a > 100;
    SDL_Color ink = light ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
    SDL_Color halo = light ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
    int outline = size >= 14 ? 2 : 1;

    int block = lineHeight * static_cast<int>(lines.size());
    int top = r.y + (r.h - block) / 2;
    if (where == "top") top = r.y + std::max(4, r.h / 12);
    if (where == "bottom") top = r.y + r.h - block - std::max(4, r.h / 12);

    TTF_Font* plain = fonts().get(path, size, 0);
    // May be null, in which case the lines are drawn without a halo. The plain font was already
    // opened by fittingSize.
    TTF_Font* outlined = fonts().get(path, size, outline);
    for (const auto& l : lines) {
        int tw = 0, th = 0;
        TTF_SizeUTF8(plain, l.c_str(), &tw, &th);
        int left = r.x + (r.w - tw) / 2;
        if (outlined) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlined, l.c_str(), halo)) {
                // The halo goes down first so the ink covers its middle. Outlined text is larger
                // by the outline on each side, hence the shift back to keep both aligned.
                blitText(cv, s, left - outline, top - outline);
                SDL_FreeSurface(s);
            }
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(plain, l.c_str(), ink)) {
            blitText(cv, s, left, top);
            SDL_FreeSurface(s);
        }
        top += lineHeight;
    }
}

// An SDL_RWops that appends everything written to a byte vector.
SDL_RWops* vectorWriter(Bytes& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->hidden.unknown.data2 = nullptr;  // write position
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<Bytes*>(c->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 off, int whence) -> Sint64 {
        auto* v = static_cast<Bytes*>(c->hidden.unknown.data1);
        Sint64 pos = reinterpret_cast<intptr_t>(c->hidden.unknown.data2);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? pos : static_cast<Sint64>(v->size());
        Sint64 np = base + off;
        // The error return is -1 and the position stays as it was. Seeking past the end is
        // allowed; a later write fills the gap with zeroes.
        if (np < 0) return SDL_SetError("seek before start");
        c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(np));
        return np;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* v = static_cast<Bytes*>(c->hidden.unknown.data1);
        size_t pos = static_cast<size_t>(reinterpret_cast<intptr_t>(c->hidden.unknown.data2));
        size_t len = size * n;
        // Grows the vector only when the write passes its end, so going back to patch earlier
        // bytes keeps what follows: 4 bytes at position 10 of 100 leave the size at 100.
        if (v->size() < pos + len) v->resize(pos + len);
        std::copy_n(static_cast<const unsigned char*>(p), len, v->begin() + static_cast<std::ptrdiff_t>(pos));
        c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + len));
        return n;
    };
    // Frees the SDL_RWops alone; the bytes stay in the caller's vector.
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

void closeImageFonts() { fonts().closeAll(); }

// The steps build on each other: shape, name, hole, repaint, encode. Without a listed area the
// shape covers the whole canvas.
Bytes makeImage(const Entry& e, const Context& ctx, std::string& err) {
    Canvas cv(e.width, e.height);
    Box area = e.at.set ? e.at : Box{0, 0, e.width, e.height, true};
    Rgba fill{float(e.r), float(e.g), float(e.b), float(e.a)};
    Rgba edge = darker(fill, 0.6f);
    // The edge is halfway between the fill's alpha and opaque, so a translucent shape keeps a
    // visible outline: 100 becomes 177.5.
    edge.a = fill.a + (255 - fill.a) / 2;
    float border = std::max(2.f, std::min(area.w, area.h) / 25.f);
    float hx = area.w / 2.f, hy = area.h / 2.f;

    if (e.shape == "rect") {
        float rad = std::min(area.w, area.h) * 0.18f;
        paint(cv, area, fill, edge, border, [&](float x, float y) { return roundBox(x, y, hx, hy, rad); });
    } else if (e.shape == "full") {
        paint(cv, area, fill, edge, border, [&](float x, float y) { return roundBox(x, y, hx, hy, 0); });
    } else if (e.shape == "ellipse") {
        paint(cv, area, fill, edge, border, [&](float x, float y) { return ellipse(x, y, hx, hy); });
    } else if (e.shape == "ring") {
        // Folding the distance around -t/2 leaves a band of width t inside the ellipse. With hx =
        // hy = 30, t is 10: distances 0 and -10 lie on the two rims, and -5 is the middle of the
        // band.
        float t = std::min(hx, hy) / 3;
        paint(cv, area, fill, edge, border,
              [&](float x, float y) { return std::fabs(ellipse(x, y, hx, hy) + t / 2) - t / 2; });
    } else if (e.shape == "eyes" || e.shape == "eyes-closed") {
        drawEyes(cv, area, fill, e.shape == "eyes");
    } else if (e.shape == "dot") {
        drawDot(cv, area);
    }
    if (e.shape == "eyes" || e.shape == "eyes-closed") {
        // The eyes fill their area; the name goes just below it.
        int th = std::clamp(area.h / 2, 16, 28);
        // Moved up when there is no room below, overlapping the eyes rather than leaving the
        // canvas: with a height of 100, eyes ending at 95 and th = 20, the strip starts at 80.
        Box below{area.x, std::min(area.y + area.h, e.height - th), area.w, th, true};
        drawName(cv, e.file, below, "middle", Rgba{255, 255, 255, 0}, ctx);
    } else if (e.shape != "dot") {
        drawName(cv, e.file, area, e.text, fill, ctx);
    }
    // Cut after the name is drawn, so text cannot remain inside the window.
    if (e.hole.set) cutHole(cv, e.hole);
    // Comes last so that text and rim get the same light and grain; the hole is transparent and is
    // skipped. Seeding from the file name keeps the result stable between runs.
    if (ctx.realistic) paintLikeArt(cv, nameHash(e.file));

    return encodePicture(cv.data(), cv.width(), cv.height(), e.file, err);
}

Bytes encodePicture(unsigned char* rgba, int width, int height, const std::string& file, std::string& err) {
    if (lowerExtension(file) != "jpg") return rgbaPng(rgba, width, height, err);
    // JPEG has no alpha: flatten over white first.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba, width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        err = SDL_GetError();
        return {};
    }
    SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!flat) {
        SDL_FreeSurface(s);
        err = SDL_GetError();
        return {};
    }
    SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, 255, 255, 255));
    // Blending weights each pixel by its alpha against the white just filled in; a plain copy
    // would bring out the colour stored under transparent pixels.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(s, nullptr, flat, nullptr);
    Bytes out;
    // The 1 makes SDL_image close the writer, so it must not be closed here; 90 is the JPEG
    // quality.
    const int rc = IMG_SaveJPG_RW(flat, vectorWriter(out), 1, 90);
    SDL_FreeSurface(flat);
    SDL_FreeSurface(s);
    // Bytes already written are dropped, because an empty result is how callers recognise a
    // failure.
    if (rc != 0) {
        err = IMG_GetError();
        return {};
    }
    return out;
}

}  // namespace assetgen
