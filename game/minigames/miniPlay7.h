#pragma once
#include "engine/core/Geometry.h"
#include "game/common/SceneFactory.h"
#include "game/minigames/MiniGameFrame.h"

namespace engine {
class Label;
class MenuItem;
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// Mini-game 7: the child steers a small fish by swiping; it eats the food
// that shows up one item at a time and grows a little with each meal. Four
// fish swim back and forth; touching one ends the game at once, and so does
// the 60-second clock. Each food eaten pays a coin.
class miniPlay7 : public SceneFactory<miniPlay7> {
public:
    static constexpr int kEnemies = 4, kFoods = 3;
    static constexpr int kFoodLifetime = 15;

    miniPlay7();
    bool init() override;

    void foodSelect();
    void totalTime();
    void MenuCloseCallback(engine::MenuItem* sender);
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    // The check run every frame: collisions, then meals.
    void checkFrame(float dt);

    // Swipes are ignored once the game is over or being left.
    bool stopped() const { return frame.over(); }
    // The score of `eaten` foods: n + n / 2 for more than one.
    static int scoreFor(int eaten) { return eaten > 1 ? eaten + eaten / 2 : eaten; }

    MiniGameFrame frame;
    int eatenCount = 0;
    float playerScale = 0.7f;
    int insetLeft = 0, insetBottom = 0, insetWidth = 0, insetHeight = 0;  // the player's hit box
    int currentFood = 0;
    int foodLifetime = kFoodLifetime;
    bool foodTimerRunning = false;
    bool moving = false;
    bool busy = false;
    float lastTouchX = 0;
    int swimDurations[5] = {7, 6, 8, 5, 9};
    int respawnPauses[5] = {3, 4, 3, 1, 5};
    engine::Rect enemyRects[kEnemies];
    engine::Rect foodRects[kFoods];
    engine::Rect playerRect;

    engine::Sprite* background = nullptr;
    engine::Sprite* enemies[kEnemies] = {};
    engine::ParticleSystem* enemyBubbles[kEnemies] = {};
    engine::Sprite* foods[kFoods] = {};
    engine::Sprite* player = nullptr;
    engine::ParticleSystem* playerBubbles = nullptr;
    engine::Sprite* itemIcons[2] = {};
    engine::Label* eatenLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::ParticleSystem* doneParticle = nullptr;
    engine::ParticleSystem* sceneDoneParticle = nullptr;

private:
    void swim(int fish);
    void turn(int fish);
    void showFirstFood();
    void showNewFood();
    void lifetimeTick();
    void eat(int food);
    void grow();
    void endGame();
    void results();
    double respawnPause();
};
