#include "game/activities/CoinCheck.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/CoinStore.h"
#include "game/common/Coins.h"
#include "game/common/SettingsKeys.h"

void CoinCheck::start() {
    frame_.coinCount = keys::coin.get();
    shownCoins = frame_.coinCount;
    owner_.schedule([this](float dt) { coinCollect(dt); }, "coinCollect", kInterval);
}

void CoinCheck::coinCollect(float) {
    int& coins = frame_.coinCount;
    bool paid = false;
    if (paysReward_ && keys::reward.get() == 1) {
        engine::log(">> lakdsjfklsjdfsdf lakdsjfklsjdfsdf");
        coins = addCoins(keys::coin.get(), kVideoReward);
        // The coins and the cleared flag go to the store together, so the
        // video is never paid twice nor lost.
        coinstore::write({{keys::coin.name, coins}, {keys::reward.name, 0}});
        paid = true;
    }
    const int winnings = keys::COINS.get();
    if (winnings != 0 || keys::coin.get() != coins) {
        coinstore::write({{keys::coin.name, addCoins(coins, winnings)}, {keys::COINS.name, 0}});
    }
    coins = keys::coin.get();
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
