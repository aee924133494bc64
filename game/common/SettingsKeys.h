#pragma once
// Every key the game keeps in the settings store, with its type and the
// default each read passes. Code reads and writes keys only through these.
#include <array>
#include <string>

#include "engine/store/Settings.h"

namespace keys {

struct IntKey {
    const char* name;
    int def;
    int get() const { return engine::Settings::instance().getInt(name, def); }
    void set(int value) const { engine::Settings::instance().setInt(name, value); }
};

struct StringKey {
    const char* name;
    const char* def;
    std::string get() const { return engine::Settings::instance().getString(name, def); }
    void set(const std::string& value) const { engine::Settings::instance().setString(name, value); }
};

// The coin keys ("coin", "COINS", "reward") belong to the purse (game/common/Purse.h).
// Written for the host before the video reward scene opens; never read here.
inline constexpr StringKey rewardVideo{"rewardVideo", ""};
// Index 0..7 of the activity to open next.
inline constexpr IntKey character{"character", 0};
// The last mini-game chosen: 1, 3 or 4.
inline constexpr IntKey selectedGame{"selectedGame", 1};
inline constexpr IntKey SelectedLevel{"SelectedLevel", 0};
inline constexpr IntKey HighestLevel{"HighestLevel", 0};
// Not the same key as HighestLevel.
inline constexpr IntKey heighestLevel{"heighestLevel", 0};
// Best score of mini-game 3.
inline constexpr IntKey HighestScoreTools{"HighestScoreTools", 0};
// Mini-game 3's mode: 1 selects the target challenge.
inline constexpr IntKey mode{"mode", 0};
// 1 when mini-game 3's target was reached; never read here.
inline constexpr IntKey unlocked{"unlocked", 0};

// Purchase keys of coin-priced items: 0 = not bought, else the price paid.
inline constexpr int kItemKeyDefault = 0;
inline IntKey itemKey(const char* name) { return {name, kItemKeyDefault}; }

using ItemKeyRow = std::array<const char*, 10>;
using ItemKeyTable = std::array<ItemKeyRow, 4>;

inline constexpr ItemKeyRow fanKeys{"fan1", "fan2", "fan3", "fan4", "fan5",
                                    "fan6", "fan7", "fan8", "fan9", "fan10"};
inline constexpr ItemKeyRow tyreKeys{"tyre1", "tyre2", "tyre3", "tyre4", "tyre5",
                                     "tyre6", "tyre7", "tyre8", "tyre9", "tyre10"};
inline constexpr ItemKeyRow bodyKeys{"body1", "body2", "body3", "body4", "body5",
                                     "body6", "body7", "body8", "body9", "body10"};
inline constexpr ItemKeyRow wingsKeys{"wings1", "wings2", "wings3", "wings4", "wings5",
                                      "wings6", "wings7", "wings8", "wings9", "wings10"};
inline constexpr ItemKeyRow hairKeys{"hair1", "hair2", "hair3", "hair4", "hair5",
                                     "hair6", "hair7", "hair8", "hair9", "hair10"};
inline constexpr ItemKeyRow apranKeys{"apran1", "apran2", "apran3", "apran4", "apran5",
                                      "apran6", "apran7", "apran8", "apran9", "apran10"};
inline constexpr ItemKeyRow shoesKeys{"shoes1", "shoes2", "shoes3", "shoes4", "shoes5",
                                      "shoes6", "shoes7", "shoes8", "shoes9", "shoes10"};

// One row per item group of the selling activity; "wings" is shared by both.
inline constexpr ItemKeyTable play4ItemKeys{fanKeys, tyreKeys, bodyKeys, wingsKeys};
inline constexpr ItemKeyTable play6ItemKeys{hairKeys, apranKeys, shoesKeys, wingsKeys};

}  // namespace keys
