#include "game/minigames/miniPlay1.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"

using namespace engine;

namespace {

constexpr const char* kFont = "f_MarkerFelt.ttf";
const Color3 kRed{255, 0, 0};

// The scene, in creation order.
const NodeRow kBackground{"mgp1_bg.jpg", centerPos, 0};
const LabelRow kScoreLabel{"0", kFont, 80, scoreValuePos, 11, kRed};
const LabelRow kScoreTitle{"Score", kFont, 80, scoreTitlePos, 11, kRed};
const LabelRow kTimeTitle{"Time", kFont, 80, timeTitlePos, 11, kRed};
const NodeRow kClockPicture1{"time1.png", leftOffscreenPos, 10};
const NodeRow kClockPicture2{"time1.png", rightOffscreenPos, 2};
constexpr float kClockPictureScale = 0.7f;
const LabelRow kTimerLabel{"59", "f_Bobbleboddy.ttf", 80, timeValuePos, 4, redText};
const NodeRow kCell{"mgp1_item1.png", {0, 0}, 5};
const NodeRow kEye1{"mgp1_eye1.png", {90, 100}, 6};  // in the cell
const NodeRow kEye2{"mgp1_eye2.png", {90, 100}, 6};

const IntroStyle kIntro{
    {"mg_ready.png", centerPos, 10}, {"mg_go.png", centerPos, 10}, "ready.mp3", "go.mp3",
    1.0, 0.3,       // ready: grows, fades
    1.3, 0.5, 0.5,  // go: waits, grows, fades; play starts 2.3 s after creation
};
const MiniGameStyle kFrame{
    .home = {{"Button_home.png", "Button_home_p.png", miniHomePos}, 0.5f, 16},
    .intro = &kIntro,
    // 59 down to 0 from the first second after "go", then one more second of play.
    .clock = {59, "59", 1.0, true},
    .panel = {
        .picture = {"mg_over_bg.png", centerPos, 7},
        .grow = {true, 0.3, 0.9f, 0.8},
        .font = kFont, .fontSize = 60, .colour = greenText, .numberZ = 1,
        .first = {220, 390}, .second = {220, 220},  // score, coins
        .done = {"done_button.png", "done_button.png", {220, 120}}, .doneMenuZ = 16,
        .sounds = {"m_scene_done (2).mp3", "m_scene_done (3).mp3"},
    },
};
const LeaveStyle kLeave{"m_click.mp3", false};
constexpr int kCoinsPerGrid = 2;

// Each grid draws one theme: its main item and its odd item; the picture is the name + ".png".
struct Theme {
    const char* main;
    const char* odd;
};
const Theme kThemes[3] = {
    {"mgp1_item1", "mgp1_item2"},
    {"mgp1_item3", "mgp1_item4"},
    {"mgp1_item5", "mgp1_item6"},
};

constexpr float kCellScale = 0.9f, kTappedScale = 0.8f;
constexpr double kTapStep = 0.1, kPopIn = 0.5;
constexpr double kEyesShut = 1.0;  // eye layer 1 shows for a second between open spells
constexpr unsigned kEyesOpenMin = 2;

// The first grid: 2 or 3 cells each way from x 418, shown at once.
constexpr int kFirstSpan = 4, kFirstMinimum = 2;
constexpr float kFirstX = 418, kGridY = 70;

// Later grids by size class n: rows and cols are each drawn below n and at
// least the minimum; between ceil(T * f1) and ceil(T * f2) odd picks for T cells.
struct GridClass {
    int n;
    int minimum;
    float x;
    double f1, f2;
};
const GridClass kGridClasses[] = {
    {4, 2, 398, 0.25, 0.45},
    {5, 3, 388, 0.25, 0.65},
    {6, 4, 388, 0.45, 0.85},
};
// The class of the grid that follows the score-th solved one.
int gridClass(int score) { return score <= 10 ? 4 : score <= 15 ? 5 : 6; }
const GridClass& classOf(int n) {
    for (const GridClass& c : kGridClasses)
        if (c.n == n) return c;
    return kGridClasses[0];
}
// Themes and classes whose cells open their eyes as the grid appears.
bool opensEyes(int theme, int n) { return (theme == 1 && n >= 5) || (theme == 2 && n == 4); }

int drawAtLeast(int span, int minimum) {
    int v = int(rand48() % span);
    while (v < minimum) v = int(rand48() % span);
    return v;
}

}  // namespace

miniPlay1::miniPlay1() : frame(*this, kFrame) {}

unsigned miniPlay1::genrateRandom(unsigned a, unsigned b) { return a + randomU32() % (b - a + 1); }

bool miniPlay1::init() {
    if (!Layer::init()) return false;
    // Taps never claim the touch, so the home button still gets its own.
    frame.listen({[this](const Touch& t) { return onTouchBegan(t); }, {}, {}});

    background = addSprite(this, kBackground);
    scoreLabel = addLabel(this, kScoreLabel);
    scoreTitle = addLabel(this, kScoreTitle);
    timeTitle = addLabel(this, kTimeTitle);
    clockPicture1 = addSprite(this, kClockPicture1);
    clockPicture1->setScale(kClockPictureScale);
    frame.buildIntro();
    clockPicture2 = addSprite(this, kClockPicture2);
    clockPicture2->setScale(kClockPictureScale);
    showTimer();
    gameStart();
    frame.buildHomeButton([this](MenuItem* i) { eventHandler(i); });
    return true;
}

void miniPlay1::showTimer() {
    timerLabel = addLabel(this, kTimerLabel);
    frame.startClock(timerLabel, [this] { showFinishMenu(); });
}

void miniPlay1::gameStart() {
    theme = int(rand48() % 3);
    for (int k = 0; k < kCells; ++k) {
        Sprite* cell = addSprite(this, kCell);
        cell->setScale(kCellScale);
        cell->setVisible(false);
        d[k] = {kThemes[0].main, kThemes[0].odd, cell, true};
        Sprite* eye1 = eye1Sprites[k] = addSprite(cell, kEye1);
        Sprite* eye2 = eye2Sprites[k] = addSprite(cell, kEye2);
        // Each cell keeps its own open spell: 2-3 s for k mod 4 = 0 up to 2-6 s for 3.
        const double open = genrateRandom(kEyesOpenMin, unsigned(k % 4) + 3);
        cell->runAction(repeatForever(sequence({
            callFunc([eye1, eye2] { eye2->setVisible(true); eye1->setVisible(false); }),
            delay(open),
            callFunc([eye1, eye2] { eye2->setVisible(false); eye1->setVisible(true); }),
            delay(kEyesShut),
        })));
    }

    rows = drawAtLeast(kFirstSpan, kFirstMinimum);
    cols = drawAtLeast(kFirstSpan, kFirstMinimum);
    const Theme& t = kThemes[theme];
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            GridCell& c = d[i * cols + j];
            c = {t.main, t.odd, c.sprite, true};
            Animations::changetexture(c.sprite, c.shownItem + ".png");
            c.sprite->setPosition(kFirstX + float(spacingX * i), kGridY + float(spacingY * j));
            c.sprite->setVisible(true);
        }
    // Picks may repeat: one to three odd cells.
    for (int& pick : oddPicks) {
        pick = int(rand48() % cellCount());
        makeOdd(pick);
    }
}

void miniPlay1::makeOdd(int cell) {
    const Theme& t = kThemes[theme];
    GridCell& c = d[cell];
    c.shownItem = t.odd;
    c.otherItem = t.main;
    c.showsMain = false;
    Animations::changetexture(c.sprite, c.shownItem + ".png");
}

void miniPlay1::MakeGrid(int n) {
    const GridClass& g = classOf(n);
    theme = int(rand48() % 3);
    rows = int(rand48() % n);
    cols = int(rand48() % n);
    while (rows < g.minimum) rows = int(rand48() % n);
    while (cols < g.minimum) cols = int(rand48() % n);
    const Theme& t = kThemes[theme];
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const int k = i * cols + j;
            GridCell& c = d[k];
            c = {t.main, t.odd, c.sprite, true};
            Animations::changetexture(c.sprite, c.shownItem + ".png");
            c.sprite->setScale(0);
            c.sprite->runAction(scaleTo(kPopIn, kCellScale));
            c.sprite->setPosition(g.x + float(spacingX * i), kGridY + float(spacingY * j));
            c.sprite->setVisible(true);
            if (opensEyes(theme, n)) eye2Sprites[k]->setVisible(true);
        }
    const double cells = cellCount();
    randmCall(int(std::ceil(cells * g.f1)), int(std::ceil(cells * g.f2)));
}

void miniPlay1::randmCall(int low, int high) {
    shuffleCount = int(genrateRandom(unsigned(low), unsigned(high)));
    for (int s = 0; s < shuffleCount; ++s) {
        const int k = int(rand48() % cellCount());
        makeOdd(k);
        d[k].sprite->setScale(0);
        d[k].sprite->runAction(scaleTo(kPopIn, kCellScale));
    }
}

bool miniPlay1::onTouchBegan(const Touch& touch) {
    if (paused()) return false;
    audio().playEffect("click.wav");
    const Point p = touch.location;
    // The count is read afresh: a solved grid brings a new one, whose cells
    // start at scale 0, so this touch reaches none of them.
    for (int k = 0; k < cellCount(); ++k) {
        if (!d[k].sprite->boundingBox().contains(p)) continue;
        flip(k);
        if (!solved()) continue;
        ++score;
        scoreLabel->setString(std::to_string(score));
        for (int i = 0; i < cellCount(); ++i) d[i].sprite->setVisible(false);
        MakeGrid(gridClass(score));
    }
    return false;
}

void miniPlay1::flip(int cell) {
    GridCell& c = d[cell];
    c.sprite->runAction(sequence({scaleTo(kTapStep, kCellScale), scaleTo(kTapStep, kTappedScale)}));
    std::swap(c.shownItem, c.otherItem);
    c.showsMain = !c.showsMain;
    Animations::changetexture(c.sprite, c.shownItem + ".png");
}

// Solved when every cell shows the same item, all main or all odd.
bool miniPlay1::solved() const {
    for (int k = 0; k + 1 < cellCount(); ++k)
        if (d[k].showsMain != d[k + 1].showsMain) return false;
    return true;
}

void miniPlay1::showFinishMenu() {
    if (!frame.end()) return;
    frame.buildPanel([this](MenuItem* i) { eventHandler(i); });
    frame.showPanel(score, kCoinsPerGrid * score);
    frame.pay(kCoinsPerGrid * score);
}

void miniPlay1::eventHandler(MenuItem*) { frame.leave(kLeave); }
