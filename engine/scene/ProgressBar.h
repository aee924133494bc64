#pragma once
// A horizontal bar that shows the left part of its image, 0..100 percent of
// its width. Its content size and bounding box stay the whole image's.
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

class ProgressBar : public Sprite {
public:
    static Ptr<ProgressBar> create(const std::string& file);
    const char* kind() const override { return "progress"; }
    // Clamped to 0..100; NaN reads as 0.
    void setPercentage(float percent);
    float percentage() const { return percent_; }
    void draw(Canvas& canvas, const Transform& world, float opacity) const override;

private:
    float percent_ = 0;
};

}  // namespace engine
