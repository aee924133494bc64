/*
 * Owns the delegate in a static slot, created on first use, that both functions share.
 */
#include "game/app/NativeStart.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/app/AppDelegate.h"

namespace {
std::unique_ptr<AppDelegate>& delegateSlot() {
    static std::unique_ptr<AppDelegate> slot;
    return slot;
}
}  // namespace

AppDelegate& nativeStart() {
    engine::log("main: native library loaded");
    // The new delegate is built before the old one is destroyed; references from an earlier call
    // then dangle.
    delegateSlot() = std::make_unique<AppDelegate>();
    return *delegateSlot();
}

AppDelegate* appDelegate() { return delegateSlot().get(); }
