#pragma once
// One row of a scene's node table: the file, the place and the z-order, and
// the ways scenes turn a row into a node; one row of a menu-item table; and
// one row of a label table.
#include <initializer_list>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"

namespace engine {
class Label;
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

// A menu item: its normal and pressed images and its place in its menu.
struct ItemRow {
    const char* normal;
    const char* pressed;
    engine::Point pos;
};

// An image item of the row, at its place, firing `callback`.
engine::Ptr<engine::MenuItemImage> makeItem(const ItemRow& row, engine::MenuCallback callback);

// A menu at the origin of `parent`, at `z`, holding an item of each row, in
// order, all firing `callback`; each item is handed out through its slot.
struct ItemSlot {
    const ItemRow& row;
    engine::MenuItemImage** item;
};
engine::Menu* addMenu(engine::Node* parent, int z, std::initializer_list<ItemSlot> items,
                      engine::MenuCallback callback);

// A label: its text, font file and size, place, z-order and text colour.
struct LabelRow {
    const char* text;
    const char* font;
    float size;
    engine::Point pos;
    int z;
    engine::Color3 colour;
};

// A label of the row at its place, added to `parent` at its z.
engine::Label* addLabel(engine::Node* parent, const LabelRow& row);
