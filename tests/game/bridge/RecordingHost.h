/*
 * Takes the place of the platform side in tests, keeping one list per kind of call in arrival
 * order.
 */
#pragma once
// A host that records everything the game sends it; installed while it lives.
#include <array>
#include <string>
#include <vector>

#include "game/bridge/Host.h"

class RecordingHost : public Host {
public:
    RecordingHost() { setHost(this); }
    // Passes null instead of an earlier host, so lifetimes must not overlap: the end of one would
    // unregister the other.
    ~RecordingHost() override { setHost(nullptr); }

    void receive(const std::string& json) override { messages.push_back(json); }
    void sendScreen(const std::string& screen) override { screens.push_back(screen); }
    void sendEvent(const std::string& category, const std::string& action,
                   const std::string& label) override {
        events.push_back({category, action, label});
    }

    std::vector<std::string> messages;
    std::vector<std::string> screens;
    std::vector<std::array<std::string, 3>> events;
};
