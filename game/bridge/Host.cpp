/*
 * Keeps one process-wide host pointer; setHost replaces it without deleting the old one.
 */
#include "game/bridge/Host.h"

namespace {
Host* installed = nullptr;
}

Host* host() { return installed; }
void setHost(Host* h) { installed = h; }
