#pragma once
// The blender close-up: a popup with the jar, milk, sugar, three fruits, the
// lid waiting off screen and the on switch. The milk, then the sugar, is
// dragged onto the jar and poured in (over the jar, tipped, two seconds of
// stream, righted, gone); then one fruit drops in, the lid slides on and the
// switch starts to pulse. The activity opens and closes it and runs the switch.
#include <functional>

#include "engine/core/Geometry.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/TouchLock.h"

namespace engine {
class Layer;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine

class Blender {
public:
    static constexpr int kFruits = 3;
    enum class Ingredient { Milk, Sugar, Fruit };
    static inline const engine::Point kFruitSpots[kFruits] = {{548, 440}, {628, 440}, {708, 440}};

    explicit Blender(TouchLock* lock) : lock_(lock) {}

    // The popup's nodes in their creation order, added to `owner`; with
    // `offSwitch` a second, decorative switch beside the on switch.
    void build(engine::Layer& owner, bool offSwitch);

    // The popup grows in 0.5 s, then its nodes show and `opened` runs.
    void open(std::function<void()> opened);
    // The popup's nodes hide and the popup shrinks away in 0.5 s.
    void close();
    bool isOpen() const { return open_; }

    // The ingredient rules of a touch, in order: the milk, the sugar once the
    // milk is in, a fruit once the sugar is in (none once one fruit is in).
    // Only while the lock is open and the item is shown; true when one was taken.
    bool take(engine::Point p, const char* sound);
    // The ingredient in hand follows the finger and goes in over the jar.
    void drag(engine::Point finger);
    // Let go off the jar: home in 1 s, then it pulses again (a fruit: all three).
    void letGo();
    bool anyFruitIn() const { return fruitIn[0] || fruitIn[1] || fruitIn[2]; }

    // The milk (or the sugar) pours into the jar and leaves; then `poured`.
    void pour(bool sugarToo, std::function<void()> poured);
    // Fruit i drops into the jar, then `landed` runs; the lid slides on
    // 2.5 s after the drop and the switch starts to pulse.
    void dropFruit(int i, std::function<void()> landed);

    std::function<void()> onMilkTaken;
    // At the moment an ingredient is let go over the jar (for the fruit, the
    // lock is open again).
    std::function<void(Ingredient)> onDropped;
    // Once an ingredient is in: the milk or the sugar poured, the fruit landed.
    std::function<void(Ingredient)> onIn;

    bool milkDone = false, sugarDone = false;
    bool fruitIn[kFruits] = {};  // all three once one is in: the others stay where they are
    int heldFruit = 0;

    engine::Sprite* popup = nullptr;
    engine::Sprite* jarBack = nullptr;
    engine::Sprite* jarFront = nullptr;
    engine::Sprite* milk = nullptr;
    engine::Sprite* sugar = nullptr;
    engine::Sprite* lid = nullptr;
    engine::Sprite* fruits[kFruits] = {};
    engine::Sprite* onSwitch = nullptr;
    engine::Sprite* offSwitch = nullptr;
    engine::ParticleSystem* milkStream = nullptr;
    engine::ParticleSystem* sugarStream = nullptr;
    DraggedTool milkTool, sugarTool;
    DraggedTool fruitTools[kFruits];
    // Taken at creation: the jar is the drop zone of all three ingredients.
    engine::Rect jarRect, milkRect, sugarRect, fruitRects[kFruits], onRect;

private:
    void showNodes(bool shown);
    TouchLock* lock_;
    bool open_ = false;
};
