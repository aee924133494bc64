#include "game/app/AppDelegate.h"

#include "engine/runtime/Director.h"
#include "engine/store/Settings.h"
#include "game/app/SplashScene.h"
#include "game/common/OwedCoins.h"
#include "game/common/MusicState.h"

namespace {
const engine::Size kDesignSize{1096, 640};
constexpr double kFrameInterval = 1.0 / 60.0;
}  // namespace

AppDelegate::AppDelegate() { setMusicState(1); }

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    // The director maps the window onto the design space with exact fit:
    // stretched in both directions, never letterboxed or cropped.
    director.setDesignSize(kDesignSize);
    director.setAnimationInterval(kFrameInterval);
    director.runWithScene(SplashScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    // The system may end a background app without warning: store what is pending now.
    OwedCoins::storeAll();
    engine::Settings::instance().writePending(engine::Settings::kCloseWaitMs);
}

void AppDelegate::applicationWillEnterForeground() { engine::Director::instance().startAnimation(); }

void AppDelegate::applicationWillTerminate() { OwedCoins::storeAll(); }
