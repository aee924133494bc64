#pragma once
#include <cstdint>

namespace engine {

// 8-bit RGB colour; opacity is kept separately as 0..255.
struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Color3& o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3 white() { return {255, 255, 255}; }
    static constexpr Color3 black() { return {0, 0, 0}; }
};

}  // namespace engine
