// Activity 2: litter into the dustbin, the towel over the stains, the chair
// put together in its close-up, driven through touches.
#include <string>
#include <vector>

#include "Play2Fixture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/common/SceneFlow.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Sprite;

namespace {

// Each test gets a freshly started activity and drives it with touches and counted frames. Sixty
// frames make a second, so a wait is often split into n - 1 frames and one more, to pin the exact
// frame on which something happens.
class Play2Test : public testing_support::Play2Fixture {
protected:
    Play2Test() { play = start(); }
    // Any running action counts, a flight home too, so this says "pulsing" only of a node that is
    // otherwise at rest.
    static bool pulsing(const Node* n) { return n->numberOfRunningActions() > 0; }
    // One flag per part in part order, so a single comparison shows both that the right image
    // appeared and that no other did.
    std::vector<bool> appliedShown() const {
        std::vector<bool> shown;
        for (const Sprite* s : play->chairApplied) shown.push_back(s->isVisible());
        return shown;
    }
    // Points into the running scene. A test that runs another scene has to fetch it again through
    // play2() before the next use.
    Play2* play = nullptr;
};

// Pins the scene as built, before a touch or a frame: child order, the place and look of each
// piece, the zones, and which pieces already move.
TEST_F(Play2Test, BuildsTheSceneInOrder) {
    // Drawing order is by z, then by creation: the whole child list pins both.
    const ActivityFrame& f = play->frame;
    std::vector<Node*> expected = {play->background,  // -1
                                   play->cleanUp.dustbinBack};  // 8
    // Litter and stains share z 9, so only creation order puts the stains after the litter;
    // swapping the two loops in the scene would show up here.
    for (Sprite* s : play->cleanUp.trashItems) expected.push_back(s);  // 9
    for (Sprite* s : play->cleanUp.mudSpots) expected.push_back(s);    // 9
    expected.push_back(play->cleanUp.dustbinFront);                    // 10
    expected.push_back(play->cleanUp.towel);                           // 15
    expected.push_back(play->popupBack);                       // 20
    expected.push_back(play->chairBase);                       // 21
    expected.push_back(play->popupBar);
    for (Sprite* s : play->chairParts) expected.push_back(s);
    for (Sprite* s : play->chairApplied) expected.push_back(s);
    expected.push_back(play->chairHint);
    // The arrow is not a direct child of the scene; the node that holds it is what stands in the
    // child list.
    expected.push_back(f.nextArrow->parent());  // 25
    for (Node* n : std::vector<Node*>{play->sparkle, f.sceneDoneParticle, f.flyingCoin, f.coinPlate,
                                      f.coinParticle, f.coinLabel, f.completePopup})
        expected.push_back(n);  // 50, then 55 and 500
    // Nodes are compared by address, so two children of the same kind that changed places fail
    // too.
    std::vector<Node*> actual;
    for (auto& c : play->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    // The popup starts at scale 0 and grows later, while the bar and the chair start hidden. The
    // hint is visible from the start but has opacity 3 of 255, so it can hardly be seen; its box
    // still serves as the drop zone.
    std::vector<testing_support::NodeExpect> rows = {
        {"background", play->background, "p2_bg.jpg", {548, 320}, -1},
        {"dustbin front", play->cleanUp.dustbinFront, "p3_dustbin2.png", {968, 90}, 10},
        {"dustbin back", play->cleanUp.dustbinBack, "p3_dustbin1.png", {968, 90}, 8},
        {"towel", play->cleanUp.towel, "p1_towel.png", {1388, 160}, 15},
        {"chair", play->chairBase, "p2_chair.png", {548, 320}, 21, nullptr, false},
        {"popup", play->popupBack, "p2_bg_popUp.png", {548, 320}, 20, nullptr, {}, {}, 0.0f},
        {"bar", play->popupBar, "p2_popUp_bar.png", {548, 320}, 21, nullptr, false},
        {"hint", play->chairHint, "p2_chair_apply_1.png", {678, 300}, 21, nullptr, true, 3},
        {"sparkle", play->sparkle, "p_done.plist", {968, 190}, 50},
    };
    // Image names count from 1 and the arrays from 0, so piece 0 uses p2_trash_1.png. Seven names
    // cover the longest list, the litter.
    const std::string n[] = {"1", "2", "3", "4", "5", "6", "7"};
    for (int i = 0; i < Play2::kTrash; ++i)
        rows.push_back(
            {"trash", play->cleanUp.trashItems[i], "p2_trash_" + n[i] + ".png", kTrash[i], 9, nullptr, true});
    for (int i = 0; i < Play2::kMud; ++i)
        rows.push_back(
            {"stain", play->cleanUp.mudSpots[i], "p1_mud_" + n[i] + ".png", kStains[i], 9, nullptr, true, 255});
    for (int i = 0; i < Play2::kParts; ++i) {
        // The scale of 0.8 matters beyond looks, because the pick-up zone is taken from the
        // shrunken part. For part 0 that is 104 by 80 with its corner at (86, 460), which centres
        // on (86 + 52, 460 + 40) = (138, 500), its place.
        rows.push_back({"part", play->chairParts[i], "p2_chair_" + n[i] + ".png", kPartHome[i], 21, nullptr,
                        false, {}, 0.8f});
        rows.push_back({"on the chair", play->chairApplied[i], "p2_chair_apply_" + n[i] + ".png", kChair, 21,
                        nullptr, false});
    }
    testing_support::expectNodeTable(rows);
    EXPECT_FALSE(play->sparkle->isActive());

    // Drop and pick-up zones are taken once: the parts' at their shrunken size.
    EXPECT_EQ(play->chairPartRects[0], Rect(86, 460, 104, 80));
    // A part counts as being on the chair when it is dragged into the hint's box, so moving or
    // resizing the hint image moves the drop zone.
    EXPECT_EQ(play->chairTargetRect, play->chairHint->boundingBox());
    for (int i = 0; i < Play2::kMud; ++i)
        EXPECT_EQ(play->cleanUp.mudPatches[i].area, play->cleanUp.mudSpots[i]->boundingBox());
    // The litter and the hidden parts wobble; the stains wait for their stage.
    for (Sprite* s : play->cleanUp.trashItems) EXPECT_TRUE(pulsing(s));
    for (Sprite* s : play->chairParts) EXPECT_TRUE(pulsing(s));
    for (Sprite* s : play->cleanUp.mudSpots) EXPECT_FALSE(pulsing(s));
    frames(18);  // the parts shrink to 0.7 in 0.3 s, the litter to 0.9 after 0.3 s at 1.0
    EXPECT_FLOAT_EQ(play->cleanUp.trashItems[0]->scale(), 1.0f);
    EXPECT_FLOAT_EQ(play->chairParts[0]->scale(), 0.7f);
    // Another 0.3 s brings the parts back to 0.8 just as the litter reaches its smallest size,
    // 0.9.
    frames(18);
    EXPECT_FLOAT_EQ(play->cleanUp.trashItems[0]->scale(), 0.9f);
    EXPECT_FLOAT_EQ(play->chairParts[0]->scale(), 0.8f);
}

// Seven pieces and four parts at 10 coins each make 110, with one coin sound for each payment. The
// stains add nothing to either number.
TEST_F(Play2Test, FullPlayThroughEarns110CoinsAndShowsTheArrow) {
    playThrough();
    for (int i = 0; i < Play2::kTrash; ++i) EXPECT_TRUE(play->cleanUp.litter.inBin(i));
    EXPECT_TRUE(play->cleanUp.mudPatches.allDone());
    EXPECT_TRUE(play->cleanUp.towelDone);
    EXPECT_TRUE(play->chairDone);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(storedCoins(), 110);
    // The stored total, the frame's own count and the label are three separate values and have to
    // agree.
    EXPECT_EQ(play->frame.coinCount, 110);
    EXPECT_EQ(coinText(), "110");
    EXPECT_EQ(count("m_coin.mp3"), 7 + 4);
    EXPECT_EQ(count("m_items_drop.mp3"), 7);
    EXPECT_EQ(count("m_set.mp3"), 4);

    // One tap asks the host once and hides the arrow.
    tapButton(play->frame.nextArrow);
    EXPECT_EQ(countHost("showSlot3"), 1);
    EXPECT_FALSE(play->frame.nextArrow->isVisible());
}

TEST_F(Play2Test, APieceLetGoOutsideTheBinFliesHomeInHalfASecond) {
    // `other` is the piece tried while `piece` flies home. It must still lie at its place, so the
    // cases use 1, 3 and 4, which this test never bins.
    struct Case { int piece; Point letGo; int other; };
    const Case cases[] = {
        {0, {500, 400}, 1},  // in the middle of the room
        {6, {880, 100}, 3},  // just left of the bin
        {2, {968, 200}, 4},  // above it: the piece hangs over the bin, the finger does not
    };
    int binned = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        // The finger stays down so that the carried position can be read first: a piece hangs 30
        // points above the touch, so a finger at (500, 400) holds it at (500, 430).
        dragTo(kTrash[c.piece], {c.letGo}, false);
        EXPECT_EQ(play->cleanUp.trashItems[c.piece]->position(), Point(c.letGo.x, c.letGo.y + 30));
        up(c.letGo.x, c.letGo.y);
        EXPECT_FALSE(play->cleanUp.litter.inBin(c.piece));

        // While it flies back no other piece can be taken.
        frames(15);
        const int other = c.other;
        // Clearing the sounds here makes the click count below speak only of the second piece.
        audio().clear();
        dragTo(kTrash[other], {kBin});
        EXPECT_EQ(count("m_click.mp3"), 0);
        EXPECT_FALSE(play->cleanUp.litter.inBin(other));
        EXPECT_EQ(play->cleanUp.trashItems[other]->position(), kTrash[other]);

        // The refused drag above used one frame for its move, so 15 + 1 + 13 = 29 frames have
        // passed. The flight ends on the next one, the 30th, which is half a second.
        frames(13);
        EXPECT_NE(play->cleanUp.trashItems[c.piece]->position(), kTrash[c.piece]);
        EXPECT_TRUE(play->frame.touchLock.locked());
        frames(1);
        EXPECT_EQ(play->cleanUp.trashItems[c.piece]->position(), kTrash[c.piece]);
        EXPECT_FALSE(play->frame.touchLock.locked());
        EXPECT_TRUE(pulsing(play->cleanUp.trashItems[c.piece]));

        // From home it goes in as usual.
        binPiece(c.piece);
        EXPECT_TRUE(play->cleanUp.litter.inBin(c.piece));
        // The increment comes before the product, so the piece just binned is already counted: 10,
        // 20, then 30.
        EXPECT_EQ(storedCoins(), 10 * ++binned);
    }
}

// Follows one piece through the 72 frames of kBinning: 12 to drop, 30 to jump out and 30 to fall
// back. The coins come only on the last frame.
TEST_F(Play2Test, APieceOverTheBinDropsInSpinningAndPaysWhenItHasFallen) {
    audio().clear();
    // No release is sent, because it is the move over the bin that drops the piece. By the end of
    // this call it has already left the hand.
    dragTo(kTrash[3], {{700, 150}, kBin}, false);
    EXPECT_TRUE(play->cleanUp.litter.inBin(3));
    EXPECT_FALSE(play->cleanUp.litter.dragging());
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_items_drop.mp3"}));
    EXPECT_TRUE(play->frame.touchLock.locked());
    // Moving on and letting go changes nothing: the piece has left the finger.
    move(300, 300);
    up(300, 300);

    Sprite* piece = play->cleanUp.trashItems[3];
    // 0.2 s takes the piece to the bin's own centre, from where it jumps 180 points up.
    frames(12);
    EXPECT_EQ(piece->position(), Point(968, 90));
    frames(30);  // out of the bin's mouth, grown
    EXPECT_EQ(piece->position(), Point(968, 270));
    EXPECT_FLOAT_EQ(piece->scale(), 1.4f);
    EXPECT_NE(piece->rotation(), 0.0f);
    frames(1);
    EXPECT_EQ(play->sparkle->position(), Point(968, 90));
    EXPECT_TRUE(play->sparkle->isActive());

    // Nothing else starts while it falls.
    dragTo(kTrash[0], {kBin});
    // The one click is still that of the first piece; the sounds have not been cleared since the
    // start of the test.
    EXPECT_EQ(count("m_click.mp3"), 1);
    EXPECT_FALSE(play->cleanUp.litter.inBin(0));

    // 12 + 30 + 1 frames, one more inside the refused drag, and these 27 make 71. The piece lands
    // on frame 72.
    frames(27);
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(count("m_coin.mp3"), 0);
    frames(1);
    EXPECT_FALSE(piece->isVisible());
    EXPECT_EQ(piece->position(), Point(968, 90));
    EXPECT_FLOAT_EQ(piece->scale(), 0.5f);
    EXPECT_EQ(count("m_sparking.mp3"), 2);  // the burst at the top, then the landing
    EXPECT_EQ(storedCoins(), 10);
    EXPECT_FALSE(play->frame.touchLock.locked());
    // Six pieces are still lying about, so the second stage must not begin yet.
    EXPECT_FALSE(play->cleanUp.towelStage);
}

TEST_F(Play2Test, TheTowelWaitsOffScreenUntilTheLastPieceIsIn) {
    const Rect screen{0, 0, 1096, 640};
    // Tries the towel at the screen's right edge and at the place where it will rest later. The
    // second point proves that the resting place does not take a touch before the towel is there.
    auto towelUntouchable = [&] {
        EXPECT_FALSE(play->cleanUp.towel->boundingBox().intersects(screen));
        audio().clear();
        for (Point p : {Point{1096, 160}, kTowelHome}) {
            dragTo(p, {{700, 400}});
            EXPECT_FALSE(play->cleanUp.towelTool.held());
        }
        EXPECT_EQ(play->cleanUp.towel->position(), Point(1388, 160));
        EXPECT_EQ(count("m_click.mp3"), 0);
    };
    towelUntouchable();
    for (int i = 0; i < Play2::kTrash - 1; ++i) binPiece(i);
    towelUntouchable();
    EXPECT_FALSE(play->cleanUp.towelStage);

    // After the last piece the lock stays on for one frame longer than after the others, until the
    // stage begins. That is the extra frame binAllLitter() waits for.
    dragTo(kTrash[6], {kBin});
    advance(kBinning);
    EXPECT_TRUE(play->frame.touchLock.locked());  // until the stage begins
    EXPECT_FALSE(play->cleanUp.towelStage);
    audio().clear();
    frames(1);
    EXPECT_TRUE(play->cleanUp.towelStage);
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_EQ(effects(), std::vector<std::string>{"m_sparking.mp3"});
    for (Sprite* s : play->cleanUp.mudSpots) EXPECT_TRUE(pulsing(s));
    EXPECT_TRUE(pulsing(play->cleanUp.towel));

    // It slides in over 1.2 s and then takes the touch where it rests.
    frames(71);
    EXPECT_NE(play->cleanUp.towel->position(), kTowelHome);
    frames(1);
    EXPECT_EQ(play->cleanUp.towel->position(), kTowelHome);
    down(kTowelHome.x, kTowelHome.y);
    EXPECT_TRUE(play->cleanUp.towelTool.held());
    EXPECT_TRUE(play->frame.touchLock.locked());
    // Taking the towel leaves it at full size, although it was pulsing until then.
    EXPECT_FLOAT_EQ(play->cleanUp.towel->scale(), 1.0f);
    EXPECT_EQ(count("m_click.mp3"), 1);
}

// Starts at the second stage with the towel at rest, 70 coins stored and no sounds recorded.
class Play2Towel : public Play2Test {
protected:
    Play2Towel() {
        binAllLitter();
        audio().clear();
    }
};

// Each rub takes 10 from a stain's opacity of 255: after 22 rubs 35 is left, and the 23rd, which
// leaves 25, finishes the stain and sets it to 0. The sound comes on every fourth rub and keeps
// its count from one stain to the next.
TEST_F(Play2Towel, TheTowelSoundsOnRubs1_5_9OfTheWholeStageAndAStainGoesOnIts23rd) {
    // 23 rubs on the first stain, some moves beside every stain, then the second stain.
    std::vector<Point> moves(23, kStainAlone[0]);
    moves.insert(moves.end(), 3, Point{500, 250});
    moves.insert(moves.end(), 9, kStainAlone[1]);
    down(kTowelHome.x, kTowelHome.y);
    std::vector<int> sounded;
    int rubs = 0;
    for (size_t m = 0; m < moves.size(); ++m) {
        // Moves beside the stains do not advance the count, so the second stain goes on with rub
        // 24.
        const bool onStain = moves[m] != Point{500, 250};
        rubs += onStain;
        const int before = count("m_towel.mp3");
        frames(1);
        // Wiggles by one point as rub() does. There are 23 + 3 + 9 = 35 moves, so the last index
        // is 34, an even number, and the towel ends exactly at the unshifted point compared below.
        move(moves[m].x + float(m % 2), moves[m].y);
        // A sound on a move beside the stains is noted as -1, which makes the list comparison
        // fail.
        if (count("m_towel.mp3") > before) sounded.push_back(onStain ? rubs : -1);
        if (rubs == 22 && onStain && moves[m] == kStainAlone[0]) {
            EXPECT_EQ(play->cleanUp.mudSpots[0]->opacity(), 35);
            EXPECT_FALSE(play->cleanUp.mudPatches[0].done);
        }
    }
    EXPECT_EQ(sounded, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29}));
    // The towel hangs 50 points below the finger, here at (820, 370).
    EXPECT_EQ(play->cleanUp.towel->position(), Point(kStainAlone[1].x, kStainAlone[1].y - 50));

    EXPECT_TRUE(play->cleanUp.mudPatches[0].done);
    EXPECT_EQ(play->cleanUp.mudSpots[0]->opacity(), 0);
    // A finished stain is parked to the right of the 1096-point screen as well as made
    // transparent.
    EXPECT_EQ(play->cleanUp.mudSpots[0]->position(), Point(1448, 320));
    EXPECT_EQ(play->cleanUp.mudSpots[1]->opacity(), 255 - 90);
    EXPECT_FALSE(play->cleanUp.mudPatches[1].done);
    // The sparkle sits on the stain rubbed last, though that one is far from gone.
    EXPECT_EQ(play->sparkle->position(), kStains[1]);
    EXPECT_EQ(storedCoins(), 70);  // stains pay nothing
}

TEST_F(Play2Towel, AGoneStainCheersHalfASecondLater) {
    down(kTowelHome.x, kTowelHome.y);
    rub(kStainAlone[2], 23);
    EXPECT_TRUE(play->cleanUp.mudPatches[2].done);
    EXPECT_EQ(play->sparkle->position(), kStains[2]);
    audio().clear();
    // The 23rd rub was the last move, so these frames count from the moment the stain went:
    // silence for 29, the cheer on the 30th.
    frames(29);
    EXPECT_TRUE(effects().empty());
    frames(1);
    // This check has to stop the test on failure, since the two entries are read by index next.
    ASSERT_EQ(effects().size(), 2u);
    EXPECT_EQ(effects()[0], "m_sparking.mp3");
    // Searching from position 0 only tests how the name begins, so it does not matter which of the
    // random sounds was chosen.
    EXPECT_EQ(effects()[1].rfind("m_random_", 0), 0u) << effects()[1];
    EXPECT_TRUE(play->sparkle->isActive());
    advance(1.0);
    EXPECT_FALSE(play->sparkle->isActive());
}

// The towel stays in the hand through all the cases. No stain is rubbed more than twice, so none
// gets near its 23rd rub and each comparison is a plain step of 10.
TEST_F(Play2Towel, EachRubThinsEveryStainUnderTheFingerAndNothingElse) {
    struct Case { const char* what; Point at; std::vector<int> thinned; };
    // The descriptions number the stains from 1, the expected lists from 0.
    const Case cases[] = {
        {"one stain", kStains[0], {0}},
        {"stains 1 and 2 overlap", {760, 400}, {0, 1}},
        {"stains 3 and 4 overlap", {218, 420}, {2, 3}},
        {"stains 3, 4 and 5 overlap", {273, 420}, {2, 3, 4}},
        {"between the stains", {500, 300}, {}},
        {"over the bin", {968, 90}, {}},
        {"where gone stains wait", {1448, 320}, {}},
    };
    down(kTowelHome.x, kTowelHome.y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> before;
        for (int i = 0; i < Play2::kMud; ++i) before.push_back(play->cleanUp.mudPatches[i].opacity);
        const int counted = play->cleanUp.mudPatches.counter();
        const int sounds = count("m_towel.mp3");
        frames(1);
        move(c.at.x, c.at.y);
        EXPECT_EQ(play->cleanUp.towel->position(), Point(c.at.x, c.at.y - 50));
        std::vector<int> thinned;
        for (int i = 0; i < Play2::kMud; ++i) {
            // The patch holds the opacity that counts, and the sprite must show the same value
            // after every move.
            EXPECT_EQ(play->cleanUp.mudSpots[i]->opacity(), play->cleanUp.mudPatches[i].opacity);
            if (play->cleanUp.mudPatches[i].opacity != before[size_t(i)]) {
                EXPECT_EQ(play->cleanUp.mudPatches[i].opacity, before[size_t(i)] - 10);
                thinned.push_back(i);
            }
        }
        EXPECT_EQ(thinned, c.thinned);
        // The counter grows by 2 for each stain thinned, not for each move: three overlapping
        // stains add 6. One stain rubbed alone needs four moves to add 8, the distance between two
        // sounds.
        EXPECT_EQ(play->cleanUp.mudPatches.counter(), counted + 2 * int(c.thinned.size()));
        // Only silence is checked here. When stains were thinned, whether a sound is due depends
        // on where the counter stands.
        if (c.thinned.empty()) {
            EXPECT_EQ(count("m_towel.mp3"), sounds);
        }
    }
}

TEST_F(Play2Towel, TheTowelLetGoGoesHomeInHalfASecondKeepingTheProgress) {
    down(kTowelHome.x, kTowelHome.y);
    rub(kStainAlone[4], 10);
    up(700, 550);
    EXPECT_FALSE(play->cleanUp.towelTool.held());
    EXPECT_TRUE(play->frame.touchLock.locked());

    // While it flies back it cannot be taken.
    frames(15);
    // The press goes to where the towel is at this moment, so a miss cannot be the reason it is
    // refused.
    const Point midway = play->cleanUp.towel->position();
    audio().clear();
    down(midway.x, midway.y);
    EXPECT_FALSE(play->cleanUp.towelTool.held());
    EXPECT_EQ(count("m_click.mp3"), 0);
    up(midway.x, midway.y);

    // The press above passed no frames, so 15 + 14 + 1 make the 30 of the half second.
    frames(14);
    EXPECT_NE(play->cleanUp.towel->position(), kTowelHome);
    frames(1);
    EXPECT_EQ(play->cleanUp.towel->position(), kTowelHome);
    EXPECT_FALSE(play->frame.touchLock.locked());
    EXPECT_TRUE(pulsing(play->cleanUp.towel));
    EXPECT_EQ(play->cleanUp.mudPatches[4].opacity, 155);

    down(kTowelHome.x, kTowelHome.y);
    // Ten rubs left 155, and 13 more bring it to 25, the same end as 23 rubs in one go.
    rub(kStainAlone[4], 13);
    EXPECT_TRUE(play->cleanUp.mudPatches[4].done);
}

TEST_F(Play2Towel, TheLastStainSendsTheTowelAwayAndOnlyThenTheChairPartsTakeATouch) {
    // The finger is still down afterwards: the last rub itself takes the towel out of the hand and
    // frees the lock, not the release.
    wipe({0, 1, 2, 3, 4}, false);
    EXPECT_TRUE(play->cleanUp.towelDone);
    EXPECT_FALSE(play->cleanUp.towelTool.held());
    EXPECT_FALSE(play->frame.touchLock.locked());
    // Moving on and letting go no longer carries the towel.
    const Point left = play->cleanUp.towel->position();
    move(600, 200);
    up(600, 200);
    EXPECT_EQ(play->cleanUp.towel->position(), left);

    // A part waiting hidden takes no touch: not while the towel leaves, not while the popup grows.
    auto partUntouchable = [&] {
        audio().clear();
        dragTo(kPartHome[0], {kChair});
        EXPECT_FALSE(play->partTools[0].held());
        EXPECT_FALSE(play->partPlaced[0]);
        EXPECT_EQ(count("m_click.mp3"), 0);
    };
    // The refused drag that follows takes one frame, which completes the 90 frames, or 1.5 s, that
    // the towel waits before it leaves.
    frames(89);
    EXPECT_EQ(play->cleanUp.towel->position(), left);
    partUntouchable();
    frames(60);
    EXPECT_EQ(play->cleanUp.towel->position(), Point(1548, 320));
    audio().clear();
    // 126 frames, or 2.1 s, lie between the towel reaching its far point and the popup's sound.
    frames(125);
    EXPECT_EQ(count("m_popUp.mp3"), 0);
    frames(1);
    EXPECT_EQ(count("m_popUp.mp3"), 1);
    frames(15);
    EXPECT_FALSE(play->chairParts[0]->isVisible());
    partUntouchable();
    // 15 + 1 + 14 frames are the half second the popup grows. With the 90, 60 and 126 before, that
    // makes 306 frames, the 5.1 s of kStainsToParts.
    frames(14);
    EXPECT_FLOAT_EQ(play->popupBack->scale(), 1.0f);
    for (Node* n : std::vector<Node*>{play->chairBase, play->popupBar, play->chairHint, play->chairParts[0],
                                      play->chairParts[1], play->chairParts[2], play->chairParts[3]})
        EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(play->chairHint->opacity(), 3);
    EXPECT_EQ(appliedShown(), std::vector<bool>(4, false));

    // The towel is gone for good.
    down(1548, 320);
    EXPECT_FALSE(play->cleanUp.towelTool.held());
    up(1548, 320);
    dragTo(kPartHome[0], {{400, 300}}, false);
    EXPECT_TRUE(play->partTools[0].held());
    EXPECT_FLOAT_EQ(play->chairParts[0]->scale(), 0.8f);
    // A part sits right under the finger, unlike the litter, which hangs above it, and the towel,
    // which hangs below.
    EXPECT_EQ(play->chairParts[0]->position(), Point(400, 300));
    EXPECT_EQ(play->sparkle->position(), Point(548, 320));
}

// Starts with the close-up open and its parts showing, 70 coins stored and no sounds recorded.
class Play2Chair : public Play2Test {
protected:
    Play2Chair() {
        binAllLitter();
        wipeAllStains();
        audio().clear();
    }
};

TEST_F(Play2Chair, PartsGoOnInAnyOrderEachShowingItsOwnImage) {
    const std::vector<int> orders[] = {{2, 0, 3, 1}, {3, 2, 1, 0}};
    bool first = true;
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(order[0]);
        // The second order needs a new scene, because the chair is finished in the first. The old
        // pointer must not be used once the new scene runs.
        if (!first) {
            run(Play2::createScene());
            play = play2();
            binAllLitter();
            wipeAllStains();
        }
        first = false;
        // Stored coins outlast the scene, so the second order starts from a higher total and only
        // the gain of 10 per part is compared.
        const int startCoins = storedCoins();
        std::vector<bool> shown(4, false);
        for (size_t k = 0; k < order.size(); ++k) {
            const int i = order[k];
            audio().clear();
            // With the log emptied for each part, the entry found below must come from this one.
            log().clear();
            // The part goes on while the finger is still down, on the move into the drop zone; the
            // later release adds nothing.
            dragTo(kPartHome[i], {{500, 300}, kChair}, false);
            EXPECT_TRUE(play->partPlaced[i]);
            EXPECT_FALSE(play->partTools[i].held());
            EXPECT_FALSE(play->frame.touchLock.locked());  // the next part can be taken at once
            EXPECT_FALSE(play->chairParts[i]->isVisible());
            shown[size_t(i)] = true;
            EXPECT_EQ(appliedShown(), shown);
            EXPECT_EQ(count("m_set.mp3"), 1);
            EXPECT_TRUE(log().contains("BTNS"));
            EXPECT_EQ(storedCoins(), startCoins + 10 * int(k + 1));
            up(kChair.x, kChair.y);
            // A placed part cannot be taken again.
            audio().clear();
            dragTo(kPartHome[i], {{500, 300}});
            EXPECT_EQ(count("m_click.mp3"), 0);
            EXPECT_EQ(play->chairApplied[i]->position(), kChair);
            frames(30);
        }
        EXPECT_TRUE(play->chairDone);
    }
}

TEST_F(Play2Chair, TheFinishedChairLeavesWithThePopupAndTheArrowFollows) {
    for (int i : {0, 1, 2}) placePart(i);
    dragTo(kPartHome[3], {kChair});
    EXPECT_TRUE(play->chairDone);
    audio().clear();
    // The chair stays on show for 48 frames, 0.8 s from the move that placed the last part, and
    // then everything on the popup vanishes in one frame.
    frames(47);
    EXPECT_TRUE(play->chairBase->isVisible());
    EXPECT_EQ(appliedShown(), std::vector<bool>(4, true));
    frames(1);
    EXPECT_EQ(count("m_popUp.mp3"), 1);
    for (Node* n : std::vector<Node*>{play->chairBase, play->popupBar, play->chairHint})
        EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(appliedShown(), std::vector<bool>(4, false));
    // The popup shrinks for 0.5 s, and 24 frames later the arrow appears. That is 54 frames, or
    // 0.9 s, the second wait in playThrough().
    frames(30);
    EXPECT_FLOAT_EQ(play->popupBack->scale(), 0.0f);
    frames(23);
    EXPECT_FALSE(play->frame.nextArrow->isVisible());
    frames(1);
    EXPECT_TRUE(play->frame.nextArrow->isVisible());
    EXPECT_EQ(storedCoins(), 110);
}

// Parts do not fly home as the litter and the towel do. One let go beside the chair stays held and
// keeps the lock, and this test shows how it can still be finished.
TEST_F(Play2Chair, APartLetGoBesideTheChairStaysHeldAndTheNextDragCarriesItOn) {
    const Point beside{450, 300};
    ASSERT_FALSE(play->chairTargetRect.contains(beside));
    dragTo(kPartHome[1], {beside});
    // Three times as long as the towel's flight home, so a part that was on its way back would
    // have arrived.
    advance(1.5);
    EXPECT_EQ(play->chairParts[1]->position(), beside);
    EXPECT_TRUE(play->partTools[1].held());
    EXPECT_TRUE(play->frame.touchLock.locked());

    // A press on another part takes it not; the move of that touch carries the first.
    audio().clear();
    // The press alone does not move the held part; only the move after it does, and the part then
    // jumps to the finger.
    down(kPartHome[2].x, kPartHome[2].y);
    EXPECT_FALSE(play->partTools[2].held());
    EXPECT_EQ(count("m_click.mp3"), 0);
    EXPECT_EQ(play->chairParts[1]->position(), beside);
    frames(1);
    move(600, 520);
    EXPECT_EQ(play->chairParts[1]->position(), Point(600, 520));
    EXPECT_EQ(play->chairParts[2]->position(), kPartHome[2]);
    up(600, 520);

    // Any later drag anywhere brings it onto the chair.
    dragTo({1000, 100}, {kChair});
    EXPECT_TRUE(play->partPlaced[1]);
    EXPECT_FALSE(play->partPlaced[2]);
    EXPECT_EQ(appliedShown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(play->frame.touchLock.locked());
    placePart(2);
    EXPECT_TRUE(play->partPlaced[2]);
    // Litter 70 and two parts at 10 each.
    EXPECT_EQ(storedCoins(), 70 + 20);

    // A cancelled touch leaves a part as its release does: held where it
    // was, and carried on by the next drag.
    dragTo(kPartHome[3], {beside}, /*release=*/false);
    cancel(beside.x, beside.y);
    advance(1.5);
    EXPECT_EQ(play->chairParts[3]->position(), beside);
    EXPECT_TRUE(play->partTools[3].held());
    EXPECT_TRUE(play->frame.touchLock.locked());
    dragTo({1000, 100}, {kChair});
    EXPECT_TRUE(play->partPlaced[3]);
    // Part 0 is never placed in this test, so the chair stays unfinished and three parts have
    // paid.
    EXPECT_EQ(storedCoins(), 70 + 30);
}

TEST_F(Play2Test, BackKeyMidStageGoesHomeAndKeepsEarnedCoins) {
    for (int i : {0, 1, 2}) binPiece(i);
    // This piece is not in the bin when the scene ends, so it pays nothing and the total stays at
    // 30.
    dragTo(kTrash[3], {{600, 300}}, false);  // a piece in the hand
    back();
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_EQ(storedCoins(), 30);
    advance(1.0);

    // Activities are counted from 0 here, so 1 brings back activity 2.
    run(flow::activity(1));
    play = play2();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(coinText(), "30");
    // Only the coins are kept; the litter lies at its places again, the three pieces already paid
    // for included.
    for (int i = 0; i < Play2::kTrash; ++i) {
        EXPECT_FALSE(play->cleanUp.litter.inBin(i));
        EXPECT_TRUE(play->cleanUp.trashItems[i]->isVisible());
        EXPECT_EQ(play->cleanUp.trashItems[i]->position(), kTrash[i]);
    }
}

}  // namespace
