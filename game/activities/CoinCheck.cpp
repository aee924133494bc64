#include "game/activities/CoinCheck.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/activities/ActivityFrame.h"
#include "game/common/Purse.h"

void CoinCheck::start() {
    frame_.coinCount = Purse().coins();
    shownCoins = frame_.coinCount;
    owner_.schedule([this](float dt) { coinCollect(dt); }, "coinCollect", kInterval);
}

void CoinCheck::coinCollect(float) {
    int& coins = frame_.coinCount;
    Purse purse;
    const bool paid = purse.collectWinnings(paysReward_);
    if (paid) engine::log(">> lakdsjfklsjdfsdf lakdsjfklsjdfsdf");
    coins = purse.coins();
    // The coin lands on the total with this pass's winnings in it.
    if (paid) frame_.flyCoin(coins);
    // A coin that lands writes the total it flew with; when the count moved on
    // meanwhile (winnings collected while it was paused under a pushed scene,
    // a purchase) the counter is set right again here.
    const std::string text = std::to_string(coins);
    if (coins != shownCoins || frame_.coinLabel->string() != text) {
        shownCoins = coins;
        frame_.coinLabel->setString(text);
    }
}
