#pragma once
// The scenes an activity pushes over itself: the video reward and the
// mini-game selection, tried over a running Activity 1.
#include <jansson.h>

#include <string>

#include "game/activities/Play1.h"
#include "game/bridge/Bridge.h"
#include "game/common/SceneFlow.h"
#include "game/menus/Win_Coins.h"
#include "game/menus/miniSelection.h"
#include "support/GameFixture.h"

namespace testing_support {

class PushedScenesFixture : public GameFixture {
public:
    // Activity 1 as the scene below, then a scene of `make` pushed over it.
    Play1* startUnder(engine::Ptr<engine::Scene> (*make)()) {
        run(Play1::createScene());
        Play1* below = dynamic_cast<Play1*>(layer());
        frames(1);
        director().pushScene(make());
        return below;
    }
    Win_Coins* videoScene() const { return dynamic_cast<Win_Coins*>(layer()); }
    miniSelection* selectionScene() const { return dynamic_cast<miniSelection*>(layer()); }
    int stackSize() const { return int(director().sceneStack().size()); }

    // The host answers the video request.
    static void verdict(const std::string& paramsJson) {
        const std::string text =
            "{\"calling_method_name\":\"gameTestMethod\",\"calling_method_params\":" + paramsJson + "}";
        bridge::receive(text.c_str());
    }
    // The parameters of the n-th host message named `name`, as compact JSON with sorted keys.
    std::string paramsOf(const std::string& name, int n = 0) const {
        int seen = 0;
        for (const std::string& text : const_cast<PushedScenesFixture*>(this)->host().messages) {
            json_error_t err;
            json_t* root = json_loads(text.c_str(), 0, &err);
            const char* got = root ? json_string_value(json_object_get(root, "calling_method_name")) : nullptr;
            if (got && name == got && seen++ == n) {
                char* dumped = json_dumps(json_object_get(root, "calling_method_params"), JSON_COMPACT | JSON_SORT_KEYS | JSON_REAL_PRECISION(15));
                std::string out = dumped ? dumped : "";
                free(dumped);
                json_decref(root);
                return out;
            }
            json_decref(root);
        }
        return "<none>";
    }
};

}  // namespace testing_support
