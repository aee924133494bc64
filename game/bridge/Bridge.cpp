#include "game/bridge/Bridge.h"

#include <jansson.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "game/bridge/Host.h"
#include "game/bridge/JsonValue.h"

namespace bridge {

namespace {

constexpr const char* kNameMember = "calling_method_name";
constexpr const char* kParamsMember = "calling_method_params";

// The target is held weakly: an owner that dies without removing its group
// leaves a record whose target reads null, and its messages are dropped.
struct Record {
    uint64_t id;
    std::string name;
    std::string group;
    Callback callback;
    bool hasTarget;
    engine::WeakPtr<engine::Node> target;
};

// Never destroyed, so nodes released during process exit can still remove
// their groups.
std::vector<Record>& registry() {
    static auto* records = new std::vector<Record>;
    return *records;
}

uint64_t nextId = 1;

bool isRegistered(uint64_t id) {
    for (const Record& r : registry())
        if (r.id == id) return true;
    return false;
}

struct JsonRef {
    json_t* json;
    ~JsonRef() { json_decref(json); }
};

}  // namespace

std::string envelope(const std::string& name, const engine::Value& value) {
    if (name.empty()) return "";
    JsonRef root{json_object()};
    json_t* nameJson = json_stringn(name.data(), name.size());
    if (!nameJson) return "";
    json_object_set_new(root.json, kNameMember, nameJson);
    if (json_t* params = toJson(value)) json_object_set_new(root.json, kParamsMember, params);
    char* text = json_dumps(root.json, JSON_COMPACT | JSON_ENSURE_ASCII);
    if (!text) return "";
    std::string out(text);
    std::free(text);
    return out;
}

void send(const std::string& name, const engine::Value& value) {
    Host* h = host();
    if (!h || name.empty()) return;
    const std::string text = envelope(name, value);
    if (!text.empty()) h->receive(text);
}

void addCallback(const std::string& group, const std::string& name, Callback cb,
                 engine::Node* target) {
    registry().push_back({nextId++, name, group, std::move(cb), target != nullptr,
                          engine::WeakPtr<engine::Node>(target)});
}

void removeCallbacksOfGroup(const std::string& group) {
    std::erase_if(registry(), [&](const Record& r) { return r.group == group; });
}

void clearCallbacks() { registry().clear(); }

void receive(const char* json) {
    if (json) receive(json, std::strlen(json));
}

void receive(const char* json, size_t length) {
    if (!json) return;
    json_error_t error;
    JsonRef root{json_loadb(json, length, 0, &error)};
    if (!root.json) {
        std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
        return;
    }
    const json_t* nameJson = json_object_get(root.json, kNameMember);
    if (!json_is_string(nameJson)) return;
    const std::string name(json_string_value(nameJson), json_string_length(nameJson));

    const Record* match = nullptr;
    for (const Record& r : registry()) {
        if (r.name == name) {
            match = &r;
            break;
        }
    }
    if (!match) return;
    engine::Value value = fromJson(json_object_get(root.json, kParamsMember));

    // Copies: the call-back may change the registry.
    Callback callback = match->callback;
    if (!match->hasTarget) {
        // The call-back may pop or replace the scene of the layer that registered it.
        engine::Director::DispatchScope scope;
        callback(nullptr, value);
        return;
    }
    engine::Node* target = match->target.get();
    if (!target) return;
    // Delivered on the next frame, and only while the record is still
    // registered; the node owns the action, so a dead node runs nothing.
    const uint64_t id = match->id;
    target->runAction(engine::callFunc([id, callback = std::move(callback), target,
                                        value = std::move(value)] {
        if (isRegistered(id)) callback(target, value);
    }));
}

}  // namespace bridge
