#include "game/activities/PendingActivity.h"

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Touch.h"
#include "game/menus/Home.h"

using namespace engine;

bool PendingActivityBase::init() {
    auto keys = make<KeyListener>();
    keys->released = [this](int code) {
        if (code != kKeyBack || backKeyBusy) return;
        backKeyBusy = true;
        audio().playEffect("m_click.mp3");
        Director::instance().replaceScene(Home::createScene(), 1.0);
        runAction(sequence({delay(1.0), callFunc([this] { backKeyBusy = false; })}));
    };
    addKeyListener(keys);
    return true;
}
