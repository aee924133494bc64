/*
 * Checks that the bridge turns command strings into JSON text for the host and passes analytics
 * calls on to it. A RecordingHost, which installs itself on construction, collects what is sent,
 * while a LogCapture collects the debug lines. The tests call the bridge functions and compare
 * both records exactly. Where no host exists, the same calls must go through without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/bridge/Analytics.h"
#include "game/bridge/PrivateMessage.h"
#include "tests/game/bridge/RecordingHost.h"

namespace {

const std::string kCall = "private >> privateMessage Call";

// Builds the exact text expected at the host. It is compared as a string, so key order and the
// absence of spaces matter. The name is pasted in unescaped, so pass only names without quotes or
// backslashes.
std::string ads(const std::string& name) {
    return "{\"calling_method_name\":\"" + name + "\",\"calling_method_params\":{\"type\":\"ads\"}}";
}

struct Case {
    std::string command;
    std::string hostText;  // "" = nothing sent
    std::vector<std::string> debugLines;  // after the first line
};

TEST(PrivateMessage, CommandTable) {
    const std::vector<Case> cases = {
        {"rateUs", ads("rateUs"), {"private >> rateUs"}},
        {"moreGames", ads("moreGames"), {"private >> moreGames"}},
        {"Vibrate", ads("Vibrate"), {"private >> vibrate"}},
        {"icon1", ads("OpenIcon1"), {}},
        {"icon2", ads("OpenIcon2"), {}},
        {"icon3", ads("OpenIcon3"), {}},
        {"icon4", ads("OpenIcon4"), {}},
        {"promo", ads("showAppLink"), {"private >> promo"}},
        {"cacheSlot1", ads("cacheSlot1"), {"private >> cacheSlot 1"}},
        {"showSlot1", ads("showSlot1"), {"private >> showSlot 1"}},
        {"cacheSlot2", ads("cacheSlot2"), {"private >> cacheSlot 2"}},
        {"showSlot2", ads("showSlot2"), {"private >> showSlot2"}},
        {"cacheSlot3", ads("cacheSlot3"), {"private >> cacheSlot 3"}},
        {"showSlot3", ads("showSlot3"), {"private >> showSlot 3"}},
        {"showSlotB", "", {"private >> showSlot B"}},
        {"hideSlotB", "", {"private >> hideSlot B"}},
        {"cacheVideo", "", {}},
        {"showVideo", "", {}},
        // Exact, case-sensitive matching; host names are not commands.
        {"RateUs", "", {}},
        {"rateus", "", {}},
        {"showSlot3 ", "", {}},
        {"OpenIcon1", "", {}},
        {"showAppLink", "", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command \"" + c.command + "\"");
        // Each row gets a new host and log, so one command's output cannot satisfy the next row.
        RecordingHost host;
        engine::LogCapture log;
        privateMessage(c.command);

        // The call line is expected for unknown and empty commands too: "RateUs" logs this one
        // line and sends nothing.
        std::vector<std::string> lines{kCall};
        lines.insert(lines.end(), c.debugLines.begin(), c.debugLines.end());
        EXPECT_EQ(log.lines(), lines);
        if (c.hostText.empty()) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            EXPECT_EQ(host.messages, std::vector<std::string>{c.hostText});
        }
    }
}

TEST(PrivateMessage, WithoutHostOnlyLogs) {
    engine::LogCapture log;
    privateMessage("showSlot3");
    pMessage("rateUs");
    // Both lines come from privateMessage; pMessage adds none of its own.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{kCall, "private >> showSlot 3"}));
}

TEST(PrivateMessage, PMessageWrapsAnyNameAndSkipsEmpty) {
    RecordingHost host;
    pMessage("nativeAnything");
    pMessage("");
    EXPECT_EQ(host.messages, std::vector<std::string>{ads("nativeAnything")});
}

TEST(Analytics, ForwardsToHostOrDoesNothing) {
    {
        // This block runs before a host exists, and its end closes the first capture before the
        // second one starts.
        engine::LogCapture log;
        logScreen("Home");
        LogEvent("a", "b", "c");
        EXPECT_TRUE(log.lines().empty());
    }
    RecordingHost host;
    engine::LogCapture log;
    logScreen("Home");
    LogEvent("play", "tap", "activity 3");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{" Load Screen method calleddddddddddddddddddddddddddddd"});
    EXPECT_EQ(host.screens, std::vector<std::string>{"Home"});
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0], (std::array<std::string, 3>{"play", "tap", "activity 3"}));
    // Analytics must use its own two host calls and leave the JSON channel empty.
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
