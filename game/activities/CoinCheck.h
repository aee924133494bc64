#pragma once
// The coin check of the activities that take coins from outside: every
// 0.2 s it pays a watched video's 20 coins (where the activity pays them),
// moves the mini-games' winnings ("COINS") into "coin", and writes the
// counter when the total changed or a landing coin left an older one there.
// While it runs, the frame's coinCount is the master copy of "coin".
namespace engine {
class Layer;
}
class ActivityFrame;

class CoinCheck {
public:
    static constexpr float kInterval = 0.2f;
    static constexpr int kVideoReward = 20;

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
