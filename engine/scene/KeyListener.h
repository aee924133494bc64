/*
 * Pairs key-down and key-up call-backs in one reference-counted object.
 */
#pragma once
#include <functional>

#include "engine/core/Ref.h"

namespace engine {

struct KeyListener : Ref {
    std::function<void(int code)> pressed;
    std::function<void(int code)> released;
};

}  // namespace engine
