/*
 * Thins the patches under the rubbing point and retires those that fall below the threshold. Hits
 * are tested against cached areas, so a node that moves is still hit at its old place until
 * refreshAreas() runs. rub() returns a member list, which the next rub() clears.
 */
#include "game/activities/RubPatches.h"

#include <cstdint>

#include "engine/media/Audio.h"
#include "engine/scene/Node.h"

using namespace engine;

void RubPatches::add(Node* node, int opacity) {
    patches_.push_back({node, node->boundingBox(), opacity, false});
}

const std::vector<int>& RubPatches::rub(Point p, const std::function<void(int)>& rubbed, int only) {
    gone_.clear();
    int& counter = shared_ ? *shared_ : counter_;
    for (int i = 0; i < size(); ++i) {
        Patch& patch = patches_[size_t(i)];
        if ((only >= 0 && i != only) || patch.done || !patch.area.contains(p)) continue;
        // With step 2 and spacing 10, a count starting at 0 sounds on moves 1, 6 and 11 here, but
        // on moves 5 and 10 when tested after counting.
        if (style_.soundBeforeCount && counter % style_.soundEvery == 0 && style_.sound)
            audio().playEffect(style_.sound);
        counter += style_.countStep;
        if (!style_.soundBeforeCount && counter % style_.soundEvery == 0 && style_.sound)
            audio().playEffect(style_.sound);

        patch.opacity -= style_.fade;
        patch.node->setOpacity(uint8_t(patch.opacity < 0 ? 0 : patch.opacity));
        if (rubbed) rubbed(i);
        // From 255 with fade 10, the 23rd move leaves 25, which is below 30, so the patch goes.
        if (patch.opacity < style_.goneBelow) {
            patch.opacity = 0;
            patch.node->setOpacity(0);
            patch.done = true;
            patch.node->setPosition(style_.park);
            patch.area = patch.node->boundingBox();
            gone_.push_back(i);
        }
    }
    return gone_;
}

void RubPatches::refreshAreas() {
    for (Patch& p : patches_) p.area = p.node->boundingBox();
}

bool RubPatches::allDone() const {
    for (const Patch& p : patches_)
        if (!p.done) return false;
    return !patches_.empty();
}
