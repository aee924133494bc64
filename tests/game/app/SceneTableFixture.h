#pragma once
// The game fixture for tests of decoding ahead: the flow uses `table` once
// useTable() is called, the picture cache starts cold, and both are emptied
// again at the end.
#include "engine/media/ImageCache.h"
#include "game/app/SceneImages.h"
#include "support/GameFixture.h"

namespace testing_support {

class SceneTableFixture : public GameFixture {
protected:
    void useTable() {
        sceneimages::setTable(table);
        cache().clear();
    }
    void TearDown() override {
        sceneimages::setTable({});
        cache().clear();
    }
    static engine::ImageCache& cache() { return engine::ImageCache::instance(); }
    sceneimages::Table table;
};

}  // namespace testing_support
