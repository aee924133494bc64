/*
 * Looks a command up in a fixed table, then writes the row's log line and sends the row's host
 * message, where it has them. A command without a row leaves only the entry line in the log.
 */
#include "game/bridge/PrivateMessage.h"

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "game/bridge/Bridge.h"

namespace {

struct Command {
    const char* command;
    const char* hostMessage;  // null: nothing is sent
    const char* debugLine;    // null: no line of its own
};

// The host's name can differ from the command's: "icon1" goes out as "OpenIcon1" and "promo" as
// "showAppLink".
const Command kCommands[] = {
    {"rateUs", "rateUs", "private >> rateUs"},
    {"moreGames", "moreGames", "private >> moreGames"},
    {"Vibrate", "Vibrate", "private >> vibrate"},
    {"icon1", "OpenIcon1", nullptr},
    {"icon2", "OpenIcon2", nullptr},
    {"icon3", "OpenIcon3", nullptr},
    {"icon4", "OpenIcon4", nullptr},
    {"promo", "showAppLink", "private >> promo"},
    {"cacheSlot1", "cacheSlot1", "private >> cacheSlot 1"},
    {"showSlot1", "showSlot1", "private >> showSlot 1"},
    {"cacheSlot2", "cacheSlot2", "private >> cacheSlot 2"},
    {"showSlot2", "showSlot2", "private >> showSlot2"},
    {"cacheSlot3", "cacheSlot3", "private >> cacheSlot 3"},
    {"showSlot3", "showSlot3", "private >> showSlot 3"},
    {"showSlotB", nullptr, "private >> showSlot B"},
    {"hideSlotB", nullptr, "private >> hideSlot B"},
    {"cacheVideo", nullptr, nullptr},
    {"showVideo", nullptr, nullptr},
};

}  // namespace

void privateMessage(const std::string& command) {
    engine::log("private >> privateMessage Call");
    for (const Command& c : kCommands) {
        // The match is exact and case-sensitive: "Vibrate" finds its row, "vibrate" finds none.
        if (command != c.command) continue;
        // Passed as an argument, so a percent sign in a table line would not be read as a format.
        if (c.debugLine) engine::log("%s", c.debugLine);
        if (c.hostMessage) pMessage(c.hostMessage);
        return;
    }
}

void pMessage(const std::string& name) {
    bridge::send(name, engine::ValueMap{{"type", "ads"}});
}
