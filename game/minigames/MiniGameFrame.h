#pragma once
// The frame every mini-game owns: the scene's one touch listener, the home
// button, the ready-and-go intro, the clock, the finish panel, paying the
// winnings into "COINS" and leaving for a fresh mini-game selection. Each
// mini-game configures it with its own MiniGameStyle.
//
// A game ends once, however it ends: by the clock, by the game itself (the
// fish touching another) or by being left. It pays once, and a game left
// before it has paid pays nothing afterwards. It leaves once, however many
// ways out are asked for at the same moment.
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/common/NodeRow.h"
#include "game/common/TouchHandlers.h"
#include "game/minigames/FinishPanel.h"
#include "game/minigames/MiniGameClock.h"

namespace engine {
class Label;
class Layer;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

struct HomeStyle {
    ItemRow item;
    float scale;
    int menuZ;
};

// The ready picture grows and fades out with its sound; the go picture
// follows, and play starts when it has faded, with its sound.
struct IntroStyle {
    NodeRow ready, go;
    const char* readySound;
    const char* goSound;
    double readyGrow, readyFade;        // the ready picture grows to 1.1, then fades
    double goWait, goGrow, goFade;      // the go picture waits, grows to 1.1, then fades
};

struct MiniGameStyle {
    HomeStyle home;
    const IntroStyle* intro;  // null: play starts at creation
    ClockStyle clock;
    PanelStyle panel;
};

// How a button leaves: all sound effects stop, then its sound plays (none
// when null); `cleanup` stops every action and scheduled call of the scene first.
struct LeaveStyle {
    const char* sound;
    bool cleanup;
};

class MiniGameFrame {
public:
    using SceneMaker = engine::Ptr<engine::Scene> (*)();
    using TouchHandlers = ::TouchHandlers;

    MiniGameFrame(engine::Layer& owner, const MiniGameStyle& style);

    // The scene's single touch listener; it swallows what it claims.
    void listen(TouchHandlers handlers);
    // The home button in its menu at the origin; returns the menu, which may take more buttons.
    engine::Menu* buildHomeButton(engine::MenuCallback handler);
    // The intro's pictures, its sound and its timing; without one, play is on already.
    void buildIntro();
    // Starts the clock on `label`; `timeUp` runs when it runs out, unless the game has ended.
    void startClock(engine::Label* label, std::function<void()> timeUp);
    // The finish panel, hidden; its done button fires `handler`.
    void buildPanel(engine::MenuCallback handler);

    // Play is on: the intro is over and the game has not ended.
    bool playing() const { return started_ && !over_; }
    bool over() const { return over_; }
    bool leaving() const { return leaving_; }
    bool paid() const { return paid_; }

    // Ends the game: the clock stops. True the first time only; the caller
    // then runs its end of game.
    bool end();
    // Shows the finish panel with its two numbers.
    void showPanel(int first = 0, int second = 0);
    // Adds the winnings to "COINS", once per game and never once the game is being left.
    void pay(int coins);
    // Leaves for a fresh scene of `next` through a 1 s fade, or pops back to
    // the scene below. Once only; the game ends with it.
    void leave(const LeaveStyle& how, SceneMaker next);
    void leave(const LeaveStyle& how);  // to a fresh mini-game selection
    void popOut(const LeaveStyle& how);

    MiniGameClock clock;
    FinishPanel finish;
    engine::MenuItemImage* homeButton = nullptr;
    engine::Sprite* readyPicture = nullptr;
    engine::Sprite* goPicture = nullptr;

private:
    bool beginLeaving(const LeaveStyle& how);
    engine::Layer& owner_;
    const MiniGameStyle& style_;
    bool started_ = false, over_ = false, leaving_ = false, paid_ = false;
};
