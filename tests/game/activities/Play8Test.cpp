// Activity 8: eleven plates scrubbed clean in order, and the insects that
// fly over them, driven through touches.
#include <string>
#include <vector>

#include "Play8Fixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using engine::Point;

namespace {

// Drives a running Play8 with touches and frames, then reads back its plates, dirt, brush and
// coins. The constructor waits out the arrival, so a test begins with the first plate in place.
// Taking the brush settles which plate it serves, strokes wear that dirt down, and the finishing
// stroke pays the coins; the next plate can be scrubbed only once kNextIn has passed. A test that
// starts the scene again must assign `play` anew or go through play8().
class Play8Test : public testing_support::Play8Fixture {
protected:
    Play8Test() { play = startWashing(); }
    // The plate the held brush scrubs, if it is held.
    std::vector<int> heldFor() const {
        if (!play->brushTool.held()) return {};
        return {play->brushPlate};
    }
    static void expectNear(Point actual, Point expected) {
        EXPECT_NEAR(actual.x, expected.x, 0.01) << "y " << actual.y;
        EXPECT_NEAR(actual.y, expected.y, 0.01) << "x " << actual.x;
    }
    Play8* play = nullptr;
};

TEST_F(Play8Test, ElevenPlatesAreWashedInTurnForTenCoinsEach) {
    settings().setInt("coin", 5);
    // The constructor's activity began before the 5 coins were stored, so the scene is started
    // afresh; the stored total then runs 15, 25 and on to 115.
    play = startWashing();
    for (int k = 0; k < Play8::kWashed; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(play->plates[k]->position(), kWashPlace);
        EXPECT_EQ(play->dirtSprites[k]->position(), kWashPlace);
        EXPECT_EQ(play->faces[k]->imageName(), "p8_sad_" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(play->plates[k + 1]->position(), kWaiting);

        audio().clear();
        takeBrush();
        EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
        EXPECT_EQ(heldFor(), std::vector<int>{k});  // the first plate not yet washed, no other
        strokes(1);
        // The first two plates are scrubbed with the brush below the finger.
        EXPECT_EQ(play->brush->position(), k < 2 ? Point(548, 70) : kWashPlace);
        // With the single stroke above this makes 23. The last one also takes the brush out of the
        // hand while the finger is still down, which is why the hold and the lock are checked
        // before lift().
        strokes(kStrokesToWash - 1);
        EXPECT_TRUE(play->plateDone[k]);
        EXPECT_EQ(storedCoins(), 5 + kPlateCoins * (k + 1));
        EXPECT_EQ(play->faces[k]->imageName(), "p8_smile_" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(play->dirtSprites[k]->position(), Point(1448, 320));
        EXPECT_TRUE(heldFor().empty());
        EXPECT_FALSE(frame().touchLock.locked());
        lift();

        // 119 frames and one more make 120, the 2 s of kLeave at 60 frames a second. Even after
        // the last plate the arrow waits until the plate is gone, not just washed.
        frames(119);
        EXPECT_FALSE(frame().nextArrow->isVisible());
        frames(1);
        EXPECT_EQ(play->plates[k]->position(), kPlateOut);
        EXPECT_EQ(play->faces[k]->position(), kPlateOut);
        EXPECT_EQ(frame().nextArrow->isVisible(), k == Play8::kWashed - 1);
        advance(kNextIn - kLeave);
    }
    EXPECT_EQ(play->brush->position(), Point(1428, 120));
    EXPECT_EQ(play->plates[11]->position(), kWaiting);
    EXPECT_EQ(coinText(), std::to_string(5 + 110));

    tapButton(frame().nextArrow);
    EXPECT_FALSE(frame().nextArrow->isVisible());
    EXPECT_EQ(countHost("showSlot3"), 1);
    advance(1.5 + 1.5 + 0.2 + 0.5);
    EXPECT_EQ(frame().completePopup->position(), Point(548, 320));
    EXPECT_EQ(storedCoins(), 5 + 110);
}

// A stroke takes 10 off the opacity: 255 - 22 * 10 = 35. The 23rd would leave 25, but it finishes
// the plate and drops the dirt straight to 0.
TEST_F(Play8Test, TwentyTwoStrokesLeaveTheDirtFaintTheTwentyThirdWashesThePlate) {
    takeBrush();
    strokes(22);
    EXPECT_EQ(dirtOpacity(0), 35);
    EXPECT_EQ(play->dirtSprites[0]->opacity(), 35);
    EXPECT_FALSE(play->plateDone[0]);
    EXPECT_EQ(frame().coinCount, 0);
    EXPECT_EQ(dirtOpacity(1), 255);
    strokes(1);
    EXPECT_TRUE(play->plateDone[0]);
    EXPECT_EQ(dirtOpacity(0), 0);
    EXPECT_EQ(play->dirtSprites[0]->opacity(), 0);
    EXPECT_EQ(storedCoins(), kPlateCoins);
    EXPECT_FALSE(play->plateDone[1]);
}

TEST_F(Play8Test, StrokesOutsideTheDirtMoveTheBrushButCountNothing) {
    takeBrush();  // the dirt's area is taken where it stands now
    ASSERT_EQ(play->dirt[0].area, engine::Rect(488, 75, 120, 90));
    // The area spans x 488 to 608 and y 75 to 165, so the first four points lie one unit beyond
    // its sides. The finger decides, not the brush: with the finger at (548, 166) the brush is at
    // (548, 116), within the area, and still nothing is scrubbed.
    for (Point p : {Point{487, 120}, Point{609, 120}, Point{548, 74}, Point{548, 166}, Point{300, 400}}) {
        SCOPED_TRACE(p.x * 1000 + p.y);
        strokes(1, p);
        EXPECT_EQ(play->brush->position(), p + Point(0, -50));
    }
    EXPECT_EQ(dirtOpacity(0), 255);
    EXPECT_EQ(play->dirt.counter(), 0);
    EXPECT_EQ(count("m_towel.mp3"), 0);
    strokes(1, {488, 120});  // just inside
    EXPECT_EQ(dirtOpacity(0), 245);
}

TEST_F(Play8Test, TheScrubbingSoundCountsTheStrokesOfTheWholeScene) {
    auto heardOn = [&](int first, int last) {
        std::vector<int> heard;
        takeBrush();
        for (int s = first; s <= last; ++s) {
            const int before = count("m_towel.mp3");
            strokes(1);
            if (count("m_towel.mp3") > before) heard.push_back(s);
        }
        lift();
        return heard;
    };
    EXPECT_EQ(heardOn(1, 23), (std::vector<int>{1, 5, 9, 13, 17, 21}));
    advance(kNextIn);
    // One stroke in four sounds. The second plate starts with stroke 24, which is silent; a count
    // begun anew for each plate would sound there.
    EXPECT_EQ(heardOn(24, 46), (std::vector<int>{25, 29, 33, 37, 41, 45}));
    EXPECT_TRUE(play->plateDone[1]);
}

TEST_F(Play8Test, TakingTheBrushAgainGoesOnWithTheSamePlate) {
    takeBrush();
    strokes(10);
    EXPECT_EQ(dirtOpacity(0), 155);
    lift();
    frames(59);
    takeBrush();  // still on its way back: it cannot be taken yet
    EXPECT_TRUE(heldFor().empty());
    lift();
    frames(1);
    EXPECT_EQ(play->brush->position(), kBrushLetGo);
    EXPECT_FALSE(frame().touchLock.locked());

    takeBrush();
    EXPECT_EQ(heldFor(), std::vector<int>{0});
    strokes(1);
    EXPECT_EQ(dirtOpacity(0), 145);
    // 10 strokes before letting go, 1 after it and these 11 make 22: the wear is kept, and the
    // next stroke is the 23rd.
    strokes(11);
    EXPECT_FALSE(play->plateDone[0]);
    strokes(1);
    EXPECT_TRUE(play->plateDone[0]);
    EXPECT_EQ(dirtOpacity(1), 255);
}

TEST_F(Play8Test, TheBrushTakenWhileAPlateLeavesServesTheNextOne) {
    takeBrush();
    strokes(kStrokesToWash);
    lift();
    frames(30);  // the brush is on its way back, the washed plate not yet gone
    audio().clear();
    // Unlike a brush let go in the middle of a plate, one released by the finishing stroke can be
    // taken again on its way back.
    takeBrush();
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
    EXPECT_EQ(heldFor(), std::vector<int>{1});
    // The next dirt is still waiting off screen: strokes at the wash place find nothing.
    strokes(3);
    frames(1);
    EXPECT_EQ(play->brush->position(), Point(548, 70));  // in the hand, not on its way back
    EXPECT_EQ(dirtOpacity(1), 255);
    lift();
    advance(kNextIn);
    washPlate();
    EXPECT_TRUE(play->plateDone[1]);
    EXPECT_EQ(storedCoins(), 2 * kPlateCoins);
}

TEST_F(Play8Test, TheBrushFollowsTheFingerEvenWhileItIsStillComingIn) {
    play = start();
    frames(30);
    takeBrush();
    ASSERT_EQ(heldFor(), std::vector<int>{0});
    strokes(1, {400, 400});
    // One more frame, so that an arrival still running would show by pulling the brush away from
    // the finger.
    frames(1);
    EXPECT_EQ(play->brush->position(), Point(400, 350));
}

TEST_F(Play8Test, InsectsTakeNoTouch) {
    play = start();
    const engine::Rect brush = play->brush->boundingBox();
    for (int i = 0; i < Play8::kInsects; ++i) {
        SCOPED_TRACE(i);
        const Point at = play->insects[i]->position();
        ASSERT_FALSE(brush.contains(at));
        const int actions = play->insects[i]->numberOfRunningActions();
        down(at.x, at.y);
        move(at.x + 20, at.y);
        up(at.x + 20, at.y);
        EXPECT_EQ(play->insects[i]->position(), at);
        EXPECT_EQ(play->insects[i]->numberOfRunningActions(), actions);
    }
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_TRUE(heldFor().empty());
}

TEST_F(Play8Test, InsectsFlySquaresTimedByTheirSpeed) {
    // After its delay an insect flies (100, 100) in 1.3 s, (-100, 100) in
    // s + 1, (-100, -100) and (100, -100) the same; a diagonal of 0 s or less is a jump.
    struct Stop { int frame; Point at; };
    struct Case { int insect; double speed; std::vector<Stop> stops; };
    // Frames count from the start of the scene. At speed 0.5 the first diagonal takes 1.3 * 0.5 =
    // 0.65 s, frames 78 to 117, and the second 0.5 + 1 = 1.5 s, frames 117 to 207. At speed 0 the
    // second ends on frame 102 at (498, 370), but the jump by (-100, -100) falls in that same
    // frame, so the insect is seen at (398, 270).
    const Case cases[] = {
        {6, 0.5, {{78, {148, 300}}, {117, {248, 400}}, {162, {198, 450}}, {207, {148, 500}},
                  {246, {48, 400}}, {336, {148, 300}}}},
        {7, 0.0, {{41, {498, 170}}, {42, {598, 270}}, {72, {548, 320}}, {102, {398, 270}}, {162, {598, 270}}}},
        {4, -0.4, {{53, {898, -20}}, {54, {998, 80}}, {72, {948, 130}}, {90, {798, 80}}, {126, {998, 80}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("insect " + std::to_string(c.insect) + ", speed " + std::to_string(c.speed));
        start();
        int at = 0;
        for (const Stop& s : c.stops) {
            SCOPED_TRACE(s.frame);
            frames(s.frame - at);
            at = s.frame;
            // start() has replaced the scene without assigning `play`, so the insect is read
            // through play8().
            expectNear(play8()->insects[c.insect]->position(), s.at);
        }
    }
}

}  // namespace
