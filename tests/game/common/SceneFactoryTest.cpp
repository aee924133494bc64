// The static pair every scene class gets from SceneFactory.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/SplashScene.h"
#include "game/common/SceneFactory.h"
#include "game/menus/Home.h"
#include "support/GameFixture.h"

namespace {

// Goes up in the constructor and down in the destructor, so a layer that leaked or died early
// shows as a wrong count at the end of a test.
int liveProbes = 0;

class Probe : public SceneFactory<Probe> {
public:
    Probe() { ++liveProbes; }
    ~Probe() override { --liveProbes; }
    const char* className() const override { return "Probe"; }
    // Static because create() takes no argument to pass it through. Each test that makes a Probe
    // sets it first, so the order of the tests does not matter.
    static bool succeed;

private:
    bool init() override { return succeed; }
};
bool Probe::succeed = true;

using SceneFactoryTest = testing_support::GameFixture;

TEST_F(SceneFactoryTest, CreateHandsBackTheOnlyReference) {
    Probe::succeed = true;
    {
        engine::Ptr<Probe> layer = Probe::create();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->referenceCount(), 1);
        EXPECT_STREQ(layer->className(), "Probe");
    }
    // The inner block has dropped its Ptr, so the count is back at zero only if nothing else kept
    // the layer.
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(SceneFactoryTest, FailedInitDestroysTheLayerAndGivesNull) {
    Probe::succeed = false;
    EXPECT_FALSE(Probe::create());
    EXPECT_EQ(liveProbes, 0);

    engine::Ptr<engine::Scene> scene = Probe::createScene();
    ASSERT_TRUE(scene);
    // When init() fails, the scene still comes back, but without a layer in it.
    EXPECT_TRUE(scene->children().empty());
    EXPECT_EQ(liveProbes, 0);
    Probe::succeed = true;
}

TEST_F(SceneFactoryTest, CreateSceneHoldsOneFreshLayer) {
    Probe::succeed = true;
    engine::Ptr<engine::Scene> a = Probe::createScene();
    engine::Ptr<engine::Scene> b = Probe::createScene();
    ASSERT_EQ(a->children().size(), 1u);
    ASSERT_NE(a->mainLayer(), nullptr);
    EXPECT_STREQ(a->mainLayer()->className(), "Probe");
    EXPECT_NE(a->mainLayer(), b->mainLayer());
    // Both scenes are still held here, so their two layers are alive.
    EXPECT_EQ(liveProbes, 2);
}

TEST_F(SceneFactoryTest, GameScenesReportTheirClassNames) {
    EXPECT_STREQ(SplashScene::createScene()->mainLayer()->className(), "SplashScene");
    EXPECT_STREQ(Home::createScene()->mainLayer()->className(), "Home");
}

}  // namespace
