/*
 * Runs a check-up scene in which touches start timed action sequences and boolean flags decide
 * which step may start next. The touch lock inside frame is shared with the blender and the
 * dragged tools. onTouchBegan refreshes the hit boxes and starts or picks up a tool, onTouchMoved
 * drops a held tool once the finger reaches its target, and onTouchEnded sends a tool still in
 * hand back home. The cuff comes before the syringe, and the syringe before the medicine and the
 * juice. The sequences note their coins as owed when they start and pay them near the end.
 */
#include "game/activities/Play3.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/activities/Pulse.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"

using namespace engine;

// This activity's frame: the next arrow, the coin plate and the back key. A
// field left out keeps the common value given in ActivityFrame.h.
const FrameStyle Play3::kFrame{
    .arrowPos = {1010, 560},
    .coinPlatePos = {548, 590},
    .coinZ = {.flyingCoin = 51, .plate = 50, .particle = 50, .label = 55},
};

namespace {

// The scene, in creation order (the blender's nodes come from the blender).
const NodeRow kBackground{"p3_bg.png", centerPos, 0};
const NodeRow kSideBar{"p3_bar.png", centerPos, 1};
const NodeRow kCharacter{"p3_chr.png", centerPos, 1};
const NodeRow kLips{"p3_lips_closed.png", {560, 450}, 1};
const NodeRow kEyes{"p3_eyes_open.png", centerPos, 1};
const NodeRow kArmMark{"p3_rect.png", {630, 270}, 1};
// In the order of the Tool enum, which also indexes tools and toolRects. The entries of the
// syringe and the medicine are repeated as kSyringeHome and kMedicineHome, so a tool moved here
// must be moved there too, or it would return to another place than it started from.
const Point kToolHome[Play3::kTools] = {{108, 510}, {108, 410}, {108, 310}, {108, 210}, {108, 160}};
constexpr int kToolZ = 2;
constexpr float kJuiceToolScale = 1.8f;
const NodeRow kGauge{"p3_apratus.png", {466, 320}, 1};
const NodeRow kJuiceGlass{"p7_juice.PNG", {108, 240}, 5};
const NodeRow kThermoBar{"c_bar_2.png", {533, 423}, 10};
const NodeRow kSparkle{"p_done.plist", {298, 370}, 50};
const char* const kEyesClosed = "p3_eyes_closed.png";
const char* const kLipsOpen = "p3_lips_open.png";

// The thermometer: to the mouth, fifty reading steps, away; the fever pays.
const Point kMouthPlace{603, 470};
const Point kThermoAway{1488, 540};
constexpr double kToMouth = 1.0, kBeforeReading = 1.0, kHold = 2.0, kAwayTime = 1.0, kBeforeFever = 1.0;
// Fifty steps of 2 fill the bar from 0 to 100, and at 0.05 s each they take 2.5 s. The two holds
// of 2 s in startThermometer run at the same time and have to stay longer than that: as set, the
// reading ends 1.5 s before the thermometer is carried away.
constexpr int kReadingSteps = 50, kReadingStep = 2;
constexpr double kStepTime = 0.05, kReadingRest = 3.5;

// The cuff: the gauge rises in two steps.
constexpr double kGaugeStep = 1.0, kBeforeCuffDone = 2.0;
const Point kCuffAway{-392, 540};

// The syringe and the medicine are drawn beside the finger.
const DragStyle kBesideFinger{{20, -20}, {0, 0}, 0.0f, 1.0};
const DragStyle kUnderFinger{{0, 0}, {0, 0}, 1.0f, 1.0};
const Point kSyringeHome{108, 310}, kMedicineHome{108, 210}, kGlassHome{108, 260};
const Point kInjection{678, 270}, kSyringeAway{4308, 440};
constexpr double kToArm = 1.0, kInjectionWait = 2.0, kSecondWait = 2.0, kBeforeAway = 1.0;
const Point kSwallowPlace{560, 450};
constexpr double kToLips = 1.0, kBeforeSwallow = 0.1, kSwallow = 1.0, kAfterSwallow = 2.0;

// The juice.
const Point kMilkSparkle{298, 448};
constexpr double kMixing = 3.0;
const Point kDrinkPlace{516, 370}, kGlassAway{1188, 370};
constexpr double kToDrink = 0.5, kFirstSip = 0.5, kSip = 0.8, kAfterSips = 2.0, kGlassAwayTime = 1.0,
                 kBeforeArrow = 1.2;

constexpr float kCuffPulse = 1.2f, kQuickPulse = 1.1f, kThermoPulse = 0.9f, kMedicinePulse = 1.2f;
constexpr int kStepCoins = 10, kPraiseSounds = 5;

constexpr const char* kClick = "m_click.mp3";

void play(const char* file) { audio().playEffect(file); }

}  // namespace

// The blender is given the address of the lock inside frame, so frame has to stay declared before
// blender in the class: members are built in declaration order, not in the order written here.
Play3::Play3() : frame(*this, kFrame, &Play3::createScene), blender(&frame.touchLock) {}

bool Play3::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
    frame.buildPopupAndArrow();
    frame.onArrowTapped = [this] {
        sideBar->setVisible(false);
        // JuiceTool is the last enum value, so this hides tools 0 to 3. The juice tool itself was
        // hidden when the blender opened.
        for (int i = 0; i < JuiceTool; ++i) tools[i]->setVisible(false);
    };

    background = addSprite(this, kBackground);
    sideBar = addSprite(this, kSideBar);
    character = addSprite(this, kCharacter);
    lips = addSprite(this, kLips);
    eyes = addSprite(this, kEyes);
    MyClass::eyeOpenClose(eyes, kEyes.file, kEyesClosed);
    armMark = addSprite(this, kArmMark);
    for (int i = 0; i < kTools; ++i) {
        // The images count from 1 and the enum from 0: tools[Thermometer] is p3_tool_1.png and
        // tools[JuiceTool] is p3_tool_5.png.
        const std::string file = "p3_tool_" + std::to_string(i + 1) + ".png";
        tools[i] = addSprite(this, {file.c_str(), kToolHome[i], kToolZ});
    }
    pulse(tools[Thermometer], kThermoPulse);
    tools[JuiceTool]->setScale(kJuiceToolScale);
    // Both tools share the frame's lock because their steps outlast the drag: dropSyringe and
    // dropMedicine open it themselves when their sequences are done.
    syringeTool = DraggedTool(tools[Syringe], kSyringeHome, kBesideFinger, &frame.touchLock);
    medicineTool = DraggedTool(tools[Medicine], kMedicineHome, kBesideFinger, &frame.touchLock);
    bpGauge = addSprite(this, kGauge);
    bpGauge->setVisible(false);

    blender.build(*this, false);
    // The callbacks capture this and look up praise only when they run, so they can be set here
    // although praise gets its particles further down.
    blender.onMilkTaken = [this] { praise.moveTo(kMilkSparkle); };
    // Each ingredient is earned as it is dropped into the jar: the fruit pays
    // at once, the milk and the sugar once they have poured.
    blender.onDropped = [this](Blender::Ingredient what) {
        if (what == Blender::Ingredient::Fruit)
            frame.reward(kStepCoins);
        else
            frame.owe(kStepCoins);
    };
    blender.onIn = [this](Blender::Ingredient what) {
        // Pays the same amount that onDropped noted as owed. The fruit is left out because it was
        // rewarded at the drop.
        if (what != Blender::Ingredient::Fruit) frame.payOwed(kStepCoins);
        praise.burst(kPraiseSounds);
    };

    juiceGlass = addSprite(this, kJuiceGlass);
    juiceGlass->setVisible(false);
    glassTool = DraggedTool(juiceGlass, kGlassHome, kUnderFinger, &frame.touchLock);
    auto bar = ProgressBar::create(kThermoBar.file);
    thermoBar = bar.get();
    // With this anchor kThermoBar.pos names a corner of the bar, not its middle.
    thermoBar->setAnchorPoint({0, 0});
    thermoBar->setPosition(kThermoBar.pos);
    addChild(bar, kThermoBar.z);
    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);

    frame.buildCoinNodes();
    return true;
}

// A step starts when its tool is under the finger, its own flag is still false and the step it
// depends on is done. The thermometer and the cuff depend on no other step, so they can be used in
// either order.
bool Play3::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    // The boxes are taken afresh because the tools pulse, move and change size. onTouchMoved goes
    // on using mouthRect and armRect for the rest of the drag, so they describe the scene as it
    // was when the finger came down.
    for (int i = 0; i < kTools; ++i) toolRects[i] = tools[i]->boundingBox();
    mouthRect = lips->boundingBox();
    armRect = armMark->boundingBox();
    glassRect = juiceGlass->boundingBox();
    const TouchLock& lock = frame.touchLock;
    // Only what is shown takes a touch: the blender's items wait hidden until it opens.
    auto shown = [](const Sprite* s) { return s->isVisible(); };

    // The open blender covers the tray: the tools under it wait until it
    // closes. The arrow hides the tray's tools, which then take no touch.
    const bool trayOpen = !lock.locked() && !popupOpening && !blender.isOpen();
    auto onTray = [&](Tool t) { return trayOpen && shown(tools[t]) && toolRects[t].contains(p); };
    if (onTray(Thermometer) && !thermoActive && !thermoDone) startThermometer();
    if (onTray(Cuff) && !bpActive && !bpDone) startCuff();
    // bpDone comes 5 s after the cuff was touched (1 + 1 + 1 + 2). The thermometer is not asked
    // for here.
    if (onTray(Syringe) && !syringeTool.held() && bpDone && !syringeDone) syringeTool.take(kClick);
    // Medicine let go too early can be picked up again, since medicineDone is set only after the
    // swallow. medicineTaken, in contrast, stays true from the first touch.
    if (onTray(Medicine) && !medicineTool.held() && !medicineDone && syringeDone) {
        medicineTool.take(kClick);
        medicineTaken = true;
    }
    // Asks for syringeDone but not for medicineDone. popupOpening covers the time while the
    // blender opens and popupOpen stays true afterwards, so it opens one time.
    if (!lock.locked() && toolRects[JuiceTool].contains(p) && shown(tools[JuiceTool]) && !popupOpening && !popupOpen &&
        syringeDone)
        startJuicePopup();
    blender.take(p, kClick);
    // Fruit has to be in the jar, while milk and sugar are not checked here. juiceMade bars a
    // second mixing.
    if (!lock.locked() && blender.onRect.contains(p) && shown(blender.onSwitch) && !mixerOn && blender.anyFruitIn() &&
        !juiceMade)
        startMixer();
    if (!lock.locked() && glassRect.contains(p) && shown(juiceGlass) && !glassTool.held() && juiceMade) glassTool.take(kClick);
    return true;
}

void Play3::startThermometer() {
    play(kClick);
    thermoActive = true;
    frame.touchLock.lock();
    Sprite* thermometer = tools[Thermometer];
    // Ends the pulse begun in init, so that it does not run on beside the sequence below.
    thermometer->stopAllActions();
    frame.owe(kStepCoins);  // paid at the fever
    thermometer->runAction(sequence({
        moveTo(kToMouth, kMouthPlace),
        delay(kBeforeReading),
        callFunc([this] { readTemperature(); }),
        delay(kHold),
        callFunc([] {}),  // a no-op hook between the holds; it takes no time
        delay(kHold),
        callFunc([this] {
            // The thermometer and its bar are separate nodes, so each gets its own move here. They
            // set off together and reach the same point after 1 s.
            tools[Thermometer]->runAction(sequence({moveTo(kAwayTime, kThermoAway), delay(kBeforeFever), callFunc([this] {
                                                        play("m_fever.mp3");
                                                        // Marks the cuff as next only while it still waits.
                                                        if (!bpActive && !bpDone) pulse(tools[Cuff], kCuffPulse);
                                                        frame.payOwed(kStepCoins);
                                                    })}));
            thermoBar->runAction(moveTo(kAwayTime, kThermoAway));
        }),
    }));
    Animations::changetexture(lips, kLipsOpen);  // the mouth stays open from now on
}

// Fifty steps of 2 %, one every 0.05 s; each one also lets the touch go 3.5 s later.
void Play3::readTemperature() {
    // The repeat runs on the thermometer beside the sequence that called this method, so the bar
    // fills while that sequence waits in its holds.
    tools[Thermometer]->runAction(repeat(sequence({callFunc([this] {
                                                       // The bar shows 2 after the first step, 50 after the
                                                       // 25th and 100 after the last. The count is not set
                                                       // back, so the reading may run only once, which
                                                       // thermoActive and thermoDone see to.
                                                       thermoPercent += kReadingStep;
                                                       thermoBar->setPercentage(float(thermoPercent));
                                                       play("m_thermo.mp3");
                                                       runAction(sequence({delay(kReadingRest), callFunc([this] {
                                                                               thermoActive = false;
                                                                               thermoDone = true;
                                                                               frame.touchLock.unlock();
                                                                           })}));
                                                   }),
                                                   delay(kStepTime)}),
                                         kReadingSteps));
}

// The gauge shows its second picture at 1 s and its third at 2 s, m_highbp.mp3 plays at 3 s, and
// at 5 s the cuff comes off. The flags change only then, which is what makes the syringe
// available.
void Play3::startCuff() {
    play(kClick);
    bpActive = true;
    frame.touchLock.lock();
    // The cuff may have been pulsing since the fever callback.
    tools[Cuff]->stopAllActions();
    bpGauge->setVisible(true);
    play("m_bp.mp3");
    frame.owe(kStepCoins);  // paid as the cuff comes off
    runAction(sequence({
        delay(kGaugeStep),
        callFunc([this] {
            play("m_bp.mp3");
            Animations::changetexture(bpGauge, "p3_bp2.png");
        }),
        delay(kGaugeStep),
        callFunc([this] { Animations::changetexture(bpGauge, "p3_bp3.png"); }),
        delay(kGaugeStep),
        callFunc([] { play("m_highbp.mp3"); }),
        delay(kBeforeCuffDone),
        callFunc([this] {
            frame.payOwed(kStepCoins);
            // The effects are silenced before the cry is played. The other way round, the cry
            // would be cut off with them.
            audio().stopAllEffects();
            frame.touchLock.unlock();
            bpActive = false;
            bpDone = true;
            tools[Cuff]->runAction(moveTo(kAwayTime, kCuffAway));
            bpGauge->setVisible(false);
            play("m_cry.mp3");
            pulse(tools[Syringe], kQuickPulse);
        }),
    }));
}

// popupOpening is set at once, popupOpen only when the blender calls back. The order in the
// callback hides the juice tool before the lock opens, so it cannot be touched again.
void Play3::startJuicePopup() {
    play("m_popUp.mp3");
    popupOpening = true;
    tools[JuiceTool]->stopAllActions();
    frame.touchLock.lock();
    blender.open([this] {
        tools[JuiceTool]->setVisible(false);
        popupOpen = true;
        frame.touchLock.unlock();
        popupOpening = false;
    });
}

// Closes the lock for the 3 s of mixing, and juiceReady opens it again. The switch is set back to
// scale 1 because stopping its actions leaves it at whatever size they had reached.
void Play3::startMixer() {
    play(kClick);
    mixerOn = true;
    frame.touchLock.lock();
    blender.onSwitch->stopAllActions();
    blender.onSwitch->setScale(1.0f);
    play("m_mixer.mp3");
    runAction(sequence({delay(kMixing), callFunc([this] { juiceReady(); })}));
}

// Swaps the blender for the glass. In onTouchBegan juiceMade both lets the glass be picked up and
// keeps the switch from working again.
void Play3::juiceReady() {
    play("m_mixer.mp3");
    play("m_popUp.mp3");
    blender.close();
    juiceGlass->setVisible(true);
    MyClass::ScaleTo(juiceGlass);
    juiceMade = true;
    frame.touchLock.unlock();
    mixerOn = false;
    praise.burst(kPraiseSounds);
}

// The finger has to enter the target box, not the tool's picture, which for the syringe and the
// medicine is drawn beside it. The drop happens during the move, without waiting for the finger to
// lift.
void Play3::onTouchMoved(const Touch& touch) {
    const Point p = touch.location;
    if (syringeTool.held()) {
        syringeTool.follow(p);
        if (armRect.contains(p)) dropSyringe();
    }
    if (medicineTool.held()) {
        medicineTool.follow(p);
        if (mouthRect.contains(p)) dropMedicine();
    }
    blender.drag(p);
    if (glassTool.held()) {
        glassTool.follow(p);
        if (mouthRect.contains(p)) dropGlass();
    }
}

// The lock opens 6 s after the drop: 1 s to the arm, 2 s of waiting, 2 s with the first new
// picture and 1 s with the second.
void Play3::dropSyringe() {
    syringeTool.drop();
    play("m_injection.mp3");
    frame.owe(kStepCoins);  // paid as the syringe leaves
    Sprite* syringe = tools[Syringe];
    syringe->runAction(sequence({
        moveTo(kToArm, kInjection),
        delay(kInjectionWait),
        callFunc([syringe] {
            Animations::changetexture(syringe, "p2_inj1.png");
            play("m_cry.mp3");
        }),
        delay(kSecondWait),
        callFunc([syringe] { Animations::changetexture(syringe, "p2_inj2.png"); }),
        delay(kBeforeAway),
        callFunc([this, syringe] {
            // The medicine may be taken from now on; its pulse, due once the
            // syringe has gone, only marks it while it still waits untouched
            // (on a medicine being swallowed it would undo the swallow).
            syringe->runAction(sequence({moveTo(kAwayTime, kSyringeAway), callFunc([this] {
                                             if (!medicineTaken) pulse(tools[Medicine], kMedicinePulse);
                                         })}));
            syringeDone = true;
            frame.touchLock.unlock();
            frame.payOwed(kStepCoins);
        }),
    }));
}

// The shrinking takes 1 s and runs as an action of its own, so the 2 s delay counts from the same
// moment. The step ends 1 + 0.1 + 2 = 3.1 s after the drop, when the medicine has been gone for 1
// s.
void Play3::dropMedicine() {
    medicineTool.drop();
    frame.owe(kStepCoins);  // paid once it is swallowed
    Sprite* medicine = tools[Medicine];
    medicine->runAction(sequence({
        moveTo(kToLips, kSwallowPlace),
        delay(kBeforeSwallow),
        callFunc([medicine] { medicine->runAction(scaleTo(kSwallow, 0.0f)); }),
        delay(kAfterSwallow),
        callFunc([this] {
            sparkle->resetSystem();
            play("m_done.mp3");
            medicineDone = true;
            frame.touchLock.unlock();
            MyClass::ScaleTo(tools[JuiceTool]);
            frame.payOwed(kStepCoins);
        }),
    }));
}

// The pictures change 1.0, 1.8 and 2.6 s after the drop, the glass leaves at 4.6 s and the arrow
// comes at 6.8 s.
void Play3::dropGlass() {
    glassTool.drop();
    frame.owe(kStepCoins);  // paid once the glass is drunk and gone
    // Builds the action for one sip. The inner lambda runs after this method has returned, so it
    // copies the image pointer. That works because the names are string literals, which live as
    // long as the program.
    auto sip = [this](const char* image) {
        return callFunc([this, image] {
            Animations::changetexture(juiceGlass, image);
            play("m_juice.mp3");
        });
    };
    juiceGlass->runAction(sequence({
        moveTo(kToDrink, kDrinkPlace),
        delay(kFirstSip),
        sip("p3_glass_1.png"),
        delay(kSip),
        sip("p3_glass_2.png"),
        delay(kSip),
        sip("p3_glass_3.png"),
        delay(kAfterSips),
        moveTo(kGlassAwayTime, kGlassAway),
        delay(kBeforeArrow),
        callFunc([this] {
            frame.payOwed(kStepCoins);
            frame.touchLock.unlock();
            frame.showNextArrow();
        }),
    }));
}

void Play3::onTouchEnded(const Touch&) {
    for (DraggedTool* t : {&syringeTool, &medicineTool, &glassTool}) {
        // A tool that reached its target was dropped in onTouchMoved, so its sequence must not be
        // disturbed by a flight home.
        if (!t->held()) continue;
        Node* n = t->node();
        t->goHome([n] { MyClass::ScaleTo(n); });
    }
    blender.letGo();
}
