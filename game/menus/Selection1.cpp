#include "game/menus/Selection1.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/app/SettingsKeys.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Layout.h"
#include "game/menus/Home.h"
#include "game/menus/ProgressClassScene.h"

using namespace engine;

namespace {
// Button i: its foot point and when it starts to grow.
struct ButtonRow { Point foot; double popInDelay; };
const ButtonRow kButtonRows[Selection1::kButtons] = {
    {{518, 270}, 0.0}, {{808, 270}, 1.0}, {{248, 220}, 1.5}, {{163, 110}, 2.0},
    {{598, 135}, 2.5}, {{798, 30}, 2.7},  {{908, 170}, 2.9}, {{373, 40}, 3.1},
};
constexpr double kPopInTime = 1.0;
constexpr double kVoiceDelay = 1.0;
constexpr double kChoiceDelay = 1.0, kToLoadingFade = 0.8, kToHomeFade = 1.0;
}  // namespace

bool Selection1::init() {
    if (!Layer::init()) return false;
    privateMessage("cacheSlot2");
    auto touch = make<TouchListener>();
    touch->swallow = true;
    touch->began = [this](const Touch& t) { return onTouchBegan(t); };
    touch->moved = [](const Touch&) {};
    touch->ended = [](const Touch&) {};
    addTouchListener(touch);
    auto keys = make<KeyListener>();
    keys->released = [this](int code) { onKeyReleased(code); };
    addKeyListener(keys);

    auto bg = Sprite::create("s1_bg.png");
    bg->setPosition(centerPos);
    addChild(bg, 0);
    for (int i = 0; i < kButtons; ++i) {
        auto b = Sprite::create("s1_btn_" + std::to_string(i + 1) + ".png");
        b->setAnchorPoint({0.5f, 0});
        b->setPosition(kButtonRows[i].foot);
        b->setScale(0);
        b->runAction(sequence({delay(kButtonRows[i].popInDelay), scaleTo(kPopInTime, 1.0f)}));
        addChild(b, 1);
        buttons[i] = b.get();
    }
    runAction(sequence({delay(kVoiceDelay), callFunc([] { audio().playEffect("m_selection.mp3"); })}));
    return true;
}

bool Selection1::onTouchBegan(const Touch& touch) {
    Point p = touch.location;
    audio().stopAllEffects();
    for (int i = 0; i < kButtons; ++i) {
        // The current box: a button still at scale 0 cannot be hit.
        buttonRects[i] = buttons[i]->boundingBox();
        if (!buttonRects[i].contains(p) || activitySelected) continue;
        audio().playEffect("m_click.mp3");
        activitySelected = true;
        buttons[i]->stopAllActions();
        buttons[i]->runAction(sequence({delay(kChoiceDelay), callFunc([] {
            Director::instance().replaceScene(ProgressClassScene::createScene(), kToLoadingFade);
        })}));
        keys::character.set(i);
        log("Ostravin Waffle %d", i);
    }
    return true;
}

void Selection1::onKeyReleased(int code) {
    if (code != kKeyBack || backKeyBusy) return;
    backKeyBusy = true;
    audio().playEffect("m_click.mp3");
    Director::instance().replaceScene(Home::createScene(), kToHomeFade);
    runAction(sequence({delay(1.0), callFunc([this] { backKeyBusy = false; })}));
}
