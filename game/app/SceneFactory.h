#pragma once
// The static pair every scene class offers: create() builds the layer (null
// when its creation fails) and createScene() wraps a fresh layer in a new
// scene (still returned, empty, when creation fails). Every scene change
// goes through createScene().
//
//   class Home : public SceneFactory<Home> { ... bool init() override; };
#include "engine/scene/Layer.h"

template <class T>
class SceneFactory : public engine::Layer {
public:
    static engine::Ptr<T> create() {
        engine::Ptr<T> layer(new T());
        if (!layer->init()) return nullptr;
        return layer;
    }
    static engine::Ptr<engine::Scene> createScene() {
        auto scene = engine::Scene::create();
        if (auto layer = create()) scene->addChild(layer);
        return scene;
    }
};
