#pragma once
#include <string>

// The game's host command dispatcher: logs the command and forwards known
// ones to the host.
void privateMessage(const std::string& command);
// Sends a host message with the parameters {"type": "ads"}.
void pMessage(const std::string& name);
