/*
 * Builds jansson trees from the scene stack, a single node or a stored setting and prints each as
 * one line of JSON. dumpScenes calls sceneJson for each scene, which calls nodeJson on its root,
 * and nodeJson calls itself for the children. The helpers return new references that the
 * containers take over, so only the outermost value is released, in serialise.
 */
#include "shell/SceneDump.h"

#include <jansson.h>

#include <cmath>

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"

namespace shell {

namespace {

// Floats print as short decimals: whole numbers as integers, others to three places.
json_t* num(double v) {
    // JSON has no form for infinity or NaN, so they become null.
    if (!std::isfinite(v)) return json_null();
    // 1.23456 becomes 1.235; 2.0004 becomes 2 and is printed as an integer. The 1e15 bound below
    // keeps the cast within the integer type's range.
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == std::trunc(r) && std::fabs(r) < 1e15) return json_integer(json_int_t(r));
    return json_real(r);
}

// Text that is not valid UTF-8 keeps its ASCII characters; other bytes become '?'.
json_t* text(const std::string& s) {
    if (json_t* j = json_stringn(s.data(), s.size())) return j;
    std::string ascii = s;
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return json_stringn(ascii.data(), ascii.size());
}

// Tries each type that has an image; other nodes give null, as does an empty name, so a reader
// sees one form for "no image".
json_t* imageOf(const engine::Node& n) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(&n))
        return s->imageName().empty() ? json_null() : text(s->imageName());
    // An item shows the image it draws now (pressed, disabled or normal).
    if (auto* i = dynamic_cast<const engine::MenuItem*>(&n))
        return i->currentImageName().empty() ? json_null() : text(i->currentImageName());
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(&n))
        return p->fileName().empty() ? json_null() : text(p->fileName());
    return json_null();
}

// Every kind of node gets the common keys, while textColor, enabled and active appear only for the
// types that have them. Keys are added in the order they are to be printed.
json_t* nodeJson(const engine::Node& n) {
    json_t* o = json_object();
    json_object_set_new(o, "kind", json_string(n.kind()));
    json_object_set_new(o, "image", imageOf(n));
    json_object_set_new(o, "x", num(n.position().x));
    json_object_set_new(o, "y", num(n.position().y));
    json_object_set_new(o, "anchorX", num(n.anchorPoint().x));
    json_object_set_new(o, "anchorY", num(n.anchorPoint().y));
    json_object_set_new(o, "scaleX", num(n.scaleX()));
    json_object_set_new(o, "scaleY", num(n.scaleY()));
    json_object_set_new(o, "rotation", num(n.rotation()));
    json_object_set_new(o, "visible", json_boolean(n.isVisible()));
    json_object_set_new(o, "opacity", json_integer(n.opacity()));
    json_object_set_new(o, "z", json_integer(n.localZOrder()));
    engine::Color3 c = n.color();
    json_object_set_new(o, "color", json_pack("[iii]", c.r, c.g, c.b));
    auto* label = dynamic_cast<const engine::Label*>(&n);
    json_object_set_new(o, "text", label ? text(label->string()) : json_null());
    if (label) {  // labels only: the colour their text is drawn in
        engine::Color3 t = label->textColor();
        json_object_set_new(o, "textColor", json_pack("[iii]", t.r, t.g, t.b));
    }
    if (auto* item = dynamic_cast<const engine::MenuItem*>(&n))
        json_object_set_new(o, "enabled", json_boolean(item->isEnabled()));
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(&n))
        json_object_set_new(o, "active", json_boolean(p->isActive()));
    json_object_set_new(o, "actions", json_integer(n.numberOfRunningActions()));
    engine::Size size = n.contentSize();
    // The node's own rectangle, from 0,0 to its content size, carried into world space. For a
    // rotated node this is the upright rectangle around it. Printed as x, y, width, height.
    engine::Rect box =
        n.nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
    json_object_set_new(o, "box", json_pack("[oooo]", num(box.origin.x), num(box.origin.y),
                                            num(box.size.width), num(box.size.height)));
    // Children are written in the order the node holds them, each with its whole subtree.
    json_t* kids = json_array();
    for (const auto& child : n.children()) json_array_append_new(kids, nodeJson(*child));
    json_object_set_new(o, "children", kids);
    return o;
}

// A scene's entry: its main layer's class and tree; the outgoing scene of a
// fade is marked as leaving.
json_t* sceneJson(const engine::Scene& scene, bool leaving) {
    json_t* s = json_object();
    engine::Layer* layer = scene.mainLayer();
    json_object_set_new(s, "class", layer ? json_string(layer->className()) : json_null());
    if (leaving) json_object_set_new(s, "leaving", json_true());
    // Without a main layer the scene itself is the root, and the class above is null.
    const engine::Node& root = layer ? static_cast<const engine::Node&>(*layer) : scene;
    json_object_set_new(s, "root", nodeJson(root));
    return s;
}

// Takes over the caller's reference to j and releases it, so j must not be used afterwards.
std::string serialise(json_t* j) {
    // The compact form holds no line breaks, and non-ASCII characters are written as escapes. Ten
    // significant digits print a rounded 0.1 as 0.1 and still hold 1234567.891 in full.
    char* s = json_dumps(j, JSON_COMPACT | JSON_ENSURE_ASCII | JSON_PRESERVE_ORDER |
                                JSON_REAL_PRECISION(10));
    std::string out = s ? s : "null";
    // json_dumps allocates the text with malloc and leaves it to the caller to free; free accepts
    // the null of a failed dump.
    free(s);
    json_decref(j);
    return out;
}

}  // namespace

std::string dumpNode(const engine::Node& node) { return serialise(nodeJson(node)); }

std::string dumpScenes(const engine::Director& director) {
    json_t* scenes = json_array();
    const auto& stack = director.sceneStack();
    // With Home and Map on the stack and Shop fading out under Map, the entries are Home, Shop
    // (marked leaving), Map.
    for (size_t i = 0; i < stack.size(); ++i) {
        // During a fade the outgoing scene is still drawn; it sits where it
        // was, just under the scene replacing it.
        if (i + 1 == stack.size() && director.isFading() && director.outgoingScene())
            json_array_append_new(scenes, sceneJson(*director.outgoingScene(), true));
        json_array_append_new(scenes, sceneJson(*stack[i], false));
    }
    json_t* root = json_object();
    json_object_set_new(root, "scenes", scenes);
    json_object_set_new(root, "time", num(director.time()));
    json_object_set_new(root, "fading", json_boolean(director.isFading()));
    return serialise(root);
}

std::string settingLine(const std::string& key) {
    json_t* o = json_object();
    json_object_set_new(o, "key", text(key));
    auto v = engine::Settings::instance().raw(key);
    // json_null is a shared constant without a reference count, so replacing it below leaks
    // nothing.
    json_t* value = json_null();
    if (v) {
        if (auto* i = std::get_if<int>(&*v))
            value = json_integer(*i);
        else
            value = text(std::get<std::string>(*v));
    }
    json_object_set_new(o, "value", value);
    return serialise(o);
}

}  // namespace shell
