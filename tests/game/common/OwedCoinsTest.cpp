// Owed coins: stored through the ledger as the app leaves or ends, paid once,
// and each landing shows its own coins.
#include <memory>
#include <string>
#include <vector>

#include "game/common/OwedCoins.h"
#include "game/common/Purse.h"
#include "support/GameFixture.h"

namespace {

class OwedCoinsTest : public testing_support::GameFixture {};

// What a holder is told, in order, and what it answers; a landing's `pay`
// is paid as the activity frame pays it.
struct Event {
    enum Kind { Owe, Land, StoreAll, Settle } kind;
    int amount = 0;
    OwedCoins::Landing landing = {};  // expected of a Land
};

TEST_F(OwedCoinsTest, StoredCoinsArePaidOnceAndEachLandingShowsItsOwn) {
    using E = Event;
    struct Case {
        const char* what;
        std::vector<Event> events;
        int coins;  // stored at the end
    };
    const Case cases[] = {
        {"landed before the app leaves", {{E::Owe, 20}, {E::Land, 20, {20, 20}}, {E::StoreAll}}, 20},
        {"stored as the app leaves, then landed", {{E::Owe, 20}, {E::StoreAll}, {E::Land, 20, {0, 20}}}, 20},
        {"stored at the background and again at the end",
         {{E::Owe, 20}, {E::StoreAll}, {E::StoreAll}, {E::Land, 20, {0, 20}}, {E::StoreAll}}, 20},
        {"a step done after the return is paid by its own landing",
         {{E::Owe, 20}, {E::StoreAll}, {E::Owe, 10}, {E::Land, 20, {0, 20}}, {E::Land, 10, {10, 10}}}, 30},
        {"left after being stored: nothing more", {{E::Owe, 20}, {E::StoreAll}, {E::Settle}}, 20},
        {"a landing of more than is owed", {{E::Owe, 5}, {E::Land, 20, {5, 5}}, {E::Land, 20, {0, 0}}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().setInt("coin", 0);
        OwedCoins owed;
        for (const Event& e : c.events) {
            switch (e.kind) {
            case E::Owe: owed.owe(e.amount); break;
            case E::StoreAll: OwedCoins::storeAll(); break;
            case E::Settle: owed.settle(); break;
            case E::Land: {
                const OwedCoins::Landing l = owed.land(e.amount);
                EXPECT_EQ(l.pay, e.landing.pay);
                EXPECT_EQ(l.shown, e.landing.shown);
                if (l.pay > 0) Purse().reward(l.pay);
                break;
            }
            }
        }
        EXPECT_EQ(Purse().coins(), c.coins);
    }
}

// Every holder alive is stored, and one that is gone is no longer asked.
TEST_F(OwedCoinsTest, StoreAllPaysEveryHolderAlive) {
    settings().setInt("coin", 0);
    OwedCoins first, second;
    first.owe(10);
    second.owe(5);
    {
        auto gone = std::make_unique<OwedCoins>();
        gone->owe(100);
    }
    OwedCoins::storeAll();
    EXPECT_EQ(Purse().coins(), 15);
}

}  // namespace
