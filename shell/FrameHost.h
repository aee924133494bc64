#pragma once
// The host as the frame loop sees it: the game's far end, told where game
// time stands so that it can answer on the game clock. The desktop's stand-in
// and the web page's JavaScript host implement it.
#include <cstdint>
#include <functional>
#include <string>

#include "game/bridge/Host.h"

namespace shell {

class FrameHost : public Host {
public:
    // The loop calls beginFrame(n) before running frame n (game time n/60 s)
    // and endFrame() after it; answers that have come due are delivered then.
    virtual void beginFrame(uint64_t frame) = 0;
    virtual void endFrame() = 0;
    // Drops what the host kept of the messages so far (a long run would hold them all).
    virtual void forgetReceived() {}
    // Called with the advert slot (1..3) a "cacheSlotN" or "showSlotN" asks
    // for, when the window draws the host's adverts itself.
    virtual void setAdvertHandler(std::function<void(int slot, const std::string& name)>) {}
};

}  // namespace shell
