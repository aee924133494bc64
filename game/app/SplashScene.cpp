#include "game/app/SplashScene.h"

#include "engine/action/Action.h"
#include "engine/scene/Sprite.h"
#include "game/common/Layout.h"
#include "game/common/SceneFlow.h"

namespace {
constexpr int kSplashZ = 1;
constexpr double kHoldSeconds = 1.0;
}  // namespace

bool SplashScene::init() {
    if (!Layer::init()) return false;

    auto splash = engine::Sprite::create("Splash.png");
    splash->setPosition(centerPos);
    addChild(splash.get(), kSplashZ);

    // The hold is a move onto the spot the image already has, so it runs on
    // the frame loop and stops with it while the app is in the background.
    // Home's pictures are decoded ahead while the splash holds.
    flow::prefetchHome();
    splash->runAction(engine::sequence({
        engine::moveTo(kHoldSeconds, centerPos),
        engine::callFunc([] { flow::replace(flow::home(), flow::kAfterSplash); }),
    }));
    return true;
}
