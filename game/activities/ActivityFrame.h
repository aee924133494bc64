#pragma once
// The frame every activity owns: coin counter and coin reward, the next
// arrow, the completion popup with its five buttons, the back key and the
// host commands sent along the way. Each activity configures it with its own
// FrameStyle.
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/activities/TouchLock.h"
#include "game/common/BackKeyGuard.h"
#include "game/common/OwedCoins.h"
#include "game/common/TouchHandlers.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// z-orders of the coin nodes among the scene's children.
struct CoinZ {
    int flyingCoin = 50, plate = 50, particle = 50, label = 55;
};

// How one activity's frame differs from the others; each activity keeps its
// own at the top of its file. Left out, a field has the most common value.
struct FrameStyle {
    engine::Point arrowPos = {1010, 560};
    const char* arrowNormal = "h_next.png";
    const char* arrowPressed = "h_next_p.png";
    engine::Point coinPlatePos = {548, 590};
    bool coinParticleAtPlate = false;  // else at the screen centre
    bool stopEffectsOnBack = false;
    bool cleanupOnBack = false;
    bool hideArrowFirst = false;       // the arrow hides before the celebration starts
    const char* backMenuSound = "m_click.mp3";
    CoinZ coinZ = {};
};

class ActivityFrame {
public:
    using SceneMaker = engine::Ptr<engine::Scene> (*)();
    using TouchHandlers = ::TouchHandlers;

    // `again` builds a fresh scene of the owning activity (play again).
    ActivityFrame(engine::Layer& owner, const FrameStyle& style, SceneMaker again);

    // Creation, in the order activities interleave with their own nodes:
    // begin() registers the touch listener, sends "cacheSlot3" and enables
    // keys; buildPopupAndArrow() builds the popup and the arrow and reads
    // "coin"; buildCoinNodes() builds the celebration particle, the flying
    // coin, the coin plate, the coin particle and the counter. A step called
    // out of this order, or a reward or the arrow before the nodes they use
    // exist, is a programming error: it logs what was missing and aborts.
    void begin(TouchHandlers handlers);
    // The same, bound to the activity's onTouchBegan / onTouchMoved / onTouchEnded.
    template <class Activity>
    void begin(Activity& a) {
        begin({[&a](const engine::Touch& t) { return a.onTouchBegan(t); },
               [&a](const engine::Touch& t) { a.onTouchMoved(t); },
               [&a](const engine::Touch& t) { a.onTouchEnded(t); }});
    }
    void buildPopupAndArrow();
    void buildCoinNodes();

    // A step pays coins: stored at once, the counter updates when the coin
    // lands. The total stays within the int range.
    void reward(int amount);
    // A step done whose coins come later (once its tool has gone): they are
    // owed from now. payOwed() pays them as reward() does; when the activity
    // is left first they are added to the balance as it leaves, without the
    // flight, and a payOwed() that comes after pays nothing. When the app
    // goes to the background or ends they are stored at once, and the
    // payOwed() that follows a return flies the coin and pays nothing.
    void owe(int amount);
    void payOwed(int amount);
    // The coin flies from the centre to the counter, which then shows `total`.
    void flyCoin(int total);
    void showNextArrow();

    void MenuCloseCallback(engine::MenuItem* item);
    void levelComplete(engine::MenuItem* item);
    void backMenuCallback(engine::MenuItem* item);
    void onKeyReleased(int code);

    // The activity's own additions to the arrow tap, run after the frame's steps.
    std::function<void()> onArrowTapped;

    int coinCount = 0;
    // The arrow was tapped: it does not come back, so the popup drops once.
    bool arrowTapped = false;
    TouchLock touchLock;
    BackKeyGuard backKeyBusy;
    engine::Sprite* completePopup = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* rateButton = nullptr;
    engine::MenuItemImage* replayButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* moreButton = nullptr;
    engine::MenuItemImage* nextArrow = nullptr;
    engine::Menu* arrowMenu = nullptr;  // activities add their page buttons here
    engine::ParticleSystem* sceneDoneParticle = nullptr;
    engine::Sprite* flyingCoin = nullptr;
    engine::Sprite* coinPlate = nullptr;
    engine::ParticleSystem* coinParticle = nullptr;
    engine::Label* coinLabel = nullptr;

private:
    enum class Built { Nothing, Began, PopupAndArrow, CoinNodes };
    void require(Built step, const char* what) const;
    void leaveFor(engine::Ptr<engine::Scene> next);
    void settleOwed();
    Built built_ = Built::Nothing;
    OwedCoins owed_;
    engine::Layer& owner_;
    const FrameStyle& style_;
    SceneMaker again_;
};
