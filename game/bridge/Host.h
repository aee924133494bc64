#pragma once
// The far end of the bridge: the host application's Java side. The desktop
// program, the tests and the JNI host of platform/jni implement it.
#include <string>

class Host {
public:
    virtual ~Host() = default;
    // The host's static receiving method: one JSON text per message.
    virtual void receive(const std::string& json) = 0;
    // Analytics class "com/vn24/classes/sendGAEvents": static "sendScreen" and "sendEvent".
    virtual void sendScreen(const std::string& screen) = 0;
    virtual void sendEvent(const std::string& category, const std::string& action,
                           const std::string& label) = 0;
};

// The installed host, or null (then nothing is sent).
Host* host();
void setHost(Host* h);
