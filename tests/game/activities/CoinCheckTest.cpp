// The coin check on a bare layer that owns a frame: what one check moves
// between the stored keys and the counter, the video paid only where the
// activity pays it and only once, and a counter left on an older total set
// right at the next check.
#include <algorithm>
#include <string>

#include "engine/scene/Label.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/CoinCheck.h"
#include "game/common/SceneFactory.h"
#include "support/GameFixture.h"

namespace {

const FrameStyle kStyle{};
bool gPaysReward = false;  // for the next CheckedLayer

class CheckedLayer : public SceneFactory<CheckedLayer> {
public:
    CheckedLayer() : frame(*this, kStyle, &CheckedLayer::createScene), check(*this, frame, gPaysReward) {}
    bool init() override {
        frame.begin({[](const engine::Touch&) { return true; }, [](const engine::Touch&) {},
                     [](const engine::Touch&) {}});
        frame.buildPopupAndArrow();
        frame.buildCoinNodes();
        check.start();
        return true;
    }
    ActivityFrame frame;
    CoinCheck check;
};

class CoinCheckTest : public testing_support::GameFixture {
protected:
    int stored(const char* key) { return settings().getInt(key, -1); }
    int flights() const {
        auto e = effects();
        return int(std::count(e.begin(), e.end(), "m_coin.mp3"));
    }
};

TEST_F(CoinCheckTest, EachCheckMovesWinningsAndAVideoOnceAndSetsTheCounterRight) {
    struct Case {
        bool paysReward;
        int coin, winnings, reward;
        int coinAfter, rewardAfter, flights;
    };
    const Case cases[] = {
        {false, 10, 35, 1, 45, 1, 0},  // the video is not this activity's to pay
        {true, 10, 35, 1, 65, 0, 1},
        {true, 10, 0, 1, 30, 0, 1},
        {true, 10, 0, 0, 10, 0, 0},
        {false, 0, 7, 0, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paysReward) + " " + std::to_string(c.coin) + " " +
                     std::to_string(c.winnings) + " " + std::to_string(c.reward));
        director().reset();
        settings().setInt("coin", c.coin);
        settings().setInt("COINS", c.winnings);
        settings().setInt("reward", c.reward);
        gPaysReward = c.paysReward;
        run(CheckedLayer::createScene());
        auto* layer = dynamic_cast<CheckedLayer*>(this->layer());
        ASSERT_NE(layer, nullptr);
        audio().clear();
        ActivityFrame& frame = layer->frame;
        EXPECT_EQ(frame.coinLabel->string(), std::to_string(c.coin));

        frames(11);  // the first check comes at 0.2 s
        EXPECT_EQ(stored("coin"), c.coin);
        EXPECT_EQ(stored("COINS"), c.winnings);
        frames(1);
        EXPECT_EQ(stored("coin"), c.coinAfter);
        EXPECT_EQ(stored("COINS"), 0);
        EXPECT_EQ(stored("reward"), c.rewardAfter);
        EXPECT_EQ(frame.coinCount, c.coinAfter);

        advance(2.0);  // the coin has landed; later checks pay nothing more
        EXPECT_EQ(stored("coin"), c.coinAfter);
        EXPECT_EQ(frame.coinLabel->string(), std::to_string(c.coinAfter));
        EXPECT_EQ(flights(), c.flights);

        // A counter left on another total is set right by the next check.
        frame.coinLabel->setString("3");
        advance(CoinCheck::kInterval);
        EXPECT_EQ(frame.coinLabel->string(), std::to_string(c.coinAfter));
    }
}

}  // namespace
