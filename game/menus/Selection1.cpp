#include "game/menus/Selection1.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Layout.h"
#include "game/common/SceneFlow.h"
#include "game/common/SettingsKeys.h"
#include "game/common/TouchHandlers.h"

using namespace engine;

namespace {
const char* const kBackground = "s1_bg.png";
constexpr int kBackgroundZ = 0;
// Button i shows "s1_btn_" + i + ".png", stands on its foot point (anchor at
// the middle of its bottom edge) and starts to grow after its delay.
struct ButtonRow { Point foot; double popInDelay; };
// The order matters: a row's index picks the picture (index + 1) and is the number stored on a
// tap. Growth takes kPopInTime, so button 8 starts at 3.1 s and is full size at 4.1 s.
const ButtonRow kButtonRows[Selection1::kButtons] = {
    {{518, 270}, 0.0},  // button 1
    {{808, 270}, 1.0},  // button 2
    {{248, 220}, 1.5},  // button 3
    {{163, 110}, 2.0},  // button 4
    {{598, 135}, 2.5},  // button 5
    {{798, 30}, 2.7},   // button 6
    {{908, 170}, 2.9},  // button 7
    {{373, 40}, 3.1},   // button 8
};
const char* const kButtonFilePrefix = "s1_btn_";
const Point kButtonAnchor{0.5f, 0};
constexpr int kButtonZ = 1;
constexpr double kPopInTime = 1.0;
constexpr double kVoiceDelay = 1.0;
constexpr double kChoiceDelay = 1.0;
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kVoice = "m_selection.mp3";
}  // namespace

bool Selection1::init() {
    if (!Layer::init()) return false;
    privateMessage("cacheSlot2");
    listenForTouches(*this, {[this](const Touch& t) { return onTouchBegan(t); }, {}, {}});
    auto keys = make<KeyListener>();
    keys->released = [this](int code) { onKeyReleased(code); };
    addKeyListener(keys);

    auto bg = Sprite::create(kBackground);
    bg->setPosition(centerPos);
    addChild(bg, kBackgroundZ);
    for (int i = 0; i < kButtons; ++i) {
        auto b = Sprite::create(kButtonFilePrefix + std::to_string(i + 1) + ".png");
        b->setAnchorPoint(kButtonAnchor);
        b->setPosition(kButtonRows[i].foot);
        b->setScale(0);
        b->runAction(sequence({delay(kButtonRows[i].popInDelay), scaleTo(kPopInTime, 1.0f)}));
        addChild(b, kButtonZ);
        buttons[i] = b.get();
    }
    runAction(sequence({delay(kVoiceDelay), callFunc([] { audio().playEffect(kVoice); })}));
    // The back key returns to Home: its pictures stay (or are decoded ahead again).
    flow::prefetchHome();
    return true;
}

bool Selection1::onTouchBegan(const Touch& touch) {
    Point p = touch.location;
    audio().stopAllEffects();
    for (int i = 0; i < kButtons; ++i) {
        // The current box: a button still at scale 0 cannot be hit.
        buttonRects[i] = buttons[i]->boundingBox();
        // The loop goes on after a hit, so the remaining boxes are refreshed too; where two boxes
        // overlap, the lower index wins because the flag is already set.
        if (!buttonRects[i].contains(p) || activitySelected) continue;
        audio().playEffect(kClick);
        activitySelected = true;
        // Ends an unfinished pop-in, leaving the button at its current size. It has to come before
        // the runAction below, since it would cancel that action as well.
        buttons[i]->stopAllActions();
        // The loading scene's pictures are decoded ahead during the wait.
        flow::prefetchLoading();
        buttons[i]->runAction(sequence({delay(kChoiceDelay), callFunc([] {
            flow::replace(flow::loading(), flow::kLoadingFade);
        })}));
        // Zero-based: button 1 stores 0 and button 8 stores 7, which fits the 0..7 range the
        // loading scene accepts.
        keys::character.set(i);
        log("Ostravin Waffle %d", i);
    }
    return true;
}

void Selection1::onKeyReleased(int code) {
    if (code != kKeyBack || !backKeyBusy.ready()) return;
    backKeyBusy.hold(*this);
    audio().playEffect(kClick);
    flow::replace(flow::home(), flow::kFade);
}
