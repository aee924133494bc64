#include <gtest/gtest.h>

#include <sstream>

#include "desktop/HostStandIn.h"
#include "engine/core/Value.h"
#include "game/bridge/Bridge.h"

using desktop::HostStandIn;
using shell::VideoMode;

namespace {

class HostStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callbacks outlive a single test and the one added here captures this fixture, so
        // they are cleared both before and after; one left behind would point at a destroyed
        // object.
        bridge::clearCallbacks();
        bridge::addCallback("Win_CoinsSelectors", "gameTestMethod",
                            [this](engine::Node*, const engine::Value& v) {
                                verdicts.push_back({frame, v});
                            },
                            nullptr);
    }
    void TearDown() override { bridge::clearCallbacks(); }

    std::string request() {
        return bridge::envelope("nativeTestMethod",
                                engine::ValueMap{{"test_message", "Hello from your game!"},
                                                 {"test_double", 3.14}});
    }
    // Runs frames first..last; the request goes out during frame `at`.
    void run(HostStandIn& h, int first, int last, int at) {
        // Counts in the member, not in a local, because the callback stamps each verdict with it.
        for (frame = first; frame <= last; ++frame) {
            h.beginFrame(uint64_t(frame));
            if (frame == at) h.receive(request());
            h.endFrame();
        }
    }

    int frame = 0;
    std::vector<std::pair<int, engine::Value>> verdicts;
};

TEST_F(HostStandInTest, VerdictComesTwoSecondsOfGameTimeLater) {
    HostStandIn h(VideoMode::Granted, nullptr, nullptr);
    run(h, 1, 400, 10);
    ASSERT_EQ(verdicts.size(), 1u);
    // Sent in frame 10, plus 2 s at 60 frames a second: 10 + 120 = 130.
    EXPECT_EQ(verdicts[0].first, 130);
    const auto& m = verdicts[0].second.asMap();
    EXPECT_EQ(m.at("internet").asString(), "yes");
    EXPECT_EQ(m.at("video").asString(), "yes");
    EXPECT_EQ(m.at("reward").asString(), "yes");
    EXPECT_EQ(h.pendingAnswers(), 0u);
}

TEST_F(HostStandInTest, EachModeAnswersItsVerdict) {
    const struct {
        VideoMode mode;
        const char *internet, *video, *reward;
    } cases[] = {
        {VideoMode::Granted, "yes", "yes", "yes"},
        {VideoMode::Declined, "yes", "yes", "no"},
        {VideoMode::NoVideo, "yes", "no", "yes"},
        {VideoMode::Offline, "no", "yes", "yes"},
    };
    for (const auto& c : cases) {
        // The list is shared by all the modes, so the previous verdict has to go before the size
        // check below.
        verdicts.clear();
        HostStandIn h(c.mode, nullptr, nullptr);
        run(h, 0, 200, 0);
        ASSERT_EQ(verdicts.size(), 1u) << shell::videoModeName(c.mode);
        const auto& m = verdicts[0].second.asMap();
        EXPECT_EQ(m.at("internet").asString(), c.internet);
        EXPECT_EQ(m.at("video").asString(), c.video);
        EXPECT_EQ(m.at("reward").asString(), c.reward);
    }
}

TEST_F(HostStandInTest, SilentNeverAnswers) {
    HostStandIn h(VideoMode::Silent, nullptr, nullptr);
    run(h, 0, 2000, 5);
    EXPECT_TRUE(verdicts.empty());
    EXPECT_EQ(h.pendingAnswers(), 0u);
}

TEST_F(HostStandInTest, EveryMessageIsLoggedOnALine) {
    std::ostringstream log, echo;
    HostStandIn h(VideoMode::Silent, &log, &echo);
    std::string a = bridge::envelope("showSlot3", engine::ValueMap{{"type", "ads"}});
    h.receive(a);
    h.receive("not json");
    EXPECT_EQ(log.str(), a + "\nnot json\n");
    EXPECT_NE(echo.str().find(a), std::string::npos);
    EXPECT_EQ(h.received().size(), 2u);
    // Forgetting what was kept leaves the log as it was and keeps counting afresh.
    h.forgetReceived();
    EXPECT_TRUE(h.received().empty());
    h.receive(a);
    EXPECT_EQ(h.received().size(), 1u);
    EXPECT_EQ(log.str(), a + "\nnot json\n" + a + "\n");
}

TEST_F(HostStandInTest, AdvertRequestsReachTheWindow) {
    HostStandIn h(VideoMode::Granted, nullptr, nullptr);
    std::vector<int> slots;
    h.setAdvertHandler([&](int slot, const std::string&) { slots.push_back(slot); });
    // Slots arrive in sending order as 2, 3, 1. A name without a digit after showSlot is passed
    // over, and so is OpenIcon1, whose digit does not belong to a slot request.
    for (const char* name : {"cacheSlot2", "showSlot3", "showSlot1", "rateUs", "showSlotB",
                             "showSlot", "OpenIcon1"})
        h.receive(bridge::envelope(name, engine::ValueMap{{"type", "ads"}}));
    EXPECT_EQ(slots, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(h.pendingAnswers(), 0u);
}

}  // namespace
