#pragma once
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Image;

// A line of text in a TrueType or OpenType font. The text is rendered again
// only when text, font or colour change; the content size is the rendered size.
class Label : public Node {
public:
    static Ptr<Label> create(const std::string& text, const std::string& font, float size);
    const char* kind() const override { return "label"; }
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setTextColor(Color3 c);
    Color3 textColor() const { return textColor_; }
    const std::string& fontFile() const { return font_; }
    float fontSize() const { return fontSize_; }
    int renderCount() const { return renders_; }
    void draw(Canvas& canvas, const Transform& world, float opacity) const override;

private:
    void render();
    std::string text_, font_;
    float fontSize_ = 12;
    Color3 textColor_;
    std::shared_ptr<const Image> image_;
    int renders_ = 0;
};

}  // namespace engine
