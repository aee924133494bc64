#pragma once
// The game's host in a web page: every message goes to the page's JavaScript
// (gameHost in host.js), which answers through toGame; the page is told where
// game time stands after each frame, so that a host can answer on the game
// clock as the desktop's stand-in does.
#include "shell/FrameHost.h"

namespace web {

class JsHost : public shell::FrameHost {
public:
    void receive(const std::string& json) override;
    void sendScreen(const std::string& screen) override;
    void sendEvent(const std::string& category, const std::string& action,
                   const std::string& label) override;
    void beginFrame(uint64_t frame) override { frame_ = frame; }
    void endFrame() override;

private:
    uint64_t frame_ = 0;
};

}  // namespace web
