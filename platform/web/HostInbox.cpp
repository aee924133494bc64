#include "platform/web/HostInbox.h"

#include <emscripten.h>

#include <string>

namespace web {

bridge::HostInbox& hostInbox() {
    static auto* inbox = new bridge::HostInbox;  // lives as long as the page
    return *inbox;
}

}  // namespace web

extern "C" {

// host.js asks before it copies a message of BYTES; a refusal is counted.
EMSCRIPTEN_KEEPALIVE int game_host_room(int bytes) {
    if (bytes >= 0 && web::hostInbox().hasRoom(size_t(bytes))) return 1;
    web::hostInbox().drop();
    return 0;
}
// A message of LENGTH bytes the page copied into the heap; it frees it after.
EMSCRIPTEN_KEEPALIVE void game_host_post(const char* text, int length) {
    if (!text || length < 0) {
        web::hostInbox().drop();
        return;
    }
    web::hostInbox().post(std::string(text, size_t(length)));
}
// A message the page refused before asking (too long to measure cheaply).
EMSCRIPTEN_KEEPALIVE void game_host_dropped() { web::hostInbox().drop(); }

}  // extern "C"
