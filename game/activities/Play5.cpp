/*
 * Runs a hair wash as a fixed chain of eight steps, each with a tool, a done flag and a row in
 * kStepRows. onTouchBegan lets only the tool of the first unfinished step be taken. While it is
 * dragged, onTouchMoved passes the finger to wash, pour or dry, whichever fits the step. When the
 * step's tool has gone, toolLeft pays what is owed and brings the next tool into reach. Washing
 * and pouring read their targets, levels and nodes from tables of member pointers, so one method
 * serves several steps.
 */
#include "game/activities/Play5.h"

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"

using namespace engine;

// This activity's frame: the next arrow, the coin plate and the back key. A
// field left out keeps the common value given in ActivityFrame.h.
const FrameStyle Play5::kFrame{
    .arrowPos = {1008, 120},
    .coinPlatePos = {898, 590},
    .coinParticleAtPlate = true,
    .cleanupOnBack = true,
    .hideArrowFirst = true,
    .backMenuSound = "click.mp3",
};

namespace {

// The scene, in creation order. The shower spray is a child of the hand spray.
const NodeRow kBackground{"p5_bg.png", centerPos, 0};
const NodeRow kCharacter{"p5_chr.png", centerPos, 1};
const NodeRow kHair{"p5_chr_hairs.png", {548, 407}, 2};
const NodeRow kWetHair{"p5_chr_hairs_1.png", {548, 407}, 2};
const NodeRow kEyes{"p5_chr_eyesOpen.png", centerPos, 1};
const NodeRow kHandSpray{"p5_handSpray.png", {198, 320}, 15};
const NodeRow kTowel{"p5_towel.png", {-52, 320}, 11};
const NodeRow kMud{"p5_hair_mud.png", {548, 445}, 5};
const NodeRow kShampoo{"p5_shampoo.png", {-52, 120}, 4};
const NodeRow kShampooIn{"p5_shampoo_falling.png", {533, 520}, 3};
const NodeRow kShampooOut{"p1_shampoo_falling.png", {533, 520}, 3};
const NodeRow kShampooFoam{"p5_shampoo_hair.png", {533, 470}, 4};
const NodeRow kDuster{"p5_duster.png", {533, 470}, 1};
const NodeRow kShampooLayer{"p5_chr_shampooLayer.png", {548, 407}, 4};
const NodeRow kConditioner{"p1_conditioner.png", {-202, 120}, 6};
const NodeRow kConditionerIn{"p1_conditioner_falling.png", {543, 520}, 5};
const NodeRow kConditionerOut{"p1_conditioner_falling.png", {543, 520}, 5};
const NodeRow kConditionerFoam{"p5_conditioner_hair.png", {548, 470}, 5};
const NodeRow kConditionerLayer{"p5_chr_conditionerLayer.png", {533, 470}, 5};
const NodeRow kDropRows[Play5::kDrops] = {
    {"p5_water.png", {528, 470}, 10},
    {"p5_water.png", {568, 470}, 10},
};
const NodeRow kShowerSpray{"p_shower.plist", {248, 300}, -1};
const NodeRow kSparkle{"p_done.plist", {548, 470}, 50};
const char* const kEyesClosed = "p1_chr_eyesClosed.png";

// Let go early, each tool flies back to where it rests.
const Point kSprayHome{348, 320}, kBottleHome{348, 320}, kDusterHome{548, 470}, kTowelHome{248, 320};
constexpr double kReturnTime = 1.0;
// Held under the finger; the bottles below-left of it, the towel above-left.
const DragStyle kUnderFinger{{0, 0}, {0, 0}, 1.0f, kReturnTime};
const DragStyle kBottleDrag{{-40, -40}, {0, 0}, 1.0f, kReturnTime};
const DragStyle kTowelDrag{{-20, 40}, {0, 0}, 1.0f, kReturnTime};

// One row a step, in the order a touch tries them: its tool, its flag, how
// the tool is held and where it goes when let go. A step needs the one before.
struct StepRow {
    // Pointers to members, not to sprites: the table belongs to no single Play5, so each use needs
    // an object, as in this->*row.tool.
    Sprite* Play5::*tool;
    bool Play5::*done;
    Point home;
    DragStyle drag;
    bool shower;
};
// Indexed by Step, so the rows must keep the order of the enum. The hand spray stands in three
// rows and the duster in two. Each row gets its own DraggedTool in tools, so held(s) is asked by
// step although the sprite is shared.
const StepRow kStepRows[Play5::kSteps] = {
    {&Play5::handSpray, &Play5::shower1Done, kSprayHome, kUnderFinger, true},
    {&Play5::shampoo, &Play5::shampooDone, kBottleHome, kBottleDrag, false},
    {&Play5::duster, &Play5::duster1Done, kDusterHome, kUnderFinger, false},
    {&Play5::handSpray, &Play5::shower2Done, kSprayHome, kUnderFinger, true},
    {&Play5::conditioner, &Play5::conditionerDone, kBottleHome, kBottleDrag, false},
    {&Play5::duster, &Play5::duster2Done, kDusterHome, kUnderFinger, false},
    {&Play5::handSpray, &Play5::shower3Done, kSprayHome, kUnderFinger, true},
    {&Play5::towel, &Play5::towelDone, kTowelHome, kTowelDrag, false},
};

// Washing: every move over the target counts the sound tick and moves each
// level by its change, shown as the opacity of its nodes. A rising level is
// full above 220 (then 255), a falling one gone below 30 (then 0); the step is
// done when all its levels are. Then its tool leaves.
constexpr int kTickStep = 2, kWashSoundEvery = 8, kRise = 2, kFall = -2, kFullAbove = 220, kGoneBelow = 30;
constexpr const char* kShowerSound = "m_shower.mp3";
constexpr const char* kRubSound = "m_towel.mp3";  // brushing and drying
constexpr double kLeaveTime = 1.0;
const Point kFirstExit{1548, 320}, kExit{1548, 670};
}  // namespace

// One washing step: the box the finger has to move over, the sound, and one or two levels that
// change together.
struct Play5::WashRow {
    struct Level {
        // Null marks an unused level. A row that lists one level leaves the second
        // zero-initialised, and wash skips it.
        int Play5::*value;
        int change;
        // Up to three nodes take their opacity from the same level. Unused places are null and are
        // skipped too.
        Sprite* Play5::*shows[3];
    };
    Step step;
    Rect Play5::*target;
    const char* sound;
    Level levels[2];
    double wait;  // before the tool leaves
    Point exit;
};

namespace {
// For levels that start at 0 and 255, a rising one is full at 222, after 111 moves, and a falling
// one is gone at 29, after 113. A brushing has one of each, so it ends after 113 moves, with the
// rising level at 226.
const Play5::WashRow kWashRows[] = {
    {Play5::Shower1, &Play5::hairRect, kShowerSound, {{&Play5::wetLevel, kRise, {&Play5::wetHair}}}, 1.2, kFirstExit},
    {Play5::Duster1, &Play5::foamRect, kRubSound,
     {{&Play5::shampooLevel, kRise, {&Play5::shampooLayer}}, {&Play5::shampooFoamLevel, kFall, {&Play5::shampooFoam}}},
     0.8, kExit},
    {Play5::Shower2, &Play5::hairRect, kShowerSound,
     {{&Play5::rinse1Level, kFall, {&Play5::shampooLayer, &Play5::wetHair, &Play5::mud}}}, 0.8, kExit},
    // The second brushing works on the shampoo foam's box too.
    {Play5::Duster2, &Play5::foamRect, kRubSound,
     {{&Play5::conditionerLevel, kRise, {&Play5::conditionerLayer}},
      {&Play5::conditionerFoamLevel, kFall, {&Play5::conditionerFoam}}},
     0.8, kExit},
    {Play5::Shower3, &Play5::hairRect, kShowerSound, {{&Play5::rinse2Level, kFall, {&Play5::conditionerLayer}}}, 0.8,
     kExit},
};

// Drying: each move over a drop thins it by 20; below 30 it is dry and waits
// off screen. The towel sounds when the shared tick is a multiple of 5.
const RubStyle kDrying{20, 30, kTickStep, 5, false, kRubSound, {2548, 320}};
const Point kTowelExit{2048, 420};
constexpr double kTowelWait = 0.8;
}  // namespace

// Pouring: over the hair, tipped, the stream grows a tenth every 0.05 s, the
// foam grows, the stream's tail leaves the same way, the bottle rights
// itself and goes.
struct Play5::PourRow {
    Step step;
    Sprite* Play5::*bottle;
    // Two bars draw one stream: the first fills as the pouring starts, the second takes its place
    // and empties as it stops.
    ProgressBar* Play5::*in;
    ProgressBar* Play5::*out;
    Sprite* Play5::*foam;
    Point over;
    float tilt;
    float foamScale;
};

namespace {
// The hair is centred on x 548. The shampoo is held to the left of it, at 473, and the conditioner
// to the right, at 648, so they tip in opposite directions.
const Play5::PourRow kPourRows[] = {
    {Play5::Shampoo, &Play5::shampoo, &Play5::shampooStreamIn, &Play5::shampooStreamOut, &Play5::shampooFoam,
     {473, 570}, 80, 0.6f},
    {Play5::Conditioner, &Play5::conditioner, &Play5::conditionerStreamIn, &Play5::conditionerStreamOut,
     &Play5::conditionerFoam, {648, 550}, -80, 0.5f},
};
constexpr double kToHair = 1.0, kTip = 1.0, kBeforePouring = 0.5, kFoamGrows = 1.0, kPouring = 2.0,
                 kAfterStream = 1.5, kRighting = 0.5, kBeforeAway = 0.5, kAway = 1.0;
// Ten steps of 10 run a stream from 0 to 100, or back again, in 10 x 0.05 = 0.5 s.
constexpr int kStreamSteps = 10, kStreamStep = 10;
constexpr double kStreamStepTime = 0.05;
const Point kPouredAway{-1504, 85};
constexpr const char* kPouringSound = "m_pouring.mp3";

// What follows a finished step: the next tool comes into reach.
constexpr double kComeTime = 1.0;
// Both waits are added up: the shampoo sets off 2.7 s after the first spray has left and needs 1 s
// more to arrive.
constexpr double kShampooAfterSpray = 1.5, kShampooWait = 1.2;
const Point kShampooPlace{248, 320};
constexpr double kSprayBackWait = 0.4;
const Point kSprayAfterBrushing1{148, 420}, kSprayAfterBrushing2{348, 320};
constexpr double kConditionerWait = 0.5;
const Point kConditionerPlace{348, 320};
// The same place the duster had at the start, before the first brushing sent it to kExit.
const Point kDusterBack{533, 470};
constexpr double kTowelAfterSpray = 0.5;
const Point kTowelPlace{248, 320};

constexpr int kStepCoins = 10, kPraiseSounds = 5;
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kDoneSound = "m_done.mp3";

void play(const char* file) { audio().playEffect(file); }

// The bar has to be given to the parent before the return: the local handle ends here, and the
// plain pointer handed back does not own the bar.
ProgressBar* addStream(Node* parent, const NodeRow& row, ProgressBar::Growth growth, float percent) {
    auto bar = ProgressBar::create(row.file, growth);
    bar->setPosition(row.pos);
    bar->setPercentage(percent);
    parent->addChild(bar.get(), row.z);
    return bar.get();
}

}  // namespace

// water is given the address of soundTick, so drying goes on counting where washing left off.
Play5::Play5() : frame(*this, kFrame, &Play5::createScene), water(kDrying, &soundTick) {}

bool Play5::done(Step s) const { return this->*kStepRows[s].done; }

bool Play5::init() {
    if (!Layer::init()) return false;
    frame.begin({[this](const Touch& t) { return onTouchBegan(t); },
                 [this](const Touch& t) { onTouchMoved(t); },
                 [this](const Touch& t) { onTouchEnded(t); }});
    frame.buildPopupAndArrow();
    frame.onArrowTapped = [this] {
        play(kDoneSound);
        frame.touchLock.lock();  // the wash is over
    };

    background = addSprite(this, kBackground);
    character = addSprite(this, kCharacter);
    hair = addSprite(this, kHair);
    wetHair = addSprite(this, kWetHair);
    wetHair->setOpacity(0);
    eyes = addSprite(this, kEyes);
    MyClass::eyeOpenClose(eyes, kEyes.file, kEyesClosed);
    handSpray = addSprite(this, kHandSpray);
    MyClass::ScaleTo(handSpray);
    towel = addSprite(this, kTowel);
    MyClass::ScaleTo(towel);
    mud = addSprite(this, kMud);
    MyClass::ScaleTo(mud);
    shampoo = addSprite(this, kShampoo);
    MyClass::ScaleTo(shampoo);
    // The starting values match the course of streamPercent in pour: this bar is filled from 0,
    // while the second one starts full and hidden and is then emptied.
    shampooStreamIn = addStream(this, kShampooIn, ProgressBar::Growth::Downwards, 0);
    shampooStreamOut = addStream(this, kShampooOut, ProgressBar::Growth::Upwards, 100);
    shampooStreamOut->setVisible(false);
    shampooFoam = addSprite(this, kShampooFoam);
    // The foam has no size until pour grows it.
    shampooFoam->setScale(0);
    duster = addSprite(this, kDuster);
    MyClass::ScaleTo(duster);
    shampooLayer = addSprite(this, kShampooLayer);
    shampooLayer->setOpacity(0);
    conditioner = addSprite(this, kConditioner);
    MyClass::ScaleTo(conditioner);
    conditionerStreamIn = addStream(this, kConditionerIn, ProgressBar::Growth::Downwards, 0);
    conditionerStreamOut = addStream(this, kConditionerOut, ProgressBar::Growth::Upwards, 100);
    conditionerStreamOut->setVisible(false);
    conditionerFoam = addSprite(this, kConditionerFoam);
    conditionerFoam->setScale(0);
    conditionerLayer = addSprite(this, kConditionerLayer);
    conditionerLayer->setOpacity(0);
    for (int i = 0; i < kDrops; ++i) {
        drops[i] = addSprite(this, kDropRows[i]);
        drops[i]->setVisible(false);
        water.add(drops[i]);
    }
    showerSpray = addStoppedParticles(handSpray, kShowerSpray);
    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);
    // Has to come after the sprites are added, since the member pointer is read now and the sprite
    // it names is handed to the tool.
    for (int s = 0; s < kSteps; ++s) {
        const StepRow& row = kStepRows[s];
        tools[s] = DraggedTool(this->*row.tool, row.home, row.drag, &frame.touchLock);
    }

    frame.buildCoinNodes();
    return true;
}

bool Play5::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    // Taken again at each touch because the tools fly in and out between steps. hairRect and
    // foamRect then serve wash and pour for the whole drag.
    for (int s = 0; s < kSteps; ++s) toolRects[s] = (this->*kStepRows[s].tool)->boundingBox();
    hairRect = hair->boundingBox();
    // Fading the foam to opacity 0 does not shrink it, so after the first brushing its box still
    // has the size that pour gave it and can serve the second brushing.
    foamRect = shampooFoam->boundingBox();
    water.refreshAreas();

    // Only the tool of the first step not done yet can be taken.
    for (int i = 0; i < kSteps; ++i) {
        const Step s = Step(i);
        // Testing for Shower1 first avoids looking up a step before the first. With only the first
        // shower and the shampoo done, a touch on the hand spray is refused twice: Shower1 is done
        // already, and Shower2 still waits for the first brushing.
        const bool ready = s == Shower1 || done(Step(i - 1));
        if (toolRects[s].contains(p) && !frame.touchLock.locked() && !held(s) && !done(s) && ready) take(s);
    }
    return true;
}

void Play5::take(Step s) {
    tools[s].take(kClick);
    // The rest is for the spray alone. Its particles are started afresh here because letting go or
    // finishing a shower stops them.
    if (!kStepRows[s].shower) return;
    showerSpray->resetSystem();
    play(kShowerSound);
}

void Play5::onTouchMoved(const Touch& touch) {
    const Point p = touch.location;
    for (int i = 0; i < kSteps; ++i) {
        const Step s = Step(i);
        if (!held(s)) continue;
        tools[s].follow(p);
        if (s == Towel) dry(p);
        // No step is in both tables: five are washed, two are poured, and the towel is in neither
        // because dry handles it.
        for (const WashRow& row : kWashRows)
            if (row.step == s) wash(row, p);
        // Pouring starts as soon as the finger enters the hair's box. The bottle's own position
        // does not count, as it is drawn below and to the left of the finger.
        for (const PourRow& row : kPourRows)
            if (row.step == s && hairRect.contains(p)) pour(row);
    }
}

// Progress counts moves, not time: a finger that rests, or moves outside the target, changes
// nothing.
void Play5::wash(const WashRow& row, Point p) {
    if (!(this->*row.target).contains(p)) return;
    soundTick += kTickStep;
    // With a step of 2, an even tick is a multiple of 8 on every fourth move: 2, 4 and 6 are
    // silent, 8 sounds.
    if (soundTick % kWashSoundEvery == 0) play(row.sound);

    auto show = [this](const WashRow::Level& level) {
        for (Sprite* Play5::*node : level.shows)
            if (node) (this->*node)->setOpacity(uint8_t(this->*level.value));
    };
    bool finished = true;
    // Each level in use is moved and shown before it is judged, even when the one before it is not
    // finished, so both halves of a brushing keep pace.
    for (const WashRow::Level& level : row.levels) {
        if (!level.value) continue;
        int& value = this->*level.value;
        value += level.change;
        show(level);
        finished = finished && (level.change > 0 ? value > kFullAbove : value < kGoneBelow);
    }
    if (!finished) return;
    // Takes the levels to the ends of the range, such as 226 to 255 and 29 to 0, so that no layer
    // stays half visible.
    for (const WashRow::Level& level : row.levels) {
        if (!level.value) continue;
        this->*level.value = level.change > 0 ? 255 : 0;
        show(level);
    }
    const Step s = row.step;
    // The flag is set before the tool flies off, so the step cannot be taken again on its way out.
    // The coins and the next tool wait for toolLeft.
    tools[s].finish();
    this->*kStepRows[s].done = true;
    frame.owe(kStepCoins);  // paid once the tool has gone
    tools[s].leave(row.wait, row.exit, kLeaveTime, [this, s] { toolLeft(s); });
}

// Takes over from the finger and plays the whole pouring by itself. The step is not marked done
// here: toolLeft does that once the bottle has gone, and it also opens the lock.
void Play5::pour(const PourRow& row) {
    const Step s = row.step;
    tools[s].drop();  // the lock stays closed until the bottle has gone
    frame.owe(kStepCoins);  // paid once the bottle has gone
    Sprite* bottle = this->*row.bottle;
    ProgressBar* in = this->*row.in;
    ProgressBar* out = this->*row.out;
    Sprite* foam = this->*row.foam;
    // The stream runs on the bottle beside its own motion.
    auto stream = [this, bottle](ProgressBar* bar, int change) {
        return callFunc([this, bottle, bar, change] {
            bottle->runAction(repeat(sequence({callFunc([this, bar, change] {
                                                   // One counter serves both streams and both bottles.
                                                   // It climbs by 100 in the first stream and falls by
                                                   // 100 in the second, so it is back at its start for
                                                   // the next bottle.
                                                   streamPercent += change;
                                                   bar->setPercentage(float(streamPercent));
                                               }),
                                               delay(kStreamStepTime)}),
                                     kStreamSteps));
        });
    };
    // Counted from the drop, the bottle is over the hair at 1 s and tipped at 2 s, when the stream
    // starts. The foam grows from 2.5 s, the streams are swapped at 4.5 s, the bottle begins to
    // right itself at 6 s, sets off at 7 s and is gone at 8 s. The first stream needs 0.5 s, so it
    // is full well before the swap.
    bottle->runAction(sequence({
        moveTo(kToHair, row.over),
        rotateTo(kTip, row.tilt),
        stream(in, kStreamStep),
        delay(kBeforePouring),
        callFunc([foam, scale = row.foamScale] {
            play(kPouringSound);
            foam->runAction(scaleTo(kFoamGrows, scale));
        }),
        delay(kPouring),
        callFunc([in, out] {
            in->setVisible(false);
            out->setVisible(true);
        }),
        stream(out, -kStreamStep),
        delay(kAfterStream),
        rotateTo(kRighting, 0),
        delay(kBeforeAway),
        moveTo(kAway, kPouredAway),
        callFunc([this, s] { toolLeft(s); }),
    }));
}

// Each drop is thinned by its own moves. Counted down from 255 in steps of 20, it stands at 35
// after eleven moves and at 15, below the limit of 30, after the twelfth.
void Play5::dry(Point p) {
    // Every drop dried on this move sparkles and pays.
    const size_t dried = water.rub(p).size();
    for (size_t k = 0; k < dried; ++k) {
        praise.burst(kPraiseSounds);
        frame.reward(kStepCoins);
    }
    // Checked only on a move that dried a drop, so the towel is sent away once, by the move that
    // dries the last one.
    if (dried == 0 || !water.allDone()) return;
    tools[Towel].finish();
    towelDone = true;
    tools[Towel].leave(kTowelWait, kTowelExit, kLeaveTime, [this] { toolLeft(Towel); });
}

// Pays exactly what wash or pour noted as owed, so all three must go on using kStepCoins.
void Play5::pay() { frame.payOwed(kStepCoins); }

// Each finished step's tool has left (a bottle after pouring): the step pays
// and the next tool comes into reach.
void Play5::toolLeft(Step s) {
    switch (s) {
        case Shower1:
            showerSpray->stopSystem();
            praise.burst(kPraiseSounds);
            pay();
            // The hand spray, already out of the scene, only carries the first delay. The second
            // delay and the move run on the shampoo itself.
            handSpray->runAction(sequence({delay(kShampooAfterSpray), callFunc([this] {
                                               shampoo->runAction(sequence(
                                                   {delay(kShampooWait), moveTo(kComeTime, kShampooPlace)}));
                                           })}));
            break;
        case Shampoo:
            // Unlike a washed step, a poured one gets its flag and opens the lock here, because
            // the bottle left the finger at the start of pour and the scene stayed closed until
            // now.
            shampooDone = true;
            frame.touchLock.unlock();
            pay();
            praise.burst(kPraiseSounds);
            break;
        case Duster1:
            handSpray->runAction(sequence({delay(kSprayBackWait), moveTo(kComeTime, kSprayAfterBrushing1),
                                           callFunc([this] { MyClass::ScaleTo(handSpray); })}));
            praise.burst(kPraiseSounds);
            pay();
            break;
        case Shower2:
            pay();
            praise.burst(kPraiseSounds);
            showerSpray->stopSystem();
            conditioner->runAction(sequence({delay(kConditionerWait), moveTo(kComeTime, kConditionerPlace)}));
            break;
        case Conditioner:
            pay();
            conditionerDone = true;
            frame.touchLock.unlock();
            // The first brushing sent the duster away, so it must be brought back for the second.
            duster->runAction(moveTo(kComeTime, kDusterBack));
            praise.burst(kPraiseSounds);
            break;
        case Duster2:
            handSpray->runAction(sequence({delay(kSprayBackWait), moveTo(kComeTime, kSprayAfterBrushing2)}));
            praise.burst(kPraiseSounds);
            pay();
            break;
        case Shower3:
            showerSpray->stopSystem();
            praise.burst(kPraiseSounds);
            pay();
            // The drops have been hidden since init and come into view after the last rinse, ready
            // for the towel.
            for (Sprite* d : drops) d->setVisible(true);
            handSpray->runAction(sequence({delay(kTowelAfterSpray), callFunc([this] {
                                               towel->runAction(moveTo(kComeTime, kTowelPlace));
                                           })}));
            break;
        // Nothing is paid here, since dry rewarded each drop as it dried.
        case Towel:
            frame.showNextArrow();
            break;
        // kSteps is the number of steps, not a step, so there is nothing to do.
        case kSteps:
            break;
    }
}

// Only a tool still in hand flies home. The levels reached so far are kept, so the next drag
// carries on from there.
void Play5::onTouchEnded(const Touch&) {
    for (int i = 0; i < kSteps; ++i) {
        const Step s = Step(i);
        if (!held(s)) continue;
        Node* tool = tools[s].node();
        const bool shower = kStepRows[s].shower;
        // The callback copies the tool and the shower flag because the loop's variables are gone
        // when it runs later. For the spray it also ends the particles and the running water
        // sound; stopAllEffects silences other effects as well.
        tools[s].goHome([this, tool, shower] {
            if (shower) {
                showerSpray->stopSystem();
                audio().stopAllEffects();
            }
            MyClass::ScaleTo(tool);
        });
    }
}
