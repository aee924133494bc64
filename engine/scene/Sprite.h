#pragma once
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Image;

// An image node. Its content size is its image's size; a missing image gives
// an empty sprite (size 0) that draws nothing.
class Sprite : public Node {
public:
    static Ptr<Sprite> create(const std::string& file);
    static Ptr<Sprite> create();  // no image
    const char* kind() const override { return "sprite"; }
    // Swaps the image, keeping position, scale, anchor and actions; takes the
    // new image's size. A missing file keeps the old image.
    bool setImage(const std::string& file);
    const std::string& imageName() const { return file_; }
    const Image* image() const { return image_.get(); }
    void draw(Canvas& canvas, const Transform& world, float opacity) const override;

protected:
    // Loads `file`; a missing one leaves the sprite empty but keeps the name.
    void load(const std::string& file);

private:
    std::string file_;
    std::shared_ptr<const Image> image_;
};

}  // namespace engine
