// Activity 1: mud, bits, cap and plate, driven through touches.
#include <set>

#include "Play1Fixture.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/common/SceneFlow.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

// Every test starts with the activity freshly running at its first stage. The stages unlock one
// another in a fixed order: the dryer clears the mud, the tweezer takes the bits, the cap is
// changed, the plate opens the close-up and the food is placed. A test of a later stage therefore
// has to play the earlier ones first. Stored coins double as a progress check: 10 for each patch
// or bit and 20 for each food item.
class Play1Test : public testing_support::Play1Fixture {
protected:
    Play1Test() { play = startPlay1(); }
    // Any running action counts, a flight as much as a pulse, so this says something about pulsing
    // only once the node has stopped travelling.
    bool pulsing(Node* n) const { return n->numberOfRunningActions() > 0; }
    bool sawEffect(const char* what) const {
        // The call log also holds entries that are not sound files, such as "stop-effects". The
        // cast is there because audio() is not const; the log is only read.
        for (const auto& c : const_cast<Play1Test*>(this)->audio().calls())
            if (c.what == what) return true;
        return false;
    }
    // Points into the running scene. A test that starts the activity again and goes on using this
    // pointer has to assign it anew.
    Play1* play = nullptr;
};

TEST_F(Play1Test, BuildsTheSceneInOrder) {
    // Drawing order is by z, then by creation: the whole child list pins both.
    const ActivityFrame& f = play->frame;
    // The trailing numbers are z values, rising from -1 to 500. The arrow appears through its
    // parent because the button sits inside a container, and the container is what the scene holds
    // as its child.
    std::vector<Node*> expected = {
        play->background,                                                 // -1
        play->tray,                                                       // 2
        play->character, play->cap, play->dish, play->bits[0], play->bits[1], play->bits[2],
        play->capTool, play->plateTool,                                   // 3
        play->mud[0], play->mud[1], play->mud[2], play->mud[3],           // 4
        play->tweezer,                                                    // 5
        play->eyes,                                                       // 9
        play->dryer,                                                      // 10
        play->popupBackdrop, play->foodTargets[0], play->foodTargets[1], play->foodTargets[2],
        play->foodTargets[3], play->foodTargets[4],                       // 20
        play->bigPlate,                                                   // 22
        play->food[0], play->food[1], play->food[2], play->food[3], play->food[4],  // 23
        f.nextArrow->parent(),                                            // 25
        play->sparkle, f.sceneDoneParticle, f.flyingCoin, f.coinPlate, f.coinParticle,  // 50
        f.coinLabel,                                                      // 55
        f.completePopup,                                                  // 500
    };
    std::vector<Node*> actual;
    for (auto& c : play->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    // Each row gives a name, the node, its image, its position and its z. The tip and the held
    // bits are children of the tweezer, so their positions are relative to it and not to the
    // scene.
    testing_support::expectNodeTable({
        {"background", play->background, "p1_bg.png", {548, 320}, -1},
        {"tray", play->tray, "p1_bar.png", {148, 320}, 2},
        {"character", play->character, "p1_chr.png", {718, 270}, 3},
        {"cap", play->cap, "p1_cap.png", {718, 330}, 3},
        {"eyes", play->eyes, "p1_eyes_open.png", {718, 270}, 9},
        {"dish", play->dish, "p1_plate.png", {868, 90}, 3},
        {"dryer", play->dryer, "p1_dryer.png", {133, 485}, 10},
        {"mud[0]", play->mud[0], "p1_mud_1.png", {718, 270}, 4},
        {"mud[1]", play->mud[1], "p1_mud_2.png", {698, 370}, 4},
        {"mud[2]", play->mud[2], "p1_mud_3.png", {698, 525}, 4},
        {"mud[3]", play->mud[3], "p1_mud_4.png", {708, 450}, 4},
        {"tweezer", play->tweezer, "p1_tweezer.png", {138, 320}, 5},
        {"tweezerTip", play->tweezerTip, "p1_tweezer_1.png", {48, 40}, -5},
        {"bits[0]", play->bits[0], "p1_vegi_1.png", {728, 370}, 3},
        {"bits[1]", play->bits[1], "p1_vegi_2.png", {698, 330}, 3},
        {"bits[2]", play->bits[2], "p1_vegi_3.png", {728, 210}, 3},
        {"heldBits[0]", play->heldBits[0], "p1_vegi_1.png", {28, 65}, -4},
        {"heldBits[1]", play->heldBits[1], "p1_vegi_2.png", {28, 65}, -4},
        {"heldBits[2]", play->heldBits[2], "p1_vegi_3.png", {28, 65}, -4},
        {"capTool", play->capTool, "p1_cap_1.png", {148, 220}, 3},
        {"plateTool", play->plateTool, "p1_plate.png", {138, 120}, 3},
        {"popupBackdrop", play->popupBackdrop, "p1_popUp_bg.jpg", {548, 320}, 20},
        {"bigPlate", play->bigPlate, "p1_plate_back.png", {808, 320}, 22},
    });
    for (int i = 0; i < 5; ++i) {
        std::string file = "p1_plate_" + std::to_string(i + 1) + ".png";
        EXPECT_EQ(play->food[i]->imageName(), file);
        EXPECT_EQ(play->food[i]->position(), kFood[i]);
        EXPECT_FALSE(play->food[i]->isVisible());
        EXPECT_EQ(play->foodTargets[i]->imageName(), file);
        EXPECT_EQ(play->foodTargets[i]->position(), kTargets[i]);
        EXPECT_FALSE(play->foodTargets[i]->isVisible());
        // An opacity of 1 out of 255 keeps the targets practically unseen even after the close-up
        // makes them visible.
        EXPECT_EQ(play->foodTargets[i]->opacity(), 1);
    }
    for (Sprite* b : play->heldBits) {
        EXPECT_EQ(b->parent(), play->tweezer);
        EXPECT_FALSE(b->isVisible());
    }
    EXPECT_EQ(play->tweezerTip->parent(), play->tweezer);
    EXPECT_EQ(play->dryerAir->parent(), play->dryer);
    EXPECT_EQ(play->dryerAir->position(), Point(3, 120));
    EXPECT_EQ(play->dryerAir->localZOrder(), -1);
    EXPECT_FALSE(play->dryerAir->isActive());
    EXPECT_EQ(play->sparkle->position(), Point(968, 190));
    EXPECT_FALSE(play->sparkle->isActive());
    EXPECT_FLOAT_EQ(play->capTool->scale(), 0.7f);
    EXPECT_FLOAT_EQ(play->popupBackdrop->scale(), 0.0f);
    EXPECT_FALSE(play->bigPlate->isVisible());

    // Hit areas are the unscaled boxes, even for the shrunken cap tool.
    EXPECT_EQ(play->capToolRect, engine::Rect(88, 175, 120, 90));
    // Only the first stage's tool and the mud pulse at the start.
    EXPECT_TRUE(pulsing(play->dryer));
    EXPECT_TRUE(pulsing(play->mud[0]));
    EXPECT_FALSE(pulsing(play->tweezer));
    EXPECT_FALSE(pulsing(play->capTool));
    EXPECT_FALSE(pulsing(play->plateTool));
}

TEST_F(Play1Test, EyesDoubleBlink) {
    frames(1);
    EXPECT_EQ(play->eyes->imageName(), "p1_eyes_open.png");
    // The eyes change every 12 frames, or 0.2 s: closed at frame 12 and open again at frame 24.
    frames(11);
    EXPECT_EQ(play->eyes->imageName(), "p1_eyes_closed.png");
    frames(12);
    EXPECT_EQ(play->eyes->imageName(), "p1_eyes_open.png");
}

TEST_F(Play1Test, FullPlayThroughEarns170CoinsAndShowsTheArrow) {
    settings().setInt("coin", 5);
    // The constructor started an activity before the 5 coins were stored, so a new scene is needed
    // for them to count.
    run(Play1::createScene());  // reads the balance again
    // The scene just started is a new one, so the pointer has to follow it.
    play = play1();
    playThrough();
    EXPECT_TRUE(play->dryerDone);
    EXPECT_TRUE(play->tweezerDone);
    EXPECT_TRUE(play->capDone);
    EXPECT_TRUE(play->allFoodDone);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(play->dish->imageName(), "p1_plate1.png");
    // Seven pieces at 10 and five food items at 20 make 170, on top of the 5 coins stored before.
    EXPECT_EQ(storedCoins(), 175);
    EXPECT_EQ(play->frame.coinCount, 175);
    EXPECT_EQ(coinText(), "175");
    // One coin sound for each piece that pays: patches, bits and food.
    EXPECT_EQ(count("m_coin.mp3"), 4 + 3 + 5);

    tapButton(play->frame.nextArrow);
    EXPECT_EQ(countHost("showSlot3"), 1);
}

TEST_F(Play1Test, PatchGoesAfter23RubsWithTheDryerSoundEveryFifth) {
    down(kDryerAtStart.x, kDryerAtStart.y);
    EXPECT_TRUE(play->dryerTool.held());
    EXPECT_TRUE(play->dryerAir->isActive());
    EXPECT_FLOAT_EQ(play->dryer->scale(), 1.0f);
    // Taking the dryer plays its blowing sound once straight away, apart from the spaced sounds
    // that rubbing adds.
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_dryer.mp3"}));

    rub(kMud[0], 22);
    // The last of 22 moves has the odd index 21, so the wiggle adds 1 to x: 718 + 100 + 1 = 819.
    // The dryer is drawn 50 below the finger, at y = 220.
    EXPECT_EQ(play->dryer->position(), Point(fingerForAir(kMud[0]).x + 1, kMud[0].y - 50));
    EXPECT_EQ(play->mudPatches[0].opacity, 255 - 220);
    EXPECT_EQ(play->mud[0]->opacity(), 35);
    // 35 is not yet below the limit of 30, so the patch stays for one more move.
    EXPECT_FALSE(play->mudPatches[0].done);
    EXPECT_EQ(play->mudPatches.counter(), 44);
    EXPECT_EQ(count("m_dryer.mp3"), 1 + 4);  // after moves 5, 10, 15, 20
    // The sparkle already sits on the patch's own position while it is being rubbed, not on the
    // air point, which is 1 off after the last move.
    EXPECT_EQ(play->sparkle->position(), kMud[0]);

    // The 23rd move leaves 255 - 230 = 25, which is below 30: the patch goes, parks off screen and
    // pays.
    rub(kMud[0], 1);
    EXPECT_TRUE(play->mudPatches[0].done);
    EXPECT_EQ(play->mudPatches[0].opacity, 0);
    EXPECT_EQ(play->mud[0]->opacity(), 0);
    EXPECT_EQ(play->mud[0]->position(), Point(1448, 320));
    EXPECT_FALSE(play->mudPatches[0].area.contains(kMud[0]));
    EXPECT_EQ(storedCoins(), 10);
    // The sparkle stays where the mud was. Had its place been read after parking, the burst would
    // appear at (1448, 320).
    EXPECT_EQ(play->sparkle->position(), kMud[0]);

    // Further rubbing on the bare spot does nothing more.
    rub(kMud[0], 5);
    EXPECT_EQ(storedCoins(), 10);

    // Drops the click, dryer and coin sounds, so that the praise comes first in the list.
    audio().clear();
    up(0, 0);
    // The praise runs half a second behind the patch's removal, so it still sounds after the dryer
    // has been let go.
    advance(0.5);
    EXPECT_EQ(play->sparkle->isActive(), true);
    auto played = effects();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0], "m_sparking.mp3");
    EXPECT_TRUE(played[1] == "m_random_1.mp3" || played[1] == "m_random_2.mp3" ||
                played[1] == "m_random_3.mp3")
        << played[1];
    advance(1.0);
    EXPECT_FALSE(play->sparkle->isActive());
}

TEST_F(Play1Test, MudPraiseIsOneOfTheFirstThreeSounds) {
    std::set<std::string> heard;
    for (long seed = 1; seed <= 30; ++seed) {
        director().reset();
        // Seeded before the activity starts, so whatever it draws at random follows from the seed
        // and the thirty runs are repeatable.
        engine::seedRandom(seed);
        startPlay1();
        down(kDryerAtStart.x, kDryerAtStart.y);
        rub(kMud[0], 23);
        audio().clear();
        advance(0.5);
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test. Other sounds of the same half second are left out.
        for (const auto& e : effects())
            if (e.rfind("m_random_", 0) == 0) heard.insert(e);
    }
    // Equality works both ways: all three sounds must turn up within the thirty runs, and no other
    // m_random_ sound may.
    EXPECT_EQ(heard, (std::set<std::string>{"m_random_1.mp3", "m_random_2.mp3", "m_random_3.mp3"}));
}

TEST_F(Play1Test, OneMoveOverTwoOverlappingPatchesLowersBoth) {
    const Point overlap{700, 410};  // patches 2 and 4
    // Checks the layout first. If the patches no longer overlapped here, the results below would
    // fail for a reason that has nothing to do with rubbing.
    ASSERT_TRUE(play->mudPatches[1].area.contains(overlap));
    ASSERT_TRUE(play->mudPatches[3].area.contains(overlap));
    down(kDryerAtStart.x, kDryerAtStart.y);
    rub(overlap, 1);
    EXPECT_EQ(play->mudPatches[1].opacity, 245);
    EXPECT_EQ(play->mudPatches[3].opacity, 245);
    EXPECT_EQ(play->mudPatches[0].opacity, 255);
    EXPECT_EQ(play->mudPatches[2].opacity, 255);
    EXPECT_EQ(play->mudPatches.counter(), 4);

    // Both go on the same move and both pay.
    rub(overlap, 22);
    EXPECT_TRUE(play->mudPatches[1].done);
    EXPECT_TRUE(play->mudPatches[3].done);
    // The balance is stored on the very move that removes the patches. The label is read half a
    // second later, when it has caught up.
    EXPECT_EQ(storedCoins(), 20);
    advance(0.5);
    EXPECT_EQ(coinText(), "20");
}

TEST_F(Play1Test, ReleasedDryerReturnsToItsTrayPlaceKeepingProgress) {
    down(kDryerAtStart.x, kDryerAtStart.y);
    rub(kMud[2], 10);
    audio().clear();
    up(800, 525);
    EXPECT_FALSE(play->dryerTool.held());
    EXPECT_FALSE(play->dryerAir->isActive());
    // Letting go also has to cut the blowing sound, which would otherwise run on after the air has
    // stopped.
    EXPECT_TRUE(sawEffect("stop-effects"));
    EXPECT_TRUE(play->frame.touchLock.locked());

    // While it flies back it cannot be taken.
    advance(0.5);
    Point midway = play->dryer->position();
    // Touches the dryer exactly where it is halfway through its 1 s flight, so the refusal is due
    // to the lock and not to a missed hit area.
    down(midway.x, midway.y);
    EXPECT_FALSE(play->dryerTool.held());
    up(midway.x, midway.y);

    advance(0.5);
    // The tray place differs from the starting place at (133, 485), so the dryer never goes back
    // to where it first stood.
    EXPECT_EQ(play->dryer->position(), Point(138, 505));
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_TRUE(pulsing(play->dryer));
    // Ten moves took 100 off 255, and the flight home gives nothing back.
    EXPECT_EQ(play->mudPatches[2].opacity, 155);

    // Taken again from its new place, it carries on with the same patch.
    down(138, 560);  // inside the box at (138, 505), outside the one at the start
    EXPECT_TRUE(play->dryerTool.held());
    // 13 moves on top of the earlier 10 make the 23 that a patch needs.
    rub(kMud[2], 13);
    EXPECT_TRUE(play->mudPatches[2].done);
}

TEST_F(Play1Test, DryerDraggedOffTheScreenEdgeKeepsBlowing) {
    down(kDryerAtStart.x, kDryerAtStart.y);
    frames(1);
    move(1096, 0);
    frames(1);
    move(1180, -40);  // past the corner
    // The position is not clamped: the finger at y = -40 puts the dryer at -90, outside the scene,
    // and it is still held.
    EXPECT_EQ(play->dryer->position(), Point(1180, -90));
    EXPECT_TRUE(play->dryerTool.held());
    rub(kMud[1], 5);
    // Five moves at 10 each, the same as for a drag that never left the screen.
    EXPECT_EQ(play->mudPatches[1].opacity, 205);
    up(1150, -20);
    advance(1.0);
    EXPECT_EQ(play->dryer->position(), Point(138, 505));
}

TEST_F(Play1Test, RemovedPiecesParkedOffScreenCannotPayAgain) {
    // A mouse held past the window's edge reaches where removed pieces wait.
    const Point parked{1448, 320};
    down(kDryerHome.x, kDryerHome.y);
    rub(kMud[0], 23);
    // Thirty moves are more than the 23 that clear a patch, so a parked patch that still reacted
    // would go again and pay a second time.
    rub(parked, 30);
    EXPECT_EQ(storedCoins(), 10);
    up(0, 0);
    advance(1.0);
    blowAway({1, 2, 3});
    advance(1.0);
    // Four patches at 10 each, the one rubbed off screen included once.
    EXPECT_EQ(storedCoins(), 40);

    dragTool(kTweezerHome, {fingerForTip(kBits[0])}, false);
    // The tip now rests where bit 0 and all the mud are parked. The balance must stay at 50: 40
    // for the mud and 10 for the one bit.
    for (int i = 0; i < 5; ++i) {
        frames(1);
        Point f = fingerForTip(parked);
        move(f.x, f.y);
    }
    EXPECT_EQ(storedCoins(), 50);
    EXPECT_FALSE(play->heldBits[1]->isVisible());
}

TEST_F(Play1Test, LastPatchSendsTheDryerAwayAndWakesTheTweezer) {
    // Before the mud is gone the tweezer stays in the tray.
    dragTool(kTweezerHome, {fingerForTip(kBits[0])});
    EXPECT_FALSE(play->tweezerTool.held());
    // Had the tweezer been taken, it would still be on its 1 s flight home right after the
    // release, so standing exactly at home shows that it never moved.
    EXPECT_EQ(play->tweezer->position(), kTweezerHome);

    blowAway({0, 1, 2, 3});
    EXPECT_TRUE(play->dryerDone);
    // The lock is open although the dryer is still on screen, so the child need not wait for it to
    // leave.
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_EQ(storedCoins(), 40);
    Point left = play->dryer->position();
    // The finished dryer waits 1.5 s, or 90 frames, where it was let go, then takes 1.0 s to
    // leave. The air blows during the exit and stops, together with its sound, on arrival.
    frames(89);
    EXPECT_EQ(play->dryer->position(), left);
    frames(1);
    EXPECT_TRUE(play->dryerAir->isActive());
    audio().clear();
    advance(1.0);
    EXPECT_EQ(play->dryer->position(), Point(1548, 320));
    EXPECT_TRUE(sawEffect("stop-effects"));
    EXPECT_FALSE(play->dryerAir->isActive());
    // The next stage's tool and its pieces begin to pulse by the time the dryer is out of sight.
    EXPECT_TRUE(pulsing(play->tweezer));
    for (Sprite* b : play->bits) EXPECT_TRUE(pulsing(b));

    // The finished dryer cannot be picked again.
    down(1548, 320);
    // The touch is right on the parked dryer, so it is the finished stage that refuses it.
    EXPECT_FALSE(play->dryerTool.held());
}

TEST_F(Play1Test, TweezerTakesTheBitsAwayWithIt) {
    blowAllMud();
    dragTool(kTweezerHome, {fingerForTip(kBits[1])}, false);
    EXPECT_TRUE(play->bitsDone[1]);
    EXPECT_FALSE(play->bits[1]->isVisible());
    // A picked bit is not moved onto the tweezer. The scene's bit is hidden and parked, and a twin
    // that is already a child of the tweezer is shown in its stead, so it travels along without
    // further code.
    EXPECT_TRUE(play->heldBits[1]->isVisible());
    EXPECT_EQ(play->bits[1]->position(), Point(1448, 320));
    // The tip is 100 above the finger and the tweezer is drawn 70 above it: a bit at y = 330 means
    // the finger at 230 and the tweezer at 300.
    EXPECT_EQ(play->tweezer->position(), Point(kBits[1].x, kBits[1].y - 30));
    EXPECT_EQ(play->sparkle->position(), kBits[1]);
    EXPECT_EQ(storedCoins(), 50);

    // Let go early: it flies home, holding its bit, and the bit stays picked.
    Point f = fingerForTip(kBits[1]);
    up(f.x, f.y);
    advance(1.0);
    EXPECT_EQ(play->tweezer->position(), kTweezerHome);
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_TRUE(play->heldBits[1]->isVisible());

    pickBits({0, 2});
    EXPECT_TRUE(play->tweezerDone);
    // Picking the last bit finishes the tool, so the lock opens at once, unlike the early release
    // above, where it stayed shut until the tweezer was home.
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_EQ(storedCoins(), 70);
    advance(2.5);
    EXPECT_EQ(play->tweezer->position(), Point(1548, 320));
    for (Sprite* b : play->heldBits) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->parent(), play->tweezer);
        // Read in scene coordinates, because a bit's own position never changes inside the
        // tweezer. 1096 is the right edge of the screen, so each bit has left with its tool.
        EXPECT_GT(b->convertToWorldSpace({0, 0}).x, 1096);
    }
    EXPECT_TRUE(pulsing(play->capTool));
}

TEST_F(Play1Test, CapToolDoesNothingBeforeTheBitsAreOff) {
    // Run at three points: with the mud on, with the mud gone, and with one bit still left.
    // Clearing the log first ties the sound count to this one tap.
    auto tryCap = [&] {
        audio().clear();
        tapCap();
        EXPECT_EQ(count("m_cap_nice.mp3"), 0);
        EXPECT_FALSE(play->capDone);
        EXPECT_TRUE(play->capTool->isVisible());
        EXPECT_EQ(play->cap->imageName(), "p1_cap.png");
    };
    tryCap();
    blowAllMud();
    tryCap();
    pickBits({0, 1});
    // Gives the tweezer its 1 s flight home, so the lock is open and only the missing third bit
    // can hold the cap back.
    advance(1.0);
    tryCap();
}

TEST_F(Play1Test, CapTapPutsOnTheNewCapAndWakesThePlate) {
    blowAllMud();
    pickBits({0, 1, 2});
    // The plate cannot open before the cap is on.
    openPlate();
    EXPECT_FALSE(play->plateDone);
    audio().clear();
    // A bare tap and not tapCap(), which would also run a frame and hide that capDone is still
    // false here.
    tap(kCapTool.x, kCapTool.y);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_cap_nice.mp3"});
    EXPECT_FALSE(play->capTool->isVisible());
    EXPECT_EQ(play->cap->imageName(), "p1_cap_2.png");
    EXPECT_EQ(play->sparkle->position(), Point(718, 530));
    EXPECT_FALSE(play->capDone);  // settles on the next frame
    frames(1);
    EXPECT_TRUE(play->capDone);
    // The lock has to be open again by now, or the plate that has just begun to pulse could not be
    // tapped.
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_TRUE(play->sparkle->isActive());
    EXPECT_TRUE(pulsing(play->plateTool));
}

TEST_F(Play1Test, PlateToolOpensTheCloseUp) {
    blowAllMud();
    pickBits({0, 1, 2});
    tapCap();
    audio().clear();
    // A bare tap again, so that the state before the next frame can be seen: the sounds have
    // played but the plate is not shown yet.
    tap(kPlateTool.x, kPlateTool.y);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_popUp.mp3", "m_click.mp3"}));
    EXPECT_FALSE(play->bigPlate->isVisible());
    frames(1);
    EXPECT_TRUE(play->plateDone);
    EXPECT_FALSE(play->plateTool->isVisible());
    // The plate, food and targets appear after one frame, while the backdrop needs the whole 0.4 s
    // to reach full size.
    EXPECT_TRUE(play->bigPlate->isVisible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(play->food[i]->isVisible());
        EXPECT_TRUE(play->foodTargets[i]->isVisible());
    }
    advance(0.4);
    EXPECT_FLOAT_EQ(play->popupBackdrop->scale(), 1.0f);
}

// Begins where the food stage begins: the base constructor starts the activity, then mud, bits,
// cap and plate are played through. The balance is 70 at that point, and the backdrop has finished
// growing.
class Play1Food : public Play1Test {
protected:
    Play1Food() {
        blowAllMud();
        pickBits({0, 1, 2});
        tapCap();
        openPlate();
        advance(0.4);
    }
};

TEST_F(Play1Food, FoodSticksOnlyOnItsOwnTarget) {
    struct Case { int item, target; };
    // Three wrong pairs. Some targets lie close together, so the check inside the loop makes sure
    // that the chosen point is outside the item's own area.
    for (Case c : {Case{0, 2}, Case{1, 0}, Case{4, 3}}) {
        SCOPED_TRACE(c.item);
        ASSERT_FALSE(play->foodTargetSpots.area(c.item).contains(kTargets[c.target]));
        dragTool(kFood[c.item], {kTargets[c.target]});
        EXPECT_FALSE(play->foodDone[c.item]);
        // The item is still at the point of release, since its flight home has not advanced by a
        // frame.
        EXPECT_EQ(play->food[c.item]->position(), kTargets[c.target]);
        // While it flies back nothing else can be taken.
        advance(0.5);
        int other = (c.item + 1) % 5;
        // This item is dropped on its own target and would stick if it could be taken, so the lock
        // alone can stop it.
        dragTool(kFood[other], {kTargets[other]});
        EXPECT_FALSE(play->foodDone[other]);
        advance(0.5);
        EXPECT_EQ(play->food[c.item]->position(), kFood[c.item]);
        EXPECT_FALSE(play->frame.touchLock.locked());
        EXPECT_TRUE(pulsing(play->food[c.item]));
    }
    EXPECT_EQ(storedCoins(), 70);
    // An item that has missed can be tried again: item 0, refused above, now sticks.
    dragTool(kFood[0], {kTargets[0]});
    EXPECT_TRUE(play->foodDone[0]);
}

TEST_F(Play1Food, PlacedFoodFliesToItsTargetAndPays) {
    Point nearEdge{kTargets[3].x + 25, kTargets[3].y - 30};  // inside the target box
    dragTool(kFood[3], {nearEdge}, false);
    // The item sticks on the move that brings it over its target, while the finger is still down.
    // Letting go afterwards changes nothing.
    EXPECT_TRUE(play->foodDone[3]);
    EXPECT_FALSE(play->foodHeld());
    EXPECT_FALSE(play->frame.touchLock.locked());  // the next item can be taken at once
    EXPECT_TRUE(log().contains("BTNS"));
    // The sparkle goes to the target's centre ahead of the food, which needs a second to get there
    // from (845, 212).
    EXPECT_EQ(play->sparkle->position(), kTargets[3]);
    up(nearEdge.x, nearEdge.y);
    frames(59);
    EXPECT_TRUE(play->foodTargets[3]->isVisible());
    // Sticking marks the item as done, but the 20 coins are paid on landing, at frame 60. Until
    // then the target also stays visible.
    EXPECT_EQ(storedCoins(), 70);
    frames(1);
    EXPECT_EQ(play->food[3]->position(), kTargets[3]);
    EXPECT_FALSE(play->foodTargets[3]->isVisible());
    EXPECT_EQ(storedCoins(), 90);
    frames(1);  // the burst starts on the next frame
    EXPECT_TRUE(play->sparkle->isActive());
}

// The back key while a placed food still flies: its coins are added as the
// activity leaves, once.
TEST_F(Play1Food, BackWhilePlacedFoodFliesKeepsItsCoinsOnce) {
    dragTool(kFood[3], {kTargets[3]});
    ASSERT_TRUE(play->foodDone[3]);
    // Half of the flight: the item counts as done but has not paid yet.
    frames(30);
    EXPECT_EQ(storedCoins(), 70);
    back();
    EXPECT_EQ(storedCoins(), 90);
    // Runs well past the moment at which the food would have landed, so a second payment would
    // show.
    advance(3.0);
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_EQ(storedCoins(), 90);
}

// The app leaving while a placed food still flies: its coins are on disk at
// once, for a system that ends the app in the background or a quit. Back in
// the foreground the food lands, its coin flies to the counter and nothing
// is paid again; the activity left later adds nothing either.
TEST_F(Play1Food, LeavingTheAppWhilePlacedFoodFliesStoresItsCoinsOnce) {
    struct Case {
        const char* what;
        // A pointer to a member function lets one test body run every way of leaving the app.
        void (Play1Food::*leave)();
        bool returns;
    };
    const Case cases[] = {
        {"quit", &Play1Food::quitApp, false},
        {"background, ended there", &Play1Food::goToBackground, false},
        {"background and back", &Play1Food::goToBackground, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor and each earlier case have left a scene and coins behind, so every case
        // starts from a new activity and a balance of 0.
        director().reset();
        settings().setInt("coin", 0);
        play = startPlay1();
        blowAllMud();
        pickBits({0, 1, 2});
        tapCap();
        openPlate();
        advance(0.4);
        ASSERT_EQ(coinsOnDisk(), 70);
        dragTool(kFood[3], {kTargets[3]});
        ASSERT_TRUE(play->foodDone[3]);
        frames(30);
        EXPECT_EQ(coinsOnDisk(), 70);
        (this->*c.leave)();
        // The 20 coins still in flight are written as the app leaves: 70 + 20 = 90, half a second
        // before the landing.
        EXPECT_EQ(coinsOnDisk(), 90);
        if (!c.returns) continue;
        returnToForeground();
        audio().clear();
        // The flight goes on from where it was. 30 frames ran before leaving and 30 remain, so the
        // food lands on the second of these two steps.
        frames(29);
        EXPECT_TRUE(play->foodTargets[3]->isVisible());
        frames(1);
        EXPECT_FALSE(play->foodTargets[3]->isVisible());  // landed
        // The landing still plays its coin sound and sends the coin off, although the payment was
        // already made on leaving.
        EXPECT_EQ(count("m_coin.mp3"), 1);
        EXPECT_TRUE(play->frame.flyingCoin->isVisible());
        advance(0.6);
        EXPECT_EQ(coinText(), "90");
        EXPECT_EQ(storedCoins(), 90);
        back();
        advance(2.0);
        EXPECT_EQ(runningClass(), "Home");
        // Neither the landing nor going home adds to the 90.
        EXPECT_EQ(coinsOnDisk(), 90);
    }
}

TEST_F(Play1Food, FullPlateClosesTheCloseUpAndShowsTheArrow) {
    for (int i = 0; i < 4; ++i) dragFood(i, kTargets[i]);
    advance(1.5);  // their bursts are over
    EXPECT_FALSE(play->allFoodDone);
    dragTool(kFood[4], {kTargets[4]});
    // Set as soon as the fifth item sticks, a second before it lands.
    EXPECT_TRUE(play->allFoodDone);
    audio().clear();
    // The ending is a chain of timers counted from here: the landing and its sound at frame 60,
    // the close-up closing at 120, the backdrop gone 24 frames later and the arrow 48 frames after
    // the closing.
    frames(59);
    EXPECT_EQ(count("m_sparking.mp3"), 0);
    frames(1);
    EXPECT_EQ(count("m_sparking.mp3"), 1);
    frames(59);
    EXPECT_EQ(count("m_popUp.mp3"), 0);
    EXPECT_TRUE(play->bigPlate->isVisible());
    frames(1);
    EXPECT_EQ(count("m_popUp.mp3"), 1);
    EXPECT_FALSE(play->bigPlate->isVisible());
    for (Sprite* s : play->food) EXPECT_FALSE(s->isVisible());
    // The dish in the scene changes to its other image at the moment the close-up closes.
    EXPECT_EQ(play->dish->imageName(), "p1_plate1.png");
    advance(0.4);
    EXPECT_FLOAT_EQ(play->popupBackdrop->scale(), 0.0f);
    // 24 frames of shrinking and these 23 make 47, one short of the 48 in 0.8 s.
    frames(23);  // 0.8 s after the close-up closed
    EXPECT_FALSE(play->frame.nextArrow->isVisible());
    frames(1);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(count("m_plate.mp3"), 1);
    // 70 from the earlier stages and five items at 20.
    EXPECT_EQ(storedCoins(), 170);
}

TEST_F(Play1Test, BackKeyMidStageGoesHomeAndKeepsEarnedCoins) {
    blowAway({0, 1});
    dragTool(kTweezerHome, {fingerForTip(kBits[0])});  // not yet: mud remains
    advance(1.0);
    back();
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_EQ(storedCoins(), 20);
    advance(1.0);

    // Activities are counted from 0 here, so this opens activity 1 again.
    run(flow::activity(0));
    play = play1();
    EXPECT_EQ(coinText(), "20");
    // The coins outlive the activity but its progress does not: the patch cleared before is back
    // in place and can be rubbed again.
    EXPECT_FALSE(play->mudPatches[0].done);
    EXPECT_EQ(play->mud[0]->position(), kMud[0]);
}

}  // namespace
