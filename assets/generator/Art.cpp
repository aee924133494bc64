// Pictures rendered from their SVG drawings with librsvg and cairo. A layer is
// an element of the drawing drawn on the drawing's whole canvas, so layers of
// one drawing stack exactly; a variant is a class set on the drawing's root,
// which the drawing's own style rules turn into colours or pressed looks.
#include "Generator.h"

#ifdef ASSETGEN_ART
#include <cairo.h>
#include <libimagequant.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace assetgen {
namespace {

// A drawing is written by hand: anything larger is a mistake, not art.
constexpr std::uintmax_t kMaxDrawingBytes = 4u << 20;

// Drawings read once per run (several pictures share one).
std::map<std::string, std::string>& drawings() {
    static std::map<std::string, std::string> d;
    return d;
}

const std::string* readDrawing(const std::string& path, std::string& err) {
    auto it = drawings().find(path);
    if (it != drawings().end()) return &it->second;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        err = "no drawing " + path;
        return nullptr;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxDrawingBytes) {
        err = path + " is larger than 4 MB";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        err = "cannot read " + path;
        return nullptr;
    }
    return &drawings().emplace(path, std::move(text)).first->second;
}

// The drawing with class="<variant>" on its root element (which must not
// carry a class of its own).
bool withVariant(std::string& svg, const std::string& variant, std::string& err) {
    size_t at = svg.find("<svg");
    while (at != std::string::npos && at + 4 < svg.size() && svg[at + 4] != ' ' && svg[at + 4] != '\n' &&
           svg[at + 4] != '\t')
        at = svg.find("<svg", at + 4);
    size_t close = at == std::string::npos ? at : svg.find('>', at);
    if (close == std::string::npos) {
        err = "no <svg> root element";
        return false;
    }
    if (svg.substr(at, close - at).find(" class=") != std::string::npos) {
        err = "the <svg> root has its own class; var= sets it";
        return false;
    }
    svg.insert(at + 4, " class=\"" + variant + "\"");
    return true;
}

// The first id given to two elements, or "": a layer named by such an id could
// quietly render the wrong element (a gradient instead of a group).
std::string duplicateId(const std::string& svg) {
    std::set<std::string> seen;
    for (size_t at = svg.find(" id=\""); at != std::string::npos; at = svg.find(" id=\"", at + 5)) {
        size_t end = svg.find('"', at + 5);
        if (end == std::string::npos) break;
        std::string id = svg.substr(at + 5, end - at - 5);
        if (!seen.insert(id).second) return id;
    }
    return "";
}

struct GObjectFree {
    void operator()(void* p) const { g_object_unref(p); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct LiqFree {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Cairo's premultiplied native-endian ARGB as straight RGBA bytes.
std::vector<unsigned char> straightRgba(cairo_surface_t* s, int w, int h) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            unsigned char* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            o[3] = static_cast<unsigned char>(a);
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                unsigned v = (p >> (16 - 8 * c)) & 0xff;
                o[c] = static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a));
            }
        }
    }
    return out;
}

// A palette PNG when 256 colours keep the picture as it is (imagequant's
// quality floor), else nothing, and the caller writes full colour.
Bytes quantisedPng(const std::vector<unsigned char>& rgba, int w, int h) {
    std::unique_ptr<liq_attr, LiqFree> attr(liq_attr_create());
    if (!attr) return {};
    liq_set_quality(attr.get(), 90, 100);
    liq_set_speed(attr.get(), 4);
    std::unique_ptr<liq_image, LiqFree> img(liq_image_create_rgba(attr.get(), rgba.data(), w, h, 0));
    if (!img) return {};
    liq_result* raw = nullptr;
    if (liq_image_quantize(img.get(), attr.get(), &raw) != LIQ_OK) return {};
    std::unique_ptr<liq_result, LiqFree> res(raw);
    liq_set_dithering_level(res.get(), 1.0f);
    std::vector<unsigned char> index(static_cast<size_t>(w) * h);
    if (liq_write_remapped_image(res.get(), img.get(), index.data(), index.size()) != LIQ_OK) return {};
    const liq_palette* pal = liq_get_palette(res.get());
    std::vector<PaletteColour> palette;
    for (unsigned i = 0; i < pal->count; ++i) {
        const liq_color& c = pal->entries[i];
        palette.push_back({c.r, c.g, c.b, c.a});
    }
    std::string err;
    return palettePng(index.data(), w, h, palette, err);
}

}  // namespace

Bytes makeArt(const Entry& e, const Context& ctx, std::string& err) {
    const std::string path = ctx.artDir + "/" + e.art;
    const std::string* text = readDrawing(path, err);
    if (!text) return {};
    std::string svg = *text;
    if (std::string dup = duplicateId(svg); !dup.empty()) {
        err = path + ": two elements have the id \"" + dup + "\"";
        return {};
    }
    if (!e.variant.empty() && !withVariant(svg, e.variant, err)) {
        err = path + ": " + err;
        return {};
    }
    GError* gerr = nullptr;
    std::unique_ptr<RsvgHandle, GObjectFree> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerr));
    if (!handle) {
        err = path + ": " + (gerr ? gerr->message : "unreadable SVG");
        if (gerr) g_error_free(gerr);
        return {};
    }
    gdouble dw = 0, dh = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &dw, &dh) || dw <= 0 || dh <= 0) {
        err = path + ": the <svg> root needs a width and height in pixels";
        return {};
    }
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height));
    std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
    // The crop box (or the whole drawing) is stretched onto the picture.
    const double cx = e.crop.set ? e.crop.x : 0, cy = e.crop.set ? e.crop.y : 0;
    const double cw = e.crop.set ? e.crop.w : dw, ch = e.crop.set ? e.crop.h : dh;
    cairo_scale(cr.get(), e.width / cw, e.height / ch);
    cairo_translate(cr.get(), -cx, -cy);
    const RsvgRectangle viewport{0, 0, dw, dh};
    std::vector<std::string> ids;
    for (const auto& l : e.layers) ids.push_back("#" + l);
    if (ids.empty()) ids.emplace_back();
    for (const auto& id : ids) {
        if (!id.empty() && !rsvg_handle_has_sub(handle.get(), id.c_str())) {
            err = path + ": no element " + id;
            return {};
        }
        if (!rsvg_handle_render_layer(handle.get(), cr.get(), id.empty() ? nullptr : id.c_str(), &viewport, &gerr)) {
            err = path + ": " + (gerr ? gerr->message : "cannot render") + (id.empty() ? "" : " (" + id + ")");
            if (gerr) g_error_free(gerr);
            return {};
        }
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        err = path + ": " + cairo_status_to_string(cairo_status(cr.get()));
        return {};
    }
    std::vector<unsigned char> rgba = straightRgba(surface.get(), e.width, e.height);
    if (lowerExtension(e.file) != "jpg") {
        Bytes png = quantisedPng(rgba, e.width, e.height);
        if (!png.empty()) return png;
    }
    return encodePicture(rgba.data(), e.width, e.height, e.file, err);
}

}  // namespace assetgen

#else

namespace assetgen {
Bytes makeArt(const Entry&, const Context&, std::string& err) {
    err = "assetgen was built without librsvg and libimagequant";
    return {};
}
}  // namespace assetgen

#endif
