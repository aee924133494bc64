// Activity 5: the hair wash, step by step through touches.
#include <cmath>
#include <string>
#include <vector>

#include "Play5Fixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::ProgressBar;
using engine::Sprite;
using Step = Play5::Step;

namespace {

// The constructor starts an activity, so a test body begins with one already running and `play`
// pointing at it. The tests drive it through touches and frames, then compare its fields, the
// recorded sounds, the stored coins and the host messages. A test that needs another balance or
// another step calls restart() and then playUpTo(), which plays the earlier steps for real instead
// of setting their flags.
class Play5Test : public testing_support::Play5Fixture {
protected:
    Play5Test() { play = start(); }
    // Clears the recorded sounds together with the scenes, so counts start from zero again, but
    // leaves the settings alone: coins earned in one pass of a loop are still stored in the next.
    // `play` has to be assigned again because it points at the activity started before.
    void restart() {
        director().reset();
        audio().clear();
        play = start();
    }
    // Any running action counts, a flight as well as a pulse. The answer therefore means "pulsing"
    // just when the node is known to have arrived and to be at rest.
    static bool pulsing(const Node* n) { return n->numberOfRunningActions() > 0; }
    // Searches everything recorded since the last audio().clear(), so a caller that asks about one
    // moment has to clear the calls right before it.
    bool sawStopEffects() {
        for (const auto& c : audio().calls())
            if (c.what == "stop-effects") return true;
        return false;
    }
    // Steps can share a sprite: the three showers use the hand spray and the two brushings the
    // duster. Comparing the nodes of two steps therefore tells whether they use the same tool,
    // which comparing step numbers would not.
    Node* tool(Step s) const { return play->tools[s].node(); }
    Play5* play = nullptr;
};

// The expected list is compared with the whole child list, so a node that is added, dropped or
// given another z shows up here. The shower spray is absent from it because it hangs under the
// hand spray, and the arrow is represented by its parent.
TEST_F(Play5Test, BuildsTheSceneInOrder) {
    const ActivityFrame& f = play->frame;
    std::vector<Node*> expected = {
        play->background,                                                       // 0
        play->character, play->eyes, play->duster,                              // 1
        play->hair, play->wetHair,                                              // 2
        play->shampooStreamIn, play->shampooStreamOut,                          // 3
        play->shampoo, play->shampooFoam, play->shampooLayer,                   // 4
        play->mud, play->conditionerStreamIn, play->conditionerStreamOut,
        play->conditionerFoam, play->conditionerLayer,                          // 5
        play->conditioner,                                                      // 6
        play->drops[0], play->drops[1],                                         // 10
        play->towel,                                                            // 11
        play->handSpray,                                                        // 15
        f.nextArrow->parent(),                                                  // 25
        play->sparkle, f.sceneDoneParticle, f.flyingCoin, f.coinPlate, f.coinParticle,  // 50
        f.coinLabel,                                                            // 55
        f.completePopup,                                                        // 500
    };
    std::vector<Node*> actual;
    for (auto& c : play->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    // What a later step brings in waits outside the left edge at a negative x: the towel and the
    // shampoo at -52, the conditioner at -202. The two foams start opaque but at scale 0, since
    // pouring grows them, while the wet hair and both layers start at full size with opacity 0,
    // since rubbing fades them in.
    testing_support::expectNodeTable({
        {"background", play->background, "p5_bg.png", {548, 320}, 0},
        {"character", play->character, "p5_chr.png", {548, 320}, 1},
        {"hair", play->hair, "p5_chr_hairs.png", {548, 407}, 2},
        {"wetHair", play->wetHair, "p5_chr_hairs_1.png", {548, 407}, 2, nullptr, true, 0},
        {"eyes", play->eyes, "p5_chr_eyesOpen.png", {548, 320}, 1},
        {"handSpray", play->handSpray, "p5_handSpray.png", {198, 320}, 15},
        {"towel", play->towel, "p5_towel.png", {-52, 320}, 11},
        {"mud", play->mud, "p5_hair_mud.png", {548, 445}, 5, nullptr, true, 255},
        {"shampoo", play->shampoo, "p5_shampoo.png", {-52, 120}, 4},
        {"shampooStreamIn", play->shampooStreamIn, "p5_shampoo_falling.png", {533, 520}, 3, nullptr, true},
        {"shampooStreamOut", play->shampooStreamOut, "p1_shampoo_falling.png", {533, 520}, 3, nullptr, false},
        {"shampooFoam", play->shampooFoam, "p5_shampoo_hair.png", {533, 470}, 4, nullptr, true, 255, 0.0f},
        {"duster", play->duster, "p5_duster.png", {533, 470}, 1},
        {"shampooLayer", play->shampooLayer, "p5_chr_shampooLayer.png", {548, 407}, 4, nullptr, true, 0},
        {"conditioner", play->conditioner, "p1_conditioner.png", {-202, 120}, 6},
        {"conditionerStreamIn", play->conditionerStreamIn, "p1_conditioner_falling.png", {543, 520}, 5, nullptr,
         true},
        {"conditionerStreamOut", play->conditionerStreamOut, "p1_conditioner_falling.png", {543, 520}, 5, nullptr,
         false},
        {"conditionerFoam", play->conditionerFoam, "p5_conditioner_hair.png", {548, 470}, 5, nullptr, true, 255,
         0.0f},
        {"conditionerLayer", play->conditionerLayer, "p5_chr_conditionerLayer.png", {533, 470}, 5, nullptr, true,
         0},
        {"drops[0]", play->drops[0], "p5_water.png", {528, 470}, 10, nullptr, false, 255},
        {"drops[1]", play->drops[1], "p5_water.png", {568, 470}, 10, nullptr, false, 255},
        {"showerSpray", play->showerSpray, "p_shower.plist", {248, 300}, -1, play->handSpray},
        {"sparkle", play->sparkle, "p_done.plist", {548, 470}, 50},
        {"nextArrow", f.nextArrow, "h_next.png", {1008, 120}, 25, nullptr, false},
        {"coinPlate", f.coinPlate, "c_coin_menu.png", {898, 590}, 50},
        {"coinParticle", f.coinParticle, "p_coin.plist", {898, 590}, 50},
        {"flyingCoin", f.flyingCoin, "c_coin.png", {548, 320}, 50, nullptr, false},
    });
    EXPECT_EQ(f.coinLabel->position(), Point(923, 588));
    EXPECT_FALSE(play->showerSpray->isActive());
    EXPECT_FALSE(play->sparkle->isActive());
    // The streams show nothing yet: the "in" ones grow down from their top
    // edge, the "out" ones wait full and lose their tail from the top.
    for (ProgressBar* in : {play->shampooStreamIn, play->conditionerStreamIn}) {
        EXPECT_EQ(in->growth(), ProgressBar::Growth::Downwards);
        EXPECT_FLOAT_EQ(in->percentage(), 0);
    }
    for (ProgressBar* out : {play->shampooStreamOut, play->conditionerStreamOut}) {
        EXPECT_EQ(out->growth(), ProgressBar::Growth::Upwards);
        EXPECT_FLOAT_EQ(out->percentage(), 100);
    }
    // The vector of Node pointers gives the sprites one common type to loop over; the cast back to
    // Sprite is there just to name the image when a check fails. Tools still off the screen are
    // already pulsing as well.
    for (Node* n : std::vector<Node*>{play->handSpray, play->towel, play->mud, play->shampoo, play->duster,
                                      play->conditioner})
        EXPECT_TRUE(pulsing(n)) << dynamic_cast<Sprite*>(n)->imageName();
    EXPECT_EQ(countHost("cacheSlot3"), 1);
}

TEST_F(Play5Test, EyesBlinkTwiceThenStayOpen) {
    struct Mark { int frames; const char* image; };
    // Each count is added to the ones before it, so the looks fall on frames 1, 12, 24, 83, 84 and
    // 96. Frames 83 and 84 together pin the second closing to a single frame; both times the eyes
    // are open again 12 frames after the closed look.
    for (Mark m : {Mark{1, "p5_chr_eyesOpen.png"}, Mark{11, "p1_chr_eyesClosed.png"}, Mark{12, "p5_chr_eyesOpen.png"},
                   Mark{59, "p5_chr_eyesOpen.png"}, Mark{1, "p1_chr_eyesClosed.png"}, Mark{12, "p5_chr_eyesOpen.png"}}) {
        frames(m.frames);
        EXPECT_EQ(play->eyes->imageName(), m.image) << director().frame();
    }
}

TEST_F(Play5Test, FullWashEarns90CoinsAndTheArrowOpensThePopup) {
    settings().setInt("coin", 5);
    // The constructor's activity started before the 5 coins were stored, so without a new start
    // its counter would not include them.
    restart();  // reads the balance again
    playThrough();
    for (int s = 0; s < Play5::kSteps; ++s) EXPECT_TRUE(play->done(Step(s))) << s;
    // Seven steps pay 10 each and the towel pays 10 for each of its two drops: 5 + 70 + 20 = 95.
    // That also makes nine coin sounds for eight steps.
    EXPECT_EQ(storedCoins(), 95);
    EXPECT_EQ(coinText(), "95");
    EXPECT_EQ(count("m_coin.mp3"), 9);
    EXPECT_EQ(count("m_pouring.mp3"), 2);
    // One tick counter across every step: the showers and brushings sound on
    // multiples of 8 of it, the drying on multiples of 5 (3 pick-ups too).
    EXPECT_EQ(play->soundTick, 2 * (111 + 4 * 113 + 24));
    // Each working move adds 2 ticks. The first shower runs to tick 222 and passes 27 multiples of
    // 8, the last being 216. The second runs from 448 to 674 and the third from 900 to 1126, with
    // 28 each. The leading 3 are the pick-ups.
    EXPECT_EQ(count("m_shower.mp3"), 3 + 27 + 28 + 28);
    // The first brushing runs from tick 222 to 448 and meets 29 multiples of 8, one more than the
    // second, because it ends exactly on one. The drying runs from 1126 to 1174 in steps of 2, so
    // it lands on 1130, 1140, 1150, 1160 and 1170: five sounds. A change in any earlier step's
    // move count shifts these numbers.
    EXPECT_EQ(count("m_towel.mp3"), 29 + 28 + 5);
    // The hair is clean: every layer and the mud are gone again.
    for (Sprite* s : {play->wetHair, play->shampooLayer, play->mud, play->conditionerLayer, play->shampooFoam,
                      play->conditionerFoam})
        EXPECT_EQ(s->opacity(), 0) << s->imageName();
    EXPECT_EQ(play->towel->position(), Point(2048, 420));
    ASSERT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_FALSE(play->frame.touchLock.locked());

    audio().clear();
    tapButton(play->frame.nextArrow);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_done.mp3"}));
    EXPECT_FALSE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(countHost("showSlot3"), 1);
    EXPECT_TRUE(play->frame.touchLock.locked());  // no tool is taken any more
    advance(1.6);
    EXPECT_EQ(count("m_scene_done.mp3"), 1);
    EXPECT_TRUE(play->frame.completePopup->isVisible());
}

TEST_F(Play5Test, OnlyTheCurrentStepsToolCanBeTaken) {
    // Every tool is tried where it stands at each step (those still off the
    // screen too); only the current step's tool is taken, and only by its step.
    const Step kTried[] = {Play5::Shower1, Play5::Shampoo, Play5::Duster1, Play5::Conditioner, Play5::Towel};
    // A fresh activity is played up to each step in turn. Five tries cover the eight steps because
    // the showers share one sprite and the brushings another.
    for (int current = 0; current < Play5::kSteps; ++current) {
        SCOPED_TRACE(current);
        restart();
        playUpTo(Step(current));
        for (Step t : kTried) {
            Point at = tool(t)->position();
            down(at.x, at.y);
            // Compared by sprite: during the second shower, the try listed as Shower1 touches the
            // same hand spray and does take it. The inner loop then demands that the second shower
            // holds it and that the first and third do not.
            const bool mine = tool(t) == tool(Step(current));
            for (int s = 0; s < Play5::kSteps; ++s)
                EXPECT_EQ(play->held(Step(s)), mine && s == current) << "tool of step " << t << ", step " << s;
            up(at.x, at.y);
            advance(1.0);  // back home if it was taken
        }
    }
}

TEST_F(Play5Test, ShowerWetsTheHairOnlyOverItAndSoundsEveryFourthMove) {
    down(kSprayStart.x, kSprayStart.y);
    EXPECT_TRUE(play->held(Play5::Shower1));
    EXPECT_TRUE(play->frame.touchLock.locked());
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_shower.mp3"}));
    EXPECT_TRUE(play->showerSpray->isActive());
    EXPECT_FALSE(pulsing(play->handSpray));
    EXPECT_FLOAT_EQ(play->handSpray->scale(), 1.0f);

    // rub() shifts every second move by one point, so an odd number of moves ends exactly on the
    // given point. That is why the position can be compared for equality after five moves.
    rub(kAwayFromEverything, 5);
    EXPECT_EQ(play->handSpray->position(), kAwayFromEverything);
    EXPECT_EQ(play->wetLevel, 0);
    EXPECT_EQ(play->soundTick, 0);

    // Two levels a move: 110 moves give 220, which is not yet enough. Move 111 passes it, and the
    // step then sets the level to 255 by itself, so the rest of the way is not rubbed.
    rub(kHair, 110);
    EXPECT_EQ(play->wetLevel, 220);
    EXPECT_EQ(play->wetHair->opacity(), 220);
    EXPECT_EQ(count("m_shower.mp3"), 1 + 27);  // moves 4, 8, ... 108
    EXPECT_FALSE(play->shower1Done);
    rub(kHair, 1);
    EXPECT_EQ(play->wetLevel, 255);
    EXPECT_EQ(play->wetHair->opacity(), 255);
    EXPECT_TRUE(play->shower1Done);
    EXPECT_FALSE(play->held(Play5::Shower1));
    EXPECT_FALSE(play->frame.touchLock.locked());  // at once, while the spray leaves
}

TEST_F(Play5Test, FinishedStepsToolLeavesThenPaysAndBringsTheNextTool) {
    // The step's tool waits, leaves in 1 s, the step pays; the next tool then
    // reaches its place (pulsing, or not).
    struct Case { Step step; Point exit; double paidAt; Sprite* Play5::*next; Point nextPlace; double nextAt;
                  bool nextPulses; };
    const Case cases[] = {
        {Play5::Shower1, {1548, 320}, 2.2, &Play5::shampoo, kShampooPlace, 5.9, true},
        {Play5::Duster1, {1548, 670}, 1.8, &Play5::handSpray, kSprayAfterBrushing, 3.2, true},
        {Play5::Shower2, {1548, 670}, 1.8, &Play5::conditioner, kConditionerPlace, 3.3, true},
        {Play5::Duster2, {1548, 670}, 1.8, &Play5::handSpray, kSprayHome, 3.2, false},
        {Play5::Shower3, {1548, 670}, 1.8, &Play5::towel, kTowelPlace, 3.3, true},
    };
    // Coins stay in the settings from one case to the next, so the checks compare with the balance
    // read just before the step and not with fixed amounts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        restart();
        playUpTo(c.step);
        const int coins = play->frame.coinCount;
        work(c.step);
        ASSERT_TRUE(play->done(c.step));
        Sprite* next = play->*c.next;
        // Stops one frame short of the pay, at frame 131 for the first shower's 2.2 s, so that the
        // single frame after it proves the moment exactly. The tool must have reached its exit
        // point by that same frame.
        advance(c.paidAt - 1.0 / 60);
        EXPECT_EQ(play->frame.coinCount, coins);
        frames(1);
        EXPECT_EQ(storedCoins(), coins + 10);
        EXPECT_EQ(tool(c.step)->position(), c.exit);
        if (c.step == Play5::Shower3) {
            EXPECT_TRUE(play->drops[0]->isVisible());
            EXPECT_TRUE(play->drops[1]->isVisible());
        }
        if (c.step == Play5::Shower1 || c.step == Play5::Shower2 || c.step == Play5::Shower3) {
            EXPECT_FALSE(play->showerSpray->isActive());
        }
        frames(1);  // the burst starts on the next frame
        EXPECT_TRUE(play->sparkle->isActive());
        // Two frames have been used since the last stop, one for the pay and one for the burst, so
        // this lands one frame before the next tool arrives. For the first shower that is 131 + 1
        // + 1 + 220 = 353, and the arrival is frame 354, or 5.9 s.
        advance(c.nextAt - c.paidAt - 2.0 / 60);
        EXPECT_NE(next->position(), c.nextPlace);
        frames(1);
        EXPECT_EQ(next->position(), c.nextPlace);
        EXPECT_EQ(pulsing(next), c.nextPulses);
    }
}

TEST_F(Play5Test, ABottlePoursForEightSecondsWhileNoToolCanBeTaken) {
    struct Case { Step step; Sprite* Play5::*bottle; ProgressBar* Play5::*in; ProgressBar* Play5::*out;
                  Sprite* Play5::*foam; Point over; float tilt; float foamScale; };
    const Case cases[] = {
        {Play5::Shampoo, &Play5::shampoo, &Play5::shampooStreamIn, &Play5::shampooStreamOut, &Play5::shampooFoam,
         {473, 570}, 80, 0.6f},
        {Play5::Conditioner, &Play5::conditioner, &Play5::conditionerStreamIn, &Play5::conditionerStreamOut,
         &Play5::conditionerFoam, {648, 550}, -80, 0.5f},
    };
    // The member pointers let one body check both bottles. They are applied to `play` after
    // restart(), because sprites taken from an earlier activity would no longer belong to the
    // running one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        restart();
        playUpTo(c.step);
        Sprite* bottle = play->*c.bottle;
        ProgressBar* in = play->*c.in;
        ProgressBar* out = play->*c.out;
        const int coins = storedCoins();
        // Counted before the drop since the recorded sounds already hold the shampoo's pour when
        // the conditioner's turn comes.
        const int pours = count("m_pouring.mp3");
        down(kPlays[c.step].grab.x, kPlays[c.step].grab.y);
        rub(kAwayFromEverything, 1);
        EXPECT_EQ(bottle->position(), Point(260, 560));  // below-left of the finger
        // One move over the hair is enough: the step lets go of the bottle itself while the finger
        // is still down, and the touch lock stays shut. The finger is lifted afterwards without
        // sending the bottle home.
        rub(kHair, 1);
        EXPECT_FALSE(play->held(c.step));
        EXPECT_TRUE(play->frame.touchLock.locked());
        up(kHair.x, kHair.y);

        // Checked at times after the drop.
        int elapsed = 0;
        // Takes times counted from the drop and runs just the frames still lacking, rounded to
        // whole frames, so the steps below add up without drift. The times must be given in rising
        // order, since frames cannot be taken back.
        auto at = [&](double seconds) {
            frames(int(std::lround(seconds * 60)) - elapsed);
            elapsed = int(std::lround(seconds * 60));
        };
        at(1.0);
        EXPECT_EQ(bottle->position(), c.over);
        at(2.0);
        EXPECT_FLOAT_EQ(bottle->rotation(), c.tilt);
        // The stream starts on the first frame after the bottle has tilted, at 10 percent, and is
        // full by 2.45 s. The pouring sound is separate from it and starts at 2.5 s, which is why
        // the count is checked on both sides of that moment.
        at(2.0 + 1.0 / 60);
        EXPECT_FLOAT_EQ(in->percentage(), 10);
        at(2.45);
        EXPECT_FLOAT_EQ(in->percentage(), 100);
        EXPECT_EQ(play->streamPercent, 100);
        EXPECT_EQ(count("m_pouring.mp3"), pours);
        at(2.5);
        EXPECT_EQ(count("m_pouring.mp3"), pours + 1);
        at(3.5);
        EXPECT_FLOAT_EQ((play->*c.foam)->scale(), c.foamScale);
        // Every tool is tried while it pours, wherever it stands.
        for (Step t : {Play5::Shower1, Play5::Duster1, Play5::Conditioner, Play5::Towel}) {
            Point p = tool(t)->position();
            down(p.x, p.y);
            for (int s = 0; s < Play5::kSteps; ++s) EXPECT_FALSE(play->held(Step(s))) << t;
            up(p.x, p.y);
        }
        at(4.5);
        EXPECT_FALSE(in->isVisible());
        EXPECT_TRUE(out->isVisible());
        at(4.95);
        EXPECT_FLOAT_EQ(out->percentage(), 0);
        EXPECT_EQ(play->streamPercent, 0);
        at(6.5);
        EXPECT_FLOAT_EQ(bottle->rotation(), 0);
        // Unlike a shower or a brushing, which is done and opens the lock on its last move, a pour
        // keeps both back until the bottle has left. The flag, the lock and the coins all change
        // on the frame at 8.0 s.
        at(8.0 - 1.0 / 60);
        EXPECT_FALSE(play->done(c.step));
        EXPECT_TRUE(play->frame.touchLock.locked());
        at(8.0);
        EXPECT_EQ(bottle->position(), Point(-1504, 85));
        EXPECT_TRUE(play->done(c.step));
        EXPECT_FALSE(play->frame.touchLock.locked());
        EXPECT_EQ(storedCoins(), coins + 10);
    }
    // After the conditioner the duster comes back to its place, not pulsing.
    advance(1.0);
    EXPECT_EQ(play->duster->position(), kDusterPlace);
    EXPECT_FALSE(pulsing(play->duster));
}

TEST_F(Play5Test, AToolLetGoEarlyFliesHomeAndTheStepCarriesOn) {
    // Let go after `first` moves over its work place: home in 1 s, the lock
    // open only then, its pulse back. Taken again, `rest` moves finish the step.
    struct Case { Step step; int first; Point home; int rest; };
    const Case cases[] = {
        {Play5::Shower1, 50, kSprayHome, 61},
        {Play5::Shampoo, 0, kBottleHome, 1},
        {Play5::Duster1, 50, kDusterHome, 63},
        {Play5::Shower2, 50, kSprayHome, 63},
        {Play5::Conditioner, 0, kBottleHome, 1},
        {Play5::Duster2, 50, kDusterHome, 63},
        {Play5::Shower3, 100, kSprayHome, 13},
        {Play5::Towel, 12, kTowelPlace, 12},
    };
    // The moves before and after the break add up to a full step, for instance 50 + 61 = 111 for
    // the first shower and 100 + 13 = 113 for the third. This shows that the level reached is kept
    // while the tool flies home.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        restart();
        playUpTo(c.step);
        down(kPlays[c.step].grab.x, kPlays[c.step].grab.y);
        // Moves away from the work place add nothing to the step, so they do not enter the sums in
        // the table.
        rub(kAwayFromEverything, 3);
        rub(kPlays[c.step].work, c.first);
        ASSERT_TRUE(play->held(c.step));
        // Cleared just before the release, so a stop of the effects found below can come from
        // nothing but letting go. Just the showers are expected to ask for one.
        audio().clear();
        up(kAwayFromEverything.x, kAwayFromEverything.y);
        EXPECT_FALSE(play->held(c.step));
        frames(59);
        EXPECT_TRUE(play->frame.touchLock.locked());
        EXPECT_NE(tool(c.step)->position(), c.home);
        frames(1);
        EXPECT_EQ(tool(c.step)->position(), c.home);
        EXPECT_FALSE(play->frame.touchLock.locked());
        EXPECT_TRUE(pulsing(tool(c.step)));
        const bool shower = c.step == Play5::Shower1 || c.step == Play5::Shower2 || c.step == Play5::Shower3;
        EXPECT_EQ(sawStopEffects(), shower);
        EXPECT_FALSE(play->showerSpray->isActive());
        EXPECT_FALSE(play->done(c.step));

        // The first 12 moves have dried the first drop, so the towel's remaining work is on the
        // second.
        const Point work = c.step == Play5::Towel ? kDrops[1] : kPlays[c.step].work;
        // The step lets go of its tool itself on the move that finishes it
        // (a bottle starts to pour).
        down(c.home.x, c.home.y);
        ASSERT_TRUE(play->held(c.step));
        // For a bottle this is zero moves, so it is still held here, and the one move that follows
        // starts the pour.
        rub(work, c.rest - 1);
        EXPECT_TRUE(play->held(c.step));
        rub(work, 1);
        EXPECT_FALSE(play->held(c.step));
        up(work.x, work.y);
    }
}

TEST_F(Play5Test, BrushingsThinTheFoamAndRaiseTheirLayer) {
    struct Case { Step step; int Play5::*layer; int Play5::*foam; Sprite* Play5::*layerNode; Sprite* Play5::*foamNode; };
    const Case cases[] = {
        {Play5::Duster1, &Play5::shampooLevel, &Play5::shampooFoamLevel, &Play5::shampooLayer, &Play5::shampooFoam},
        {Play5::Duster2, &Play5::conditionerLevel, &Play5::conditionerFoamLevel, &Play5::conditionerLayer,
         &Play5::conditionerFoam},
    };
    // After 112 moves the layer is at 224 and the foam at 255 - 224 = 31. The layer alone would
    // do, but the foam at 31 is still too thick; the next move would bring it to 29 and ends the
    // step. That is why a brushing takes 113 moves and the first shower 111.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        restart();
        playUpTo(c.step);
        // The shampoo foam's box is the target of both brushings: its left
        // edge counts, beside the conditioner foam too; the hair around it does not.
        const Point leftOfFoam{448, 470}, hairBelowFoam{400, 330};
        // These two lines check the test's own premises. If the pictures changed size and the
        // points fell elsewhere, the moves below would no longer tell the shampoo foam's box from
        // the conditioner foam's or from the hair's.
        ASSERT_FALSE(play->conditionerFoam->boundingBox().contains(leftOfFoam));
        ASSERT_TRUE(play->hair->boundingBox().contains(hairBelowFoam));
        work(c.step, 112, false);
        rub(hairBelowFoam, 3);
        EXPECT_EQ(play->*c.layer, 224);  // above 220 already, but the foam is not thin enough
        EXPECT_EQ(play->*c.foam, 31);
        EXPECT_EQ((play->*c.layerNode)->opacity(), 224);
        EXPECT_EQ((play->*c.foamNode)->opacity(), 31);
        EXPECT_FALSE(play->done(c.step));
        rub(leftOfFoam, 1);
        EXPECT_TRUE(play->done(c.step));
        EXPECT_EQ((play->*c.layerNode)->opacity(), 255);
        EXPECT_EQ((play->*c.foamNode)->opacity(), 0);
        up(leftOfFoam.x, leftOfFoam.y);
    }
}

TEST_F(Play5Test, RinsesClearWhatTheStepsBeforeLeft) {
    playUpTo(Play5::Shower2);
    // The finger stays down, so the last move can be made alone. Three sprites fade together by 2
    // a move: 255 - 2 * 112 = 31, and move 113 clears all three at once.
    work(Play5::Shower2, 112, false);
    for (Sprite* s : {play->shampooLayer, play->wetHair, play->mud}) EXPECT_EQ(s->opacity(), 31) << s->imageName();
    rub(kHair, 1);
    for (Sprite* s : {play->shampooLayer, play->wetHair, play->mud}) EXPECT_EQ(s->opacity(), 0) << s->imageName();
    up(kHair.x, kHair.y);
    advance(kPlays[Play5::Shower2].nextInReach);
    doStep(Play5::Conditioner);
    doStep(Play5::Duster2);
    work(Play5::Shower3, 112, false);
    EXPECT_EQ(play->conditionerLayer->opacity(), 31);
    EXPECT_EQ(play->conditionerFoam->opacity(), 0);  // brushed away already
    rub(kHair, 1);
    EXPECT_EQ(play->conditionerLayer->opacity(), 0);
    EXPECT_EQ(play->wetHair->opacity(), 0);  // the last rinse leaves the hair as it is
}

TEST_F(Play5Test, EachDryDropPaysAndTheArrowWaitsForTheSecond) {
    playUpTo(Play5::Towel);
    const int coins = storedCoins();
    EXPECT_EQ(coins, 70);
    down(kTowelPlace.x, kTowelPlace.y);
    // A drop loses 20 a move: 11 moves leave 255 - 220 = 35. The twelfth would leave 15, and the
    // step takes that as dry, sets the opacity to 0 and moves the drop off the screen.
    rub(kDrops[0], 11);
    EXPECT_EQ(play->drops[0]->opacity(), 35);
    EXPECT_EQ(play->towel->position(), Point(kDrops[0].x - 20, kDrops[0].y + 40));  // above-left of the finger
    rub(kDrops[0], 1);
    EXPECT_TRUE(play->water[0].done);
    EXPECT_EQ(play->drops[0]->opacity(), 0);
    EXPECT_EQ(play->drops[0]->position(), Point(2548, 320));
    EXPECT_EQ(storedCoins(), coins + 10);
    EXPECT_TRUE(play->held(Play5::Towel));
    // The dried drop has moved to x 2548, so rubbing its old place meets nothing and cannot pay a
    // second time.
    rub(kDrops[0], 5);  // where it was, nothing is left to dry
    EXPECT_EQ(storedCoins(), coins + 10);

    rub(kDrops[1], 12);
    EXPECT_EQ(storedCoins(), coins + 20);
    EXPECT_TRUE(play->towelDone);
    EXPECT_FALSE(play->frame.touchLock.locked());
    up(kDrops[1].x, kDrops[1].y);
    advance(1.8 - 1.0 / 60);
    EXPECT_FALSE(play->frame.nextArrow->isVisible());
    frames(1);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(play->towel->position(), Point(2048, 420));
}

// The back key before a finished step's tool has gone (and with it the
// step's pay): its coins are added as the activity leaves, once, also when
// the pay would have come while the scene fades out.
TEST_F(Play5Test, BackBeforeAFinishedStepHasPaidKeepsItsCoinsOnce) {
    // All three waits end before the 2.2 s at which the first shower pays: right after the step,
    // while the spray is on its way, and shortly before the pay.
    for (double wait : {0.0, 1.0, 1.9}) {
        SCOPED_TRACE(wait);
        settings().setInt("coin", 5);
        restart();
        work(Play5::Shower1);
        advance(wait);
        EXPECT_EQ(storedCoins(), 5) << "not paid yet";
        back();
        EXPECT_EQ(storedCoins(), 15);
        // Long enough to pass the moment of the regular pay, so a second payment after the one
        // made on leaving would show up as 25.
        advance(8.0);
        EXPECT_EQ(runningClass(), "Home");
        EXPECT_EQ(storedCoins(), 15);
    }
}

TEST_F(Play5Test, BackKeyWhileABottlePoursGoesHomeKeepingEarnedCoins) {
    playUpTo(Play5::Shampoo);
    work(Play5::Shampoo);
    advance(3.0);
    back();
    EXPECT_EQ(runningClass(), "Home");
    advance(8.0);  // the pour's own ending never comes
    EXPECT_EQ(storedCoins(), 20) << "the bottle was dropped on the hair: the step is done and paid as it leaves";
}

}  // namespace
