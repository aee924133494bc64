/*
 * Runs the blender close-up as a fixed sequence of milk, sugar, then one fruit. build() creates
 * the nodes hidden and measures the touch areas while the items stand at home; open() and close()
 * show and hide them. Touches go through take(), drag() and letGo(), which share one lock and the
 * tools' held state. A drop over the jar hands the item to pour() or dropFruit(), whose last
 * action sets off the callback that lets the activity go on.
 */
#include "game/activities/Blender.h"

#include <string>
#include <utility>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/activities/Pulse.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"

using namespace engine;

namespace {
const NodeRow kPopup{"p7_bg_pop.jpg", centerPos, 15};
const NodeRow kJarBack{"p7_blender_1.png", {298, 320}, 16};
const NodeRow kJarFront{"p7_blender_2.png", {298, 320}, 16};
const NodeRow kMilk{"p7_milk.png", {848, 220}, 16};
const NodeRow kSugar{"p7_suger.png", {648, 220}, 15};
const NodeRow kLid{"p7_blender_cover.png", {-702, 335}, 16};
constexpr int kFruitZ = 15;
const NodeRow kOnSwitch{"p7_on.png", {248, 150}, 16};
const NodeRow kOffSwitch{"p7_off.png", {348, 150}, 16};
const NodeRow kMilkStream{"p_milk.plist", {308, 500}, 15};
const NodeRow kSugarStream{"p_suger.plist", {308, 460}, 15};
constexpr float kPulse = 1.1f;

// Under the finger; the sugar keeps the scale its pulse had when it was taken.
const DragStyle kIngredientDrag{{0, 0}, {0, 0}, 1.0f, 1.0};
const DragStyle kSugarDrag{{0, 0}, {0, 0}, 0.0f, 1.0};
constexpr double kPopupTime = 0.5;

// Pouring: over the jar, tipped, the stream for two seconds, righted, away.
const Point kMilkSpout{388, 500}, kSugarSpout{376, 500};
// Far beyond the right edge, so a poured item is gone from view without being removed.
const Point kPouredAway{8548, 500};
// In seconds: the stream starts at 1.0 + 0.8 + 0.6 = 2.4 and stops at 4.4; after righting, the
// pause and the exit, the poured callback runs at 6.9.
constexpr double kToSpout = 1.0, kTip = 0.8, kBeforeStream = 0.6, kStream = 2.0, kAfterRight = 0.7, kAway = 1.0;
constexpr float kTipped = -90;
constexpr const char* kPouringSound = "m_pouring.mp3";

// A fruit drops from above the jar with a spin; the lid follows.
const Point kAboveJar{298, 500}, kInJar{298, 345};
constexpr double kToJar = 0.5, kSpinTime = 0.5, kDrop = 1.0, kSettle = 0.8;
constexpr float kSpin = 360;
const Point kLidOn{298, 325};
// Counted from the drop: the fruit is in the jar at 0.5 + 0.5 + 1.0 = 2.0 s and reported landed at
// 2.8 s, while the lid moves from 2.5 to 3.0 s. The landed callback therefore runs just before the
// lid is on.
constexpr double kLidDelay = 2.5, kLidTime = 0.5;
}  // namespace

void Blender::build(Layer& owner, bool withOffSwitch) {
    popup = addSprite(&owner, kPopup);
    popup->setScale(0);
    jarBack = addSprite(&owner, kJarBack);
    jarFront = addSprite(&owner, kJarFront);
    jarRect = jarFront->boundingBox();
    milk = addSprite(&owner, kMilk);
    // Measured before the pulse starts, so the touch area has the resting size.
    milkRect = milk->boundingBox();
    pulse(milk, kPulse);
    sugar = addSprite(&owner, kSugar);
    sugarRect = sugar->boundingBox();
    lid = addSprite(&owner, kLid);
    for (int i = 0; i < kFruits; ++i) {
        const std::string file = "p7_fruit" + std::to_string(i + 1) + ".png";
        // The row only borrows the file name's characters; the local string keeps them alive
        // through the call.
        fruits[i] = addSprite(&owner, {file.c_str(), kFruitSpots[i], kFruitZ});
        fruitRects[i] = fruits[i]->boundingBox();
        fruitTools[i] = DraggedTool(fruits[i], kFruitSpots[i], kIngredientDrag, lock_);
    }
    onSwitch = addSprite(&owner, kOnSwitch);
    onRect = onSwitch->boundingBox();
    if (withOffSwitch) offSwitch = addSprite(&owner, kOffSwitch);
    milkStream = addStoppedParticles(&owner, kMilkStream);
    sugarStream = addStoppedParticles(&owner, kSugarStream);
    milkTool = DraggedTool(milk, kMilk.pos, kIngredientDrag, lock_);
    sugarTool = DraggedTool(sugar, kSugar.pos, kSugarDrag, lock_);
    showNodes(false);
}

void Blender::showNodes(bool shown) {
    // The off switch is null when build() was told to leave it out. The popup is not in the list
    // because its scale hides it.
    for (Sprite* s : {jarBack, jarFront, milk, sugar, lid, onSwitch, offSwitch})
        if (s) s->setVisible(shown);
    for (Sprite* f : fruits) f->setVisible(shown);
}

void Blender::open(std::function<void()> opened) {
    popup->runAction(sequence({scaleTo(kPopupTime, 1.0f), callFunc([this, opened = std::move(opened)] {
                                   // Set only after the growth ends, so isOpen() stays false for
                                   // the first half second; close() clears it at once.
                                   open_ = true;
                                   showNodes(true);
                                   if (opened) opened();
                               })}));
}

void Blender::close() {
    open_ = false;
    showNodes(false);
    popup->runAction(scaleTo(kPopupTime, 0.0f));
}

// sugarToo picks the sugar instead of the milk, not both.
void Blender::pour(bool sugarToo, std::function<void()> poured) {
    Sprite* item = sugarToo ? sugar : milk;
    ParticleSystem* stream = sugarToo ? sugarStream : milkStream;
    item->runAction(sequence({
        moveTo(kToSpout, sugarToo ? kSugarSpout : kMilkSpout),
        rotateTo(kTip, kTipped),
        delay(kBeforeStream),
        callFunc([stream] {
            stream->resetSystem();
            audio().playEffect(kPouringSound);
        }),
        delay(kStream),
        callFunc([stream] { stream->stopSystem(); }),
        rotateTo(kTip, 0),
        delay(kAfterRight),
        moveTo(kAway, kPouredAway),
        callFunc([poured = std::move(poured)] {
            if (poured) poured();
        }),
    }));
}

void Blender::dropFruit(int i, std::function<void()> landed) {
    fruits[i]->runAction(sequence({
        moveTo(kToJar, kAboveJar),
        rotateBy(kSpinTime, kSpin),
        moveTo(kDrop, kInJar),
        delay(kSettle),
        callFunc([landed = std::move(landed)] {
            if (landed) landed();
        }),
    }));
    lid->runAction(sequence({delay(kLidDelay), moveTo(kLidTime, kLidOn), callFunc([this] { pulse(onSwitch, kPulse); })}));
}

bool Blender::take(Point p, const char* sound) {
    if (lock_->locked()) return false;
    if (milkRect.contains(p) && milk->isVisible() && !milkTool.held() && !milkDone) {
        milkTool.take(sound);
        if (onMilkTaken) onMilkTaken();
        return true;
    }
    // milkDone turns true when the milk has finished pouring, not when it is dropped, so the sugar
    // cannot be taken during the pour.
    if (sugarRect.contains(p) && sugar->isVisible() && !sugarTool.held() && !sugarDone && milkDone) {
        sugarTool.take(sound);
        return true;
    }
    for (int i = 0; i < kFruits; ++i) {
        if (!sugarDone || fruitIn[i] || fruitTools[heldFruit].held()) continue;
        if (!fruitRects[i].contains(p) || !fruits[i]->isVisible()) continue;
        // All three fruits pulse as a hint, so taking one stills the others too; letGo() starts
        // them all again.
        for (Sprite* f : fruits) f->stopAllActions();
        heldFruit = i;
        fruitTools[i].take(sound);
        return true;
    }
    return false;
}

void Blender::drag(Point finger) {
    // Copied into the callbacks below, which run long after drag() has returned. onIn is looked up
    // when an ingredient arrives, not when it is dropped.
    auto arrived = [this](Ingredient what) {
        if (onIn) onIn(what);
    };
    for (bool sugarToo : {false, true}) {
        DraggedTool& tool = sugarToo ? sugarTool : milkTool;
        if (!tool.held()) continue;
        tool.follow(finger);
        // The finger decides, not the item's picture: touching the jar's edge with the item beside
        // it already counts.
        if (!jarRect.contains(finger)) continue;
        tool.drop();
        if (onDropped) onDropped(sugarToo ? Ingredient::Sugar : Ingredient::Milk);
        pour(sugarToo, [this, sugarToo, arrived] {
            (sugarToo ? sugarDone : milkDone) = true;
            // Opened only once the pour is over, whereas a fruit opens the lock as soon as it is
            // dropped.
            lock_->unlock();
            if (sugarToo)
                for (Sprite* f : fruits) pulse(f, kPulse);
            else
                pulse(sugar, kPulse);
            arrived(sugarToo ? Ingredient::Sugar : Ingredient::Milk);
        });
    }
    // heldFruit starts at 0 and keeps its last value, so it is a valid index even when no fruit
    // was taken; held() tells whether one is in hand.
    DraggedTool& fruit = fruitTools[heldFruit];
    if (!fruit.held()) return;
    fruit.follow(finger);
    if (!jarRect.contains(finger)) return;
    fruit.drop();
    dropFruit(heldFruit, [arrived] { arrived(Ingredient::Fruit); });
    // Marking all three makes take() refuse the other two from now on, though the lock opens while
    // this one is still falling. It comes before onDropped, so anyFruitIn() is already true there.
    for (bool& in : fruitIn) in = true;
    lock_->unlock();
    if (onDropped) onDropped(Ingredient::Fruit);
}

void Blender::letGo() {
    if (milkTool.held()) milkTool.goHome([this] { MyClass::ScaleTo(milk); });
    if (sugarTool.held()) sugarTool.goHome([this] { MyClass::ScaleTo(sugar); });
    DraggedTool& fruit = fruitTools[heldFruit];
    if (fruit.held())
        fruit.goHome([this] {
            for (Sprite* f : fruits) MyClass::ScaleTo(f);
        });
}
