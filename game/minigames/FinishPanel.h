#pragma once
// A mini-game's finish panel: its picture, waiting hidden (and, where a game
// says so, growing in from nothing on its own clock), the two numbers it
// shows in its own coordinates, its done button and the sounds it comes with.
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "game/common/NodeRow.h"

namespace engine {
class Label;
class Layer;
class Sprite;
}  // namespace engine

struct PanelStyle {
    NodeRow picture;
    // Growing in: scale 0, then after `delay` a scale to `scale` over `time`,
    // counted from the moment the panel is built. Off: it keeps scale 1.
    struct Grow {
        bool on = false;
        double delay = 0;
        float scale = 1;
        double time = 0;
    } grow = {};
    // The two numbers (none when `font` is null), the first counting up one
    // every `countStep` seconds when `countStep` is above 0.
    const char* font = nullptr;
    float fontSize = 0;
    engine::Color3 colour = {};
    int numberZ = 0;
    engine::Point first = {}, second = {};
    double countStep = 0;
    // The done button (none when `done.normal` is null) in its menu at the panel's origin.
    ItemRow done = {nullptr, nullptr, {}};
    int doneMenuZ = 0;
    // Played together when the panel shows (null: none).
    const char* sounds[2] = {nullptr, nullptr};
};

class FinishPanel {
public:
    // Builds the panel, hidden, under `owner`; the done button fires `done`.
    void build(engine::Layer& owner, const PanelStyle& style, engine::MenuCallback done);
    // Shows it with its sounds and its two numbers.
    void show(int first, int second);

    bool built() const { return panel != nullptr; }
    bool shown() const;

    engine::Sprite* panel = nullptr;
    engine::Label* firstLabel = nullptr;
    engine::Label* secondLabel = nullptr;
    engine::MenuItemImage* doneButton = nullptr;
    int displayedFirst = 0;  // the first number as the count shows it now

private:
    engine::Layer* owner_ = nullptr;
    const PanelStyle* style_ = nullptr;
};
