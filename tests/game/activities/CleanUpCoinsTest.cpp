// The litter of activities 2 and 4: a piece let go over the bin has earned
// its coins, which it pays once it has fallen in. Left before that, by the
// back key, the activity adds them as it leaves, once.
#include <functional>
#include <string>

#include "Play2Fixture.h"
#include "Play4Fixture.h"
#include "engine/scene/Sprite.h"
#include "support/GameFixture.h"

namespace {

using engine::Point;
using testing_support::Play2Fixture;
using testing_support::Play4Fixture;

class CleanUpCoinsTest : public testing_support::GameFixture {};

TEST_F(CleanUpCoinsTest, APieceLetGoOverTheBinIsPaidOnceWhetherLeftBeforeOrAfterItFallsIn) {
    struct Activity {
        const char* name;
        std::function<CleanUpStage*(CleanUpCoinsTest&)> start;
        Point bin;
    };
    const Activity activities[] = {
        {"activity 2",
         [](CleanUpCoinsTest& t) {
             t.run(Play2::createScene());
             return &dynamic_cast<Play2&>(*t.layer()).cleanUp;
         },
         Play2Fixture::kBin},
        {"activity 4",
         [](CleanUpCoinsTest& t) {
             t.run(Play4::createScene());
             return &dynamic_cast<Play4&>(*t.layer()).cleanUp;
         },
         Play4Fixture::kBin},
    };
    constexpr double kFallIn = 0.2 + 0.5 + 0.5;
    constexpr int kPieceCoins = 10;
    for (const Activity& a : activities) {
        // The first piece, and the last one, whose fall also opens the mud stage.
        for (int binnedBefore : {0, 6}) {
            for (double wait : {0.0, 0.5, kFallIn - 0.1, kFallIn + 0.1}) {
                SCOPED_TRACE(std::string(a.name) + ", " + std::to_string(binnedBefore) + " binned, left after " +
                             std::to_string(wait) + " s");
                director().reset();
                settings().setInt("coin", 0);
                CleanUpStage* stage = a.start(*this);
                auto drop = [&](int i) { dragFrom(stage->trashItems[i]->position(), {a.bin}); };
                for (int i = 0; i < binnedBefore; ++i) {
                    drop(i);
                    advance(kFallIn);
                }
                const int before = settings().getInt("coin", -1);
                ASSERT_EQ(before, binnedBefore * kPieceCoins);
                drop(binnedBefore);
                ASSERT_TRUE(stage->litter.inBin(binnedBefore));
                advance(wait);
                EXPECT_EQ(settings().getInt("coin", -1), wait < kFallIn ? before : before + kPieceCoins);
                back();
                EXPECT_EQ(settings().getInt("coin", -1), before + kPieceCoins);
                advance(kFallIn + 2);
                EXPECT_EQ(runningClass(), "Home");
                EXPECT_EQ(settings().getInt("coin", -1), before + kPieceCoins);
            }
        }
    }
}

}  // namespace
