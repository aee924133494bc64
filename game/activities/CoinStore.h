#pragma once
// Writes that move coins: all of them reach the settings store together or
// none does, so a crash between two of them never spends coins for nothing
// nor pays twice.
#include <initializer_list>
#include <string>
#include <utility>

namespace coinstore {

using Write = std::pair<const char*, int>;
// True when every value is stored.
bool write(std::initializer_list<Write> values);

}  // namespace coinstore
