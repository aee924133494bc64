// Activity 3: the check-up (thermometer, cuff, syringe, medicine) and the
// juice from the blender, driven through touches.
#include <functional>
#include <string>
#include <vector>

#include "Play3Fixture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/common/SceneFlow.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Sprite;

namespace {

// Plays activity 3 through simulated touches and checks what the child would see, hear and be
// paid. The fixture's gestures put the scene into a state, frames or seconds are then stepped by
// hand, and the checks read the activity's own fields along with the recorded sounds and the coin
// store. The check-up must be played in order: the cuff opens the syringe, and the syringe opens
// both the medicine and the blender, while the thermometer may come at any free moment. Time runs
// at 60 frames a second, so many tests stop one frame before an event and then step onto it.
class Play3Test : public testing_support::Play3Fixture {
protected:
    // The scene is already running when a test body begins. A test that starts another scene must
    // assign play again before it uses any helper here, because they all read through that
    // pointer.
    Play3Test() { play = start(); }
    // Counts any running action, not just a pulse, so the answer is only meaningful while nothing
    // else is moving the node.
    static bool pulsing(const Node* n) { return n->numberOfRunningActions() > 0; }
    Sprite* tool(Play3::Tool t) const { return play->tools[t]; }
    const Blender& blender() const { return play->blender; }
    // What a touch could have started: a step under way or an item in the hand.
    std::vector<bool> busy() const {
        const Blender& b = blender();
        // The order is free, but it must be the same in both calls, since the two lists are
        // compared element by element.
        return {play->thermoActive,        play->bpActive,          play->popupOpening,
                play->mixerOn,             play->syringeTool.held(), play->medicineTool.held(),
                play->glassTool.held(),    b.milkTool.held(),       b.sugarTool.held(),
                b.fruitTools[0].held(),    b.fruitTools[1].held(),  b.fruitTools[2].held()};
    }
    // Starts nothing at all: every take has its sound, so none plays, and
    // the lock and the steps under way stay as they were.
    void expectNothingStarts(const std::function<void()>& touch) {
        // This also wipes what the caller has recorded so far, so sounds of an earlier step have
        // to be checked before calling this helper.
        audio().clear();
        // The lock is compared with its earlier value instead of being expected open, because
        // callers use this both while a step holds the lock and while the touch is free.
        const bool locked = play->frame.touchLock.locked();
        const std::vector<bool> before = busy();
        touch();
        // One frame lets anything the touch has queued for the next update show itself. Callers
        // that count frames must include it.
        frames(1);
        EXPECT_EQ(effects(), std::vector<std::string>{});
        EXPECT_EQ(play->frame.touchLock.locked(), locked);
        EXPECT_EQ(busy(), before);
    }
    Play3* play = nullptr;
};

// Compares node identities as well as properties, so adding, removing or reordering a child means
// updating the list here, at the right z group and creation position.
TEST_F(Play3Test, BuildsTheSceneInOrder) {
    // Drawing order is by z, then by creation: the whole child list pins both.
    const ActivityFrame& f = play->frame;
    const Blender& b = blender();
    std::vector<Node*> expected = {
        play->background,                                                                        // 0
        play->sideBar, play->character, play->lips, play->eyes, play->armMark, play->bpGauge,   // 1
        play->tools[0], play->tools[1], play->tools[2], play->tools[3], play->tools[4],         // 2
        play->juiceGlass,                                                                        // 5
        play->thermoBar,                                                                         // 10
        b.popup, b.sugar, b.fruits[0], b.fruits[1], b.fruits[2], b.milkStream, b.sugarStream,   // 15
        b.jarBack, b.jarFront, b.milk, b.lid, b.onSwitch,                                        // 16
        f.nextArrow->parent(),                                                                   // 25
        play->sparkle, f.sceneDoneParticle, f.coinPlate, f.coinParticle,                         // 50
        f.flyingCoin,                                                                            // 51
        f.coinLabel,                                                                             // 55
        f.completePopup,                                                                         // 500
    };
    // The scene owns its children through smart pointers; the raw pointers are collected only to
    // compare them with the activity's fields.
    std::vector<Node*> actual;
    for (auto& c : play->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(b.offSwitch, nullptr);

    testing_support::expectNodeTable({
        {"background", play->background, "p3_bg.png", {548, 320}, 0},
        {"side bar", play->sideBar, "p3_bar.png", {548, 320}, 1},
        {"character", play->character, "p3_chr.png", {548, 320}, 1},
        {"lips", play->lips, "p3_lips_closed.png", {560, 450}, 1},
        {"eyes", play->eyes, "p3_eyes_open.png", {548, 320}, 1},
        {"arm mark", play->armMark, "p3_rect.png", {630, 270}, 1},
        {"thermometer", tool(Play3::Thermometer), "p3_tool_1.png", kTool[0], 2, nullptr, true},
        {"cuff", tool(Play3::Cuff), "p3_tool_2.png", kTool[1], 2, nullptr, true, {}, 1.0f},
        {"syringe", tool(Play3::Syringe), "p3_tool_3.png", kTool[2], 2, nullptr, true, {}, 1.0f},
        {"medicine", tool(Play3::Medicine), "p3_tool_4.png", kTool[3], 2, nullptr, true, {}, 1.0f},
        {"juice tool", tool(Play3::JuiceTool), "p3_tool_5.png", kTool[4], 2, nullptr, true, {}, 1.8f},
        {"gauge", play->bpGauge, "p3_apratus.png", {466, 320}, 1, nullptr, false},
        {"popup", b.popup, "p7_bg_pop.jpg", {548, 320}, 15, nullptr, {}, {}, 0.0f},
        {"jar back", b.jarBack, "p7_blender_1.png", {298, 320}, 16, nullptr, false},
        {"jar front", b.jarFront, "p7_blender_2.png", {298, 320}, 16, nullptr, false},
        {"milk", b.milk, "p7_milk.png", {848, 220}, 16, nullptr, false},
        {"sugar", b.sugar, "p7_suger.png", {648, 220}, 15, nullptr, false},
        {"lid", b.lid, "p7_blender_cover.png", {-702, 335}, 16, nullptr, false},
        {"fruit 1", b.fruits[0], "p7_fruit1.png", kFruit[0], 15, nullptr, false},
        {"fruit 2", b.fruits[1], "p7_fruit2.png", kFruit[1], 15, nullptr, false},
        {"fruit 3", b.fruits[2], "p7_fruit3.png", kFruit[2], 15, nullptr, false},
        {"switch", b.onSwitch, "p7_on.png", {248, 150}, 16, nullptr, false},
        {"milk stream", b.milkStream, "p_milk.plist", {308, 500}, 15},
        {"sugar stream", b.sugarStream, "p_suger.plist", {308, 460}, 15},
        {"glass", play->juiceGlass, "p7_juice.PNG", {108, 240}, 5, nullptr, false},
        {"bar", play->thermoBar, "c_bar_2.png", {533, 423}, 10, nullptr, true},
        {"sparkle", play->sparkle, "p_done.plist", {298, 370}, 50},
    });
    // The bar starts empty, and its anchor is the lower left corner, so the position in the table
    // above is that corner and not the centre.
    EXPECT_FLOAT_EQ(play->thermoBar->percentage(), 0.0f);
    EXPECT_EQ(play->thermoBar->anchorPoint(), Point(0, 0));
    for (const engine::ParticleSystem* p : {b.milkStream, b.sugarStream, play->sparkle}) EXPECT_FALSE(p->isActive());
    // The blender's zones are taken once, at creation.
    EXPECT_EQ(b.jarRect, Rect(188, 170, 220, 300));
    // Has to be compared before any frame runs: the milk pulses from the start, and its box should
    // still be the one the zone was taken from.
    EXPECT_EQ(b.milkRect, b.milk->boundingBox());
    EXPECT_EQ(b.onRect, b.onSwitch->boundingBox());
    // Only the thermometer (0.9) and the milk (1.1) pulse at the start.
    EXPECT_TRUE(pulsing(tool(Play3::Thermometer)));
    EXPECT_TRUE(pulsing(b.milk));
    for (Play3::Tool t : {Play3::Cuff, Play3::Syringe, Play3::Medicine, Play3::JuiceTool})
        EXPECT_FALSE(pulsing(tool(t)));
    // Twelve frames are 0.2 s, the moment at which both pulses stand at their far end: the
    // thermometer shrunk to 0.9, the milk grown to 1.1.
    frames(12);
    EXPECT_FLOAT_EQ(tool(Play3::Thermometer)->scale(), 0.9f);
    EXPECT_FLOAT_EQ(b.milk->scale(), 1.1f);
}

TEST_F(Play3Test, EyesBlinkAndTheMouthOpensForTheThermometer) {
    frames(1);
    EXPECT_EQ(play->eyes->imageName(), "p3_eyes_open.png");
    // The first check came after one frame, this one comes after 13, so the image has changed from
    // open to closed within about 0.2 s.
    frames(12);
    EXPECT_EQ(play->eyes->imageName(), "p3_eyes_closed.png");
    tapAt(kTool[Play3::Thermometer]);
    EXPECT_EQ(play->lips->imageName(), "p3_lips_open.png");
    // Ten seconds is longer than the thermometer's whole run of 8 s, so the mouth is looked at
    // after the fever has been paid too.
    advance(10);
    EXPECT_EQ(play->lips->imageName(), "p3_lips_open.png");  // it stays open
}

// Eight things pay 10 coins each: thermometer, cuff, syringe, medicine, milk, sugar, fruit and
// glass. That gives the 80 coins and the eight coin sounds; opening the blender and switching it
// on pay nothing.
TEST_F(Play3Test, FullPlayThroughEarns80CoinsAndTheArrowClearsTheTray) {
    playThrough();
    advance(0.5);  // the last coin lands
    EXPECT_TRUE(play->thermoDone);
    EXPECT_TRUE(play->bpDone);
    EXPECT_TRUE(play->syringeDone);
    EXPECT_TRUE(play->medicineDone);
    EXPECT_TRUE(play->juiceMade);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    // The stored total, the activity's own count and the text on the label are three separate
    // values. The label is read only after the half second above, once the last coin has landed.
    EXPECT_EQ(storedCoins(), 80);
    EXPECT_EQ(play->frame.coinCount, 80);
    EXPECT_EQ(coinText(), "80");
    EXPECT_EQ(count("m_coin.mp3"), 8);

    tapButton(play->frame.nextArrow);
    EXPECT_EQ(countHost("showSlot3"), 1);
    EXPECT_FALSE(play->frame.nextArrow->isVisible());
    EXPECT_FALSE(play->sideBar->isVisible());
    for (Play3::Tool t : {Play3::Thermometer, Play3::Cuff, Play3::Syringe, Play3::Medicine})
        EXPECT_FALSE(tool(t)->isVisible());
}

// Two skipped steps of 10 coins each leave 80 - 20 = 60. Taking the third fruit also shows that
// the result does not depend on the first one being chosen.
TEST_F(Play3Test, SkippingTheThermometerAndTheMedicineStillCompletesWith60) {
    reachBlender();
    makeJuice(2);
    drink();
    advance(0.5);
    EXPECT_FALSE(play->thermoDone);
    EXPECT_FALSE(play->medicineDone);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(storedCoins(), 60);
    EXPECT_EQ(coinText(), "60");
}

// Follows one reading frame by frame from the tap: 1 s to the mouth, the first step at about 2 s,
// the last at about 4.45 s, the touch free 3.5 s after the first step, the flight from 6 s to 7 s
// and the fever at 8 s. Frame numbers in this test count from the tap.
TEST_F(Play3Test, TheThermometerReadsInFiftyStepsThenFliesAwayAndPays) {
    audio().clear();
    tapAt(kTool[Play3::Thermometer]);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
    EXPECT_TRUE(play->thermoActive);
    EXPECT_TRUE(play->frame.touchLock.locked());
    const double tapped = director().time();
    advance(1.0);
    EXPECT_EQ(tool(Play3::Thermometer)->position(), Point(603, 470));

    // Each step raises the bar by 2 % with its sound.
    std::vector<double> stepTimes;
    int firstStepFrame = -1;
    // Sixty frames have passed already, so this covers frames 61 to 300, up to 5 s after the tap.
    // The last step is due at 2 + 49 * 0.05 = 4.45 s, which leaves room to notice one step too
    // many.
    for (int frame = 60; frame < 300; ++frame) {
        const int before = count("m_thermo.mp3");
        frames(1);
        if (count("m_thermo.mp3") == before) continue;
        // Steps are 0.05 s or three frames apart, so a single frame must never bring two of them.
        EXPECT_EQ(count("m_thermo.mp3"), before + 1);
        // The loop variable is the count before the frame was run, hence the + 1. The later waits
        // are measured from this frame, because the lock is released relative to the first step
        // and not to the tap.
        if (firstStepFrame < 0) firstStepFrame = frame + 1;
        stepTimes.push_back(director().time() - tapped);
        EXPECT_FLOAT_EQ(play->thermoBar->percentage(), 2.0f * float(stepTimes.size()));
    }
    // Step k is due 2 s + k * 0.05 s after the tap; a chain started by a
    // call-back takes its first step on the next frame, so each may come up
    // to a frame late, never early, and the late ones do not add up.
    ASSERT_EQ(stepTimes.size(), 50u);
    for (size_t k = 0; k < stepTimes.size(); ++k) {
        const double late = stepTimes[k] - (2.0 + 0.05 * double(k));
        // The small tolerance absorbs rounding in the summed frame times; a step that is a whole
        // frame early would still fail.
        EXPECT_GE(late, -1e-6) << k;
        EXPECT_LE(late, 1.0 / 60 + 1e-6) << k;
    }
    // The 49 gaps of 0.05 s make 2.45 s, which is exactly 147 frames, so the last step has to be
    // on time even if the first one was a frame late.
    EXPECT_NEAR(stepTimes.back() - 2.0, 2.45, 1e-6);
    EXPECT_FLOAT_EQ(play->thermoBar->percentage(), 100.0f);
    EXPECT_TRUE(play->frame.touchLock.locked());
    EXPECT_FALSE(play->thermoDone);

    // The first step lets the touch go 3.5 s after it.
    frames(firstStepFrame + 209 - 300);
    EXPECT_TRUE(play->frame.touchLock.locked());
    // The frame reached above is firstStepFrame + 209; this one completes 210 frames, or 3.5 s.
    // With a first step at frame 121, for example, the lock opens at frame 331.
    frames(1);
    EXPECT_FALSE(play->frame.touchLock.locked());
    // The thermometer counts as done when the touch is released, about 2.5 s before the fever
    // pays. The flag therefore says nothing about the coins.
    EXPECT_TRUE(play->thermoDone);
    EXPECT_FALSE(play->thermoActive);

    // Six seconds after the tap it flies off with the bar, there a second later; the fever pays at 8 s.
    audio().clear();
    const int now = firstStepFrame + 210;
    // Runs up to frame 420, 7 s after the tap, when the flight of one second has just ended. The
    // 59 frames and the single one further down then reach frame 480, where the 8 s are full.
    frames(420 - now);
    EXPECT_EQ(tool(Play3::Thermometer)->position(), Point(1488, 540));
    EXPECT_EQ(play->thermoBar->position(), Point(1488, 540));
    frames(59);
    EXPECT_EQ(count("m_fever.mp3"), 0);
    EXPECT_FALSE(pulsing(tool(Play3::Cuff)));
    frames(1);
    EXPECT_EQ(count("m_fever.mp3"), 1);
    EXPECT_EQ(storedCoins(), 10);
    EXPECT_TRUE(pulsing(tool(Play3::Cuff)));
    // The recording was cleared after the 50 steps, so this shows that the reading does not go on
    // while the thermometer flies off.
    EXPECT_EQ(count("m_thermo.mp3"), 0);

    // Once done it takes no second tap.
    expectNothingStarts([&] { tapAt(Point{1488, 540}); });
}

// The thermometer has not been used here, so the cuff has to start without it.
TEST_F(Play3Test, TheCuffWorksBeforeTheThermometerAndTheGaugeRisesInTwoSteps) {
    audio().clear();
    tapAt(kTool[Play3::Cuff]);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_bp.mp3"}));
    EXPECT_TRUE(play->bpActive);
    EXPECT_TRUE(play->bpGauge->isVisible());
    EXPECT_EQ(play->bpGauge->imageName(), "p3_apratus.png");
    // The frame counts from the tap and the two sound counts are running totals, not the sounds of
    // that frame.
    struct Step { int frame; const char* gauge; int bpSounds, highSounds; };
    // The rows come in pairs around each change: 59 and 60 for the second gauge image and its
    // sound, 119 and 120 for the third image, 179 and 180 for the high pressure sound. Frame 299
    // is the last one before the end.
    const Step steps[] = {{59, "p3_apratus.png", 1, 0}, {60, "p3_bp2.png", 2, 0}, {119, "p3_bp2.png", 2, 0},
                          {120, "p3_bp3.png", 2, 0},    {179, "p3_bp3.png", 2, 0}, {180, "p3_bp3.png", 2, 1},
                          {299, "p3_bp3.png", 2, 1}};
    int at = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        // Only the difference to the previous row is run, so the rows must stay in ascending
        // order.
        frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(play->bpGauge->imageName(), s.gauge);
        EXPECT_EQ(count("m_bp.mp3"), s.bpSounds);
        EXPECT_EQ(count("m_highbp.mp3"), s.highSounds);
        EXPECT_TRUE(play->frame.touchLock.locked());
        EXPECT_FALSE(play->bpDone);
    }

    // Done 5 s after the tap: paid, silenced, then the cry, and the syringe is next.
    audio().clear();
    // Frame 300 is 5 s after the tap, the fixture's kCuffTime.
    frames(1);
    EXPECT_TRUE(play->bpDone);
    EXPECT_FALSE(play->bpActive);
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_FALSE(play->bpGauge->isVisible());
    EXPECT_EQ(storedCoins(), 10);
    std::vector<std::string> calls;
    // Effects appear by file name and other calls by their kind, which puts them into one ordered
    // list. The stop has to come before the cry, or it would cut the cry off as well.
    for (const auto& c : audio().calls()) calls.push_back(c.what == "effect" ? c.file : c.what);
    EXPECT_EQ(calls, (std::vector<std::string>{"m_coin.mp3", "stop-effects", "m_cry.mp3"}));
    EXPECT_TRUE(pulsing(tool(Play3::Syringe)));
    advance(1.0);
    EXPECT_EQ(tool(Play3::Cuff)->position(), Point(-392, 540));

    // The thermometer still works afterwards; its fever pays and leaves the used cuff be.
    tapAt(kTool[Play3::Thermometer]);
    EXPECT_TRUE(play->thermoActive);
    advance(kThermometerTime);
    EXPECT_EQ(count("m_fever.mp3"), 1);
    // Ten coins from the cuff and ten from the fever: the order in which the two are done does not
    // change what they pay.
    EXPECT_EQ(storedCoins(), 20);
    EXPECT_FALSE(pulsing(tool(Play3::Cuff)));
}

TEST_F(Play3Test, EachCheckUpStepWaitsForTheOneBefore) {
    // Each case first brings a fresh scene to the given state, then makes a touch that must have
    // no effect there.
    struct Case {
        const char* what;
        std::function<void()> reach;
        std::function<void()> touch;
    };
    // The points are captured by value because the returned function is called long after these
    // parameters are gone.
    auto dragOnto = [this](Point from, Point to) { return [this, from, to] { dragTo(from, {to}); }; };
    auto tapOn = [this](Point p) { return [this, p] { tapAt(p); }; };
    // The waits stop shortly before the step under way would let go: 4.9 s of the cuff's 5 s, 5.8
    // s of the injection's 6 s, and 5.4 s where the thermometer frees the touch at about 5.5 s.
    const Case cases[] = {
        {"the syringe before the cuff", [] {}, dragOnto(kTool[Play3::Syringe], kArm)},
        {"the syringe while the cuff measures", [&] { tapAt(kTool[Play3::Cuff]); advance(2); },
         dragOnto(kTool[Play3::Syringe], kArm)},
        {"the thermometer while the cuff measures", [&] { tapAt(kTool[Play3::Cuff]); advance(4.9); },
         tapOn(kTool[Play3::Thermometer])},
        {"the medicine before the syringe", [&] { measurePressure(); }, dragOnto(kTool[Play3::Medicine], kMouth)},
        {"the juice tool before the syringe", [&] { measurePressure(); }, tapOn(kTool[Play3::JuiceTool])},
        {"the medicine while the syringe works",
         [&] {
             measurePressure();
             dragTo(kTool[Play3::Syringe], {kArm});
             advance(5.8);
         },
         dragOnto(kTool[Play3::Medicine], kMouth)},
        {"the cuff while the thermometer reads", [&] { tapAt(kTool[Play3::Thermometer]); advance(5.4); },
         tapOn(kTool[Play3::Cuff])},
        {"the milk before the blender opens", [&] { measurePressure(); inject(); }, dragOnto(kMilk, kJar)},
        {"the milk while the blender grows",
         [&] {
             measurePressure();
             inject();
             tapAt(kTool[Play3::JuiceTool]);
             // Half of the 0.5 s the popup needs, so the blender is neither closed nor open.
             advance(0.25);
         },
         dragOnto(kMilk, kJar)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(Play3::createScene());
        // Must come before reach, since the helpers used by the cases look at the scene through
        // this pointer.
        play = play3();
        c.reach();
        expectNothingStarts(c.touch);
    }
}

TEST_F(Play3Test, TheSyringeInjectsThenTheMedicineIsSwallowed) {
    measurePressure();
    audio().clear();
    // The point is short of the arm and the finger stays down, so the syringe is seen in the hand
    // before it reaches its target.
    dragTo(kTool[Play3::Syringe], {{400, 400}}, false);
    EXPECT_TRUE(play->syringeTool.held());
    EXPECT_EQ(tool(Play3::Syringe)->position(), Point(420, 380));  // beside the finger
    frames(1);
    move(kArm.x, kArm.y);
    // Reaching the arm is enough: the syringe leaves the hand and the injection starts while the
    // finger is still down. The release that follows must not disturb it.
    EXPECT_FALSE(play->syringeTool.held());
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_injection.mp3"}));
    up(kArm.x, kArm.y);
    advance(1.0);
    EXPECT_EQ(tool(Play3::Syringe)->position(), Point(678, 270));
    advance(2.0);
    EXPECT_EQ(tool(Play3::Syringe)->imageName(), "p2_inj1.png");
    EXPECT_EQ(count("m_cry.mp3"), 1);
    advance(2.0);
    EXPECT_EQ(tool(Play3::Syringe)->imageName(), "p2_inj2.png");
    // Together with the 1 + 2 + 2 s above, these 59 frames end one frame short of the 6 s of
    // kInjectionTime, so the next frame is the first at which the step may be done.
    frames(59);
    EXPECT_FALSE(play->syringeDone);
    EXPECT_TRUE(play->frame.touchLock.locked());
    frames(1);
    EXPECT_TRUE(play->syringeDone);
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_EQ(storedCoins(), 20);
    advance(1.0);
    EXPECT_EQ(tool(Play3::Syringe)->position(), Point(4308, 440));
    EXPECT_TRUE(pulsing(tool(Play3::Medicine)));

    audio().clear();
    dragTo(kTool[Play3::Medicine], {kMouth}, false);
    // The medicine keeps the same offset from the finger as the syringe, 20 right and 20 down, and
    // is dropped there. It moves onto the mouth itself during the next second.
    EXPECT_EQ(tool(Play3::Medicine)->position(), Point(kMouth.x + 20, kMouth.y - 20));
    EXPECT_FALSE(play->medicineTool.held());
    up(kMouth.x, kMouth.y);
    advance(1.0);
    EXPECT_EQ(tool(Play3::Medicine)->position(), Point(560, 450));
    // The medicine has taken 2.1 s when this is over. The 59 frames and the one after them add the
    // last second of kSwallowTime, which is 3.1 s.
    advance(1.1);
    EXPECT_FLOAT_EQ(tool(Play3::Medicine)->scale(), 0.0f);  // swallowed
    frames(59);
    EXPECT_FALSE(play->medicineDone);
    frames(1);
    EXPECT_TRUE(play->medicineDone);
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_EQ(count("m_done.mp3"), 1);
    // Cuff, syringe and medicine at 10 coins each; the thermometer was not used.
    EXPECT_EQ(storedCoins(), 30);
    EXPECT_TRUE(play->sparkle->isActive());
    EXPECT_TRUE(pulsing(tool(Play3::JuiceTool)));
}

// A pulse starting late on the swallowed medicine would scale it up from 0 and make it visible
// again, so the drag is made in the second before that pulse is due.
TEST_F(Play3Test, TheMedicineTakenTheMomentTheInjectionEndsIsSwallowedForGood) {
    measurePressure();
    dragTo(kTool[Play3::Syringe], {kArm});
    // Waits without the extra second that inject() adds; with it the syringe would be gone and the
    // case would not arise.
    advance(kInjectionTime);  // the syringe is still flying off: the medicine's pulse is not due yet
    giveMedicine();
    advance(1.0);
    EXPECT_TRUE(play->medicineDone);
    EXPECT_FLOAT_EQ(tool(Play3::Medicine)->scale(), 0.0f);
    EXPECT_FALSE(pulsing(tool(Play3::Medicine)));
}

// The cuff is tapped 5.6 s after the thermometer, between the release of the touch at about 5.5 s
// and the fever at 8 s. The fever must then pay without making the working cuff pulse.
TEST_F(Play3Test, TheFeverMarksTheCuffOnlyWhileItWaits) {
    tapAt(kTool[Play3::Thermometer]);
    advance(5.6);  // the reading has let the touch go; the thermometer is still out
    ASSERT_FALSE(play->frame.touchLock.locked());
    tapAt(kTool[Play3::Cuff]);
    ASSERT_TRUE(play->bpActive);
    // This is 8.1 s after the thermometer's tap, just past the fever, and 2.5 s into the cuff's 5
    // s. The second wait of 2.5 s completes the cuff.
    advance(2.5);  // the fever has paid
    EXPECT_EQ(storedCoins(), 10);
    EXPECT_FALSE(pulsing(tool(Play3::Cuff)));
    EXPECT_FLOAT_EQ(tool(Play3::Cuff)->scale(), 1.0f);
    advance(2.5);
    EXPECT_TRUE(play->bpDone);
    EXPECT_EQ(storedCoins(), 20);
}

TEST_F(Play3Test, ADragLetGoOffItsTargetFliesHomeInOneSecondAndNothingStartsMeanwhile) {
    // Outside the jar's zone, which spans 188 to 408 across and 170 to 470 up, and away from the
    // arm and the mouth, so that no item counts as delivered.
    const Point letGo{700, 560};
    struct Case {
        const char* what;
        std::function<void()> reach;
        // A function and not a pointer, because the scene, and the sprite with it, is new in every
        // round.
        std::function<Sprite*()> item;
        Point grab;
        Point drawnAt;  // where the item is drawn with the finger at `letGo`
        Point home;
        Point other;  // something that would start if the touch were free
    };
    // The syringe and the medicine are drawn 20 right of and 20 below the finger, the other items
    // right at it. Milk and sugar name themselves as the other item, as no later blender item may
    // start before them. The glass returns to y 260, not to the 240 at which it was built.
    const Case cases[] = {
        {"syringe", [&] { measurePressure(); }, [&] { return tool(Play3::Syringe); }, kTool[Play3::Syringe],
         {720, 540}, {108, 310}, kTool[Play3::Thermometer]},
        {"medicine", [&] { measurePressure(); inject(); }, [&] { return tool(Play3::Medicine); },
         kTool[Play3::Medicine], {720, 540}, {108, 210}, kTool[Play3::Thermometer]},
        {"milk", [&] { reachBlender(); }, [&] { return blender().milk; }, kMilk, letGo, {848, 220}, kMilk},
        {"sugar", [&] { reachBlender(); pour(kMilk); }, [&] { return blender().sugar; }, kSugar, letGo,
         {648, 220}, kSugar},
        {"fruit", [&] { reachBlender(); pour(kMilk); pour(kSugar); }, [&] { return blender().fruits[1]; },
         kFruit[1], letGo, kFruit[1], kFruit[2]},
        {"glass", [&] { reachBlender(); makeJuice(); }, [&] { return play->juiceGlass; }, kGlass, letGo,
         {108, 260}, kTool[Play3::Thermometer]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(Play3::createScene());
        play = play3();
        c.reach();
        const int coins = storedCoins();
        Sprite* item = c.item();
        dragTo(c.grab, {{500, 580}, letGo}, false);
        EXPECT_TRUE(play->frame.touchLock.locked());
        EXPECT_EQ(item->position(), c.drawnAt);
        up(letGo.x, letGo.y);

        frames(30);
        expectNothingStarts([&] { tapAt(c.other); });
        // The 30 frames, the one run by expectNothingStarts and these 28 make 59, so the item is
        // still a frame away from home and the touch is still held.
        frames(28);
        EXPECT_NE(item->position(), c.home);
        EXPECT_TRUE(play->frame.touchLock.locked());
        frames(1);
        EXPECT_EQ(item->position(), c.home);
        EXPECT_FALSE(play->frame.touchLock.locked());
        EXPECT_TRUE(pulsing(item));
        // After a miss no fruit has been chosen, so all three have to invite the child again.
        if (item == blender().fruits[1]) {
            for (Sprite* f : play->blender.fruits) EXPECT_TRUE(pulsing(f));
        }
        EXPECT_EQ(storedCoins(), coins);

        // Now the other one starts.
        audio().clear();
        tapAt(c.other);
        EXPECT_EQ(count("m_click.mp3"), 1);
    }
}

TEST_F(Play3Test, TheJuiceToolOpensTheBlenderWhoseStepsWaitForEachOther) {
    measurePressure();
    inject();
    audio().clear();
    tapAt(kTool[Play3::JuiceTool]);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_popUp.mp3"});
    EXPECT_TRUE(play->popupOpening);
    EXPECT_TRUE(play->frame.touchLock.locked());
    // Frame 29 of the 30 that make up the popup's 0.5 s: the blender's parts appear only once it
    // is fully grown.
    frames(29);
    EXPECT_FALSE(blender().milk->isVisible());
    frames(1);
    EXPECT_TRUE(play->popupOpen);
    EXPECT_FALSE(play->popupOpening);
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_FALSE(tool(Play3::JuiceTool)->isVisible());
    for (const Sprite* s : {blender().jarBack, blender().jarFront, blender().milk, blender().sugar, blender().lid,
                            blender().onSwitch, blender().fruits[0], blender().fruits[1], blender().fruits[2]})
        EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(blender().lid->position(), Point(-702, 335));  // the lid waits off screen
    EXPECT_FALSE(play->juiceGlass->isVisible());

    struct Try { const char* what; Point from, to; };
    const Try sugar{"the sugar", kSugar, kJar}, fruit{"a fruit", kFruit[0], kJar},
        onSwitch{"the switch", kSwitch, kSwitch}, glass{"the glass", kGlass, kMouth};
    auto nothingFrom = [&](const std::vector<Try>& tries) {
        for (const Try& t : tries) {
            SCOPED_TRACE(t.what);
            expectNothingStarts([&] { dragTo(t.from, {t.to}); });
        }
    };
    // Only the milk is open now. Each finished pour takes one more item off the list of those that
    // must stay still.
    nothingFrom({sugar, fruit, onSwitch, glass});
    pour(kMilk);
    EXPECT_TRUE(play->blender.milkDone);
    nothingFrom({fruit, onSwitch, glass});
    pour(kSugar);
    EXPECT_TRUE(play->blender.sugarDone);
    nothingFrom({onSwitch, glass});
    // Cuff, syringe, milk and sugar. The failed tries in between have paid nothing.
    EXPECT_EQ(storedCoins(), 40);
}

TEST_F(Play3Test, MilkAndSugarPourForTwoSecondsThenTheNextItemPulses) {
    reachBlender();
    struct Case {
        Point item;
        Point spout;
        bool sugar;
    };
    // Both cases run in the same scene, and the milk must stay first because the sugar does not
    // move before it is poured.
    for (const Case& c : {Case{kMilk, {388, 500}, false}, Case{kSugar, {376, 500}, true}}) {
        SCOPED_TRACE(c.sugar);
        Sprite* item = c.sugar ? blender().sugar : blender().milk;
        engine::ParticleSystem* stream = c.sugar ? blender().sugarStream : blender().milkStream;
        const int coins = storedCoins();
        audio().clear();
        dragTo(c.item, {kJar});
        EXPECT_EQ(count("m_click.mp3"), 1);
        advance(1.0);
        EXPECT_EQ(item->position(), c.spout);
        advance(0.8);
        EXPECT_FLOAT_EQ(item->rotation(), -90.0f);
        // Of the 0.6 s or 36 frames between the end of the tilt and the stream, 35 pass here. The
        // stream then runs for 119 + 1 frames, which is 2 s.
        frames(35);
        EXPECT_FALSE(stream->isActive());
        frames(1);
        EXPECT_TRUE(stream->isActive());
        EXPECT_EQ(count("m_pouring.mp3"), 1);
        frames(119);
        EXPECT_TRUE(stream->isActive());
        frames(1);
        EXPECT_FALSE(stream->isActive());
        // Turning back, a pause and the flight off. With the 1 + 0.8 + 0.6 + 2 s before it, this
        // adds up to the 6.9 s of kPourTime, at which the coins are paid.
        advance(0.8 + 0.7 + 1.0);
        EXPECT_FLOAT_EQ(item->rotation(), 0.0f);
        EXPECT_EQ(item->position(), Point(8548, 500));
        EXPECT_EQ(storedCoins(), coins + 10);
        EXPECT_FALSE(play->frame.touchLock.locked());
        // The sparkle and the next item's pulse are looked for one frame after the payment; the
        // fixture's pour() runs the same extra frame.
        frames(1);
        EXPECT_TRUE(play->sparkle->isActive());
        if (!c.sugar) {
            EXPECT_TRUE(play->blender.milkDone);
            EXPECT_TRUE(pulsing(blender().sugar));
        } else {
            EXPECT_TRUE(play->blender.sugarDone);
            for (const Sprite* f : blender().fruits) EXPECT_TRUE(pulsing(f));
        }
    }
}

TEST_F(Play3Test, OneFruitIsTheChoiceAndTheSwitchWorksBeforeTheLidIsOn) {
    reachBlender();
    pour(kMilk);
    pour(kSugar);
    audio().clear();
    dragTo(kFruit[1], {kJar});
    // A single fruit sets all three flags, which is what closes the choice for the other two.
    EXPECT_TRUE(play->blender.fruitIn[0] && play->blender.fruitIn[1] && play->blender.fruitIn[2]);
    // Unlike the pours, the fruit neither keeps the touch locked nor delays its coins, so both are
    // checked with no time passing after the drop.
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_EQ(storedCoins(), 50);

    // The other two stay where they are and cannot be picked up.
    for (int other : {0, 2}) {
        SCOPED_TRACE(other);
        // The path goes through a point outside the jar first, so a fruit that was picked up after
        // all would be seen to move.
        expectNothingStarts([&] { dragTo(kFruit[other], {{500, 560}, kJar}); });
        EXPECT_EQ(blender().fruits[other]->position(), kFruit[other]);
    }

    // The switch takes the tap at once, while the lid still waits off screen.
    EXPECT_EQ(blender().lid->position(), Point(-702, 335));
    audio().clear();
    tapAt(kSwitch);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_mixer.mp3"}));
    EXPECT_TRUE(play->mixerOn);
    EXPECT_TRUE(play->frame.touchLock.locked());
    advance(2.0);
    EXPECT_EQ(blender().fruits[1]->position(), Point(298, 345));  // fallen into the jar
    // 120 + 58 frames, and the one inside the check below makes 179. The single frame after that
    // completes the 180 of kMixTime.
    frames(58);
    EXPECT_FALSE(play->juiceMade);
    expectNothingStarts([&] { tapAt(kSwitch); });

    // Three seconds after the tap the juice is ready and the close-up goes.
    audio().clear();
    frames(1);
    EXPECT_TRUE(play->juiceMade);
    EXPECT_FALSE(play->mixerOn);
    EXPECT_FALSE(play->frame.touchLock.locked());
    // The recording was cleared just before this frame, so this is a second mixer sound, played at
    // the end and not at the tap.
    EXPECT_EQ(count("m_mixer.mp3"), 1);
    EXPECT_EQ(count("m_popUp.mp3"), 1);
    for (const Sprite* s : {blender().jarBack, blender().jarFront, blender().milk, blender().sugar, blender().lid,
                            blender().onSwitch, blender().fruits[0], blender().fruits[1], blender().fruits[2]})
        EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(play->juiceGlass->isVisible());
    EXPECT_TRUE(pulsing(play->juiceGlass));
    advance(0.5);
    EXPECT_FLOAT_EQ(blender().popup->scale(), 0.0f);
    // Mixing pays nothing: cuff, syringe, milk, sugar and fruit make the 50.
    EXPECT_EQ(storedCoins(), 50);
}

TEST_F(Play3Test, TheJuiceIsDrunkInThreeSipsThenTheArrowShows) {
    reachBlender();
    makeJuice();
    audio().clear();
    dragTo(kGlass, {kMouth}, false);
    EXPECT_FALSE(play->glassTool.held());
    // The glass was pulsing until it was taken, so it must be back at its full size and not stay
    // at whatever size the pulse had reached.
    EXPECT_FLOAT_EQ(play->juiceGlass->scale(), 1.0f);
    up(kMouth.x, kMouth.y);
    advance(0.5);
    EXPECT_EQ(play->juiceGlass->position(), Point(516, 370));
    struct Sip { int frame; const char* image; int sounds; };
    // Frames count from the drop: the sips come at 1.0 s, 1.8 s and 2.6 s, each with its own image
    // and one more sound.
    const Sip sips[] = {{59, "p7_juice.PNG", 0}, {60, "p3_glass_1.png", 1}, {107, "p3_glass_1.png", 1},
                        {108, "p3_glass_2.png", 2}, {156, "p3_glass_3.png", 3}};
    // The half second run above is already 30 frames.
    int at = 30;
    for (const Sip& s : sips) {
        SCOPED_TRACE(s.frame);
        frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(play->juiceGlass->imageName(), s.image);
        EXPECT_EQ(count("m_juice.mp3"), s.sounds);
    }
    advance(2.0 + 1.0);
    EXPECT_EQ(play->juiceGlass->position(), Point(1188, 370));
    EXPECT_EQ(storedCoins(), 50);
    // The last sip was at frame 156 and the 3 s add 180, so this reaches 407. The arrow and the
    // coins come at 408, the 6.8 s of kDrinkTime.
    frames(71);
    EXPECT_FALSE(play->frame.nextArrow->isVisible());
    frames(1);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(storedCoins(), 60);
    EXPECT_FALSE(play->frame.touchLock.locked());
}

TEST_F(Play3Test, BackKeyMidStageGoesHomeAndKeepsEarnedCoins) {
    reachBlender();
    dragTo(kMilk, {kJar});  // pouring
    // The pour takes 6.9 s, so its own payment is still far off when the back key comes.
    advance(2.0);
    back();
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_EQ(storedCoins(), 30) << "the milk was dropped into the jar: it is paid as the activity leaves";
    advance(1.0);

    // Activities are numbered from 0 here, so 2 is the third one. The new scene takes over the
    // stored coins but none of the progress.
    run(flow::activity(2));
    play = play3();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(coinText(), "30");
    EXPECT_FALSE(play->bpDone);
    EXPECT_EQ(tool(Play3::Cuff)->position(), kTool[Play3::Cuff]);
    EXPECT_FLOAT_EQ(blender().popup->scale(), 0.0f);
}

// Each step's coins are owed from the tap or the drop that does it: the
// back key while it runs adds them as the activity leaves, once, also when
// its own payment would have come during the fade. Waited for, the step
// pays once and leaving adds nothing.
TEST_F(Play3Test, AStepDoneIsPaidOnceWhetherLeftBeforeOrAfterItsPayment) {
    struct Case {
        const char* step;
        std::function<void(Play3Test&)> reach;  // up to the step, 0 coins stored
        std::function<void(Play3Test&)> doIt;   // the tap or the drop
        // The fruit has no case because it pays at the drop, which leaves no time in between to
        // test.
        double payTime;                         // from then until it pays
    };
    const auto none = [](Play3Test&) {};
    const auto toBlender = [](Play3Test& t) { t.reachBlender(); };
    const Case cases[] = {
        {"thermometer", none, [](Play3Test& t) { t.tapAt(kTool[Play3::Thermometer]); }, kThermometerTime},
        {"cuff", none, [](Play3Test& t) { t.tapAt(kTool[Play3::Cuff]); }, kCuffTime},
        {"syringe", [](Play3Test& t) { t.measurePressure(); },
         [](Play3Test& t) { t.dragTo(kTool[Play3::Syringe], {kArm}); }, kInjectionTime},
        {"medicine", [](Play3Test& t) { t.measurePressure(), t.inject(); },
         [](Play3Test& t) { t.dragTo(kTool[Play3::Medicine], {kMouth}); }, kSwallowTime},
        {"milk", toBlender, [](Play3Test& t) { t.dragTo(kMilk, {kJar}); }, kPourTime},
        {"sugar", [](Play3Test& t) { t.reachBlender(), t.pour(kMilk); },
         [](Play3Test& t) { t.dragTo(kSugar, {kJar}); }, kPourTime},
        {"glass", [](Play3Test& t) { t.reachBlender(), t.makeJuice(); },
         [](Play3Test& t) { t.dragTo(kGlass, {kMouth}); }, kDrinkTime},
    };
    for (const Case& c : cases) {
        // Leaves at once, after a second, and a tenth of a second before and after the payment.
        // For the cuff that means 0, 1, 4.9 and 5.1 s.
        for (double wait : {0.0, 1.0, c.payTime - 0.1, c.payTime + 0.1}) {
            SCOPED_TRACE(std::string(c.step) + " left after " + std::to_string(wait) + " s");
            // Every round needs its own scene and an empty coin store, or the coins and steps of
            // the round before would count.
            director().reset();
            settings().setInt("coin", 0);
            play = start();
            c.reach(*this);
            const int before = storedCoins();
            c.doIt(*this);
            advance(wait);
            // Coins that are owed do not show in the store yet; only the step's own payment or
            // leaving the activity puts them there.
            EXPECT_EQ(storedCoins(), wait < c.payTime ? before : before + 10);
            back();
            EXPECT_EQ(storedCoins(), before + 10);
            // Runs past the moment the step would have paid by itself, so a payment still pending
            // in the scene that was left would appear as ten coins too many.
            advance(c.payTime + 2);
            EXPECT_EQ(runningClass(), "Home");
            EXPECT_EQ(storedCoins(), before + 10);
        }
    }
}

// The app leaving while the thermometer's coins are owed: they are on disk
// at once, for a system that ends the app in the background or a quit. Back
// in the foreground the step ends, its coin flies to the counter and nothing
// is paid again; the activity left later adds nothing either.
TEST_F(Play3Test, LeavingTheAppWhileAStepRunsStoresItsCoinsOnce) {
    struct Case {
        const char* what;
        // A pointer to a member function, so the loop can leave the app in different ways with the
        // same code around it.
        void (Play3Test::*leave)();
        bool returns;
    };
    const Case cases[] = {
        {"quit", &Play3Test::quitApp, false},
        {"background, ended there", &Play3Test::goToBackground, false},
        {"background and back", &Play3Test::goToBackground, true},
    };
    constexpr double kLeftAfter = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        settings().setInt("coin", 0);
        play = start();
        tapAt(kTool[Play3::Thermometer]);
        advance(kLeftAfter);
        // Makes sure that it is the leaving, and not the second that has passed, which writes the
        // coins.
        EXPECT_EQ(coinsOnDisk(), 0);
        (this->*c.leave)();
        EXPECT_EQ(coinsOnDisk(), 10);
        // In the first two cases the app does not come back; the reset at the top of the next
        // round clears the scene away.
        if (!c.returns) continue;
        returnToForeground();
        audio().clear();
        // Of the 8 s one has passed, so 7.1 s more end just after the fever. The coin still sounds
        // and flies although its value was stored before.
        advance(kThermometerTime - kLeftAfter + 0.1);
        EXPECT_EQ(count("m_coin.mp3"), 1);
        advance(0.6);
        EXPECT_EQ(coinText(), "10");
        EXPECT_EQ(storedCoins(), 10);
        back();
        advance(2.0);
        EXPECT_EQ(runningClass(), "Home");
        EXPECT_EQ(coinsOnDisk(), 10);
    }
}

}  // namespace

namespace {

// Has no constructor that starts the scene, so each test calls start() itself and asks activity()
// for the scene that is running now.
class Play3Covered : public testing_support::Play3Fixture {};

// A tool that is covered or hidden takes no touch: under the open blender,
// and once the arrow has cleared the tray (the thermometer and the medicine
// left unused). A tap where the thermometer lies starts nothing, the
// medicine cannot be dragged to the mouth, nothing pays.
TEST_F(Play3Covered, CoveredAndHiddenToolsTakeNoTouch) {
    struct Case {
        const char* what;
        std::function<void(Play3Covered&)> reach;
    };
    const std::vector<Case> cases = {
        {"under the open blender", [](Play3Covered& f) { f.reachBlender(); }},
        {"after the arrow cleared the tray",
         [](Play3Covered& f) {
             f.reachBlender();
             f.makeJuice();
             f.drink();
             f.advance(0.5);
             f.tapButton(f.frame().nextArrow);
             // Counted from the tap on the arrow.
             f.advance(4.0);  // the completion popup is up
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        c.reach(*this);
        Play3* play = activity();
        // The store is not cleared between the cases, so the coins are compared with their value
        // at this point and not with a fixed number.
        const int coins = storedCoins();
        const bool locked = play->frame.touchLock.locked();
        audio().clear();
        tapAt(kTool[Play3::Thermometer]);
        dragTo(kTool[Play3::Medicine], {kMouth});
        frames(2);
        EXPECT_FALSE(play->thermoActive);
        EXPECT_FALSE(play->medicineTool.held());
        EXPECT_EQ(play->frame.touchLock.locked(), locked);
        EXPECT_TRUE(effects().empty());
        // As long as the thermometer's whole run, so a step that had started quietly would have
        // paid by now.
        advance(8.0);
        EXPECT_FALSE(play->thermoActive);
        EXPECT_FALSE(play->medicineTaken);
        EXPECT_FALSE(play->medicineDone);
        EXPECT_EQ(storedCoins(), coins);
    }
}

// The tools answer again once the blender has closed.
TEST_F(Play3Covered, ToolsAnswerOnceTheBlenderCloses) {
    start();
    reachBlender();
    makeJuice();
    Play3* play = activity();
    // The blender counts as closed as soon as the juice is made, while its popup still takes half
    // a second to shrink. The tap below falls into that time and must work already.
    ASSERT_FALSE(play->blender.isOpen());
    tapAt(kTool[Play3::Thermometer]);
    EXPECT_TRUE(play->thermoActive);
}

}  // namespace
