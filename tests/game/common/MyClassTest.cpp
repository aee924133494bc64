// The shared activity effects: blink, sparkle, completion popup, coins, store popups.
#include <set>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "support/GameFixture.h"

using engine::Point;

namespace {

class MyClassTest : public testing_support::GameFixture {
protected:
    MyClassTest() { runEmptyScene(); }
};

TEST_F(MyClassTest, EyeBlinkRunsADoubleBlinkEveryPointSixteenSeconds) {
    // Starting from a third image makes the first switch to the open eyes count as a change too.
    auto* eyes = add(engine::Sprite::create("h_bg.png"));  // neither of the two images
    MyClass::eyeOpenClose(eyes, std::string("h_eyes_open.png"), std::string("h_eyes_closed.png"));

    // Frame numbers at which the image changes, over two cycles.
    std::vector<std::pair<int, std::string>> changes;
    std::string shown = eyes->imageName();
    // One cycle is 96 frames: open for 12, closed for 12, open for 60, closed for 12. Two cycles
    // end at frame 192, where the third one opens the eyes again.
    for (int f = 1; f <= 192; ++f) {
        frames(1);
        if (eyes->imageName() != shown) {
            shown = eyes->imageName();
            changes.push_back({f, shown});
        }
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "h_eyes_open.png"},  {12, "h_eyes_closed.png"},  {24, "h_eyes_open.png"},
        {84, "h_eyes_closed.png"}, {96, "h_eyes_open.png"},  {108, "h_eyes_closed.png"},
        {120, "h_eyes_open.png"}, {180, "h_eyes_closed.png"}, {192, "h_eyes_open.png"},
    };
    EXPECT_EQ(changes, expected);
}

TEST_F(MyClassTest, SparkingWithFiveSoundsNeverPlaysTheOthers) {
    auto* particle = add(engine::ParticleSystem::create("p_done.plist"));
    std::set<std::string> praise;
    // The praise sound is drawn at random. With even odds the chance of missing one of five sounds
    // in 400 runs is about 5 * 0.8^400, practically zero, so the sets can be compared exactly.
    for (int run = 0; run < 400; ++run) {
        // Without clearing, the two sounds per run would add up and the size check would fail in
        // the second run.
        audio().clear();
        MyClass::Sparking(particle, 5);
        frames(1);
        std::vector<std::string> played = effects();
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[0], "m_sparking.mp3");
        praise.insert(played[1]);
        // Drops the stop still pending from this run, which would otherwise carry over into the
        // next.
        particle->stopAllActions();
    }
    const std::set<std::string> firstFive = {"m_random_1.mp3", "m_random_2.mp3", "m_random_3.mp3",
                                             "m_random_4.mp3", "m_random_5.mp3"};
    EXPECT_EQ(praise, firstFive);
}

TEST_F(MyClassTest, SparkingStopsEmittingAfterOneSecond) {
    // An endless emitter, so only the stop ends its emission.
    auto* particle = add(engine::ParticleSystem::create("p_dryer.plist"));
    ASSERT_TRUE(particle->isValid());
    // Starts from a stopped emitter, so being active after one frame proves that Sparking
    // restarted it.
    particle->stopSystem();
    MyClass::Sparking(particle, 7);
    frames(1);
    EXPECT_TRUE(particle->isActive());
    // This makes 59 frames, just short of the second. The next check comes at frame 61, leaving a
    // frame of slack on either side of the stop.
    frames(58);
    EXPECT_TRUE(particle->isActive());
    frames(2);
    EXPECT_FALSE(particle->isActive());
    EXPECT_EQ(particle->numberOfRunningActions(), 0);
}

TEST_F(MyClassTest, LevelCompleteCelebratesThenDropsThePopup) {
    // The selected level lies above the highest one, so the unlock shows up as a change from 1 to
    // 4.
    settings().setInt("SelectedLevel", 4);
    settings().setInt("HighestLevel", 1);
    auto* particle = add(engine::ParticleSystem::create("p_dryer.plist"));  // endless emitter
    ASSERT_TRUE(particle->isValid());
    particle->setPosition(centerPos);
    particle->stopSystem();
    auto* popup = add(engine::Sprite::create("c_complete.png"));
    // At y 920 the popup waits above the 640 high screen, ready to drop in.
    popup->setPosition(548, 920);
    popup->setVisible(false);

    MyClass::levelComplete(popup, particle);
    frames(1);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_scene_done.mp3"});
    EXPECT_TRUE(particle->isActive());

    frames(88);  // 1.483 s
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(particle->isActive());
    EXPECT_EQ(settings().getInt("HighestLevel"), 1);
    // Frame 90 does four things at once: the popup appears, its drop begins, the emitter stops and
    // the level is unlocked. None of them may show one frame earlier.
    frames(1);  // 1.5 s
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(particle->isActive());
    EXPECT_EQ(popup->position(), Point(548, 920));
    EXPECT_EQ(settings().getInt("HighestLevel"), 4);

    frames(90);  // 3.0 s: at the centre
    EXPECT_EQ(popup->position(), centerPos);
    frames(12);  // 3.2 s: the bounce
    // The popup springs back 15 above the centre before it settles over the last 0.5 s.
    EXPECT_EQ(popup->position(), Point(548, 335));
    frames(29);
    EXPECT_NE(popup->position(), centerPos);
    frames(1);  // 3.7 s: resting
    EXPECT_EQ(popup->position(), centerPos);
    EXPECT_EQ(popup->numberOfRunningActions(), 0);
    // The drop and the bounce are silent; the one sound is the one from the start.
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(MyClassTest, CoinsUpdatesTheCounterOnlyWhenTheCoinArrives) {
    auto* coin = add(engine::Sprite::create("c_coin.png"));
    coin->setPosition(centerPos);
    coin->setVisible(false);
    auto* label = add(engine::Label::create("7", "f_DalelandsUncialCondensed.otf", 32));

    // The visibility, the double scale and the sound take effect in the call itself, which is why
    // they are checked before any frame runs.
    MyClass::coins(coin, label, 17);
    EXPECT_TRUE(coin->isVisible());
    EXPECT_FLOAT_EQ(coin->scale(), 2.0f);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_coin.mp3"});

    // Halfway through the flight of 30 frames: y has gone from 320 to 450 on its way to 580, and
    // the scale from 2 to 1 on its way to 0.
    frames(15);
    EXPECT_EQ(label->string(), "7");
    EXPECT_EQ(coin->position(), Point(548, 450));
    EXPECT_FLOAT_EQ(coin->scale(), 1.0f);
    frames(14);
    EXPECT_EQ(label->string(), "7");
    EXPECT_TRUE(coin->isVisible());
    frames(1);  // 0.5 s
    EXPECT_EQ(label->string(), "17");
    EXPECT_FALSE(coin->isVisible());
    EXPECT_EQ(coin->position(), Point(548, 580));
    EXPECT_FLOAT_EQ(coin->scale(), 0.0f);
}

TEST_F(MyClassTest, TwoRewardsShareTheFlyingCoin) {
    auto* coin = add(engine::Sprite::create("c_coin.png"));
    coin->setPosition(centerPos);
    auto* label = add(engine::Label::create("0", "f_DalelandsUncialCondensed.otf", 32));

    MyClass::coins(coin, label, 10);
    frames(12);
    // The second reward starts at frame 12, while the first is in flight. Each one keeps its own
    // arrival time and its own amount: 10 is written at frame 30 and 20 at frame 42.
    MyClass::coins(coin, label, 20);
    frames(18);  // first arrival
    EXPECT_EQ(label->string(), "10");
    // The first arrival hides the shared coin although the second flight has 12 frames left.
    EXPECT_FALSE(coin->isVisible());
    frames(11);
    EXPECT_EQ(label->string(), "10");
    frames(1);  // 0.5 s after the second reward
    EXPECT_EQ(label->string(), "20");
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_coin.mp3", "m_coin.mp3"}));
}

TEST_F(MyClassTest, BuyCoinsRisesInFromBelow) {
    auto* popup = add(engine::Node::create());
    popup->setVisible(false);
    MyClass::buyCoins(popup);
    EXPECT_TRUE(popup->isVisible());
    // The popup starts below the screen and rises 500 in 0.6 s, overshoots by 10 within 0.3 s and
    // needs another 0.3 s to settle.
    EXPECT_EQ(popup->position(), Point(548, -180));
    EXPECT_EQ(effects(), std::vector<std::string>{"m_coin.mp3"});
    frames(36);
    EXPECT_EQ(popup->position(), centerPos);
    frames(18);
    EXPECT_EQ(popup->position(), Point(548, 330));
    frames(18);
    EXPECT_EQ(popup->position(), centerPos);
    EXPECT_EQ(popup->numberOfRunningActions(), 0);
}

TEST_F(MyClassTest, MiniGameBtnDropsThePopupAndSlidesTheOtherAway) {
    auto* popup = add(engine::Node::create());
    popup->setVisible(false);
    auto* other = add(engine::Node::create());
    other->setPosition(548, 320);

    MyClass::miniGameBtn(popup, other);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->position(), Point(548, 1020));
    EXPECT_TRUE(effects().empty());
    // Both moves last 42 frames. The other node must stay visible up to the last one, or it would
    // vanish halfway instead of sliding out.
    frames(41);
    EXPECT_TRUE(other->isVisible());
    frames(1);  // 0.7 s
    EXPECT_EQ(popup->position(), centerPos);
    EXPECT_EQ(other->position(), Point(548, -180));
    EXPECT_FALSE(other->isVisible());
    frames(12);
    // The same bounce of 15 above the centre as in levelComplete, but with 0.2 s for each half.
    EXPECT_EQ(popup->position(), Point(548, 335));
    frames(12);
    EXPECT_EQ(popup->position(), centerPos);
}

TEST_F(MyClassTest, PulseSpinAndTint) {
    auto* node = add(engine::Node::create());
    MyClass::ScaleTo(node);
    advance(0.3);
    EXPECT_FLOAT_EQ(node->scale(), 1.0f);
    advance(0.3);
    EXPECT_FLOAT_EQ(node->scale(), 0.9f);

    // The pulse from ScaleTo is still running here; tinting touches only the colour, so the two do
    // not disturb each other.
    MyClass::TintTo(node);
    advance(0.2);
    EXPECT_EQ(node->color(), (engine::Color3{128, 128, 128}));
    MyClass::TintOut(node);
    advance(0.2);
    EXPECT_EQ(node->color(), engine::Color3::white());
}

TEST_F(MyClassTest, RateAndMoreGamesGoToTheHost) {
    MyClass::rateUs();
    MyClass::moreGames();
    // The helper yields the bare command names, not the JSON text around them.
    EXPECT_EQ(hostMessages(), (std::vector<std::string>{"rateUs", "moreGames"}));
}

}  // namespace
