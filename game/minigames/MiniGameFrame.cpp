/*
 * Runs the shared course of a mini-game for the layer that owns it: intro, clock, finish panel,
 * payment and exit. Play starts when the intro's second picture has faded, or at once without an
 * intro, and end() closes it. The flags over_, paid_ and leaving_ are set once and not cleared
 * here, so ending, paying and leaving each take effect a single time. Pay before leaving, since
 * pay() does nothing afterwards.
 */
#include "game/minigames/MiniGameFrame.h"

#include <utility>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Purse.h"
#include "game/common/SceneFlow.h"

using namespace engine;

namespace {
constexpr float kIntroScale = 1.1f;
}  // namespace

MiniGameFrame::MiniGameFrame(Layer& owner, const MiniGameStyle& style)
    : owner_(owner), style_(style), started_(style.intro == nullptr) {}

void MiniGameFrame::listen(TouchHandlers handlers) { listenForTouches(owner_, std::move(handlers)); }

Menu* MiniGameFrame::buildHomeButton(MenuCallback handler) {
    auto item = makeItem(style_.home.item, std::move(handler));
    homeButton = item.get();
    homeButton->setScale(style_.home.scale);
    auto menu = Menu::create({item});
    menu->setPosition(0, 0);
    owner_.addChild(menu.get(), style_.home.menuZ);
    // Every way out leads back to the mini-game selection.
    flow::prefetchMiniSelection();
    return menu.get();
}

void MiniGameFrame::buildIntro() {
    const IntroStyle* intro = style_.intro;
    if (!intro) return;
    readyPicture = addSprite(&owner_, intro->ready);
    readyPicture->setScale(0);
    goPicture = addSprite(&owner_, intro->go);
    goPicture->setScale(0);
    audio().playEffect(intro->readySound);
    readyPicture->runAction(sequence({scaleTo(intro->readyGrow, kIntroScale), fadeOut(intro->readyFade)}));
    // Both pictures start their actions at the same moment, so goWait counts from the building of
    // the intro, not from the end of the first picture's fade.
    goPicture->runAction(sequence({
        delay(intro->goWait),
        scaleTo(intro->goGrow, kIntroScale),
        fadeOut(intro->goFade),
        callFunc([this, intro] {
            // A game left during the intro does not start behind the fade.
            if (over_) return;
            started_ = true;
            audio().playEffect(intro->goSound);
        }),
    }));
}

void MiniGameFrame::startClock(Label* label, std::function<void()> timeUp) {
    // The clock asks playing() through this callback, so it can be started during the intro
    // without losing seconds.
    clock.start(label, style_.clock, [this] { return playing(); }, std::move(timeUp));
}

void MiniGameFrame::buildPanel(MenuCallback handler) { finish.build(owner_, style_.panel, std::move(handler)); }

bool MiniGameFrame::end() {
    // Only the first call returns true, which lets a caller do its end-of-game work once when two
    // endings coincide.
    if (over_) return false;
    over_ = true;
    clock.stop();
    return true;
}

void MiniGameFrame::showPanel(int first, int second) { finish.show(first, second); }

void MiniGameFrame::pay(int coins) {
    // The first call wins whatever its amount: pay(30) followed by pay(20) adds 30, and pay(0)
    // uses up the payment too.
    if (paid_ || leaving_) return;
    paid_ = true;
    // Nothing won, nothing written.
    Purse().addWinnings(coins);
}

bool MiniGameFrame::beginLeaving(const LeaveStyle& how) {
    if (leaving_) return false;
    leaving_ = true;
    // The result is ignored because the game may already be over; the call matters when the player
    // leaves in mid-game and the clock still runs.
    end();
    // Effects are stopped before the leaving sound starts, or that sound would be cut off as well.
    audio().stopAllEffects();
    if (how.sound) audio().playEffect(how.sound);
    if (how.cleanup) owner_.cleanup();
    return true;
}

void MiniGameFrame::leave(const LeaveStyle& how, SceneMaker next) {
    // next() is called only when the guard passes, so a second tap builds no extra scene.
    if (beginLeaving(how)) flow::replace(next(), flow::kFade);
}

void MiniGameFrame::leave(const LeaveStyle& how) { leave(how, &flow::miniSelection); }

// Shares its guard with leave(), so whichever comes first decides the way out.
void MiniGameFrame::popOut(const LeaveStyle& how) {
    if (beginLeaving(how)) Director::instance().popScene();
}
