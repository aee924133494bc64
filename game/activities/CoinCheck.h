#pragma once
// The coin check of the activities that take coins from outside: every
// 0.2 s it has the purse pay a watched video's 20 coins (where the activity
// pays them) and collect the mini-games' winnings, reads the balance into the
// frame's coinCount, and writes the counter when the total changed or a
// landing coin left an older one there.
namespace engine {
class Layer;
}
class ActivityFrame;

class CoinCheck {
public:
    static constexpr float kInterval = 0.2f;

    CoinCheck(engine::Layer& owner, ActivityFrame& frame, bool paysReward)
        : owner_(owner), frame_(frame), paysReward_(paysReward) {}

    // Reads "coin" into the frame, remembers it as shown, and schedules the check.
    void start();
    void coinCollect(float dt);

    int shownCoins = 0;  // the value last written into the counter

private:
    engine::Layer& owner_;
    ActivityFrame& frame_;
    bool paysReward_;
};
