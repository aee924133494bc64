// The frame every activity shares: coin counter and reward, next arrow,
// completion popup buttons and the back key; shown on activity 1.
#include "Play1Fixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/common/SceneFlow.h"

using engine::Point;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own and a base for the
// parameterized popup tests below.
class ActivityFrameTest : public testing_support::Play1Fixture {};

TEST_F(ActivityFrameTest, BuildsTheFrameWithActivityOneValues) {
    // Must be stored before the scene starts: the label and coinCount checked below are expected
    // to show it from the first moment.
    settings().setInt("coin", 35);
    Play1* play = startPlay1();
    ActivityFrame& f = play->frame;
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"cacheSlot3"});

    // The popup waits hidden 600 points above the place (548, 320) where it comes to rest after
    // the arrow is tapped.
    EXPECT_EQ(f.completePopup->position(), Point(548, 920));
    EXPECT_FALSE(f.completePopup->isVisible());
    EXPECT_EQ(f.completePopup->localZOrder(), 500);
    EXPECT_EQ(f.nextArrow->position(), Point(1010, 560));
    EXPECT_FALSE(f.nextArrow->isVisible());
    // The arrow's place in the drawing order is set on its parent, so the parent is checked here.
    EXPECT_EQ(f.nextArrow->parent()->localZOrder(), 25);
    EXPECT_EQ(f.coinPlate->position(), Point(548, 590));
    EXPECT_EQ(f.coinLabel->position(), Point(573, 588));
    EXPECT_EQ(f.coinLabel->localZOrder(), 55);
    EXPECT_EQ(f.coinLabel->string(), "35");
    EXPECT_EQ(f.coinCount, 35);
    EXPECT_FALSE(f.sceneDoneParticle->isActive());
    EXPECT_FALSE(f.coinParticle->isActive());
    EXPECT_FALSE(f.flyingCoin->isVisible());
    EXPECT_EQ(f.flyingCoin->imageName(), "c_coin.png");
    EXPECT_EQ(f.coinPlate->imageName(), "c_coin_menu.png");
    EXPECT_EQ(f.completePopup->imageName(), "c_complete.png");
    EXPECT_EQ(f.sceneDoneParticle->fileName(), "p_scene_done.plist");
    EXPECT_EQ(f.coinParticle->fileName(), "p_coin.plist");
    // The members have different pointer types, and the casts give the braced list a single
    // element type.
    for (engine::Node* n : {(engine::Node*)f.sceneDoneParticle, (engine::Node*)f.flyingCoin,
                            (engine::Node*)f.coinPlate, (engine::Node*)f.coinParticle})
        EXPECT_EQ(n->localZOrder(), 50);

    // The popup's five buttons sit in one menu inside the popup, in its own coordinates.
    struct Button { engine::MenuItemImage* item; const char* image; Point pos; };
    const Button buttons[] = {
        {f.homeButton, "c_home.png", {438, 400}},
        {f.rateButton, "c_rate_us.png", {658, 400}},
        {f.replayButton, "c_play_again.png", {438, 285}},
        {f.nextButton, "c_next.png", {658, 285}},
        {f.moreButton, "c_more_games.png", {548, 165}},
    };
    engine::Node* popupMenu = f.homeButton->parent();
    ASSERT_NE(popupMenu, nullptr);
    EXPECT_EQ(popupMenu->parent(), f.completePopup);
    EXPECT_EQ(popupMenu->localZOrder(), 500);
    EXPECT_EQ(popupMenu->position(), Point(0, 0));
    // Stops the test on a wrong count, because the loop below indexes five children.
    ASSERT_EQ(popupMenu->children().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(buttons[i].image);
        // The table is in child order, so this also fixes the order in which the buttons were
        // added.
        EXPECT_EQ(popupMenu->children()[i].get(), buttons[i].item);
        EXPECT_EQ(buttons[i].item->normalImageName(), buttons[i].image);
        EXPECT_EQ(buttons[i].item->position(), buttons[i].pos);
    }

    // The arrow swings 10 points right and back every 0.6 s.
    advance(0.3);
    // Halfway through the 0.6 s cycle the arrow is at its right end, 1010 + 10; after another 0.3
    // s it is back at 1010.
    EXPECT_FLOAT_EQ(f.nextArrow->position().x, 1020);
    advance(0.3);
    EXPECT_FLOAT_EQ(f.nextArrow->position().x, 1010);
}

TEST_F(ActivityFrameTest, AFreshInstallShowsZeroCoins) {
    startPlay1();
    EXPECT_EQ(coinText(), "0");
    EXPECT_EQ(frame().coinCount, 0);
}

TEST_F(ActivityFrameTest, TwoRewardsWithinHalfASecondShareTheFlyingCoin) {
    startPlay1();
    frame().reward(10);
    EXPECT_EQ(storedCoins(), 10);  // stored at once
    EXPECT_TRUE(frame().flyingCoin->isVisible());
    advance(0.25);
    frame().reward(10);
    EXPECT_EQ(storedCoins(), 20);
    EXPECT_EQ(count("m_coin.mp3"), 2);

    advance(0.25);  // the first flight lands: older total, coin hidden mid second flight
    EXPECT_EQ(coinText(), "10");
    EXPECT_FALSE(frame().flyingCoin->isVisible());
    advance(0.25);
    EXPECT_EQ(coinText(), "20");
    EXPECT_FALSE(frame().flyingCoin->isVisible());
    EXPECT_EQ(frame().coinCount, 20);
}

TEST_F(ActivityFrameTest, ArrowTapCelebratesOnceAndDropsThePopup) {
    startPlay1();
    frame().showNextArrow();
    // Clears the sounds recorded so far, so the exact comparison below starts with the tap.
    audio().clear();
    tapButton(frame().nextArrow);
    EXPECT_FALSE(frame().nextArrow->isVisible());
    EXPECT_EQ(countHost("showSlot3"), 1);
    std::vector<std::string> expected{"m_click.mp3"};
    EXPECT_EQ(effects(), expected);
    // The click sounds within the tap itself, but the celebration starts only on the next frame.
    frames(1);
    expected.push_back("m_scene_done.mp3");
    EXPECT_EQ(effects(), expected);
    EXPECT_TRUE(frame().sceneDoneParticle->isActive());

    // A second tap where the arrow was does nothing.
    tapButton(frame().nextArrow);
    frames(1);
    EXPECT_EQ(countHost("showSlot3"), 1);
    EXPECT_EQ(count("m_scene_done.mp3"), 1);

    // By now the burst has ended and the popup is showing; the further 2.2 s let it finish its
    // drop.
    advance(1.5);
    EXPECT_TRUE(frame().completePopup->isVisible());
    EXPECT_FALSE(frame().sceneDoneParticle->isActive());
    advance(2.2);
    EXPECT_EQ(frame().completePopup->position(), Point(548, 320));
}

TEST_F(ActivityFrameTest, BackKeyDuringThePopupsDropLeavesForHomeAtOnce) {
    startPlay1();
    frame().showNextArrow();
    tapButton(frame().nextArrow);
    advance(2.0);  // the popup is on its way down
    ASSERT_TRUE(frame().completePopup->isVisible());
    audio().clear();
    back();
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_TRUE(director().isFading());
    // Only the first sound is checked, so others may follow the click.
    EXPECT_EQ(effects().front(), "m_click.mp3");
}

TEST_F(ActivityFrameTest, BackKeyIsIgnoredForOneSecondAfterAPress) {
    Play1* play = startPlay1();
    // Watches the layer without keeping it alive. The raw pointer is usable only while the fade
    // still holds the old scene.
    engine::WeakPtr<engine::Layer> first(play);
    back();
    EXPECT_TRUE(play->frame.backKeyBusy);
    // The fade swallows input, so ask the frame directly while it rests.
    audio().clear();
    play->frame.onKeyReleased(engine::kKeyBack);
    EXPECT_TRUE(effects().empty());
    advance(0.5);
    // Guards the raw pointer: if the old layer were already gone, the calls below would use freed
    // memory.
    ASSERT_FALSE(first.expired());
    play->frame.onKeyReleased(engine::kKeyBack);
    EXPECT_TRUE(effects().empty());
    play->frame.onKeyReleased(3);  // not the back key
    EXPECT_TRUE(effects().empty());
}

// Where each popup button leads, and whether the popup stays.
struct PopupCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // characters GoogleTest accepts there.
    const char* name;
    // A pointer to member, because the cases are built before any frame exists; each test applies
    // it to its own live frame.
    engine::MenuItemImage* ActivityFrame::*button;
    const char* scene;        // class running after the tap
    bool replaced;            // a fade to a new scene
    const char* hostMessage;  // sent at once by the tap or the new scene, or null
};

class PopupButtons : public ActivityFrameTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupButtons, LeadWhereTheyShould) {
    const PopupCase& c = GetParam();
    Play1* play = startPlay1();
    engine::WeakPtr<engine::Layer> before(play);
    openCompletionPopup();
    // Starting the activity has already sent a message, so the checks below count from here
    // instead of from zero.
    size_t sent = host().messages.size();
    audio().clear();
    tapButton(frame().*c.button);
    EXPECT_EQ(effects().front(), "m_click.mp3");
    // The new scene counts as the running one from the tap on, while the fade is still in
    // progress.
    EXPECT_EQ(runningClass(), c.scene);
    EXPECT_EQ(director().isFading(), c.replaced);
    if (c.hostMessage) {
        // Exactly one message may follow the tap, whether the button or the new scene sends it.
        ASSERT_EQ(host().messages.size(), sent + 1);
        EXPECT_EQ(hostMessages().back(), c.hostMessage);
    } else {
        EXPECT_EQ(host().messages.size(), sent);
    }
    if (c.replaced) {
        // Replay goes from Play1 to Play1, so the class name cannot show the change; only the
        // layer's identity can.
        EXPECT_NE(layer(), before.get());
        advance(1.0);
        EXPECT_FALSE(director().isFading());
        // Once the fade is over nothing may still own the old layer; a leaked reference to it
        // would show up here.
        EXPECT_TRUE(before.expired());
    } else {
        // Rating and more games only send a message to the host: the same layer keeps running and
        // its popup stays open.
        EXPECT_EQ(layer(), before.get());
        EXPECT_TRUE(play->frame.completePopup->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ActivityFrame, PopupButtons,
    ::testing::Values(PopupCase{"home", &ActivityFrame::homeButton, "Home", true, nullptr},
                      PopupCase{"again", &ActivityFrame::replayButton, "Play1", true, "cacheSlot3"},
                      PopupCase{"next", &ActivityFrame::nextButton, "Selection1", true, "cacheSlot2"},
                      PopupCase{"rate", &ActivityFrame::rateButton, "Play1", false, "rateUs"},
                      PopupCase{"more", &ActivityFrame::moreButton, "Play1", false, "moreGames"}),
    [](const ::testing::TestParamInfo<PopupCase>& i) { return std::string(i.param.name); });

TEST_F(ActivityFrameTest, PlayAgainRestartsTheStagesAndKeepsEarnedCoins) {
    startPlay1();
    blowAway({0, 1});
    // The two patches earn 20 coins together, the total the restarted activity has to show.
    EXPECT_EQ(storedCoins(), 20);
    openCompletionPopup();
    tapButton(frame().replayButton);
    advance(1.0);
    // Fetched again because the restart replaced the layer; the pointer from the first start is
    // not reused.
    Play1* again = play1();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->frame.coinCount, 20);
    EXPECT_EQ(coinText(), "20");
    // The two patches blown away before must be whole again, and the mud and dryer back at their
    // starting places.
    EXPECT_FALSE(again->mudPatches[0].done);
    EXPECT_EQ(again->mudPatches[1].opacity, 255);
    EXPECT_EQ(again->mud[0]->position(), Point(718, 270));
    EXPECT_EQ(again->dryer->position(), Point(133, 485));
    // One message for each start of the activity: the first and the replay.
    EXPECT_EQ(countHost("cacheSlot3"), 2);
}

TEST_F(ActivityFrameTest, ActivityRegistryOpensPlay1AtIndexZero) {
    // The scene is only built and inspected here, never run.
    auto scene = flow::activity(0);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->mainLayer(), nullptr);
    EXPECT_STREQ(scene->mainLayer()->className(), "Play1");
    // The class name is just text the layer reports; the cast confirms its real type.
    EXPECT_NE(dynamic_cast<Play1*>(scene->mainLayer()), nullptr);
}

}  // namespace
