#pragma once
// The desktop's stand-in for the host application: records every message,
// answers rewarded-video requests on the game clock and reports advert
// requests to the window.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/FrameHost.h"
#include "shell/Options.h"

namespace desktop {

class HostStandIn : public shell::FrameHost {
public:
    static constexpr int kAnswerDelayFrames = 120;  // 2.0 s at 60 frames per second

    // `log` gets every JSON text, one a line (may be null); `echo` gets a
    // readable line per message (may be null).
    HostStandIn(shell::VideoMode video, std::ostream* log, std::ostream* echo);

    void receive(const std::string& json) override;
    void sendScreen(const std::string& screen) override;
    void sendEvent(const std::string& category, const std::string& action,
                   const std::string& label) override;

    void beginFrame(uint64_t frame) override { frame_ = frame; }
    // Delivers the answers that have come due through the native receiver.
    void endFrame() override;
    void setAdvertHandler(std::function<void(int slot, const std::string& name)> fn) override {
        advert_ = std::move(fn);
    }

    const std::vector<std::string>& received() const { return received_; }
    void forgetReceived() override { received_.clear(); }
    size_t pendingAnswers() const { return pending_.size(); }
    // The verdict text the host gives for a mode (empty for silent).
    static std::string verdict(shell::VideoMode mode);

private:
    struct Pending {
        uint64_t due;
        std::string json;
    };
    shell::VideoMode video_;
    std::ostream* log_;
    std::ostream* echo_;
    std::function<void(int, const std::string&)> advert_;
    std::vector<std::string> received_;
    std::vector<Pending> pending_;
    uint64_t frame_ = 0;
};

}  // namespace desktop
