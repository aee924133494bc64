/*
 * Builds a hidden panel once and reveals it later with its numbers and sounds. Picture, labels and
 * done menu hang under one sprite, so its visibility governs them all. What is built depends on
 * the style: a null font or a null done picture leaves that part out.
 */
#include "game/minigames/FinishPanel.h"

#include <string>
#include <utility>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void FinishPanel::build(Layer& owner, const PanelStyle& style, MenuCallback done) {
    owner_ = &owner;
    // Only the address is kept and show() reads it again, so the style must outlive the panel.
    style_ = &style;
    panel = addSprite(&owner, style.picture);
    panel->setVisible(false);
    if (style.grow.on) {
        panel->setScale(0);
        panel->runAction(sequence({scaleTo(0, 0.0f), delay(style.grow.delay), scaleTo(style.grow.time, style.grow.scale)}));
    }
    if (style.done.normal) {
        auto item = makeItem(style.done, std::move(done));
        doneButton = item.get();
        auto menu = Menu::create({item});
        menu->setPosition(0, 0);
        panel->addChild(menu.get(), style.doneMenuZ);
    }
    if (style.font) {
        firstLabel = addLabel(panel, {"0", style.font, style.fontSize, style.first, style.numberZ, style.colour});
        secondLabel = addLabel(panel, {"0", style.font, style.fontSize, style.second, style.numberZ, style.colour});
    }
}

bool FinishPanel::shown() const { return panel && panel->isVisible(); }

// build() must have run first: the panel and the style are used unchecked.
void FinishPanel::show(int first, int second) {
    panel->setVisible(true);
    for (const char* sound : style_->sounds)
        if (sound) audio().playEffect(sound);
    if (!firstLabel) return;
    secondLabel->setString(std::to_string(second));
    if (style_->countStep <= 0) {
        displayedFirst = first;
        firstLabel->setString(std::to_string(first));
        return;
    }
    // Counts up on the scene, one a step, so leaving the scene stops it.
    if (first <= 0) return;
    // With first = 3 and a step of 0.5 s, the label shows 1 at once, 2 after 0.5 s and 3 after 1
    // s.
    owner_->runAction(repeat(sequence({callFunc([this] { firstLabel->setString(std::to_string(++displayedFirst)); }),
                                       delay(style_->countStep)}),
                             first));
}
