// The activity mechanics on their own, on sprites in an empty scene: the
// rubbed patches, the dragged tool, the drop targets, the close-up, the praise.
#include <optional>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/activities/CloseUp.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/DropTargets.h"
#include "game/activities/Praise.h"
#include "game/activities/RubPatches.h"
#include "support/GameFixture.h"

using engine::Point;
using engine::Rect;
using engine::Sprite;

namespace {

// Each test builds its mechanic directly, calls it by hand and lets time pass with frames() or
// advance() at 60 frames a second. A duration is pinned from both sides: one frame short nothing
// has happened yet, and one frame later it has.
class MechanicsTest : public testing_support::GameFixture {
protected:
    MechanicsTest() { runEmptyScene(); }
    // A 100 x 100 sprite centred on `at` (the placeholder's size is not relied on).
    Sprite* square(Point at) {
        // The image does not matter here. The content size set next decides the hit area: a square
        // at (500, 300) covers x 450 to 550 and y 250 to 350.
        Sprite* s = add(Sprite::create("p1_mud_1.png"));
        s->setContentSize({100, 100});
        s->setPosition(at);
        return s;
    }
    int effectCount(const std::string& file) const {
        int n = 0;
        // The comparison binds tighter than the addition, so each match adds 1 and each mismatch
        // 0.
        for (const auto& e : effects()) n += e == file;
        return n;
    }
};

TEST_F(MechanicsTest, ARubOverTwoOverlappingPatchesThinsBothAndCountsTwice) {
    // In order: opacity lost per move, the opacity under which a patch goes, the count added per
    // rubbed patch, the sound interval, whether the sound is tested before counting, the sound,
    // and the place where removed patches wait.
    RubPatches patches({10, 30, 2, 10, false, "m_dryer.mp3", {1448, 320}});
    patches.add(square({500, 300}));
    patches.add(square({560, 300}));
    // The squares span x 450 to 550, 510 to 610 and 850 to 950, so a rub at x = 530 meets the
    // first two and misses this one.
    patches.add(square({900, 300}));
    std::vector<int> rubbed;
    // The callback hears of each patch the move touches, while the returned list holds the patches
    // that went on that move. That is why the loop below expects empty lists although both patches
    // are still being thinned.
    patches.rub({530, 300}, [&](int i) { rubbed.push_back(i); });
    EXPECT_EQ(rubbed, (std::vector<int>{0, 1}));
    EXPECT_EQ(patches[0].opacity, 245);
    EXPECT_EQ(patches[1].opacity, 245);
    EXPECT_EQ(patches[2].opacity, 255);
    EXPECT_EQ(patches[0].node->opacity(), 245);
    // Two patches at 2 each: the counter grows per patch rubbed, not per move.
    EXPECT_EQ(patches.counter(), 4);

    // 22 more moves: 255 - 230 = 25 is below 30, so both go on the 23rd.
    for (int i = 0; i < 21; ++i) EXPECT_TRUE(patches.rub({530, 300}).empty());
    EXPECT_EQ(patches.rub({530, 300}), (std::vector<int>{0, 1}));
    for (int i : {0, 1}) {
        EXPECT_TRUE(patches[i].done);
        EXPECT_EQ(patches[i].node->opacity(), 0);
        EXPECT_EQ(patches[i].node->position(), Point(1448, 320));
        EXPECT_TRUE(patches[i].area.contains({1448, 320}));  // refreshed where it waits
    }
    EXPECT_FALSE(patches.allDone());
    // Parked patches are never rubbed again, not even where they wait.
    const int counted = patches.counter();
    // The point lies inside both refreshed areas, so the empty result comes from the done flag and
    // not from a miss. The counter must stay put too, or parked patches would shift the spacing of
    // the sound.
    EXPECT_TRUE(patches.rub({1448, 320}).empty());
    EXPECT_EQ(patches.counter(), counted);
    EXPECT_EQ(patches[0].opacity, 0);
}

TEST_F(MechanicsTest, TheRubSoundIsSpacedByTheSharedCounter) {
    // With `handedIn` set the activity's own counter, already at that value, is used.
    struct Case { const char* what; RubStyle style; std::vector<int> soundedMoves; std::optional<int> handedIn = {}; };
    // One patch adds 2 per move, so an interval of 10 sounds every 5 moves. Testing first makes
    // move 1 sound, because 0 is a multiple of 8. In the last case the counter stays even, so 225
    // and 235 are never reached and the gap is again 5 moves.
    const Case cases[] = {
        // Counted first, then every multiple of 10: moves 5, 10, 15.
        {"after counting", {10, 30, 2, 10, false, "m_dryer.mp3", {1448, 320}}, {5, 10, 15}},
        // Tested before counting, every multiple of 8: moves 1, 5, 9, 13.
        {"before counting", {10, 30, 2, 8, true, "m_towel.mp3", {1448, 320}}, {1, 5, 9, 13}},
        // Carried on from 222: 230, 240, 250 are multiples of 5 after moves 4, 9, 14.
        {"handed in", {10, 30, 2, 5, false, "m_towel.mp3", {1448, 320}}, {4, 9, 14}, 222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio().clear();
        int activityCounter = c.handedIn.value_or(0);
        // A null pointer makes the patches count for themselves; the check on activityCounter
        // after the loop shows that the local then stays 0. The local is declared first, so it
        // outlives the patches that point to it.
        RubPatches patches(c.style, c.handedIn ? &activityCounter : nullptr);
        patches.add(square({300, 300}));
        std::vector<int> sounded;
        for (int move = 1; move <= 15; ++move) {
            const size_t before = effects().size();
            patches.rub({300, 300});
            // A longer effect list after the move means this move sounded. The count by file name
            // further down then proves that it was the style's own sound.
            if (effects().size() > before) sounded.push_back(move);
        }
        EXPECT_EQ(sounded, c.soundedMoves);
        EXPECT_EQ(effectCount(c.style.sound), int(c.soundedMoves.size()));
        EXPECT_EQ(patches.counter(), c.handedIn.value_or(0) + 30);
        EXPECT_EQ(activityCounter, c.handedIn ? *c.handedIn + 30 : 0);
    }
}

TEST_F(MechanicsTest, AToolLetGoFliesHomeAndOnlyThenOpensTheLock) {
    TouchLock lock;
    Sprite* s = square({138, 505});
    s->setScale(0.9f);
    // The grip holds the drawing offset from the finger, the working offset, the scale while held
    // and the seconds for the flight home. The sprite starts at 0.9, so the check for 1.0 shows
    // that taking it sets the scale.
    DraggedTool tool(s, {138, 505}, {{0, -50}, {-100, 0}, 1.0f, 1.0}, &lock);
    tool.take("m_click.mp3");
    EXPECT_TRUE(tool.held());
    EXPECT_TRUE(lock.locked());
    EXPECT_FLOAT_EQ(s->scale(), 1.0f);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3"}));

    EXPECT_EQ(tool.follow({600, 300}), Point(500, 300));  // works 100 left of the finger
    EXPECT_EQ(s->position(), Point(600, 250));            // drawn 50 below it

    int arrived = 0;
    tool.goHome([&] { ++arrived; });
    EXPECT_FALSE(tool.held());
    // The flight lasts 1.0 s, which is 60 frames, so this stops one frame before arrival.
    frames(59);
    EXPECT_TRUE(lock.locked());  // nothing else can be taken while it flies
    EXPECT_EQ(arrived, 0);
    frames(1);
    EXPECT_EQ(s->position(), Point(138, 505));
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(lock.locked());

    // Finished: the lock opens at once; leaving waits, moves, then reports.
    tool.take(nullptr);
    // Unlike goHome(), finish() frees the lock without waiting for a flight, so another tool can
    // be taken while this one is still leaving.
    tool.finish();
    EXPECT_FALSE(lock.locked());
    bool gone = false;
    tool.leave(1.5, {1548, 320}, 1.0, [&] { gone = true; });
    // A wait of 1.5 s and a move of 1.0 s make 150 frames; this runs 149 of them.
    advance(2.5 - 1.0 / 60);
    EXPECT_FALSE(gone);
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(s->position(), Point(1548, 320));
}

TEST_F(MechanicsTest, AnItemSticksOnlyOnItsOwnTarget) {
    DropTargets targets;
    targets.add(Rect{700, 300, 60, 60}, {730, 330});
    // The first area spans x 700 to 760 and this one 740 to 800, so x = 750 lies in both, 710 in
    // the first alone and 790 in the second alone.
    targets.add(Rect{740, 300, 60, 60}, {770, 330});  // overlaps the first
    struct Case { int item; Point at; bool sticks; };
    const Case cases[] = {
        {0, {710, 310}, true},   // its own
        {1, {710, 310}, false},  // the neighbour's only
        {0, {750, 310}, true},   // where both overlap
        {1, {750, 310}, true},
        {0, {790, 310}, false},  // the neighbour's only
        {2, {710, 310}, false},  // no such item
        {-1, {710, 310}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // An index outside the list, such as 2 or -1, is refused and not looked up.
        EXPECT_EQ(targets.accepts(c.item, c.at), c.sticks);
    }
    Sprite* s = square({100, 100});
    bool settled = false;
    // The item ends on the target's own point, not on the corner or centre of some drop position,
    // and the callback runs on arrival.
    targets.settle(1, s, 1.0, [&] { settled = true; });
    frames(60);
    EXPECT_TRUE(settled);
    EXPECT_EQ(s->position(), Point(770, 330));
}

TEST_F(MechanicsTest, ACloseUpShowsItsNodesAtOnceOrWhenGrownAndHidesThemOnClosing) {
    for (CloseUp::Show when : {CloseUp::Show::AtOnce, CloseUp::Show::WhenGrown}) {
        const bool atOnce = when == CloseUp::Show::AtOnce;
        SCOPED_TRACE(atOnce ? "at once" : "when grown");
        CloseUp closeUp;
        Sprite* backdrop = square({548, 320});
        Sprite* item = square({300, 300});
        closeUp.setBackdrop(backdrop);
        closeUp.add(item);
        // Handing the nodes over is enough to prepare them: the backdrop shrinks to nothing and
        // the item is hidden before anything opens.
        EXPECT_FLOAT_EQ(backdrop->scale(), 0);
        EXPECT_FALSE(item->isVisible());

        bool opened = false;
        closeUp.open(0.5, when, [&] { opened = true; });
        EXPECT_EQ(item->isVisible(), atOnce);
        // With AtOnce the callback runs inside open(), while the backdrop is still growing. With
        // WhenGrown it waits for frame 30, the end of the 0.5 s.
        EXPECT_EQ(opened, atOnce);
        frames(29);
        EXPECT_EQ(item->isVisible(), atOnce);
        frames(1);
        EXPECT_FLOAT_EQ(backdrop->scale(), 1);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(opened);
        EXPECT_TRUE(closeUp.isOpen());

        closeUp.close(0.4);
        EXPECT_FALSE(item->isVisible());
        // Closing takes effect at once for the items and for isOpen(); the backdrop alone needs
        // the 0.4 s, or 24 frames, to shrink.
        EXPECT_FALSE(closeUp.isOpen());
        frames(24);
        EXPECT_FLOAT_EQ(backdrop->scale(), 0);
    }
}

TEST_F(MechanicsTest, ACheerWaitsHalfASecondThenPraisesAndStops) {
    auto particles = engine::ParticleSystem::create("p_done.plist");
    engine::ParticleSystem* sparkle = add(particles);
    // Stopped first, so that an active sparkle later can only come from the cheer.
    sparkle->stopSystem();
    Praise praise(sparkle);
    // The cheer is drawn from three sounds, so several rounds give each a chance to turn up. They
    // also show that one Praise can be used again after its sparkle has stopped.
    for (int round = 0; round < 6; ++round) {
        audio().clear();
        praise.cheerAt({718, 270});
        // The sparkle moves immediately; the sounds and the burst wait for frame 30.
        EXPECT_EQ(sparkle->position(), Point(718, 270));
        frames(29);
        EXPECT_TRUE(effects().empty());
        frames(1);
        ASSERT_EQ(effects().size(), 2u);
        EXPECT_EQ(effects()[0], "m_sparking.mp3");
        const std::string cheer = effects()[1];
        EXPECT_TRUE(cheer == "m_random_1.mp3" || cheer == "m_random_2.mp3" || cheer == "m_random_3.mp3")
            << cheer;
        EXPECT_TRUE(sparkle->isActive());
        frames(60);
        EXPECT_FALSE(sparkle->isActive());
    }
}

}  // namespace
