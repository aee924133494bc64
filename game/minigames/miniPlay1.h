#pragma once
#include <array>
#include <string>

#include "game/common/SceneFactory.h"
#include "game/minigames/MiniGameFrame.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
struct Touch;
}  // namespace engine

// One cell of the grid: the item it shows, the item a tap turns it into, its
// picture and whether it shows the grid's main item.
struct GridCell {
    std::string shownItem;
    std::string otherItem;
    engine::Sprite* sprite = nullptr;
    bool showsMain = true;
};

// Mini-game 1: flip the odd cells of a grid until all cells show the same
// item; each solved grid scores one and brings a new, usually larger one.
// After the ready-and-go intro the child has about a minute; each solved grid
// pays two coins.
class miniPlay1 : public SceneFactory<miniPlay1> {
public:
    static constexpr int kCells = 40;
    static constexpr int kFirstPicks = 3;

    miniPlay1();
    bool init() override;

    // a + (r mod (b - a + 1)) for a fresh 32-bit random r.
    static unsigned genrateRandom(unsigned a, unsigned b);

    void showTimer();
    void gameStart();
    void MakeGrid(int n);
    void randmCall(int low, int high);
    void showFinishMenu();
    void eventHandler(engine::MenuItem* sender);
    bool onTouchBegan(const engine::Touch& touch);

    // Touches are ignored during the intro and once the game has ended.
    bool paused() const { return !frame.playing(); }
    int cellCount() const { return rows * cols; }

    MiniGameFrame frame;
    // The cells; the first rows * cols make the current grid, the others are hidden.
    std::array<GridCell, kCells> d;
    int rows = 0, cols = 0;
    int theme = 0;
    int oddPicks[kFirstPicks] = {};
    int shuffleCount = 0;
    int score = 0;
    int spacingX = 120, spacingY = 120;

    engine::Sprite* background = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* scoreTitle = nullptr;
    engine::Label* timeTitle = nullptr;
    engine::Sprite* clockPicture1 = nullptr;
    engine::Sprite* clockPicture2 = nullptr;
    engine::Label* timerLabel = nullptr;
    engine::Sprite* eye1Sprites[kCells] = {};
    engine::Sprite* eye2Sprites[kCells] = {};

private:
    void makeOdd(int cell);
    void flip(int cell);
    bool solved() const;
};
