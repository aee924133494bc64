/*
 * Exercises the JSON bridge between game and host in both directions: values are turned into
 * message text, and incoming text is parsed and handed to the call-back registered under its name.
 * Call-backs sit in one registry that the tests share, so the fixture empties it around every
 * test. A call-back without a target runs inside receive(), while one with a target node waits for
 * a frame, which is why the scene tests add a director and step frames. The later tests remove
 * groups, nodes or whole scenes between those two moments and check what still runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/bridge/Bridge.h"
#include "support/Harness.h"
#include "tests/game/bridge/RecordingHost.h"

namespace engine {
// Readable failure output for values.
void PrintTo(const Value& v, std::ostream* os) { *os << bridge::envelope("value", v); }
}  // namespace engine

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// One run of a call-back. The target is a plain pointer kept for comparison; it does not keep the
// node alive.
struct Delivery {
    engine::Node* target;
    Value value;
};

// Joins the text without escaping anything, so the name must need no escapes and paramsJson must
// already be JSON. Empty paramsJson leaves the params member out, which is different from passing
// "null".
std::string message(const std::string& name, const std::string& paramsJson = "") {
    std::string text = "{\"calling_method_name\":\"" + name + "\"";
    if (!paramsJson.empty()) text += ",\"calling_method_params\":" + paramsJson;
    return text + "}";
}

class BridgeTest : public ::testing::Test {
protected:
    // Recorded call-backs refer to vectors local to a test, so none may stay registered for the
    // next one.
    void SetUp() override { bridge::clearCallbacks(); }
    void TearDown() override { bridge::clearCallbacks(); }

    // Registers a call-back that records what it receives.
    void record(const std::string& group, const std::string& name, engine::Node* target,
                std::vector<Delivery>& into) {
        // The lambda keeps `into` by reference: the vector must outlive the registration, or the
        // group must be removed first.
        bridge::addCallback(group, name,
                            [&into](engine::Node* t, const Value& v) { into.push_back({t, v}); },
                            target);
    }
    // What reaches a target-less call-back for `json`.
    Value deliveredValue(const std::string& json) {
        // With a null target the delivery happens during receive(), so `got` is filled without
        // stepping a frame.
        std::vector<Delivery> got;
        record("probe", "probe", nullptr, got);
        bridge::receive(json.c_str());
        // Must come before the return, since the call-back refers to the local `got`.
        bridge::removeCallbacksOfGroup("probe");
        EXPECT_EQ(got.size(), 1u) << json;
        // The null Value only avoids reading an empty vector; the check above has already failed
        // by then.
        return got.empty() ? Value() : got[0].value;
    }
};

// ---- outgoing ----

TEST_F(BridgeTest, EnvelopeIsCompactAndOmitsEmptyParams) {
    EXPECT_EQ(bridge::envelope("showSlot3", ValueMap{{"type", "ads"}}),
              "{\"calling_method_name\":\"showSlot3\",\"calling_method_params\":{\"type\":\"ads\"}}");
    EXPECT_EQ(bridge::envelope("ping", Value()), "{\"calling_method_name\":\"ping\"}");
    EXPECT_EQ(bridge::envelope("n", ValueVector{1, 2.5, true, "x"}),
              "{\"calling_method_name\":\"n\",\"calling_method_params\":[1,2.5,true,\"x\"]}");
    EXPECT_EQ(bridge::envelope("", ValueMap{{"type", "ads"}}), "");
}

TEST_F(BridgeTest, SendSkipsEmptyNameAndMissingHost) {
    bridge::send("early", Value(1));  // no host: must not crash
    // A host is present from here on, so the next message is dropped for its empty name and not
    // for want of a receiver.
    RecordingHost host;
    bridge::send("", ValueMap{{"type", "ads"}});
    bridge::send("nativeTestMethod", ValueMap{{"test_message", "Hello from your game!"},
                                              {"test_double", 3.14}});
    ASSERT_EQ(host.messages.size(), 1u);
    // Keys come out sorted, test_double before test_message, although they were given the other
    // way round. 3.14 is written with 17 significant digits, enough to read back the same double.
    EXPECT_EQ(host.messages[0],
              "{\"calling_method_name\":\"nativeTestMethod\",\"calling_method_params\":"
              "{\"test_double\":3.1400000000000001,\"test_message\":\"Hello from your game!\"}}");
}

TEST_F(BridgeTest, NonAsciiIsEscaped) {
    const std::string text =
        bridge::envelope("caf\xC3\xA9", ValueMap{{"t", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"}});
    // The unsigned type matters: where char is signed, a byte such as 0xC3 would be negative and
    // pass the comparison.
    for (unsigned char ch : text) EXPECT_LT(ch, 0x80) << text;
    EXPECT_EQ(text,
              "{\"calling_method_name\":\"caf\\u00E9\",\"calling_method_params\":"
              "{\"t\":\"\\u00FC\\u20AC\\uD83D\\uDE00\"}}");
}

TEST_F(BridgeTest, ValuesWithoutJsonFormAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Elements that cannot be written are skipped, not replaced by null, so later ones move up:
    // the 2 goes from index 4 to index 1.
    EXPECT_EQ(bridge::envelope("n", ValueVector{1, Value(), nan, "\xFF", 2}),
              "{\"calling_method_name\":\"n\",\"calling_method_params\":[1,2]}");
    // A map entry goes when either its value or its key cannot be written.
    EXPECT_EQ(bridge::envelope("n", ValueMap{{"a", Value()}, {"b", 1}, {"\xFF", 2}}),
              "{\"calling_method_name\":\"n\",\"calling_method_params\":{\"b\":1}}");
    EXPECT_EQ(bridge::envelope("n", nan), "{\"calling_method_name\":\"n\"}");
    EXPECT_EQ(bridge::envelope("\xFF", 1), "");  // a name that is not UTF-8 is not sent
}

// ---- value mapping ----

TEST_F(BridgeTest, ValueRoundTrip) {
    // Holds no null, because envelope() leaves nulls out and they would not come back. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const Value nested(ValueMap{
        {"text", "h\xC3\xA9llo \"q\" \\ \n"},
        {"int", 42},
        {"negative", -2147483647 - 1},
        {"double", 3.14},
        {"whole double", 2.0},
        {"yes", true},
        {"no", false},
        {"list", ValueVector{1, "two", ValueVector{}, ValueMap{{"deep", ValueVector{0.5}}}}},
        {"empty map", ValueMap{}},
    });
    const std::vector<Value> values = {nested, Value(7), Value(-0.25), Value("s"), Value(true),
                                       Value(ValueVector{Value(false)})};
    for (const Value& v : values) {
        const std::string text = bridge::envelope("probe", v);
        // The name in the text must be "probe", the one deliveredValue() registers.
        EXPECT_EQ(deliveredValue(text), v) << text;
    }
}

TEST_F(BridgeTest, JsonToValue) {
    struct Case {
        const char* params;
        Value expected;
    };
    // Whole numbers stay int up to the limits of 32 bits: 2147483647 is an int, and one more
    // becomes a double, likewise below -2147483648. A decimal point or exponent makes a double
    // even of a whole value. Incoming nulls are kept inside lists and maps, unlike outgoing ones.
    const std::vector<Case> cases = {
        {"null", Value()},
        {"[1,null,\"a\"]", ValueVector{1, Value(), "a"}},
        {"{\"k\":null}", ValueMap{{"k", Value()}}},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 2147483648.0},
        {"-2147483649", -2147483649.0},
        {"1.0", 1.0},
        {"1e2", 100.0},
        {"\"\\u00e9\"", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deliveredValue(message("probe", c.params)), c.expected) << c.params;
    }
    EXPECT_EQ(deliveredValue(message("probe")), Value());  // no params member
}

// ---- incoming ----

TEST_F(BridgeTest, MessagesNotNamingACallBackAreDropped) {
    std::vector<Delivery> got;
    record("g", "gameTestMethod", nullptr, got);
    // All of these are valid JSON. The first four show that names match exactly, including case
    // and a trailing space; the others have no string name or are not an object.
    const std::vector<std::string> inputs = {
        message("nativeTestMethod", "{}"),
        message("gametestmethod", "{}"),
        message("gameTestMethod ", "{}"),
        message("GameTestMethod", "{}"),
        "{\"calling_method_params\":{}}",
        "{\"calling_method_name\":7}",
        "{\"calling_method_name\":null}",
        "[\"gameTestMethod\"]",
        "{}",
    };
    for (const std::string& in : inputs) bridge::receive(in.c_str());
    bridge::receive(nullptr);
    EXPECT_TRUE(got.empty());
}

TEST_F(BridgeTest, FirstMatchWinsAndCallBackMayChangeRegistry) {
    std::vector<Delivery> second;
    int firstCalls = 0;
    std::string capturedText = "kept alive while running";
    bridge::addCallback(
        "one", "m",
        [&firstCalls, capturedText](engine::Node*, const Value&) {
            ++firstCalls;
            bridge::removeCallbacksOfGroup("one");  // destroys the record being called
            // The text belongs to the lambda, so reading it after the removal works only if the
            // bridge keeps the function alive until it returns.
            EXPECT_EQ(capturedText, "kept alive while running");
        },
        nullptr);
    record("two", "m", nullptr, second);

    bridge::receive(message("m", "1").c_str());
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(second.empty());

    // Group "one" is gone now, so the same name reaches "two", which the first message had passed
    // over.
    bridge::receive(message("m", "2").c_str());
    EXPECT_EQ(firstCalls, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].value, Value(2));
    EXPECT_EQ(second[0].target, nullptr);
}

TEST_F(BridgeTest, MalformedJsonWritesOneErrorLine) {
    std::vector<Delivery> got;
    record("g", "m", nullptr, got);
    struct Case {
        std::string text;
        int line;
    };
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"{\"calling_method_name\":\"m\"", 1},
        {"{\n\"calling_method_name\":\"m\",\n\"calling_method_params\": nope}", 3},
        {"", 1},
        {"\"m\"", 1},
        {"{\"calling_method_name\":\"m\"} trailing", 1},
        {"{\"calling_method_name\":\"\xFF\"}", 1},
        {"{\"calling_method_name\":\"m\\u0000\"}", 1},
        // Raw NUL bytes (text of a known length): a valid message before one is not taken.
        {"{\"calling_method_name\":\"m\"}\0junk"s, 1},
        {"{\"calling_method_name\":\"m\"}\0"s, 1},
        {"{\"calling_method_name\":\"m\0\"}"s, 1},
    };
    for (const Case& c : cases) {
        const bool hasNul = c.text.find('\0') != std::string::npos;
        for (bool withLength : {true, false}) {
            if (hasNul && !withLength) continue;  // a C string ends at its first NUL
            SCOPED_TRACE(testing::PrintToString(c.text) + (withLength ? " with its length" : ""));
            ::testing::internal::CaptureStderr();
            if (withLength) bridge::receive(c.text.data(), c.text.size());
            else bridge::receive(c.text.c_str());
            const std::string err = ::testing::internal::GetCapturedStderr();
            const std::string prefix = "error: on line " + std::to_string(c.line) + ": ";
            // rfind() from position 0 can match only at the start, so this asks whether the output
            // begins with the prefix.
            EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
            // The extra 1 stands for the closing newline, so at least one character of message
            // must remain.
            EXPECT_GT(err.size(), prefix.size() + 1) << "parser message missing: " << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ(err.back(), '\n');
        }
    }
    // Also proves that a complete message followed by junk was not delivered before the error was
    // found.
    EXPECT_TRUE(got.empty());
}

// ---- delivery to target nodes ----

class BridgeSceneTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        scene = engine::Scene::create();
        // The nodes that tests add need a running scene, since targeted deliveries are made while
        // frames are stepped.
        harness.director().runWithScene(scene);
    }
    void TearDown() override {
        harness.director().reset();
        BridgeTest::TearDown();
    }
    engine::Node* addNode() {
        engine::Ptr<engine::Node> n = engine::Node::create();
        scene->addChild(n);
        // The local Ptr ends here and leaves the scene as the owner, so the returned pointer is
        // good only until the node is removed from its parent.
        return n;
    }

    testing_support::Harness harness;
    engine::Ptr<engine::Scene> scene;
};

TEST_F(BridgeSceneTest, TargetedCallBackRunsOnNextFrame) {
    engine::Node* target = addNode();
    std::vector<Delivery> got;
    record("Win_CoinsSelectors", "gameTestMethod", target, got);

    bridge::receive(message("gameTestMethod", "{\"internet\":\"yes\"}").c_str());
    // For a target, receive() only leaves the delivery pending; the next frame runs it.
    EXPECT_TRUE(got.empty());
    harness.frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].target, target);
    EXPECT_EQ(got[0].value, Value(ValueMap{{"internet", "yes"}}));
    // Further frames must not repeat a delivery already made.
    harness.frames(3);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(BridgeSceneTest, GroupRemovedBeforeDeliveryRunsNothing) {
    engine::Node* target = addNode();
    std::vector<Delivery> got;
    record("g", "m", target, got);

    bridge::receive(message("m", "1").c_str());
    // Removing the group cancels the delivery already pending, and the second message then finds
    // no call-back at all.
    bridge::removeCallbacksOfGroup("g");
    harness.frames(2);
    bridge::receive(message("m", "2").c_str());
    harness.frames(2);
    EXPECT_TRUE(got.empty());
}

TEST_F(BridgeSceneTest, DestroyedTargetRunsNothing) {
    std::vector<Delivery> got;
    {
        engine::Node* pending = addNode();
        record("pending", "m1", pending, got);
        bridge::receive(message("m1").c_str());
        pending->removeFromParent();  // last reference: destroyed with its pending delivery
    }
    engine::Node* gone = addNode();
    record("gone", "m2", gone, got);
    gone->removeFromParent();  // destroyed, group never removed

    harness.frames(2);
    // Both groups are still registered although their nodes are gone, so these names match records
    // whose target no longer exists.
    bridge::receive(message("m1").c_str());
    bridge::receive(message("m2").c_str());
    harness.frames(2);
    EXPECT_TRUE(got.empty());
}

// A layer that owns its group for exactly its own lifetime.
class Listener : public engine::Layer {
public:
    // The counter belongs to the test, so it can still be read after the layer is destroyed.
    explicit Listener(int* calls) : calls_(calls) {}
    // The call-back captures `this`, so its registration must not outlast the layer.
    ~Listener() override { bridge::removeCallbacksOfGroup("ListenerGroup"); }
    bool init() override {
        bridge::addCallback("ListenerGroup", "gameTestMethod",
                            [this](engine::Node* t, const Value&) {
                                EXPECT_EQ(t, this);
                                ++*calls_;
                            },
                            this);
        return true;
    }

private:
    int* calls_;
};

TEST_F(BridgeSceneTest, PushedOwnerReceivesUntilReleased) {
    int calls = 0;
    {
        // The inner block drops the test's own references, so popping the scene really destroys it
        // and the layer.
        engine::Ptr<engine::Scene> top = engine::Scene::create();
        engine::Ptr<Listener> layer(new Listener(&calls));
        ASSERT_TRUE(layer->init());
        top->addChild(layer);
        harness.director().pushScene(top);
    }
    bridge::receive(message("gameTestMethod", "{}").c_str());
    harness.frames(1);
    EXPECT_EQ(calls, 1);

    // A message pending when the scene pops dies with the scene.
    bridge::receive(message("gameTestMethod", "{}").c_str());
    harness.director().popScene();
    harness.frames(2);
    // The layer's destructor has removed its group by now, so nothing answers this name.
    bridge::receive(message("gameTestMethod", "{}").c_str());
    harness.frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(harness.director().runningScene(), scene.get());
}

// A pushed layer whose host call-back closes its own scene and then goes on
// using the layer, as a dialog that shows the answer it got would.
class ClosingDialog : public engine::Layer {
public:
    // Filled by the call-back but owned by the test, so it outlives the dialog. A
    // destroyedMeanwhile of -1 means the call-back never ran.
    struct Seen {
        int destroyedMeanwhile = -1;
        Value answer;
    };
    ClosingDialog(int* destroyed, Seen* seen) : destroyed_(destroyed), seen_(seen) {}
    ~ClosingDialog() override {
        ++*destroyed_;
        bridge::removeCallbacksOfGroup("ClosingDialog");
    }
    // With a target, the call-back is delivered during a frame, as an action of
    // one of the layer's children; without, at once.
    void listen(bool targeted) {
        engine::Ptr<engine::Node> button = engine::Node::create();
        addChild(button);
        bridge::addCallback("ClosingDialog", "closeDialog",
                            [this](engine::Node*, const Value& v) {
                                // Popping gives up the director's hold on the scene, yet the
                                // following lines still use members through `this`. The layer must
                                // therefore survive until the call-back returns, and the
                                // destruction count read next must still be 0.
                                engine::Director::instance().popScene();
                                seen_->destroyedMeanwhile = *destroyed_;
                                // Writing the member and reading it back through answer() touches
                                // the layer's own memory after the pop.
                                answer_ = v;
                                seen_->answer = answer();
                            },
                            targeted ? button.get() : nullptr);
    }
    const Value& answer() const { return answer_; }

private:
    int* destroyed_;
    Seen* seen_;
    Value answer_;
};

TEST_F(BridgeSceneTest, CallBackClosingItsOwnSceneKeepsItsLayerUntilItReturns) {
    struct Case {
        const char* name;
        bool targeted;
    } cases[] = {{"delivered during a frame", true}, {"delivered at once", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        ClosingDialog::Seen seen;
        {
            engine::Ptr<engine::Scene> top = engine::Scene::create();
            engine::Ptr<ClosingDialog> layer(new ClosingDialog(&destroyed, &seen));
            layer->listen(c.targeted);
            top->addChild(layer);
            harness.director().pushScene(top);
        }
        bridge::receive(message("closeDialog", "7").c_str());
        // The targeted call-back runs in this frame, while the other already ran inside receive().
        // After it, both must show the same result: the layer destroyed exactly once and the first
        // scene running again.
        harness.frames(1);
        EXPECT_EQ(seen.destroyedMeanwhile, 0);
        EXPECT_EQ(seen.answer, Value(7));
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(harness.director().runningScene(), scene.get());
    }
}

}  // namespace
