#include "engine/scene/ProgressBar.h"

#include "engine/media/Image.h"
#include "engine/scene/Canvas.h"

namespace engine {

Ptr<ProgressBar> ProgressBar::create(const std::string& file) {
    Ptr<ProgressBar> bar(new ProgressBar);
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
    // The left part of the image over the left part of the node: the same
    // transform, a narrower quad.
    const float k = percent_ / 100.0f;
    canvas.drawImage(*img, Rect(0, 0, float(img->width) * k, float(img->height)), world,
                     Size{size.width * k, size.height}, color(), opacity, flippedX(), flippedY());
}

}  // namespace engine
