#include "Play1Fixture.h"

#include "engine/scene/Sprite.h"
#include "game/common/Layout.h"

// The coin lands at the counter; the next reward must fly from the centre again.
class FrameCoinFlight : public testing_support::Play1Fixture {};

TEST_F(FrameCoinFlight, EveryRewardFliesFromTheCentre) {
    startPlay1();
    frame().reward(10);
    advance(0.5);
    EXPECT_EQ(frame().flyingCoin->position(), engine::Point(548, 580));
    frame().reward(10);
    EXPECT_EQ(frame().flyingCoin->position(), centerPos);
    EXPECT_FLOAT_EQ(frame().flyingCoin->scale(), 2.0f);
    advance(0.25);
    EXPECT_GT(frame().flyingCoin->position().y, centerPos.y);
    EXPECT_LT(frame().flyingCoin->position().y, 580);
}
