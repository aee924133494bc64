#pragma once
// The native-to-host message bridge: JSON envelopes out, named call-backs in.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Value.h"

namespace engine { class Node; }

namespace bridge {

using Callback = std::function<void(engine::Node* target, const engine::Value& value)>;

// Builds {"calling_method_name": name, "calling_method_params": value} and
// hands its compact, ASCII-escaped text to the host. An empty name sends nothing.
void send(const std::string& name, const engine::Value& value);
// The envelope text send() would produce ("" for an empty name).
std::string envelope(const std::string& name, const engine::Value& value);

// The process-wide registry of named call-backs, kept in groups and asked in
// the order they were added. A target node is held weakly: it is not kept
// alive, and once it is destroyed its call-back receives nothing.
void addCallback(const std::string& group, const std::string& name, Callback cb,
                 engine::Node* target);
void removeCallbacksOfGroup(const std::string& group);
void clearCallbacks();

// The native receiver the host calls with one JSON text (null is ignored).
// The first record named by "calling_method_name" gets the converted
// "calling_method_params": at once without a target; with one, on the
// target's next frame, provided its record is still registered by then.
// Either way a scene the call-back pops or replaces is released only after it
// returns. Text that does not parse writes one "error: on line ..." line to stderr.
void receive(const char* json);
// The same for text of a known length, which may hold NUL bytes (and then does not parse).
void receive(const char* json, size_t length);

}  // namespace bridge
