#include "game/common/OwedCoins.h"

#include <algorithm>
#include <vector>

#include "game/common/Coins.h"
#include "game/common/Purse.h"

namespace {
std::vector<OwedCoins*>& holders() {
    static auto* h = new std::vector<OwedCoins*>;  // never destroyed: usable from any static's destructor
    return *h;
}
}  // namespace

OwedCoins::OwedCoins() { holders().push_back(this); }

OwedCoins::~OwedCoins() {
    auto& h = holders();
    h.erase(std::remove(h.begin(), h.end(), this), h.end());
}

void OwedCoins::owe(int amount) {
    if (amount > 0) owed_ = addCoins(owed_, amount);
}

OwedCoins::Landing OwedCoins::land(int amount) {
    Landing l;
    if (amount <= 0) return l;
    // Those stored early land first: a step done after the app came back
    // is paid by its own landing.
    const int early = std::min(amount, storedEarly_);
    storedEarly_ -= early;
    l.pay = std::min(amount - early, owed_);
    owed_ -= l.pay;
    l.shown = early + l.pay;
    return l;
}

bool OwedCoins::settle() {
    if (owed_ <= 0) return false;
    Purse().reward(owed_);
    owed_ = 0;
    return true;
}

void OwedCoins::storeAll() {
    for (OwedCoins* h : holders()) {
        const int amount = h->owed_;
        if (h->settle()) h->storedEarly_ = addCoins(h->storedEarly_, amount);
    }
}
