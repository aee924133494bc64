#pragma once
#include <memory>
#include <string>

#include "engine/scene/MenuItem.h"

namespace engine {

class Image;

// An item drawn with a normal, a pressed and a disabled image.
class MenuItemImage : public MenuItem {
public:
    static Ptr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                     MenuCallback cb = {});
    static Ptr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, MenuCallback cb = {});
    const std::string& normalImageName() const override { return normalFile_; }
    const std::string& currentImageName() const override { return *shown().file; }
    const Image* currentImage() const { return shown().image; }
    void draw(Canvas& canvas, const Transform& world, float opacity) const override;

private:
    // The disabled image while disabled, the pressed one while pressed, else
    // the normal one; a pressed or disabled image that did not load gives way to the normal one.
    struct Shown {
        const Image* image;
        const std::string* file;
    };
    Shown shown() const;

    std::string normalFile_, pressedFile_, disabledFile_;
    std::shared_ptr<const Image> normal_, pressed_, disabled_;
};

}  // namespace engine
