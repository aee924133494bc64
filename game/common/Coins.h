#pragma once
// Coin arithmetic: a balance stays within 0 .. the int range, whatever is
// added or taken, so a full purse never wraps round to a debt.
#include <climits>
#include <cstdint>

inline int addCoins(int balance, int64_t amount) {
    int64_t sum = int64_t(balance) + amount;
    if (sum < 0) return 0;
    if (sum > INT_MAX) return INT_MAX;
    return int(sum);
}
