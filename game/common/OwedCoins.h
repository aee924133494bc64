#pragma once
// Coins a finished step has earned while their coin is still on its way to
// the counter (its landing pays them). Every holder is known process-wide,
// so that all of them are stored before the app can be ended: as it goes to
// the background, where the system may end it without warning, and as it
// quits. Coins stored early are paid once; the landing that follows only
// shows them. Main thread only.
class OwedCoins {
public:
    OwedCoins();
    ~OwedCoins();
    OwedCoins(const OwedCoins&) = delete;
    OwedCoins& operator=(const OwedCoins&) = delete;

    void owe(int amount);

    // A landing of `amount` coins: `pay` of them are still owed and are to be
    // paid now, `shown` of them (pay included) make the landing.
    struct Landing {
        int pay = 0, shown = 0;
    };
    Landing land(int amount);

    // Pays through the ledger all that is still owed, without a landing
    // (the activity leaves). True when it paid anything.
    bool settle();

    // Every holder's coins, paid through the ledger as the app leaves or
    // ends; their landings still come and show them.
    static void storeAll();

private:
    int owed_ = 0;
    int storedEarly_ = 0;  // paid before their landing
};
