#include "platform/web/JsHost.h"

#include <emscripten.h>

#include "platform/web/HostInbox.h"

// Into the page; gameHost is defined by host.js before the game starts.
EM_JS(void, js_host_receive, (const char* json), { gameHost.fromGame(UTF8ToString(json)); });
EM_JS(void, js_host_screen, (const char* screen), { gameHost.screen(UTF8ToString(screen)); });
EM_JS(void, js_host_event, (const char* category, const char* action, const char* label), {
    gameHost.event(UTF8ToString(category), UTF8ToString(action), UTF8ToString(label));
});
EM_JS(void, js_host_frame, (double frame), { gameHost.frameDone(frame); });

namespace web {

void JsHost::receive(const std::string& json) { js_host_receive(json.c_str()); }

void JsHost::sendScreen(const std::string& screen) { js_host_screen(screen.c_str()); }

void JsHost::sendEvent(const std::string& category, const std::string& action,
                       const std::string& label) {
    js_host_event(category.c_str(), action.c_str(), label.c_str());
}

// The page answers on the game clock in its frame call-back; what it sent
// then, and since the last step, reaches the game now.
void JsHost::endFrame() {
    js_host_frame(double(frame_));
    hostInbox().deliver();
}

}  // namespace web
