/*
 * Opens and closes a group of nodes together with the backdrop behind them. setBackdrop() must
 * come before open() or close(), which use the backdrop unchecked. The nodes are kept as plain
 * pointers, so they have to outlive their use here.
 */
#include "game/activities/CloseUp.h"

#include <utility>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

using namespace engine;

void CloseUp::setBackdrop(Node* backdrop) {
    backdrop_ = backdrop;
    backdrop_->setScale(0);
}

void CloseUp::add(Node* node, bool hideNow) {
    if (hideNow) node->setVisible(false);
    nodes_.push_back(node);
}

void CloseUp::showNodes() {
    for (Node* n : nodes_) n->setVisible(true);
}

void CloseUp::open(double time, Show when, std::function<void()> opened) {
    open_ = true;
    // Here `opened` runs inside this call, while the backdrop is still growing; otherwise it waits
    // for full size. isOpen() is true from the start either way.
    if (when == Show::AtOnce) {
        backdrop_->runAction(scaleTo(time, 1.0f));
        showNodes();
        if (opened) opened();
        return;
    }
    backdrop_->runAction(sequence({scaleTo(time, 1.0f), callFunc([this, opened = std::move(opened)] {
                                       showNodes();
                                       if (opened) opened();
                                   })}));
}

void CloseUp::close(double time) {
    open_ = false;
    backdrop_->runAction(scaleTo(time, 0.0f));
    for (Node* n : nodes_) n->setVisible(false);
}
