#pragma once
// Checks a scene's nodes against its table, one row a node: the image (a
// sprite's image, an item's normal image, a particle list), the place, the
// z-order (an item's is its menu's, and that menu sits at the origin), the
// parent, and where a row gives them, visibility, opacity and scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace testing_support {

inline std::string imageOf(const engine::Node* n) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(n)) return s->imageName();
    if (auto* m = dynamic_cast<const engine::MenuItem*>(n)) return m->normalImageName();
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(n)) return p->fileName();
    return "";
}

struct NodeExpect {
    const char* what;
    const engine::Node* node;
    std::string image;
    engine::Point pos;
    int z;
    const engine::Node* parent = nullptr;  // null: not checked
    std::optional<bool> visible = {};
    std::optional<uint8_t> opacity = {};
    std::optional<float> scale = {};
};

inline void expectNodeTable(const std::vector<NodeExpect>& rows) {
    for (const NodeExpect& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(imageOf(r.node), r.image);
        EXPECT_EQ(r.node->position(), r.pos);
        const bool item = dynamic_cast<const engine::MenuItem*>(r.node) != nullptr;
        const engine::Node* placed = item ? r.node->parent() : r.node;
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->localZOrder(), r.z);
        if (item) {
            EXPECT_EQ(placed->position(), engine::Point(0, 0));
        }
        if (r.parent) {
            EXPECT_EQ(placed->parent(), r.parent);
        }
        if (r.visible) {
            EXPECT_EQ(r.node->isVisible(), *r.visible);
        }
        if (r.opacity) {
            EXPECT_EQ(r.node->opacity(), *r.opacity);
        }
        if (r.scale) {
            EXPECT_FLOAT_EQ(r.node->scaleX(), *r.scale);
            EXPECT_FLOAT_EQ(r.node->scaleY(), *r.scale);
        }
    }
}

}  // namespace testing_support
