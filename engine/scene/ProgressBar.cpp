#include "engine/scene/ProgressBar.h"

#include "engine/media/Canvas.h"
#include "engine/media/Image.h"

namespace engine {

Ptr<ProgressBar> ProgressBar::create(const std::string& file, Growth growth) {
    Ptr<ProgressBar> bar(new ProgressBar);
    bar->growth_ = growth;
    bar->load(file);
    return bar;
}

void ProgressBar::setPercentage(float percent) {
    if (!(percent > 0)) percent = 0;
    if (percent > 100) percent = 100;
    percent_ = percent;
}

void ProgressBar::draw(Canvas& canvas, const Transform& world, float opacity) const {
    const Image* img = image();
    const Size size = contentSize();
    if (!img || img->width <= 0 || img->height <= 0 || size.width <= 0 || size.height <= 0) return;
    if (percent_ <= 0 || opacity <= 0) return;
    // Part of the image over the same part of the node: the same transform
    // (moved up to the shown part when it hangs from the top), a smaller quad.
    const float k = percent_ / 100.0f;
    const float w = float(img->width), h = float(img->height);
    switch (growth_) {
        case Growth::Rightwards:
            canvas.drawImage(*img, Rect(0, 0, w * k, h), world, Size{size.width * k, size.height}, color(),
                             opacity, flippedX(), flippedY());
            break;
        case Growth::Downwards: {
            // Image rows run downwards: the top rows, drawn at the node's top.
            Transform lift;
            lift.ty = size.height * (1 - k);
            canvas.drawImage(*img, Rect(0, 0, w, h * k), world * lift, Size{size.width, size.height * k},
                             color(), opacity, flippedX(), flippedY());
            break;
        }
        case Growth::Upwards:
            canvas.drawImage(*img, Rect(0, h * (1 - k), w, h * k), world, Size{size.width, size.height * k},
                             color(), opacity, flippedX(), flippedY());
            break;
    }
}

}  // namespace engine
