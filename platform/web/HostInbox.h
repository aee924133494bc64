#pragma once
// The page's messages into the game: the page copies each one into the heap
// (never onto the stack) only when the inbox has room for it, and the game
// takes them at the end of each frame step, as the JNI host does.
#include "game/bridge/HostInbox.h"

namespace web {

bridge::HostInbox& hostInbox();

}  // namespace web
