#pragma once
// Recurring effects and small geometry helpers shared by the scenes. Actions
// started here run on the node given and are not kept anywhere: stop them by
// stopping the node's actions.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/MenuItemToggle.h"

namespace engine {
class Label;
class MenuItemToggle;
class Node;
class Sprite;
}  // namespace engine

class Animations {
public:
    Animations() = delete;

    // Swaps the sprite's image (cached per file), taking the image's size;
    // position, scale, anchor and actions stay. A missing file keeps the old image.
    static void changetexture(engine::Sprite* sprite, const std::string& file);

    // Endless pulses and wobbles.
    static void scaleUpDown2(engine::Node* node);
    static void rotatescalebutton(engine::MenuItemToggle* item);
    static void rotatescalebutton(engine::Node* node);
    static void shake(engine::Node* node, float dx, float dy, float duration);
    static void ContinousShake(engine::Node* node, float x, float y);
    static void RotatUpDown(engine::Node* node, float duration, float angle);
    static void hammaring(engine::Node* node);
    static void StopAnimation(engine::Node* node);

    // One-shot effects.
    static void toolTipShowHide(engine::Node* node, float holdSeconds);
    static void buttonClick(engine::Node* sprite);

    // A twinkle that jumps to a random place on screen every 0.6 s.
    static void randomSparkle(engine::Node* node);

    // Debug aid: places the node and shows its offset from the screen centre.
    static void positionSetter(engine::Node* node, engine::Label* labelX, engine::Label* labelY,
                               engine::Point p);
    // Places the node at base + (pointer - centre) * k.
    static void relativeMovement(engine::Node* node, engine::Point base, engine::Point pointer,
                                 float k);
    // Clockwise rotation in degrees that turns the node's +x axis away from p.
    static float relativeAngle(engine::Node* node, engine::Point p);
    // Seconds to travel from the node to p at `secondsPer300` per 300 points.
    static float relativeTime(float secondsPer300, engine::Node* node, engine::Point p);

    // Direction of a move from a to b, thresholded in percent of the screen
    // width (horizontal) or height (vertical).
    enum Swipe { kNoSwipe = 0, kSwipeUp = 1, kSwipeRight = 2, kSwipeLeft = 3, kSwipeDown = 4 };
    static int swipeGestureDetector(engine::Point a, engine::Point b, float thresholdPercent);

    // The sprite's unscaled, centre-anchored rectangle moved by (dx, dy) and
    // grown by (dw, dh).
    static engine::Rect rectSize(engine::Sprite* sprite, int dx, int dy, int dw, int dh);

    // Raises "HighestLevel" to "SelectedLevel" when it is lower.
    static void unlockScene();

    // Shows n on the label; true when the countdown reached 0.
    static bool countDownTimer(engine::Label* label, int secondsLeft);
};
