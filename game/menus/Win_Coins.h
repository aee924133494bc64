#pragma once
// The reward video: asks the host for a video at creation and waits for its
// verdict; a granted reward is marked under "reward" for the activity's coin
// check as it arrives, and the scene pops back to the activity that pushed it.
// If no verdict comes, a close and a retry button appear after a few seconds
// so the child is never left on an empty screen; the back key then closes too.
#include "engine/core/Value.h"
#include "engine/scene/MenuItemImage.h"
#include "game/common/BackKeyGuard.h"
#include "game/common/SceneFactory.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
}  // namespace engine

class Win_Coins : public SceneFactory<Win_Coins> {
public:
    static constexpr const char* kGroup = "Win_CoinsSelectors";
    static constexpr double kOfferDelay = 4.0;  // seconds without a verdict before the buttons show

    ~Win_Coins() override;
    bool init() override;

    // A verdict as the host sends it; acted on by gameTestMethod on the next frame.
    void verdictReceived(const engine::Value& value);
    void gameTestMethod(engine::Node* node, const engine::Value& value);
    void watchedVideo(bool granted);
    void menuCloseCallback(engine::MenuItem* item);
    void onKeyReleased(int code);

    engine::Menu* offerMenu = nullptr;
    engine::MenuItemImage* retryItem = nullptr;
    engine::MenuItemImage* closeItem = nullptr;
    bool answered = false;  // a verdict was acted on; later ones are ignored
    BackKeyGuard backKeyBusy;

private:
    void requestVideo();
    static bool isGrant(const engine::ValueMap& verdict);
    bool verdictTaken_ = false;
    void close();  // pops this scene, once, and only while it is on top
    bool closed_ = false;
};
