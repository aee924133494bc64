/*
 * Runs the ordinary tree drawing against a canvas that records bytes instead of painting, then
 * compares the record with the previous check's. The fade's black and the design size go in ahead
 * of the picture calls, so a change in either counts even when there is no scene.
 */
#include "engine/runtime/FrameChange.h"

#include <cstring>

#include "engine/media/Canvas.h"
#include "engine/media/Image.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Writes every drawing call's arguments, byte for byte, one after the other.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(std::vector<unsigned char>& out) : out_(out) {}

    void drawImage(const Image& image, const Rect& src, const Transform& world, Size size, Color3 tint,
                   float opacity, bool flipX, bool flipY, Blend blend) override {
        put(image.serial);
        // Values go in one at a time, so no padding bytes, whose contents are unspecified, can
        // reach the comparison.
        put(src.origin.x), put(src.origin.y), put(src.size.width), put(src.size.height);
        put(world.a), put(world.b), put(world.c), put(world.d), put(world.tx), put(world.ty);
        put(size.width), put(size.height);
        put(tint.r), put(tint.g), put(tint.b);
        put(opacity);
        // One bit per flag: a picture flipped in y and drawn additively gives 2 | 4 = 6.
        put(uint8_t(uint8_t(flipX) | uint8_t(flipY) << 1 | uint8_t(blend == Blend::Additive) << 2));
    }
    template <class T>
    void put(const T& v) {
        const size_t at = out_.size();
        out_.resize(at + sizeof v);
        std::memcpy(out_.data() + at, &v, sizeof v);
    }

private:
    std::vector<unsigned char>& out_;
};

}  // namespace

bool FrameChange::changed(const Director& director) {
    now_.clear();
    RecordingCanvas canvas(now_);
    const FrameView view = frameView(director);
    canvas.put(view.black);
    canvas.put(director.designSize().width), canvas.put(director.designSize().height);
    if (view.scene) drawTree(canvas, *view.scene);
    const bool differs = !known_ || now_ != last_;
    // Must follow the comparison; swapping also keeps both buffers' storage for the next check.
    last_.swap(now_);
    known_ = true;
    return differs;
}

}  // namespace engine
