#pragma once
#include "game/common/SceneFactory.h"
#include "game/minigames/MiniGameFrame.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemImage;
class Sprite;
struct Touch;
}  // namespace engine

// Mini-game 3: for 30 seconds the child swipes the lowest tool of a column
// from the stage spot toward the side where its box stands. A right-side
// swipe scores 2 and deals a new tool onto the column; a wrong-side one makes
// the tool blink. Half the score is paid. With "mode" 1 the game is a
// challenge to reach a target score.
class miniPlay3 : public SceneFactory<miniPlay3> {
public:
    static constexpr int kKinds = 8, kBoxes = 4, kSlots = 10;

    miniPlay3();
    bool init() override;

    void toolSlector();
    int randomGenerator();
    void eventHandler(engine::MenuItem* sender);
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    // The tool on the stage spot.
    engine::Sprite* currentTool() const { return toolSprites[columnOrder[0]]; }
    // Rectangles ignore scale: position minus half the content size.
    static bool inside(engine::Sprite* node, engine::Point p);

    MiniGameFrame frame;
    bool kindTaken[kKinds] = {};
    int chosenKinds[kBoxes] = {-1, -1, -1, -1};
    int columnOrder[kSlots] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    bool holding = false;
    bool busy = false;
    int score = 0;
    int bestScore = 0;
    int mode = 0;
    int targetScore = 50;

    engine::Sprite* background = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* refreshButton = nullptr;
    engine::Sprite* boxSprites[kBoxes] = {};
    engine::Sprite* stageSpot = nullptr;
    engine::Sprite* upperBoard = nullptr;
    engine::Sprite* targetBadge = nullptr;
    engine::Label* targetLabel = nullptr;
    engine::Sprite* toolSprites[kSlots] = {};
    engine::Label* scoreLabel = nullptr;
    engine::Label* scoreTitle = nullptr;
    engine::Sprite* clockPicture1 = nullptr;
    engine::Label* timerLabel = nullptr;
    engine::Sprite* clockPicture2 = nullptr;
    engine::Label* timeTitle = nullptr;
    engine::Label* bestLabel = nullptr;
    engine::Sprite* leftZone = nullptr;
    engine::Sprite* rightZone = nullptr;
    engine::Sprite* gameOverPanel = nullptr;
    engine::Sprite* resultBadge = nullptr;
    engine::Sprite* restartButton = nullptr;
    engine::Sprite* doneButton = nullptr;

private:
    void deal();
    void sortTool(engine::Sprite* tool);
    void redeal(engine::Sprite* tool);
    void swipeDone();
    void gameOver();
    void doneTouched();
};
