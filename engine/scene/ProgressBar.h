#pragma once
// A bar that shows part of its image, 0..100 percent of it: by default the
// left part of its width; or, revealed vertically, the top part (growing
// downwards) or the bottom part (growing upwards) of its height. Its content
// size and bounding box stay the whole image's.
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

class ProgressBar : public Sprite {
public:
    enum class Growth { Rightwards, Downwards, Upwards };

    static Ptr<ProgressBar> create(const std::string& file, Growth growth = Growth::Rightwards);
    const char* kind() const override { return "progress"; }
    // Clamped to 0..100; NaN reads as 0.
    void setPercentage(float percent);
    float percentage() const { return percent_; }
    Growth growth() const { return growth_; }
    void draw(Canvas& canvas, const Transform& world, float opacity) const override;

private:
    float percent_ = 0;
    Growth growth_ = Growth::Rightwards;
};

}  // namespace engine
