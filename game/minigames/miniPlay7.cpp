#include "game/minigames/miniPlay7.h"

#include <cmath>
#include <string>

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"

using namespace engine;

namespace {

constexpr const char* kFont = "f_MarkerFelt.ttf";

const MiniGameStyle kFrame{
    .home = {{"c_btn_home.png", "c_btn_home.png", {978, 80}}, 0.7f, 25},
    .intro = nullptr,
    // The first tick comes at once and shows 59; 0 ends the game.
    .clock = {59, "0", 0.0, false},
    // Shown at once when the results come, without a sound.
    .panel = {
        .picture = {"mg_over_bgww.png", centerPos, 500},
        .font = kFont, .fontSize = 32, .colour = Color3::white(), .numberZ = 0,
        .first = {178, 272}, .second = {178, 162},  // the score, counting up; the foods eaten
        .countStep = 0.2,
        .done = {"mg_btn_done.png", "mg_btn_done_p.png", {178, 80}}, .doneMenuZ = 0,
    },
};
// Both buttons stop the whole scene before the fade; only home clicks.
const LeaveStyle kHomeLeave{"m_menuClick.mp3", true};
const LeaveStyle kDoneLeave{nullptr, true};

// The scene, in creation order (the home button and the panel come first).
const NodeRow kBackground{"bg_fish.png", centerPos, 0};
constexpr const char* kBubbles = "p_fish.plist";
constexpr int kBubblesZ = 10;

// Each enemy swims to its far point and back to its near point for ever,
// turning before each crossing; a turn moves its bubbles to the mouth side.
struct EnemyRow {
    NodeRow fish;
    Point farPoint, nearPoint;
    Point bubblesWasFlipped, bubblesWasNot;
    int insets[4];  // hit box: left, bottom, extra width, extra height
};
const EnemyRow kEnemyRows[miniPlay7::kEnemies] = {
    {{"mp7_fish_1.png", {-552, 140}, 1}, {1298, 100}, {-202, 100}, {-22, 70}, {248, 70}, {40, 40, -60, -90}},
    {{"mp7_fish_2.png", {1648, 320}, 1}, {-202, 390}, {1298, 390}, {88, 35}, {-12, 35}, {30, 30, -50, -80}},
    {{"mp7_fish_3.png", {1648, 500}, 1}, {1298, 540}, {-202, 540}, {-12, 45}, {138, 45}, {40, 40, -60, -90}},
    {{"mp7_fish_4.png", {1648, 500}, 1}, {1298, 250}, {-202, 250}, {-12, 45}, {138, 45}, {40, 40, -60, -90}},
};

// Foods show at x 50..1045, y 75..564.
constexpr int kFoodZ = 0;
constexpr long kFoodMinX = 50, kFoodSpanX = 996, kFoodMinY = 75, kFoodSpanY = 490;
const int kFoodInsets[4] = {30, 30, -50, -80};
constexpr double kFoodAppear = 0.3;
constexpr double kFirstFood = 2.0;
constexpr float kFirstTouchX = 500;

const NodeRow kPlayer{"mp7_fish.png", centerPos, 0};
constexpr float kPlayerStartScale = 0.5f;
const Point kBubblesFacingRight{248, 60}, kBubblesFacingLeft{-37, 60};

const NodeRow kItemIcons[2] = {{"mp7_item_1.png", {148, 550}, 0}, {"mp7_item_2.png", {948, 550}, 0}};
const Point kItemLabelOffset{50, 0};
constexpr int kItemLabelZ = 1;
const Color3 kItemLabelColour{30, 80, 160};
constexpr float kItemLabelScale = 1.3f;
const NodeRow kEffects[2] = {{"p_done.plist", centerPos, 50}, {"p_scene_done.plist", centerPos, 50}};

// A swipe's move takes longer the farther the fish has to go across.
double moveTime(float across) { return across <= 200 ? 0.5 : across <= 600 ? 1.0 : 2.0; }

// A meal: the fish shrinks a little, then grows more 0.1 s later.
constexpr float kMealShrink = 0.05f, kMealGrow = 0.1f;
constexpr double kDigest = 0.1;
constexpr int kInsetStep = 2;

// The end: the fish bobs up, tumbles and sinks off the screen, then the results.
const Point kRise{0, 50}, kSink{0, -800};
constexpr double kRiseTime = 0.2, kFloatTime = 1.0, kSinkTime = 1.0;
constexpr float kTilt = 50, kSpinScale = 0.3f;
constexpr double kTiltTime = 0.4, kSwellTime = 0.4, kSpinTime = 0.8;

constexpr const char* kCheckKey = "checkFrame";

Rect hitBox(Sprite* s, const int insets[4]) { return Animations::rectSize(s, insets[0], insets[1], insets[2], insets[3]); }

// Bubbles that stream from a fish for the whole game.
ParticleSystem* addBubbles(Node* fish, Point at) {
    auto p = ParticleSystem::create(kBubbles);
    p->setPosition(at);
    fish->addChild(p.get(), kBubblesZ);
    return p.get();
}

}  // namespace

miniPlay7::miniPlay7() : frame(*this, kFrame) {}

bool miniPlay7::init() {
    if (!Layer::init()) return false;
    frame.listen({[this](const Touch& t) { return onTouchBegan(t); },
                  [this](const Touch& t) { onTouchMoved(t); },
                  [this](const Touch& t) { onTouchEnded(t); }});
    auto handler = [this](MenuItem* i) { MenuCloseCallback(i); };
    frame.buildHomeButton(handler);
    frame.buildPanel(handler);

    background = addSprite(this, kBackground);
    for (int i = 0; i < kEnemies; ++i) {
        enemies[i] = addSprite(this, kEnemyRows[i].fish);
        enemyBubbles[i] = addBubbles(enemies[i], {0, 0});  // moved to the mouth on the first turn
    }
    for (int i = 0; i < kFoods; ++i) {
        const std::string file = "mp7_food_" + std::to_string(i + 1) + ".png";
        const long x = kFoodMinX + rand48() % kFoodSpanX;
        const long y = kFoodMinY + rand48() % kFoodSpanY;
        foods[i] = addSprite(this, {file.c_str(), {float(x), float(y)}, kFoodZ});
        foods[i]->setVisible(false);
        foods[i]->setScale(0);
        MyClass::ScaleTo(foods[i]);
    }
    player = addSprite(this, kPlayer);
    player->setScale(kPlayerStartScale);
    playerBubbles = addBubbles(player, kBubblesFacingRight);
    for (int i = 0; i < 2; ++i) itemIcons[i] = addSprite(this, kItemIcons[i]);
    Label* itemLabels[2];
    for (int i = 0; i < 2; ++i) {
        itemLabels[i] = addLabel(this, {"0", kFont, 32, kItemIcons[i].pos + kItemLabelOffset, kItemLabelZ, kItemLabelColour});
        itemLabels[i]->setScale(kItemLabelScale);
    }
    eatenLabel = itemLabels[0];
    timeLabel = itemLabels[1];
    doneParticle = addStoppedParticles(this, kEffects[0]);
    sceneDoneParticle = addStoppedParticles(this, kEffects[1]);

    for (int i = 0; i < kEnemies; ++i) swim(i);
    totalTime();
    schedule([this](float dt) { checkFrame(dt); }, kCheckKey);
    runAction(sequence({delay(kFirstFood), callFunc([this] { showFirstFood(); })}));
    return true;
}

// The two crossing times of a fish are drawn once.
void miniPlay7::swim(int fish) {
    const EnemyRow& row = kEnemyRows[fish];
    const double there = swimDurations[rand48() % 5];
    const double back = swimDurations[rand48() % 5];
    enemies[fish]->runAction(repeatForever(sequence({
        callFunc([this, fish] { turn(fish); }),
        moveTo(there, row.farPoint),
        callFunc([this, fish] { turn(fish); }),
        moveTo(back, row.nearPoint),
    })));
}

void miniPlay7::turn(int fish) {
    const EnemyRow& row = kEnemyRows[fish];
    Sprite* f = enemies[fish];
    const bool wasFlipped = f->flippedX();
    f->setFlippedX(!wasFlipped);
    enemyBubbles[fish]->setPosition(wasFlipped ? row.bubblesWasFlipped : row.bubblesWasNot);
}

void miniPlay7::totalTime() {
    frame.startClock(timeLabel, [this] { endGame(); });
}

void miniPlay7::showFirstFood() {
    currentFood = int(rand48() % kFoods);
    Sprite* food = foods[currentFood];
    food->setVisible(true);
    lastTouchX = kFirstTouchX;
    food->runAction(scaleTo(kFoodAppear, 1.0f));
    food->runAction(rotateBy(kFoodAppear, 360));
    foodSelect();
}

void miniPlay7::showNewFood() {
    currentFood = int(rand48() % kFoods);
    Sprite* food = foods[currentFood];
    const long x = kFoodMinX + rand48() % kFoodSpanX;
    const long y = kFoodMinY + rand48() % kFoodSpanY;
    food->setPosition(float(x), float(y));
    food->setScale(0);
    food->setOpacity(255);
    food->setVisible(true);
    food->runAction(scaleTo(kFoodAppear, 1.0f));
    food->runAction(rotateBy(kFoodAppear, 360));
}

double miniPlay7::respawnPause() { return respawnPauses[rand48() % 5]; }

// The lifetime counts down on the first food's sprite, whichever food is shown.
void miniPlay7::foodSelect() {
    if (!foods[currentFood]->isVisible() || foodTimerRunning) return;
    foodTimerRunning = true;
    foods[0]->runAction(repeatForever(sequence({callFunc([this] { lifetimeTick(); }), delay(1.0)})));
}

// An uneaten food goes; after a pause another one shows somewhere else.
void miniPlay7::lifetimeTick() {
    if (--foodLifetime > 0) return;
    foods[currentFood]->setVisible(false);
    foods[0]->stopAllActions();  // the countdown, and with it that sprite's pulse
    foods[0]->runAction(sequence({delay(respawnPause()), callFunc([this] {
                                      showNewFood();
                                      foodTimerRunning = false;
                                      foodLifetime = kFoodLifetime;
                                      foodSelect();
                                  })}));
}

bool miniPlay7::onTouchBegan(const Touch&) { return true; }

// One move per swipe, straight to the finger, facing the way the finger went.
void miniPlay7::onTouchMoved(const Touch& touch) {
    if (moving || stopped()) return;
    moving = true;
    const Point to = touch.location;
    const double time = moveTime(std::fabs(player->position().x - to.x));
    const bool left = to.x < lastTouchX;
    player->setFlippedX(left);
    playerBubbles->setPosition(left ? kBubblesFacingLeft : kBubblesFacingRight);
    player->stopAllActions();
    player->runAction(moveTo(time, to));
    lastTouchX = to.x;
}

void miniPlay7::onTouchEnded(const Touch&) { moving = false; }

void miniPlay7::checkFrame(float) {
    // Nothing is caught once the game is over, whatever a meal still running does.
    if (stopped()) return;
    playerRect = Animations::rectSize(player, insetLeft, insetBottom, insetWidth, insetHeight);
    for (int i = 0; i < kEnemies; ++i) enemyRects[i] = hitBox(enemies[i], kEnemyRows[i].insets);
    for (int i = 0; i < kEnemies; ++i) {
        if (busy || !enemyRects[i].intersects(playerRect)) continue;
        endGame();
        return;
    }
    for (int i = 0; i < kFoods; ++i) {
        if (!foods[i]->isVisible()) continue;
        foodRects[i] = hitBox(foods[i], kFoodInsets);
        if (!busy && foodRects[i].intersects(playerRect)) eat(i);
    }
}

void miniPlay7::eat(int food) {
    busy = true;
    foods[food]->setVisible(false);
    playerScale -= kMealShrink;
    player->setScale(playerScale);
    ++eatenCount;
    eatenLabel->setString(std::to_string(eatenCount));
    const double pause = respawnPause();
    // On the scene: the food's lifetime ending meanwhile stops its sprites'
    // actions, and must not stop a meal halfway (the fish would stay busy).
    runAction(sequence({
        delay(kDigest),
        callFunc([this] { grow(); }),
        delay(pause),
        callFunc([this] {
            if (stopped()) return;
            showNewFood();
            foodLifetime = kFoodLifetime;
            foodSelect();
        }),
    }));
}

// Digested: the fish grows and its hit box widens; the next meal may come.
void miniPlay7::grow() {
    if (stopped()) return;
    playerScale += kMealGrow;
    player->setScale(playerScale);
    busy = false;
    insetLeft -= kInsetStep;
    insetBottom -= kInsetStep;
    insetWidth += kInsetStep;
    insetHeight += kInsetStep;
}

// A collision or the clock: everything stops, the fish tumbles and sinks,
// then the results. Whichever comes first ends the game; the other finds it over.
void miniPlay7::endGame() {
    if (!frame.end()) return;
    busy = true;
    // Paid now: a child who leaves during the tumble keeps the winnings.
    frame.pay(eatenCount);
    for (Sprite* e : enemies) e->stopAllActions();
    player->stopAllActions();
    stopAllActions();
    foods[0]->stopAllActions();
    const float turn = player->flippedX() ? -1.0f : 1.0f;
    player->runAction(sequence({moveBy(kRiseTime, kRise), delay(kFloatTime), moveBy(kSinkTime, kSink),
                                callFunc([this] { results(); })}));
    player->runAction(rotateBy(kTiltTime, turn * kTilt));
    player->runAction(sequence({scaleTo(kSwellTime, playerScale + kSpinScale), rotateBy(kSpinTime, turn * 360),
                                scaleTo(kSwellTime, playerScale - kSpinScale)}));
}

void miniPlay7::results() { frame.showPanel(scoreFor(eatenCount), eatenCount); }

void miniPlay7::MenuCloseCallback(MenuItem* sender) {
    frame.leave(sender == frame.homeButton ? kHomeLeave : kDoneLeave);
}
