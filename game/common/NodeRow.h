#pragma once
// One row of a scene's node table: the file, the place and the z-order, and
// the two ways scenes turn a row into a node.
#include "engine/core/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine

struct NodeRow {
    const char* file;
    engine::Point pos;
    int z;
};

// A sprite of the row's image at its place, added to `parent` at its z.
engine::Sprite* addSprite(engine::Node* parent, const NodeRow& row);
// A particle system of the row's list, stopped (it fires when a scene resets it).
engine::ParticleSystem* addStoppedParticles(engine::Node* parent, const NodeRow& row);
