// Activity 7: the party's cake, balloon, blender and bibs, driven through touches.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Play7Fixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

// Each test begins with an activity already started by the constructor. A test that needs settings
// in place beforehand writes them and calls start() again. It must then store the result in play,
// because blender() follows the fixture's current activity while play is only a copy of the
// pointer.
class Play7Test : public testing_support::Play7Fixture {
protected:
    Play7Test() { play = start(); }
    // Counts actions of whatever kind, so a node that is moving or scaling passes as well. It
    // tells a pulse from rest only where nothing else is running on the node.
    static bool pulsing(const Node* n) { return n->numberOfRunningActions() > 0; }
    // A missing key reads as 0, the same as a stored zero.
    int stored(const char* key) { return settings().getInt(key, 0); }
    Play7* play = nullptr;
};

TEST_F(Play7Test, PlayedThroughItEndsOnTheArrowWithoutEarningCoins) {
    // The balance goes in before the restart so the activity opens with 40 coins; the same 40
    // after the closing popup shows that playing through added nothing.
    settings().setInt("coin", 40);
    play = start();
    placeCake();
    EXPECT_TRUE(play->cakeDone);
    // The cake was let go at kPlate (548, 70) but rests 20 points higher, so the drop settles on a
    // place of its own and not under the finger.
    EXPECT_EQ(play->cake->position(), Point(548, 90));
    EXPECT_TRUE(pulsing(play->smallBalloon));  // the balloon is next
    giveBalloon();
    EXPECT_TRUE(play->balloonDone);
    EXPECT_FALSE(play->smallBalloon->isVisible());
    advance(1.0);
    EXPECT_FLOAT_EQ(play->bigBalloon->scale(), 1.0f);

    audio().clear();
    tapAt(kJuicer);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_popUp.mp3"});
    advance(kBlenderOpen);
    EXPECT_TRUE(play->juicerDone);
    EXPECT_FLOAT_EQ(blender().popup->scale(), 1.0f);
    for (Sprite* s : {blender().jarBack, blender().jarFront, blender().milk, blender().sugar, blender().lid,
                      blender().onSwitch, blender().offSwitch})
        EXPECT_TRUE(s->isVisible());

    pourMilk();
    EXPECT_TRUE(play->blender.milkDone);
    // A poured-out jug ends at x 8548, while the fixture's own places stop at 958. Finding it
    // there tells a finished pour from a jug that went back to its start.
    EXPECT_EQ(blender().milk->position(), Point(8548, 500));
    EXPECT_TRUE(pulsing(blender().sugar));
    pourSugar();
    EXPECT_TRUE(play->blender.sugarDone);
    EXPECT_EQ(blender().sugar->position(), Point(8548, 500));
    for (Sprite* f : blender().fruits) EXPECT_TRUE(pulsing(f));
    dropFruit(2);
    // One wait covers both movements: the fruit needs 2.8 s to settle, and the lid is on 3 s after
    // the drop.
    advance(kLidOn);
    EXPECT_EQ(blender().fruits[2]->position(), Point(298, 345));
    EXPECT_EQ(blender().lid->position(), Point(298, 325));
    EXPECT_TRUE(pulsing(blender().onSwitch));
    audio().clear();
    tapAt(kOnSwitch);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_mixer.mp3"}));
    EXPECT_TRUE(frame().touchLock.locked());
    // At 60 frames a second the 3 s mix is 180 frames. Stopping at 179 and then adding one pins
    // the end to the exact frame, and the touch lock has to open on that same frame.
    frames(179);
    EXPECT_FALSE(play->blenderDone);
    frames(1);
    EXPECT_TRUE(play->blenderDone);
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_TRUE(play->juiceGlass->isVisible());
    EXPECT_FALSE(play->juicer->isVisible());
    for (Sprite* s : {blender().jarBack, blender().jarFront, blender().lid, blender().onSwitch, blender().offSwitch,
                      blender().fruits[2]})
        EXPECT_FALSE(s->isVisible());
    advance(0.5);
    EXPECT_FLOAT_EQ(blender().popup->scale(), 0.0f);

    openBibs();
    EXPECT_TRUE(play->rightShelf->isVisible());
    for (Sprite* c : play->bibChoices) EXPECT_TRUE(c->isVisible());
    // Choices count from 0 and image names from 1, so choice 2 puts on p7_bib_3.png.
    chooseBib(2);
    EXPECT_EQ(play->bib->imageName(), "p7_bib_3.png");
    EXPECT_FALSE(play->rightShelf->isVisible());
    EXPECT_FALSE(play->bibHolder->isVisible());
    // Cake, balloon and juice leave stepsDone at 0; the first bib is what makes it 1 and brings
    // the arrow.
    EXPECT_EQ(play->stepsDone, 1);
    EXPECT_TRUE(frame().nextArrow->isVisible());
    EXPECT_EQ(play->sparkle->position(), Point(548, 160));

    advance(1.0);
    EXPECT_EQ(storedCoins(), 40);
    EXPECT_EQ(coinText(), "40");
    tapButton(frame().nextArrow);
    EXPECT_FALSE(frame().nextArrow->isVisible());
    EXPECT_TRUE(frame().touchLock.locked());
    EXPECT_EQ(countHost("showSlot3"), 1);
    // The waits add up to 3.7 s, after which the popup must have reached its resting place.
    advance(1.5 + 1.5 + 0.2 + 0.5);
    EXPECT_EQ(frame().completePopup->position(), Point(548, 320));
    EXPECT_EQ(storedCoins(), 40);
}

TEST_F(Play7Test, TheJuicerWaitsForTheBalloonButNeverForTheCake) {
    struct Case { const char* done; bool cake, balloon, opens; };
    // The last row leaves the cake out and still expects the blender to open, while the second has
    // the cake alone and expects it to stay shut. Together they show that the balloon is the only
    // one of the two that matters.
    const Case cases[] = {
        {"nothing", false, false, false},
        {"the cake", true, false, false},
        {"the balloon", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        play = start();
        if (c.cake) placeCake();
        if (c.balloon) giveBalloon();
        audio().clear();
        tapAt(kJuicer);
        EXPECT_EQ(play->juicerBusy, c.opens);
        EXPECT_EQ(count("m_popUp.mp3"), c.opens ? 1 : 0);
        advance(kBlenderOpen);
        EXPECT_EQ(play->juicerDone, c.opens);
        EXPECT_FLOAT_EQ(blender().popup->scale(), c.opens ? 1.0f : 0.0f);
        EXPECT_EQ(blender().milk->isVisible(), c.opens);
    }
}

TEST_F(Play7Test, WhereTheMilkWillStandATouchDoesNothingBeforeTheBlenderIsOpen) {
    // Reads held() while the finger is still down, since letting go would end the hold. It also
    // expects an unmoved jug and no click, so it suits only the closed blender; once that is open
    // the test sends its touch directly.
    auto milkTaken = [&] {
        audio().clear();
        down(kMilk.x, kMilk.y);
        move(kJar.x, kJar.y);
        const bool taken = blender().milkTool.held();
        EXPECT_EQ(blender().milk->position(), kMilk);
        up(kJar.x, kJar.y);
        EXPECT_EQ(count("m_click.mp3"), 0);
        return taken;
    };
    EXPECT_FALSE(milkTaken()) << "at the start";
    giveBalloon();
    EXPECT_FALSE(milkTaken()) << "balloon given";
    openBlender();
    down(kMilk.x, kMilk.y);
    EXPECT_TRUE(blender().milkTool.held());
}

TEST_F(Play7Test, MilkLetGoOffTheJarGoesHomeInASecondThenPulsesSlowly) {
    giveBalloon();
    openBlender();
    const Point off{700, 500};
    carry(kMilk, off);
    EXPECT_FALSE(play->blender.milkDone);
    EXPECT_TRUE(frame().touchLock.locked());
    // The flight home lasts 60 frames: after 59 the jug is still short of its place, and the next
    // frame both lands it and frees the touches.
    frames(59);
    EXPECT_NE(blender().milk->position(), kMilk);
    frames(1);
    EXPECT_EQ(blender().milk->position(), kMilk);
    EXPECT_FALSE(frame().touchLock.locked());
    // The slow pulse shrinks to 0.9 and never grows past full size, unlike the first one.
    float least = 1.0f, most = 1.0f;
    // Samples the scale on every frame for a second, because the smallest and largest values occur
    // in the middle of the pulse and a single look at the end would miss them.
    for (int f = 0; f < 60; ++f) {
        frames(1);
        least = std::min(least, blender().milk->scale());
        most = std::max(most, blender().milk->scale());
    }
    EXPECT_FLOAT_EQ(least, 0.9f);
    EXPECT_FLOAT_EQ(most, 1.0f);
    // Exactly one action means the slow pulse replaced the earlier one; two running together would
    // fight over the scale.
    EXPECT_EQ(blender().milk->numberOfRunningActions(), 1);

    pourMilk();
    EXPECT_TRUE(play->blender.milkDone);
}

TEST_F(Play7Test, AFruitLetGoOutsideTheJarFliesBackAndCanBeTakenAgain) {
    reachFruits();
    const Point spot = Blender::kFruitSpots[0];
    carry(spot, {800, 300});
    EXPECT_FALSE(play->blender.fruitIn[0]);
    advance(1.0);
    EXPECT_EQ(blender().fruits[0]->position(), spot);
    EXPECT_FALSE(frame().touchLock.locked());
    for (Sprite* f : blender().fruits) EXPECT_TRUE(pulsing(f));

    audio().clear();
    down(spot.x, spot.y);
    EXPECT_TRUE(blender().fruitTools[0].held());
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
    // Letting go at the fruit's own spot is also outside the jar, so a second is allowed for the
    // return before the fruit is picked up again.
    up(spot.x, spot.y);
    advance(1.0);
    dropFruit(0);
    EXPECT_TRUE(play->blender.fruitIn[0]);
}

TEST_F(Play7Test, OnceAFruitIsInTheOtherTwoStayWhereTheyAre) {
    reachFruits();
    dropFruit(1);
    // All the flags turn true though only fruit 1 was dropped, so fruitIn[i] says that fruit i can
    // no longer be used, not that it lies in the jar.
    for (bool done : play->blender.fruitIn) EXPECT_TRUE(done);
    // With the lock open, the refusals below must come from the fruits themselves and not from
    // blocked touches.
    EXPECT_FALSE(frame().touchLock.locked());
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        const Point spot = Blender::kFruitSpots[i];
        audio().clear();
        down(spot.x, spot.y);
        frames(1);
        move(kJar.x, kJar.y);
        EXPECT_FALSE(blender().fruitTools[i].held());
        EXPECT_EQ(blender().fruits[i]->position(), spot);
        EXPECT_EQ(count("m_click.mp3"), 0);
        up(kJar.x, kJar.y);
    }
}

TEST_F(Play7Test, TheSwitchWorksFromTheMomentTheFruitIsIn) {
    // The lid waits 2.5 s, then slides on in 0.5 s.
    for (double wait : {0.0, 2.75}) {
        SCOPED_TRACE(wait);
        play = start();
        reachFruits();
        dropFruit(0);
        advance(wait);
        ASSERT_NE(blender().lid->position(), Point(298, 325));
        tapAt(kOnSwitch);
        EXPECT_TRUE(play->switchPressed);
        EXPECT_EQ(count("m_mixer.mp3"), 1);
        advance(kMixing);
        EXPECT_TRUE(play->blenderDone);
        EXPECT_TRUE(play->juiceGlass->isVisible());
        // Empties the sound record so the next round again counts a single mixer sound.
        audio().clear();
    }
}

TEST_F(Play7Test, TheBlenderCountsThreeTwoOneWhileItMixes) {
    reachFruits();
    dropFruit(0);
    advance(kLidOn);
    EXPECT_FALSE(play->countdownLabel->isVisible());
    tapAt(kOnSwitch);
    EXPECT_TRUE(play->countdownLabel->isVisible());
    EXPECT_EQ(play->countdownLabel->string(), "3");
    std::vector<std::string> shown{"3"};
    // Goes frame by frame and notes a text only when it is visible and differs from the last one,
    // so a number shown for many frames is listed once and a skipped or repeated number would
    // change the list.
    while (!play->blenderDone) {
        frames(1);
        const std::string text = play->countdownLabel->string();
        if (play->countdownLabel->isVisible() && text != shown.back()) shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(play->countdownLabel->isVisible());
    advance(2.0);
    EXPECT_FALSE(play->countdownLabel->isVisible());
}

TEST_F(Play7Test, TheRightShelfAnswersOnlyOnceTheBibButtonHasOpenedIt) {
    // Run in three states: at the start, after the button was tapped too early, and with the juice
    // made but the shelf still closed. The bib has to keep its first image each time.
    auto tapShelf = [&] {
        audio().clear();
        for (Point p : kBibSpots) tapAt(p);
        EXPECT_EQ(count("m_click.mp3"), 0);
        EXPECT_EQ(play->bib->imageName(), "p7_bib_1.png");
        EXPECT_EQ(play->stepsDone, 0);
        EXPECT_FALSE(frame().nextArrow->isVisible());
    };
    tapShelf();
    openBibs();  // not before the juice is made
    EXPECT_FALSE(play->rightShelf->isVisible());
    tapShelf();
    makeJuice();
    tapShelf();
    openBibs();
    EXPECT_TRUE(play->bibChoiceOpen);
    chooseBib(4);
    EXPECT_EQ(play->bib->imageName(), "p7_bib_5.png");
}

TEST_F(Play7Test, ASecondBibChangesTheBibAndNothingElse) {
    makeJuice();
    openBibs();
    // Choice 0 is the image the bib already wears, yet it counts as the first choice and completes
    // the step.
    chooseBib(0);
    ASSERT_EQ(play->stepsDone, 1);
    ASSERT_EQ(stored("heighestLevel"), 1);
    // The raise acts only on a stored 0, so putting 0 back is what would expose a second raise;
    // left at 1, the value would look the same either way.
    settings().setInt("heighestLevel", 0);  // whatever it reads now, a second choice leaves it

    openBibs();
    audio().clear();
    chooseBib(3);
    EXPECT_EQ(play->bib->imageName(), "p7_bib_4.png");
    EXPECT_EQ(count("m_click.mp3"), 1);
    EXPECT_FALSE(play->rightShelf->isVisible());
    EXPECT_EQ(play->stepsDone, 1);
    EXPECT_EQ(stored("heighestLevel"), 0);
    EXPECT_EQ(play->sparkle->position(), Point(548, 160));
}

TEST_F(Play7Test, TheFirstBibRaisesTheHighestLevelOnlyFromZero) {
    struct Case { int stored, expected; const char* line; };
    // A stored 3 stays 3 and a stored 0 becomes 1. The log line is expected in both cases and
    // carries the resulting level, even when nothing was raised.
    const Case cases[] = {{3, 3, "Ostravin Highest Level 3"}, {0, 1, "Ostravin Highest Level 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().setInt("heighestLevel", c.stored);
        play = start();
        makeJuice();
        openBibs();
        chooseBib(1);
        EXPECT_EQ(stored("heighestLevel"), c.expected);
        EXPECT_TRUE(log().contains(c.line));
    }
}

TEST_F(Play7Test, TheCoinCheckCollectsWinningsButPaysNoVideo) {
    settings().setInt("coin", 10);
    settings().setInt("COINS", 35);
    settings().setInt("reward", 1);
    play = start();
    audio().clear();
    // The check comes on the 12th frame, 0.2 s in: after 11 the balance is still 10, then 10 + 35
    // gives 45 and COINS drops to 0. That zero keeps later checks from adding the 35 again.
    frames(11);
    EXPECT_EQ(storedCoins(), 10);
    frames(1);
    EXPECT_EQ(storedCoins(), 45);
    EXPECT_EQ(stored("COINS"), 0);
    EXPECT_EQ(coinText(), "45");
    advance(1.0);
    EXPECT_EQ(storedCoins(), 45);
    EXPECT_EQ(stored("reward"), 1);  // left for an activity that pays it
    EXPECT_EQ(count("m_coin.mp3"), 0);
    EXPECT_FALSE(frame().flyingCoin->isVisible());

    // Winnings that arrive later are collected too, 45 + 5 = 50 within 0.2 s, so the check repeats
    // and is not limited to the start.
    settings().setInt("COINS", 5);
    advance(0.2);
    EXPECT_EQ(storedCoins(), 50);
    EXPECT_EQ(coinText(), "50");
}

}  // namespace
