/*
 * Answers questions about the running scene by walking its node tree afresh on each call, keeping
 * nothing between calls. findVisible turns a picture name into a list of nodes with world boxes,
 * and best or faintest then picks one entry. Those two return pointers into the caller's vector,
 * which must outlive the result and stay unchanged meanwhile.
 */
#include "desktop/autoplay/SceneQuery.h"

#include <regex>

#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"

#include "engine/scene/Sprite.h"

namespace autoplay {

namespace {
engine::Director& director() { return engine::Director::instance(); }

constexpr float kScreenW = 1096, kScreenH = 640;

bool onScreen(engine::Point p) { return p.x >= 0 && p.x <= kScreenW && p.y >= 0 && p.y <= kScreenH; }

struct Matcher {
    std::string name;
    bool isRegex = false;
    std::regex re;
    explicit Matcher(const std::string& image) {
        if (!image.empty() && image[0] == '~') {
            isRegex = true;
            // Compiled once per query, not per node; a malformed pattern throws std::regex_error
            // from here.
            re = std::regex(image.substr(1));
        } else {
            name = image;
        }
    }
    bool operator()(const std::string& s) const {
        // Nodes without a picture report "", which a pattern such as "~.*" would otherwise match.
        if (s.empty()) return false;
        // The pattern must fit the whole name: "~plate" misses "p1_plate_1.png", "~.*plate.*"
        // finds it.
        return isRegex ? std::regex_match(s, re) : s == name;
    }
};

void collect(const engine::Node& n, const Matcher& match, std::vector<Seen>& out) {
    // Returning before the recursion drops the whole subtree, so children of a hidden node are
    // never listed.
    if (!n.isVisible()) return;
    if (match(imageOf(n))) {
        engine::Size size = n.contentSize();
        engine::Rect box =
            n.nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
        Seen s{const_cast<engine::Node*>(&n), box, n.opacity()};
        if (box.size.width > 0 && box.size.height > 0 && onScreen(s.centre())) out.push_back(s);
    }
    for (const auto& child : n.children()) collect(*child, match, out);
}

int countTree(const engine::Node& n) {
    int c = 1;
    for (const auto& child : n.children()) c += countTree(*child);
    return c;
}
}  // namespace

std::string topClass() {
    engine::Scene* s = director().runningScene();
    if (!s || !s->mainLayer()) return "";
    return s->mainLayer()->className();
}

bool fading() { return director().isFading(); }

std::string imageOf(const engine::Node& n) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(&n)) return s->imageName();
    if (auto* i = dynamic_cast<const engine::MenuItem*>(&n)) return i->currentImageName();
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(&n)) return p->fileName();
    return "";
}

std::vector<Seen> findVisible(const std::string& image) {
    std::vector<Seen> out;
    engine::Scene* s = director().runningScene();
    if (!s) return out;
    collect(*s, Matcher(image), out);
    return out;
}

// The >= lets a later entry win a tie: opacities 255, 100, 255 give the third.
const Seen* best(const std::vector<Seen>& seen, const engine::Node* besides) {
    const Seen* b = nullptr;
    for (const Seen& s : seen)
        if (s.node != besides && (!b || s.opacity >= b->opacity)) b = &s;
    return b;
}
// The strict < keeps the earlier of equals: 80, 255, 80 give the first.
const Seen* faintest(const std::vector<Seen>& seen, const engine::Node* besides) {
    const Seen* b = nullptr;
    for (const Seen& s : seen)
        if (s.node != besides && (!b || s.opacity < b->opacity)) b = &s;
    return b;
}

int nodeCount() {
    int c = 0;
    // Hidden nodes and covered scenes count too, unlike in findVisible.
    for (const auto& s : director().sceneStack()) c += countTree(*s);
    return c;
}

}  // namespace autoplay
