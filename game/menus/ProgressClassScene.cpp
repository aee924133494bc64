#include "game/menus/ProgressClassScene.h"

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Layout.h"
#include "game/common/SceneFlow.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

namespace {
const Point kBarStart{-52, 320}, kBarNearlyFull{498, 320}, kBarFull{548, 320};
}  // namespace

bool ProgressClassScene::init() {
    if (!Layer::init()) return false;
    struct Row { const char* file; Point pos; Sprite** member; };
    const Row rows[] = {
        {"s_back.png", centerPos, &backPlate},
        {"s_load_bar.png", kBarStart, &loadingBar},
        {"s_bg.png", centerPos, &frame},  // covers the bar but for its window
    };
    for (const auto& r : rows) {
        auto s = Sprite::create(r.file);
        s->setPosition(r.pos);
        addChild(s, 1);
        *r.member = s.get();
    }
    // The chosen activity's pictures are decoded ahead while the bar fills.
    flow::prefetchActivity(keys::character.get());
    loadingBar->runAction(sequence({
        moveTo(5.0, kBarNearlyFull), delay(1.0), callFunc([] { privateMessage("showSlot2"); }),
        moveTo(0.3, kBarFull), delay(0.5), callFunc([this] { openChosenActivity(); })}));
    return true;
}

void ProgressClassScene::openChosenActivity() {
    int chosen = keys::character.get();
    log("Ostravin Shape %d", chosen);
    // A stored choice outside 0..7 opens nothing: the loading scene stays.
    flow::replace(flow::activity(chosen), flow::kLoadingFade);
}
