/*
 * Turns table rows into live nodes: each builder creates the node, places it and, except for
 * makeItem, adds it to the parent, then returns a raw pointer. The parent's child list holds the
 * node from then on, so that pointer is good only while the node stays attached.
 */
#include "game/common/NodeRow.h"

#include <utility>

#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

engine::Sprite* addSprite(engine::Node* parent, const NodeRow& row) {
    auto s = engine::Sprite::create(row.file);
    s->setPosition(row.pos);
    parent->addChild(s.get(), row.z);
    return s.get();
}

// Stopped before it joins the parent, so no burst shows until resetSystem is called.
engine::ParticleSystem* addStoppedParticles(engine::Node* parent, const NodeRow& row) {
    auto p = engine::ParticleSystem::create(row.file);
    p->setPosition(row.pos);
    p->stopSystem();
    parent->addChild(p.get(), row.z);
    return p.get();
}

// Returns an owning pointer since the item has no parent yet; the caller must keep it until a menu
// takes it.
engine::Ptr<engine::MenuItemImage> makeItem(const ItemRow& row, engine::MenuCallback callback) {
    auto item = engine::MenuItemImage::create(row.normal, row.pressed, std::move(callback));
    item->setPosition(row.pos);
    return item;
}

engine::Menu* addMenu(engine::Node* parent, int z, std::initializer_list<ItemSlot> items,
                      engine::MenuCallback callback) {
    auto menu = engine::Menu::create();
    for (const ItemSlot& slot : items) {
        // The callback is copied, not moved, because the next slot needs it too.
        auto item = makeItem(slot.row, callback);
        *slot.item = item.get();
        menu->addItem(item);
    }
    menu->setPosition(0, 0);
    parent->addChild(menu.get(), z);
    return menu.get();
}

engine::Label* addLabel(engine::Node* parent, const LabelRow& row) {
    auto l = engine::Label::create(row.text, row.font, row.size);
    l->setPosition(row.pos);
    l->setTextColor(row.colour);
    parent->addChild(l.get(), row.z);
    return l.get();
}
