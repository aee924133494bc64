/*
 * Fetches images from the shared cache by file name, takes the node's content size from them, and
 * leaves the drawing to drawImageNode.
 */
#include "engine/scene/Sprite.h"

#include "engine/media/Canvas.h"
#include "engine/media/ImageCache.h"
#include "engine/scene/NodeDrawing.h"

namespace engine {

Ptr<Sprite> Sprite::create(const std::string& file) {
    Ptr<Sprite> s(new Sprite);
    s->load(file);
    return s;
}

void Sprite::load(const std::string& file) {
    // A missing file still records its name, so scene dumps show what was asked for.
    file_ = file;
    image_ = ImageCache::instance().get(file);
    if (image_) setContentSize({float(image_->width), float(image_->height)});
}

Ptr<Sprite> Sprite::create() { return Ptr<Sprite>(new Sprite); }

bool Sprite::setImage(const std::string& file) {
    auto img = ImageCache::instance().get(file);
    // Checked before any member changes, so after a miss the name, image and size still match each
    // other.
    if (!img) return false;
    file_ = file;
    image_ = std::move(img);
    // The move above emptied img, so the size has to be read through image_.
    setContentSize({float(image_->width), float(image_->height)});
    return true;
}

void Sprite::draw(Canvas& canvas, const Transform& world, float opacity) const {
    drawImageNode(canvas, image_.get(), *this, world, opacity);
}

}  // namespace engine
