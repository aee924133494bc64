#pragma once
// The static pair every scene class offers:
//   create()      allocates the layer and runs init(); null when init fails.
//   createScene() wraps a freshly created layer in a new engine scene; when
//                 creation fails the scene is still returned, empty.
//   className()   the name of the class's row in the scene registry
//                 (game/app); "Layer" for a class the registry does not hold.
// A scene class derives from SceneFactory<Itself> (optionally naming another
// layer type as its base) and gets all three in one line.
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace flow {
// The registry's name for the scene class `type`, or "Layer".
const char* className(const std::type_info& type);
}  // namespace flow

template <class T, class Base = engine::Layer>
class SceneFactory : public Base {
public:
    const char* className() const override { return flow::className(typeid(T)); }

    static engine::Ptr<T> create() {
        engine::Ptr<T> layer(new T());
        // Called through the layer type so scenes may keep init() non-public.
        engine::Layer* asLayer = layer.get();
        if (!asLayer->init()) return nullptr;
        return layer;
    }

    static engine::Ptr<engine::Scene> createScene() {
        engine::Ptr<engine::Scene> scene = engine::Scene::create();
        if (engine::Ptr<T> layer = create()) scene->addChild(layer.get());
        return scene;
    }
};
