#pragma once
// Writes that move coins: one store transaction, so they reach the disk
// together or not at all and a crash between two of them never spends coins
// for nothing nor pays twice. Reads show the new values at once, also while
// a full or locked disk keeps them pending.
#include <initializer_list>
#include <string>
#include <utility>

namespace coinstore {

using Write = std::pair<const char*, int>;
// True when every value is on disk (false: pending, retried by the store).
bool write(std::initializer_list<Write> values);

}  // namespace coinstore
