/*
 * Runs a repeating action on the label that ticks once a second; a tick counts only while
 * counts_() holds, and the one that runs out the time stops the action before calling timeUp_.
 */
#include "game/minigames/MiniGameClock.h"

#include <utility>

#include "engine/action/Action.h"
#include "engine/scene/Label.h"
#include "game/common/Animations.h"

using namespace engine;

namespace {
constexpr int kClockTag = 7001;
constexpr double kSecond = 1.0;
}  // namespace

void MiniGameClock::start(Label* label, const ClockStyle& style, std::function<bool()> counts,
                          std::function<void()> timeUp) {
    label_ = label;
    style_ = style;
    counts_ = std::move(counts);
    timeUp_ = std::move(timeUp);
    secondsLeft_ = style.firstShown;
    showsZero_ = false;
    running_ = true;
    label_->setString(style.before);
    ActionPtr ticks = sequence({delay(style.firstTick),
                                repeatForever(sequence({callFunc([this] { tick(); }), delay(kSecond)}))});
    ticks->setTag(kClockTag);
    label_->runAction(ticks);
}

void MiniGameClock::stop() {
    if (!running_) return;
    running_ = false;
    label_->stopActionByTag(kClockTag);
}

void MiniGameClock::tick() {
    if (!running_ || !counts_()) return;
    if (!showsZero_) {
        showsZero_ = Animations::countDownTimer(label_, secondsLeft_);
        if (secondsLeft_ > 0) --secondsLeft_;
        // From 59, the 60th counting tick shows 0. With lastSecondPlays it returns here, and the
        // 61st finds showsZero_ set and goes straight to stop().
        if (!showsZero_ || style_.lastSecondPlays) return;
    }
    stop();
    timeUp_();
}
