// Feeds arbitrary bytes to the bridge's native receiver while a running scene
// holds call-backs with and without target nodes, and checks that exactly the
// call-back the message names runs, at the right time, and no other.
#include <jansson.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/bridge/Bridge.h"
#include "game/bridge/JsonValue.h"

namespace {

int reportFd = 2;  // stays open when libFuzzer closes the target's stderr

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
    dprintf(reportFd, "fuzz_receiver: %s %s\n", what, detail.c_str());
    std::abort();
}

enum class Phase { Idle, Receiving, Stepping };
Phase phase = Phase::Idle;

struct Probe {
    const char* group;
    const char* name;
    engine::Node* target;  // expected target; null for immediate call-backs
    int calls = 0;
};

// Registered for every input by setUp().
Probe gameTest{"Win_CoinsSelectors", "gameTestMethod", nullptr};
Probe native{"direct", "nativeTestMethod", nullptr};
Probe shadow{"shadow", "nativeTestMethod", nullptr};  // behind `native`: never runs
Probe emptyName{"empty", "", nullptr};
Probe doomed{"doomed", "doomedMethod", nullptr};      // its target is gone: never runs
// Registered for every input with a target of its own that lives, dies or
// loses its group.
Probe transient{"transient", "transientMethod", nullptr};

// Re-serialising what was delivered gives pure ASCII and the same text again.
void checkValue(const engine::Value& value) {
    const std::string once = bridge::envelope("v", value);
    if (once.empty()) fail("delivered value does not serialise");
    for (unsigned char c : once)
        if (c >= 0x80) fail("non-ASCII byte in envelope", once);
    json_error_t error;
    json_t* parsed = json_loads(once.c_str(), 0, &error);
    if (!parsed) fail("envelope does not parse", once);
    const engine::Value again = bridge::fromJson(json_object_get(parsed, "calling_method_params"));
    json_decref(parsed);
    if (bridge::envelope("v", again) != once) fail("envelope not stable", once);
}

void add(Probe& p) {
    bridge::addCallback(
        p.group, p.name,
        [&p](engine::Node* target, const engine::Value& value) {
            const Phase expected = p.target ? Phase::Stepping : Phase::Receiving;
            if (phase != expected) fail("call-back ran at the wrong time:", p.group);
            if (target != p.target) fail("call-back got the wrong target:", p.group);
            checkValue(value);
            ++p.calls;
        },
        p.target);
}

// Each input gets a fresh running scene and registry and leaves nothing behind
// (tearDown), so inputs do not depend on each other and nothing is alive when
// the process exits. The director's stack is the scene's only owner.
engine::Scene* setUp() {
    engine::Ptr<engine::Scene> scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    engine::Ptr<engine::Node> node = engine::Node::create();
    scene->addChild(node);
    gameTest.target = node;
    add(gameTest);
    add(native);
    add(shadow);
    add(emptyName);

    engine::Ptr<engine::Node> dying = engine::Node::create();
    scene->addChild(dying);
    doomed.target = dying;
    add(doomed);
    dying->removeFromParent();  // destroyed; its group stays registered
    doomed.target = nullptr;    // any call at all is a failure
    return scene.get();
}

void tearDown() {
    bridge::clearCallbacks();
    engine::Director::instance().reset();
    gameTest.target = transient.target = nullptr;
}

void expectCalls(const Probe& p, int calls) {
    if (p.calls != calls)
        fail("wrong number of calls:", std::string(p.group) + " ran " + std::to_string(p.calls) +
                                           ", expected " + std::to_string(calls));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reportFd = dup(2);
    if (reportFd < 0) reportFd = 2;
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The host hands over C text: it ends at the first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);

    // What the message names, worked out independently of the receiver.
    bool named = false;
    std::string name;
    json_error_t error;
    if (json_t* root = json_loads(text.c_str(), 0, &error)) {
        const json_t* n = json_object_get(root, "calling_method_name");
        if (json_is_string(n)) {
            named = true;
            name.assign(json_string_value(n), json_string_length(n));
        }
        json_decref(root);
    }
    auto names = [&](const Probe& p) { return named && name == p.name ? 1 : 0; };

    // 0: the target lives; 1: it dies before the next frame; 2: its group is removed.
    const int fate = int(size % 3);
    engine::Scene* scene = setUp();
    engine::Ptr<engine::Node> node = engine::Node::create();
    scene->addChild(node);
    transient.target = node;
    add(transient);
    engine::Node* raw = node.get();
    node = nullptr;

    gameTest.calls = native.calls = shadow.calls = emptyName.calls = doomed.calls =
        transient.calls = 0;
    phase = Phase::Receiving;
    bridge::receive(text.c_str());
    expectCalls(native, names(native));
    expectCalls(emptyName, names(emptyName));
    expectCalls(gameTest, 0);
    expectCalls(transient, 0);

    if (fate == 1) {
        transient.target = nullptr;
        raw->removeFromParent();
    } else if (fate == 2) {
        bridge::removeCallbacksOfGroup(transient.group);
    }
    phase = Phase::Stepping;
    engine::Director::instance().step(engine::Director::kFrameStep);
    phase = Phase::Idle;

    expectCalls(gameTest, names(gameTest));
    expectCalls(transient, fate == 0 ? names(transient) : 0);
    expectCalls(shadow, 0);
    expectCalls(doomed, 0);

    bridge::removeCallbacksOfGroup(transient.group);
    if (fate != 1) raw->removeFromParent();
    tearDown();
    return 0;
}
