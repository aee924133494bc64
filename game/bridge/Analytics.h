#pragma once
// Analytics reports through the host's static "sendScreen" and "sendEvent".
// Without a host nothing happens.
#include <string>

void logScreen(const std::string& screen);
void LogEvent(const std::string& category, const std::string& action, const std::string& label);
