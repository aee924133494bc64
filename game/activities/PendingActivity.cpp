/*
 * Gives the layer a back key that clicks and fades to Home; backKeyBusy is held first, so repeated
 * presses are ignored until it is ready again.
 */
#include "game/activities/PendingActivity.h"

#include "engine/media/Audio.h"
#include "engine/scene/Touch.h"
#include "game/app/SceneFlow.h"

using namespace engine;

bool PendingActivityBase::init() {
    auto keys = make<KeyListener>();
    keys->released = [this](int code) {
        if (code != kKeyBack || !backKeyBusy.ready()) return;
        backKeyBusy.hold(*this);
        audio().playEffect("m_click.mp3");
        flow::replace(flow::home(), flow::kFade);
    };
    addKeyListener(keys);
    return true;
}
