#include "game/minigames/miniPlay3.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

namespace {

constexpr const char* kTrueType = "Marker Felt.ttf";
constexpr const char* kTitleFont = "f_MarkerFelt.ttf";
const Color3 kRed{255, 0, 0};
const Color3 kBlue{0, 115, 255};

const Point boxPositions[miniPlay3::kBoxes] = {{368, 120}, {728, 120}, {368, 300}, {728, 300}};
// Slot 0 is the stage spot; slots 4 to 9 wait above the screen.
const Point slotPositions[miniPlay3::kSlots] = {{548, 180},  {548, 320},  {548, 460},  {548, 600},  {548, 880},
                                                {548, 1160}, {548, 1440}, {548, 1720}, {548, 2000}, {548, 2280}};

// The scene, in creation order.
const NodeRow kBackground{"bg_f.png", centerPos, 0};
const ItemRow kRefresh{"button_refresh.png", "button_refresh.png", {938, 600}};
const Point kRefreshIn{788, 600}, kRefreshRest{798, 600};
constexpr double kRefreshWait = 1.0, kRefreshSlide = 0.2, kRefreshSettle = 0.09;
constexpr int kBoxZ = 0, kToolZ = 0;
const NodeRow kStageSpot{"stageSelector.png", {548, 180}, 0};
const NodeRow kUpperBoard{"upper_board.png", {548, 720}, 8};
const NodeRow kTargetBadge{"target_btn.png", {548, 908}, 8};
const LabelRow kTargetLabel{"", kTrueType, 46, {602, 906}, 8, Color3::white()};
// Shown for a while, then back above the screen (the label two points higher than it started).
const Point kTargetBadgeShown{548, 608}, kTargetLabelShown{602, 608};
const Point kTargetBadgeAway{548, 908}, kTargetLabelAway{602, 908};
constexpr double kTargetMove = 0.3, kTargetHold = 5.0;
const LabelRow kScoreLabel{"0", kTrueType, 46, scoreValuePos, 15, kRed};
const LabelRow kScoreTitle{"Score", kTitleFont, 80, scoreTitlePos, 11, kRed};
const NodeRow kClockPicture1{"time1.png", leftOffscreenPos, 10};
const LabelRow kTimerLabel{"0", kTrueType, 46, timeValuePos, 8, kRed};
const NodeRow kClockPicture2{"time1.png", rightOffscreenPos, 2};
constexpr float kClockPictureScale = 0.7f;
const LabelRow kTimeTitle{"Time", kTitleFont, 80, timeTitlePos, 11, kRed};
const LabelRow kBestLabel{"", kTrueType, 46, {548, 220}, 8, kBlue};
const NodeRow kLeftZone{"left-side.png", {318, 320}, 0};
const NodeRow kRightZone{"right-side.png", {778, 320}, 0};
const NodeRow kResultBadge{"Succeed_btn.png", {548, 615}, 7};
// The restart button lies under the done button, as both come in together.
const NodeRow kRestartButton{"done_button.png", {548, 120}, 7};
const NodeRow kDoneButton{"done_button.png", {548, 120}, 7};
constexpr double kButtonsWait = 31.0;  // from creation, like the result label
constexpr float kGrownScale = 0.9f;
constexpr double kGrowTime = 0.8;

const MiniGameStyle kFrame{
    .home = {{"Button_home.png", "Button_home_p.png", miniHomePos}, 0.5f, 5},
    .intro = nullptr,
    // The label reads 0 for the first second, then 29 down to 1; 0 ends the game.
    .clock = {29, "0", 1.0, false},
    // The panel grows in on its own clock, 30 s after creation; game over shows it.
    .panel = {.picture = {"gameOver_bg.png", centerPos, 7}, .grow = {true, 30.0, kGrownScale, kGrowTime}},
};
const LeaveStyle kLeave{"click.mp3", false};
constexpr const char* kClick = "click.mp3";

// A swipe: its points, the boxes growing in once the score passes 11, and the
// timing of a sort (the tool flies to its box, the column slides down).
constexpr int kSortPoints = 2, kBoxesGrowAbove = 11;
constexpr float kHeldScale = 1.1f;
constexpr double kFlight = 0.3, kBeforeRedeal = 0.1, kBoxGrow = 0.4, kSlide = 0.2;
constexpr double kBlinkTime = 0.2;
constexpr int kBlinks = 6;
constexpr int kFlightTag = 3001;
// Boxes 1 and 3 stand left, 2 and 4 right; the pause before the next swipe differs.
struct Side {
    bool left;
    double lastDelay;
};
Side sideOf(int box) { return box % 2 == 0 ? Side{true, 0.1} : Side{false, 0.01}; }

const Point kResultScorePos{548, 370};
constexpr double kResultScoreWait = 1.0;

std::string toolImage(int kind) { return "tool_" + std::to_string(kind) + ".png"; }
std::string boxImage(int kind) { return "box_tool_" + std::to_string(kind) + ".png"; }

// Scale 0 at once, then grown in after `wait`.
void growIn(Node* n, double wait) {
    n->setScale(0);
    n->runAction(sequence({scaleTo(0, 0.0f), delay(wait), scaleTo(kGrowTime, kGrownScale)}));
}

}  // namespace

miniPlay3::miniPlay3() : frame(*this, kFrame) {}

bool miniPlay3::inside(Sprite* node, Point p) { return Animations::rectSize(node, 0, 0, 0, 0).contains(p); }

bool miniPlay3::init() {
    if (!Layer::init()) return false;
    frame.listen({[this](const Touch& t) { return onTouchBegan(t); },
                  [this](const Touch& t) { onTouchMoved(t); },
                  [this](const Touch& t) { onTouchEnded(t); }});
    bestScore = keys::HighestScoreTools.get();
    mode = keys::mode.get();

    background = addSprite(this, kBackground);
    auto handler = [this](MenuItem* i) { eventHandler(i); };
    Menu* menu = frame.buildHomeButton(handler);
    homeButton = frame.homeButton;
    auto refresh = makeItem(kRefresh, handler);
    refreshButton = refresh.get();
    menu->addItem(refresh);
    refreshButton->runAction(sequence({delay(kRefreshWait), moveTo(kRefreshSlide, kRefreshIn),
                                       moveTo(kRefreshSettle, kRefreshRest)}));

    toolSlector();
    for (int i = 0; i < kBoxes; ++i) {
        const std::string file = boxImage(chosenKinds[i]);
        boxSprites[i] = addSprite(this, {file.c_str(), boxPositions[i], kBoxZ});
    }
    boxSprites[2]->setScale(0);
    boxSprites[3]->setScale(0);

    stageSpot = addSprite(this, kStageSpot);
    upperBoard = addSprite(this, kUpperBoard);
    targetBadge = addSprite(this, kTargetBadge);
    targetBadge->setVisible(false);
    targetLabel = addLabel(this, kTargetLabel);
    targetLabel->setString(std::to_string(targetScore));
    targetLabel->setVisible(false);
    if (mode == 1) {
        // The target is announced: it drops in for five seconds.
        targetBadge->setVisible(true);
        targetLabel->setVisible(true);
        targetBadge->runAction(sequence({moveTo(kTargetMove, kTargetBadgeShown), delay(kTargetHold),
                                         moveTo(kTargetMove, kTargetBadgeAway)}));
        targetLabel->runAction(sequence({moveTo(kTargetMove, kTargetLabelShown), delay(kTargetHold),
                                         moveTo(kTargetMove, kTargetLabelAway)}));
    }

    deal();

    scoreLabel = addLabel(this, kScoreLabel);
    scoreTitle = addLabel(this, kScoreTitle);
    clockPicture1 = addSprite(this, kClockPicture1);
    clockPicture1->setScale(kClockPictureScale);
    timerLabel = addLabel(this, kTimerLabel);
    clockPicture2 = addSprite(this, kClockPicture2);
    clockPicture2->setScale(kClockPictureScale);
    timeTitle = addLabel(this, kTimeTitle);
    bestLabel = addLabel(this, kBestLabel);
    bestLabel->setString("Highest Score : " + std::to_string(bestScore));
    bestLabel->setVisible(false);
    growIn(bestLabel, kButtonsWait);

    leftZone = addSprite(this, kLeftZone);
    leftZone->setOpacity(0);  // unseen, still hit-tested
    rightZone = addSprite(this, kRightZone);
    rightZone->setOpacity(0);

    frame.startClock(timerLabel, [this] { gameOver(); });

    frame.buildPanel({});
    gameOverPanel = frame.finish.panel;
    resultBadge = addSprite(this, kResultBadge);
    resultBadge->setVisible(false);
    restartButton = addSprite(this, kRestartButton);
    restartButton->setVisible(false);
    growIn(restartButton, kButtonsWait);
    doneButton = addSprite(this, kDoneButton);
    doneButton->setVisible(false);
    growIn(doneButton, kButtonsWait);
    return true;
}

void miniPlay3::toolSlector() {
    for (int& kind : chosenKinds) kind = randomGenerator();
}

int miniPlay3::randomGenerator() {
    int r = int(randomU32() % kKinds);
    while (kindTaken[r]) r = int(randomU32() % kKinds);
    kindTaken[r] = true;
    return r;
}

// The first eight tools belong to boxes 1 and 2; the last two to any box.
void miniPlay3::deal() {
    for (int i = 0; i < kSlots; ++i) {
        const int box = int(i <= 7 ? randomU32() % 2 : randomU32() % 4);
        if (i >= 8) {
            log("index: %d", box);
            log("select index: %d", chosenKinds[box]);
        }
        const std::string file = toolImage(chosenKinds[box]);
        toolSprites[i] = addSprite(this, {file.c_str(), slotPositions[i], kToolZ});
        toolSprites[i]->setTag(box);
    }
}

bool miniPlay3::onTouchBegan(const Touch& touch) {
    log("sound");
    audio().playEffect(kClick);
    const Point p = touch.location;
    // The done button lies over the restart button: on their shared spot the
    // done button's way out is the one taken.
    if (doneButton->isVisible() && inside(doneButton, p)) {
        doneTouched();
        if (frame.leaving()) return false;
    }
    if (restartButton->isVisible() && inside(restartButton, p)) {
        frame.leave(kLeave, &miniPlay3::createScene);
        return false;
    }
    if (inside(stageSpot, p) && !busy && !holding) {
        holding = true;
        log("touched");
        return true;
    }
    return false;
}

// A reached target goes straight back to the scene below; otherwise a fresh
// selection. Any other mode only makes the click.
void miniPlay3::doneTouched() {
    if (mode == 1 && score >= targetScore) {
        frame.popOut(kLeave);
    } else if (mode == 0 || mode == 1) {
        frame.leave(kLeave);
    } else {
        audio().stopAllEffects();
        audio().playEffect(kClick);
    }
}

void miniPlay3::onTouchMoved(const Touch& touch) {
    if (!holding || busy || gameOverPanel->isVisible()) return;
    Sprite* tool = currentTool();
    tool->setScale(kHeldScale);
    const Side side = sideOf(tool->tag());
    Sprite* correct = side.left ? leftZone : rightZone;
    Sprite* wrong = side.left ? rightZone : leftZone;
    if (inside(correct, touch.location)) {
        busy = true;
        tool->runAction(sequence({
            callFunc([this, tool] { sortTool(tool); }),
            delay(kBeforeRedeal),
            callFunc([this, tool] { redeal(tool); }),
            delay(side.lastDelay),
            callFunc([this] { swipeDone(); }),
        }));
    } else if (inside(wrong, touch.location)) {
        busy = true;
        tool->runAction(sequence({blink(kBlinkTime, kBlinks), callFunc([this] { swipeDone(); })}));
    }
}

void miniPlay3::onTouchEnded(const Touch&) {
    currentTool()->setScale(1.0f);
    holding = false;
}

// The tool spins off to its box and scores. A sort that would start once the
// time is up counts nothing: the score was paid.
void miniPlay3::sortTool(Sprite* tool) {
    if (frame.over()) return;
    ActionPtr flight = moveTo(kFlight, boxPositions[tool->tag()]);
    flight->setTag(kFlightTag);
    tool->runAction(flight);
    tool->runAction(rotateBy(kFlight, 360));
    score += kSortPoints;
    if (score > kBoxesGrowAbove) {
        boxSprites[2]->runAction(scaleTo(kBoxGrow, 1.0f));
        boxSprites[3]->runAction(scaleTo(kBoxGrow, 1.0f));
    }
    scoreLabel->setString(std::to_string(score));
}

// The sorted tool comes back as a new one on top of the column, which slides down one place.
void miniPlay3::redeal(Sprite* tool) {
    if (frame.over()) return;
    const int box = int(randomU32() % 4);
    Animations::changetexture(tool, toolImage(chosenKinds[box]));
    tool->stopActionByTag(kFlightTag);
    tool->setPosition(slotPositions[kSlots - 1]);
    tool->setTag(box);
    for (int& entry : columnOrder) entry = (entry + 1) % kSlots;
    for (int i = 0; i < kSlots; ++i) toolSprites[columnOrder[i]]->runAction(moveTo(kSlide, slotPositions[i]));
}

void miniPlay3::swipeDone() {
    busy = false;
    holding = false;
}

void miniPlay3::gameOver() {
    if (!frame.end()) return;
    timerLabel->setVisible(false);
    holding = false;
    if (bestScore < score) {
        bestScore = score;
        keys::HighestScoreTools.set(bestScore);
        log("kid hight Score = %d", bestScore);
    }
    int result = bestScore;
    if (mode == 1) {
        result = targetScore;
        const bool reached = score >= targetScore;
        keys::unlocked.set(reached ? 1 : 0);
        Animations::changetexture(gameOverPanel, "target_screen.png");
        if (!reached) Animations::changetexture(resultBadge, "Failed_btn.png");
        resultBadge->setVisible(true);
    }
    frame.showPanel();
    log("sound g o");
    audio().playEffect("f.mp3");
    log("bs khtm");
    restartButton->setVisible(true);
    doneButton->setVisible(true);
    refreshButton->setVisible(false);
    homeButton->setVisible(true);
    upperBoard->setVisible(false);
    bestLabel->setVisible(true);
    bestLabel->setString(std::to_string(result));
    scoreLabel->setString(std::to_string(score));
    scoreLabel->setTextColor(kBlue);
    scoreLabel->setPosition(kResultScorePos);
    scoreLabel->runAction(sequence({scaleTo(0, 0.0f), delay(kResultScoreWait), scaleTo(kGrowTime, kGrownScale)}));
    // The score is always even: every sort earns a coin.
    frame.pay(score / 2);
}

void miniPlay3::eventHandler(MenuItem* sender) {
    if (sender == refreshButton) frame.leave(kLeave, &miniPlay3::createScene);
    else if (sender == homeButton) frame.leave(kLeave);
}
