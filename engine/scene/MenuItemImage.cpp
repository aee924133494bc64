/*
 * Loads up to three pictures through the image cache and picks one from the item's enabled and
 * selected state each time it is asked. The picture drawn and the file name reported both come
 * from shown(), so they cannot disagree.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/media/Canvas.h"
#include "engine/media/ImageCache.h"
#include "engine/scene/NodeDrawing.h"

namespace engine {

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                         MenuCallback cb) {
    return create(normal, pressed, "", std::move(cb));
}

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled, MenuCallback cb) {
    Ptr<MenuItemImage> item(new MenuItemImage);
    auto& cache = ImageCache::instance();
    item->normalFile_ = normal;
    item->pressedFile_ = pressed;
    item->disabledFile_ = disabled;
    item->normal_ = cache.get(normal);
    // An empty name means no such picture; a pressed name equal to the normal one shares the
    // picture already fetched.
    if (!pressed.empty()) item->pressed_ = pressed == normal ? item->normal_ : cache.get(pressed);
    if (!disabled.empty()) item->disabled_ = cache.get(disabled);
    // The normal picture alone sets the size, so the touch area does not change with the state.
    if (item->normal_) item->setContentSize({float(item->normal_->width), float(item->normal_->height)});
    item->setCallback(std::move(cb));
    return item;
}

MenuItemImage::Shown MenuItemImage::shown() const {
    // A disabled item without a disabled picture falls through to the tests below, so it can still
    // show the pressed one.
    if (!isEnabled() && disabled_) return {disabled_.get(), &disabledFile_};
    if (isSelected() && pressed_) return {pressed_.get(), &pressedFile_};
    return {normal_.get(), &normalFile_};
}

void MenuItemImage::draw(Canvas& canvas, const Transform& world, float opacity) const {
    drawImageNode(canvas, currentImage(), *this, world, opacity);
}

}  // namespace engine
