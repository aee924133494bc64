/*
 * Starts repeating and one-shot actions on nodes and works out small pieces of screen geometry. An
 * effect function builds its action, hands it to the node and returns at once, so the movement
 * plays out later. The geometry helpers finish their work within the call. No state is kept here;
 * unlockScene() reads and writes the stored level settings.
 */
#include "game/common/Animations.h"

#include <cmath>
#include <sstream>

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "game/common/Layout.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

namespace {
constexpr float kScreenWidth = 1096;
constexpr float kScreenHeight = 640;
constexpr float kDegreesPerRadian = 57.29578f;

// Sparkle area: x 50..1045, y 75..564.
constexpr long kSparkleMinX = 50, kSparkleSpanX = 996;
constexpr long kSparkleMinY = 75, kSparkleSpanY = 490;

// A stream drops trailing zeros, so 12.5 reads "12.5", where std::to_string would give
// "12.500000".
std::string formatFloat(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

void Animations::changetexture(Sprite* sprite, const std::string& file) { sprite->setImage(file); }

void Animations::scaleUpDown2(Node* node) {
    node->runAction(repeatForever(sequence({scaleTo(1.0, 0.9f), scaleTo(1.0, 1.1f)})));
}

// The cast selects the Node overload; without it this function would call itself without end.
void Animations::rotatescalebutton(MenuItemToggle* item) { rotatescalebutton(static_cast<Node*>(item)); }

void Animations::rotatescalebutton(Node* node) {
    node->setScale(0.1f);
    node->runAction(rotateBy(2.0, 360));
    node->runAction(scaleTo(2.0, 4.0f));
    node->runAction(repeatForever(sequence({scaleTo(0.5, 0.9f), scaleTo(0.5, 1.0f)})));
}

void Animations::shake(Node* node, float dx, float dy, float duration) {
    // The second move undoes the first, so each cycle ends where it began and the node does not
    // drift.
    node->runAction(repeatForever(sequence({moveBy(duration, {dx, dy}), moveBy(duration, {-dx, -dy})})));
}

void Animations::ContinousShake(Node* node, float x, float y) {
    node->runAction(repeatForever(sequence({
        moveBy(0.1, {x, y}),
        moveTo(0.1, {-x, y}),
        moveTo(0.1, {-x, -y}),
        moveTo(0.1, {x, -y}),
        moveTo(0.1, {x, y}),
    })));
}

void Animations::RotatUpDown(Node* node, float duration, float angle) {
    // The angles are absolute, so the swing stays centred on 0 however often it repeats. One full
    // cycle takes four times `duration`.
    node->runAction(repeatForever(sequence({
        rotateTo(duration, angle),
        rotateTo(duration, 0),
        rotateTo(duration, -angle),
        rotateTo(duration, 0),
    })));
}

void Animations::hammaring(Node* node) {
    node->runAction(repeatForever(sequence({rotateTo(1.0, 30), rotateTo(0.3, -30), rotateTo(0.3, 0)})));
}

void Animations::StopAnimation(Node* node) { node->stopAllActions(); }

void Animations::toolTipShowHide(Node* node, float holdSeconds) {
    node->runAction(sequence({fadeIn(1.0), delay(holdSeconds), fadeOut(1.0)}));
}

void Animations::buttonClick(Node* sprite) {
    sprite->runAction(sequence({scaleTo(0.2, 1.1f), scaleTo(0.3, 0.9f), scaleTo(0.1, 1.0f)}));
}

// Starts itself again from the last step rather than through repeatForever, because each round
// needs a newly drawn position.
void Animations::randomSparkle(Node* node) {
    long r1 = rand48();
    long r2 = rand48();
    // The remainder keeps the draw inside the area: r1 = 2000 gives 2000 % 996 = 8, so x = 58.
    node->setPosition(float(kSparkleMinX + r1 % kSparkleSpanX), float(kSparkleMinY + r2 % kSparkleSpanY));
    node->runAction(sequence({
        scaleTo(0.2, 1.1f),
        scaleTo(0.2, 0.0f),
        delay(0.2),
        callFunc([node] { randomSparkle(node); }),
    }));
}

void Animations::positionSetter(Node* node, Label* labelX, Label* labelY, Point p) {
    node->setPosition(p);
    labelX->setString("Position x : " + formatFloat(p.x - centerPos.x));
    labelY->setString("Position y : " + formatFloat(p.y - centerPos.y));
}

void Animations::relativeMovement(Node* node, Point base, Point pointer, float k) {
    node->setPosition(base.x + (pointer.x - centerPos.x) * k, base.y + (pointer.y - centerPos.y) * k);
}

// With the node at (100, 100) and p at (100, 200) the unit vector is (0, -1), atan2 gives -90
// degrees, and the result is 90.
float Animations::relativeAngle(Node* node, Point p) {
    Point n = (node->position() - p).normalized();
    return -(std::atan2(n.y, n.x) * kDegreesPerRadian);
}

// Keeps the speed constant over any distance: at 2 seconds per 300 points, a target 150 points
// away takes 1 second.
float Animations::relativeTime(float secondsPer300, Node* node, Point p) {
    Point at = node->position();
    float d = std::sqrt((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y));
    return secondsPer300 / 300.0f * d;
}

// The differences are start minus end, so a positive dx means a move to the left. From (600, 300)
// to (400, 320) dx is 200, about 18.2 percent of the width, which is kSwipeLeft at a threshold of
// 10.
int Animations::swipeGestureDetector(Point a, Point b, float thresholdPercent) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    if (std::fabs(dx) > std::fabs(dy)) {
        float percent = dx / kScreenWidth * 100.0f;
        if (std::fabs(percent) > thresholdPercent) return dx < 0 ? kSwipeRight : kSwipeLeft;
        return kNoSwipe;
    }
    if (std::fabs(dx) < std::fabs(dy)) {
        float percent = dy / kScreenHeight * 100.0f;
        if (std::fabs(percent) > thresholdPercent) return dy < 0 ? kSwipeUp : kSwipeDown;
        return kNoSwipe;
    }
    // Reached when both distances are equal, as in a tap without movement or an exact diagonal.
    return kNoSwipe;
}

// The growth extends right and up, since the origin depends only on dx and dy. An 80 x 40 sprite
// at (200, 100) with dx 5 and dw 10 gives x 165, y 80, width 90, height 40.
Rect Animations::rectSize(Sprite* sprite, int dx, int dy, int dw, int dh) {
    Point p = sprite->position();
    Size s = sprite->contentSize();
    return Rect(p.x - s.width * 0.5f + float(dx), p.y - s.height * 0.5f + float(dy),
                s.width + float(dw), s.height + float(dh));
}

void Animations::unlockScene() {
    int selected = keys::SelectedLevel.get();
    int highest = keys::HighestLevel.get();
    // Written only when higher, so replaying level 2 with 5 already reached keeps 5.
    if (highest < selected) keys::HighestLevel.set(selected);
}

bool Animations::countDownTimer(Label* label, int secondsLeft) {
    label->setString(std::to_string(secondsLeft));
    // Tests for exactly 0, so a caller that steps past it to a negative number gets false.
    return secondsLeft == 0;
}
