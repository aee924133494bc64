/*
 * Keeps a label's text as a ready-made picture, so drawing is just an image draw. The setters
 * return early on an equal value, and otherwise render() replaces the picture and the content size
 * together.
 */
#include "engine/scene/Label.h"

#include "engine/media/Canvas.h"
#include "engine/media/Font.h"
#include "engine/media/Image.h"
#include "engine/scene/NodeDrawing.h"

namespace engine {

Ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    Ptr<Label> l(new Label);
    l->text_ = text;
    l->font_ = font;
    l->fontSize_ = size;
    l->render();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setTextColor(Color3 c) {
    if (c == textColor_) return;
    textColor_ = c;
    render();
}

void Label::render() {
    ++renders_;
    image_ = renderText(font_, fontSize_, text_, textColor_);  // null for empty text
    // Without a picture the size drops to zero, so the extent of earlier text does not linger.
    if (image_) setContentSize({float(image_->width), float(image_->height)});
    else setContentSize({0, 0});
}

void Label::draw(Canvas& canvas, const Transform& world, float opacity) const {
    drawImageNode(canvas, image_.get(), *this, world, opacity);
}

}  // namespace engine
