#pragma once
// The coin ledger: the only code that reads or writes the coin keys ("coin",
// the balance; "COINS", mini-game winnings not yet collected; "reward", a
// watched video's coins waiting). Each change is one store transaction that
// applies a difference to the values on disk, so coins another process paid
// or spent meanwhile are built on, never written over; the values this
// process reads are refreshed from that transaction. A disk that cannot take
// a change now keeps it pending, and it is applied on disk when it lands.
#include <functional>
#include <string>

namespace engine {
class Settings;
}

class Purse {
public:
    // A watched video pays this many coins.
    static constexpr int kVideoReward = 20;
    // An item key above this holds the price paid: the item is bought.
    static constexpr int kBoughtAbove = 9;

    // On the game's store unless another is given.
    Purse();
    explicit Purse(engine::Settings& store) : store_(store) {}

    int coins() const;
    int winnings() const;
    bool rewardWaiting() const;

    // An activity step pays `amount`; returns the balance after it.
    int reward(int amount);
    // A mini-game's winnings go to "COINS" (nothing is written for 0).
    void addWinnings(int amount);
    // A watched video earned its coins: they wait under "reward" for a coin check.
    void grantVideoReward();
    // The coin check: pays a waiting video reward when `payVideo`, then moves
    // the winnings into the balance. True when it paid a video reward. When
    // this process's values show nothing to collect it does not touch the
    // disk (it runs five times a second); what another process left waiting
    // stays on disk for a check that sees it (that process's, or any after
    // the next launch).
    bool collectWinnings(bool payVideo);
    // Buys the item under `itemKey` for `price`, only when the balance on disk
    // pays it: the price leaves the balance and the item key takes it, in one
    // transaction. An item already bought (here or by another process) is not
    // paid again. True when the item is bought.
    bool buy(const std::string& itemKey, int price);

    // Told of every payment asked for, before it is made, so that a ledger
    // kept beside the purse (the monkey test's) can check the store against
    // it. Empty by default.
    enum class Payment { Reward, Winnings, VideoReward };
    using Audit = std::function<void(Payment, int amount)>;
    static void setAudit(Audit audit);

private:
    engine::Settings& store_;
};
