/*
 * Keeps the coin balance, uncollected winnings and the video flag in the settings store. Each
 * change runs as a transaction that reads its starting values from the transaction itself, so it
 * can be run again on newer values. The getters read this process's values outside any
 * transaction, and payments are reported to the audit before they are stored.
 */
#include "game/common/Purse.h"

#include <memory>
#include <utility>

#include "engine/store/Settings.h"
#include "game/common/Coins.h"

using engine::Settings;

namespace {
constexpr const char* kCoin = "coin";
constexpr const char* kWinnings = "COINS";
constexpr const char* kReward = "reward";

Purse::Audit& audit() {
    static auto* a = new Purse::Audit;  // never destroyed: usable from any static's destructor
    return *a;
}
void tell(Purse::Payment what, int amount) {
    if (audit()) audit()(what, amount);
}
}  // namespace

Purse::Purse() : store_(Settings::instance()) {}

void Purse::setAudit(Audit a) { audit() = std::move(a); }

int Purse::coins() const { return store_.getInt(kCoin, 0); }

int Purse::winnings() const { return store_.getInt(kWinnings, 0); }

bool Purse::rewardWaiting() const { return store_.getInt(kReward, 0) == 1; }

// The sum is built inside the transaction: with 30 stored and 20 paid, 50 is written, and addCoins
// caps the result at INT_MAX.
int Purse::reward(int amount) {
    tell(Payment::Reward, amount);
    store_.update([amount](Settings::Transaction& t) { t.setInt(kCoin, addCoins(t.getInt(kCoin, 0), amount)); });
    return coins();
}

void Purse::addWinnings(int amount) {
    if (amount == 0) return;
    tell(Payment::Winnings, amount);
    store_.update(
        [amount](Settings::Transaction& t) { t.setInt(kWinnings, addCoins(t.getInt(kWinnings, 0), amount)); });
}

void Purse::grantVideoReward() {
    tell(Payment::VideoReward, kVideoReward);
    // This is a flag, not an amount; the 20 coins are added when collectWinnings clears it.
    store_.update([](Settings::Transaction& t) { t.setInt(kReward, 1); });
}

bool Purse::collectWinnings(bool payVideo) {
    // Nothing known to collect: no transaction (the check runs five times a second).
    if (winnings() == 0 && !(payVideo && rewardWaiting())) return false;
    // The outcome of the run that counts: the last one, on disk once it lands.
    auto paidVideo = std::make_shared<bool>(false);
    // The result is shared with the lambda by pointer, so a change still pending after this method
    // returns has a valid place to write. With coin 50, COINS 15 and reward 1, payVideo true gives
    // 85 and zeroes the other two; payVideo false gives 65 and leaves reward at 1.
    store_.update([payVideo, paidVideo](Settings::Transaction& t) {
        int coins = t.getInt(kCoin, 0);
        *paidVideo = payVideo && t.getInt(kReward, 0) == 1;
        if (*paidVideo) {
            coins = addCoins(coins, kVideoReward);
            t.setInt(kReward, 0);
        }
        const int won = t.getInt(kWinnings, 0);
        if (won != 0) {
            coins = addCoins(coins, won);
            t.setInt(kWinnings, 0);
        }
        if (*paidVideo || won != 0) t.setInt(kCoin, coins);
    });
    return *paidVideo;
}

// The price must be above kBoughtAbove, since the stored price doubles as the bought mark. With
// 100 coins and a price of 30, the balance becomes 70 and the item key 30; a second call sees 30 >
// 9 and takes nothing.
bool Purse::buy(const std::string& itemKey, int price) {
    store_.update([itemKey, price](Settings::Transaction& t) {
        if (t.getInt(itemKey, 0) > kBoughtAbove) return;
        const int coins = t.getInt(kCoin, 0);
        if (coins < price) return;
        t.setInt(kCoin, coins - price);
        t.setInt(itemKey, price);
    });
    // Reading the key back covers each outcome: bought now, bought earlier, or too few coins.
    return store_.getInt(itemKey, 0) > kBoughtAbove;
}
