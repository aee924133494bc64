/*
 * Turns an activity index into a scene by calling the matching factory in a constant table.
 */
#include "game/activities/Activities.h"

#include <iterator>

#include "game/activities/PendingActivity.h"
#include "game/activities/Play1.h"

namespace {
using Factory = engine::Ptr<engine::Scene> (*)();
// Order matters: an entry's position is its index, so append new scenes; the bounds check follows
// the table's size.
constexpr Factory kActivities[] = {
    &Play1::createScene, &Play2::createScene, &Play3::createScene, &Play4::createScene,
    &Play5::createScene, &Play6::createScene, &Play7::createScene, &Play8::createScene,
};
}  // namespace

engine::Ptr<engine::Scene> createActivityScene(int index) {
    if (index < 0 || index >= int(std::size(kActivities))) return nullptr;
    return kActivities[index]();
}
