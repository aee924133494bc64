/*
 * Looks the host up on each call, so a report made while there is none is dropped, not queued.
 */
#include "game/bridge/Analytics.h"

#include "engine/core/Log.h"
#include "game/bridge/Host.h"

void logScreen(const std::string& screen) {
    Host* h = host();
    if (!h) return;
    // Logged after the host check, so the line appears only when a report is sent.
    engine::log(" Load Screen method calleddddddddddddddddddddddddddddd");
    h->sendScreen(screen);
}

void LogEvent(const std::string& category, const std::string& action, const std::string& label) {
    if (Host* h = host()) h->sendEvent(category, action, label);
}
