// Activity selection: buttons popping in, the one choice it takes, the stored
// "character", the loading scene a second later, the back key.
#include "engine/scene/Sprite.h"
#include "MenusFixture.h"

using engine::Point;

namespace {

// Plays through the activity selection on a frame-exact clock: eight buttons grow in one after
// another, the first one hit is taken, its zero-based index is stored as "character", and a second
// later the loading scene replaces this one. Most cases first wait until every button is full
// size, since a button can be hit only where it is currently drawn. The back key leads Home on its
// own path, and one test lets the two paths cross.
class SelectionTest : public testing_support::MenusFixture {};

// The expected layout of one button: foot is the middle of its bottom edge, as the anchor is (0.5,
// 0), and popIn is the delay in seconds before it starts to grow.
struct ButtonRow {
    Point foot;
    double popIn;
};
// Entry i - 1 belongs to button i, and that same zero-based index is what a tap stores.
const ButtonRow kButtons[8] = {
    {{518, 270}, 0.0}, {{808, 270}, 1.0}, {{248, 220}, 1.5}, {{163, 110}, 2.0},
    {{598, 135}, 2.5}, {{798, 30}, 2.7},  {{908, 170}, 2.9}, {{373, 40}, 3.1},
};
// The last button starts at 3.1 s and grows for 1 s, so from 4.1 s on all eight can be tapped at
// full size.
constexpr double kAllFullSize = 4.1;

TEST_F(SelectionTest, AsksTheHostToCacheAnAdvertAtCreation) {
    startSelection();
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"cacheSlot2"});
    // The wait outlasts the whole pop-in, showing that the request is made once and not repeated.
    advance(5.0);
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"cacheSlot2"});
}

TEST_F(SelectionTest, BuildsTheBackgroundAndEightButtonsAtScaleZero) {
    Selection1* s = startSelection();
    engine::Node* bg = findByImage("s1_bg.png");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->position(), Point(548, 320));
    EXPECT_EQ(bg->localZOrder(), 0);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        auto* b = dynamic_cast<engine::Sprite*>(button(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->imageName(), "s1_btn_" + std::to_string(i) + ".png");
        EXPECT_EQ(b->position(), kButtons[i - 1].foot);
        EXPECT_EQ(b->anchorPoint(), Point(0.5f, 0));
        EXPECT_EQ(b->localZOrder(), 1);
        EXPECT_EQ(b->parent(), s);
        EXPECT_FLOAT_EQ(b->scale(), 0);
    }
    EXPECT_FALSE(s->activitySelected || s->backKeyBusy);
}

TEST_F(SelectionTest, EachButtonGrowsOverOneSecondAfterItsDelay) {
    startSelection();
    // Sample every button at its start, half way and its end, in time order.
    struct Sample { int frame, button; float scale; };
    std::vector<Sample> samples;
    for (int i = 0; i < 8; ++i) {
        samples.push_back({at(kButtons[i].popIn), i + 1, 0});
        samples.push_back({at(kButtons[i].popIn + 0.5), i + 1, 0.5f});
        samples.push_back({at(kButtons[i].popIn + 1.0), i + 1, 1});
    }
    // until() can only step forward, so samples must be visited by frame. In button order, button
    // 3's start at frame 90 would be read after button 2's end at frame 120, when it is already
    // half grown. Samples sharing a frame may come in either order.
    std::stable_sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    for (const auto& s : samples) {
        until(s.frame);
        EXPECT_NEAR(button(s.button)->scale(), s.scale, 1e-4) << "button " << s.button << " frame " << s.frame;
    }
}

TEST_F(SelectionTest, InvitesTheChildToChooseAfterOneSecond) {
    startSelection();
    until(at(1.0) - 1);
    EXPECT_TRUE(effects().empty());
    frames(1);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_selection.mp3"});
}

TEST_F(SelectionTest, ChoiceOpensTheLoadingSceneOneSecondLaterThroughAPointEightFade) {
    startSelection();
    until(at(kAllFullSize));
    tapButton(4);
    EXPECT_EQ(effects().back(), "m_click.mp3");
    EXPECT_TRUE(selection()->activitySelected);
    // The choice waits 60 frames: after 59 the selection still runs, and the next frame starts the
    // 48-frame fade.
    frames(59);
    EXPECT_EQ(runningClass(), "Selection1");
    EXPECT_FALSE(director().isFading());
    frames(1);
    EXPECT_EQ(runningClass(), "ProgressClassScene");
    EXPECT_TRUE(director().isFading());
    frames(47);
    EXPECT_TRUE(director().isFading());
    frames(1);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(storedCharacter(), 3);
}

TEST_F(SelectionTest, EveryTouchStopsTheSoundsPlaying) {
    startSelection();
    // The spoken invitation starts on this very frame, so there is a sound for the touch to stop.
    // A miss must leave the choice open and nothing stored.
    until(at(1.0));
    tap(1000, 600);  // on no button
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_EQ(audio().calls().back().what, "stop-effects");
    EXPECT_FALSE(selection()->activitySelected);
    EXPECT_EQ(storedCharacter(), -100);
}

TEST_F(SelectionTest, TwoQuickTapsOnDifferentButtonsTakeOnlyTheFirst) {
    startSelection();
    until(at(kAllFullSize));
    tapButton(1);
    frames(3);
    tapButton(5);
    EXPECT_EQ(storedCharacter(), 0);
    EXPECT_EQ(countEffect("m_click.mp3"), 1);
    EXPECT_EQ(countLog("Ostravin Waffle 0"), 1);
    EXPECT_EQ(countLog("Ostravin Waffle 4"), 0);
    // The second button keeps its pop-in state; only the first is waiting.
    EXPECT_EQ(button(5)->numberOfRunningActions(), 0);
    EXPECT_EQ(button(1)->numberOfRunningActions(), 1);
    advance(1.0);
    EXPECT_EQ(runningClass(), "ProgressClassScene");
}

TEST_F(SelectionTest, TwoFingersTakeOnlyTheFirstHit) {
    startSelection();
    until(at(kAllFullSize));
    // Both centres are read before the first touch, so the second point does not depend on what
    // that touch changes.
    Point b2 = centreOf(button(2)), b6 = centreOf(button(6));
    down(b2.x, b2.y);
    down(b6.x, b6.y);  // a second finger: a new touch began
    up(b6.x, b6.y);
    EXPECT_EQ(storedCharacter(), 1);
    EXPECT_EQ(countEffect("m_click.mp3"), 1);
}

TEST_F(SelectionTest, ButtonStillAtScaleZeroCannotBeHit) {
    startSelection();
    until(at(0.5));
    ASSERT_FLOAT_EQ(button(2)->scale(), 0);
    // 60 points above button 2's foot at (808, 270). At scale zero its box has no area there, and
    // the miss does not use up the choice: the same point works once the button has grown.
    tap(808, 330);  // where button 2 will be
    EXPECT_FALSE(selection()->activitySelected);
    EXPECT_EQ(countEffect("m_click.mp3"), 0);
    EXPECT_EQ(storedCharacter(), -100);
    until(at(2.0));  // full size now
    tap(808, 330);
    EXPECT_EQ(storedCharacter(), 1);
}

TEST_F(SelectionTest, ButtonTappedWhileGrowingStopsAtItsSize) {
    startSelection();
    until(at(0.5));
    tap(518, 290);  // button 1, half grown
    EXPECT_EQ(storedCharacter(), 0);
    // 0.9 s is long enough for an unstopped growth to finish, yet short of the 1 s at which the
    // loading scene takes over. After that, selection() would be null and button() could not be
    // read.
    advance(0.9);
    EXPECT_NEAR(button(1)->scale(), 0.5, 1e-4);
}

TEST_F(SelectionTest, SpotCoveredByTwoButtonsGoesToTheLowerNumbered) {
    struct Pair { int lower, upper; };
    // Buttons whose boxes overlap at full size; a touch in the shared area has to go to the lower
    // number.
    for (Pair pair : {Pair{2, 7}, Pair{3, 4}}) {
        SCOPED_TRACE(std::to_string(pair.lower) + "/" + std::to_string(pair.upper));
        director().reset();
        // Overwrites the previous round's result, so a tap that stores nothing cannot pass on an
        // old value.
        settings().setInt("character", -100);
        startSelection();
        until(at(kAllFullSize));
        engine::Rect a = button(pair.lower)->boundingBox(), b = button(pair.upper)->boundingBox();
        ASSERT_TRUE(a.intersects(b)) << "the pack's buttons no longer overlap";
        // The centre of the overlap: the larger of the two minimums and the smaller of the two
        // maximums bound it on each axis.
        Point spot{(std::max(a.minX(), b.minX()) + std::min(a.maxX(), b.maxX())) / 2,
                   (std::max(a.minY(), b.minY()) + std::min(a.maxY(), b.maxY())) / 2};
        ASSERT_TRUE(a.contains(spot) && b.contains(spot));
        tap(spot.x, spot.y);
        EXPECT_EQ(storedCharacter(), pair.lower - 1);
    }
}

TEST_F(SelectionTest, BackKeyReturnsHomeAndIsThenBusyForOneSecond) {
    startSelection();
    frames(30);
    back();
    EXPECT_EQ(effects().back(), "m_click.mp3");
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_TRUE(director().isFading());
    advance(1.0);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(runningClass(), "Home");
}

TEST_F(SelectionTest, BackKeyPressesWithinOneSecondCountOnce) {
    Selection1* s = startSelection();
    // Called on the layer directly and with no frame between, because the first press already
    // makes Home the running scene.
    s->onKeyReleased(engine::kKeyBack);
    s->onKeyReleased(engine::kKeyBack);
    s->onKeyReleased(4);
    EXPECT_EQ(countEffect("m_click.mp3"), 1);
    EXPECT_TRUE(s->backKeyBusy);
}

// The back key replaces the scene at once; the choice's own replacement comes
// a second after the tap, during that fade, and wins as the later one.
TEST_F(SelectionTest, BackKeyAfterAChoiceIsOvertakenByTheLoadingScene) {
    startSelection();
    until(at(kAllFullSize));
    tapButton(3);
    frames(30);
    back();
    EXPECT_EQ(runningClass(), "Home");
    // 30 + 29 frames after the tap the choice is still waiting; frame 60 brings the loading scene.
    frames(29);
    EXPECT_EQ(runningClass(), "Home");
    frames(1);  // one second after the tap
    EXPECT_EQ(runningClass(), "ProgressClassScene");
    // The stack still holds a single scene, so the loading scene replaced Home rather than being
    // pushed over it. Home, which was itself fading in, is now the one going out.
    ASSERT_EQ(director().sceneStack().size(), 1u);
    ASSERT_NE(director().outgoingScene(), nullptr);
    EXPECT_STREQ(director().outgoingScene()->mainLayer()->className(), "Home");
    advance(0.8);
    EXPECT_FALSE(director().isFading());
    // With the 0.8 s above this reaches 8.4 s of the loading scene, past its opening at 6.8 s and
    // the fade after it. Button 3 stored index 2, hence Play3.
    advance(6.8 + 0.8);
    EXPECT_EQ(runningClass(), "Play3");
}

class SelectionEachButton : public testing_support::MenusFixture,
                            public ::testing::WithParamInterface<int> {};

TEST_P(SelectionEachButton, StoresItsIndexAndLogsIt) {
    int i = GetParam();
    startSelection();
    // Waits for just this button to finish, so the early ones are tapped while later ones are
    // still growing or at scale zero.
    until(at(kButtons[i - 1].popIn + 1.0));
    ASSERT_FLOAT_EQ(button(i)->scale(), 1);
    // Drops what was logged while starting, since the whole log is compared with the single line
    // of the tap.
    log().clear();
    tapButton(i);
    EXPECT_EQ(storedCharacter(), i - 1);
    EXPECT_EQ(logLines(), std::vector<std::string>{"Ostravin Waffle " + std::to_string(i - 1)});
    EXPECT_EQ(countEffect("m_click.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SelectionEachButton, ::testing::Range(1, 9));

}  // namespace
