#pragma once
// The one table of the scenes the flow makes: a row per scene with its class
// name, how it is made, where it stands in the flow and the group its files
// are decoded ahead with. The flow's calls (game/common/SceneFlow.h) and the
// class name each scene's layer reports are answered from it; adding a scene
// is adding a row.
#include <span>
#include <typeinfo>

#include "game/common/SceneFlow.h"

namespace registry {

struct SceneRow {
    const char* name;                      // the class name its layer reports
    engine::Ptr<engine::Scene> (*make)();  // a fresh scene of that class
    const std::type_info* type;            // the class
    flow::Place place;
    int number;  // activities 0..7, mini-games 1, 3, 7; 0 for the rest
    flow::Ahead ahead;
};

// Every scene of the flow, in the table's order; the recorder of the scene
// image table makes each one.
std::span<const SceneRow> scenes();

}  // namespace registry
