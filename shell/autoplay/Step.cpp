/*
 * Turns a step into one line of text for messages, such as "Play1: tap p1_plate.png".
 */
#include "shell/autoplay/Step.h"

namespace autoplay {

std::string describe(const Step& s) {
    // Indexed by the kind's number, so the order must follow Step::Kind exactly.
    static const char* const names[] = {"tap", "drag", "rub", "scrub", "pause", "wait for", "shot",
                                        "back", "odd cells", "sort", "fish", "fresh store"};
    std::string d = (s.scene.empty() ? std::string("any scene") : s.scene) + ": " +
                    names[int(s.kind)];
    if (!s.node.empty()) d += " " + s.node;
    if (!s.target.empty()) d += (s.kind == Step::Kind::Drag ? " onto " : " over ") + s.target;
    return d;
}

}  // namespace autoplay
