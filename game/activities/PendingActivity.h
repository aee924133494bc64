#pragma once
// A stand-in for an activity that is not built yet: an empty scene of the
// activity's class name whose back key returns to Home.
#include "game/app/SceneFactory.h"
#include "game/common/BackKeyGuard.h"

class PendingActivityBase : public engine::Layer {
public:
    bool init() override;
    BackKeyGuard backKeyBusy;
};

template <int N>
class PendingActivity : public PendingActivityBase {
public:
    static constexpr const char* kNames[9] = {"", "Play1", "Play2", "Play3", "Play4",
                                              "Play5", "Play6", "Play7", "Play8"};
    const char* className() const override { return kNames[N]; }
    static engine::Ptr<engine::Scene> createScene() {
        auto scene = engine::Scene::create();
        engine::Ptr<PendingActivity> layer(new PendingActivity);
        if (layer->init()) scene->addChild(layer);
        return scene;
    }
};

using Play6 = PendingActivity<6>;
