/*
 * Answers questions about the running scene by walking its node tree depth first, pairing each
 * matching node with its world box and opacity. findVisible builds a Matcher and lets collect fill
 * the list; best and faintest then choose from it. The results are a snapshot holding raw node
 * pointers, so they should be used before the scene changes. nodeCount alone looks at the whole
 * scene stack.
 */
#include "shell/autoplay/SceneQuery.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace autoplay {

namespace {
engine::Director& director() { return engine::Director::instance(); }

constexpr float kScreenW = 1096, kScreenH = 640;

bool onScreen(engine::Point p) { return p.x >= 0 && p.x <= kScreenW && p.y >= 0 && p.y <= kScreenH; }

// Whole-name patterns: a character, '.' (any one), "[...]" (one of a set, with
// ranges such as 0-9), each optionally followed by '*' (any number of it);
// a backslash takes the next character as it is.
bool matchAt(const char* p, const char* s);

// The length of the atom at `p` (0 at the end) and whether it takes `c`.
size_t atom(const char* p, char c, bool& takes) {
    // A backslash at the very end of the pattern has nothing to escape and is treated as a plain
    // character.
    if (*p == '\\' && p[1]) {
        takes = c == p[1];
        return 2;
    }
    if (*p == '.') {
        takes = c != 0;
        return 1;
    }
    if (*p == '[') {
        const char* q = p + 1;
        takes = false;
        for (; *q && *q != ']'; ++q) {
            // For 0-9 the bounds are q[0] and q[2], and three characters are consumed; a dash just
            // before the bracket is an ordinary member.
            if (q[1] == '-' && q[2] && q[2] != ']') {
                takes = takes || (c >= q[0] && c <= q[2]);
                q += 2;
            } else {
                takes = takes || c == *q;
            }
        }
        // The end of the name is never taken, which is what stops the star loop in matchAt.
        takes = takes && c != 0;
        return size_t(q - p) + (*q == ']');
    }
    takes = *p && c == *p;
    return *p ? 1 : 0;
}

// Recursive: both strings must end together, so a pattern matching only the start of a name fails.
bool matchAt(const char* p, const char* s) {
    if (!*p) return !*s;
    bool takes = false;
    const size_t n = atom(p, *s, takes);
    if (p[n] == '*') {
        // As few as will do: the rest matches here, or this atom takes one more.
        for (;; ++s) {
            if (matchAt(p + n + 1, s)) return true;
            atom(p, *s, takes);
            if (!takes) return false;
        }
    }
    return takes && matchAt(p + n, s + 1);
}

struct Matcher {
    std::string name;
    bool isPattern = false;
    explicit Matcher(const std::string& image) {
        isPattern = !image.empty() && image[0] == '~';
        name = isPattern ? image.substr(1) : image;
    }
    bool operator()(const std::string& s) const {
        // Nodes without a picture are refused first, so even the pattern ~.* skips them.
        if (s.empty()) return false;
        return isPattern ? matchAt(name.c_str(), s.c_str()) : s == name;
    }
};

void collect(const engine::Node& n, const Matcher& match, std::vector<Seen>& out) {
    // Returning here drops the whole subtree, since children of a hidden node are not drawn
    // either.
    if (!n.isVisible()) return;
    if (match(imageOf(n))) {
        engine::Size size = n.contentSize();
        engine::Rect box =
            n.nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
        Seen s{const_cast<engine::Node*>(&n), box, n.opacity()};
        // Failing this test drops only the node itself; its children are still visited.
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

// Opacities 255, 120, 255 give the third, as an equal later one replaces the earlier. The pointer
// refers into `seen`, which must outlive it.
const Seen* best(const std::vector<Seen>& seen, const engine::Node* besides) {
    const Seen* b = nullptr;
    for (const Seen& s : seen)
        if (s.node != besides && (!b || s.opacity >= b->opacity)) b = &s;
    return b;
}
// The strict comparison keeps the first among equals, unlike best.
const Seen* faintest(const std::vector<Seen>& seen, const engine::Node* besides) {
    const Seen* b = nullptr;
    for (const Seen& s : seen)
        if (s.node != besides && (!b || s.opacity < b->opacity)) b = &s;
    return b;
}

int nodeCount() {
    int c = 0;
    for (const auto& s : director().sceneStack()) c += countTree(*s);
    return c;
}

}  // namespace autoplay
