#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/Catalogue.h"
#include "game/activities/CloseUp.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/DropTargets.h"
#include "game/activities/ItemStore.h"
#include "game/activities/Praise.h"
#include "game/common/SceneFactory.h"

namespace engine {
class MenuItem;
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// The sixth activity: four small things into the apron's pockets, a call on
// the phone, then hair styles and aprons from a catalogue, some bought with coins.
class Play6 : public SceneFactory<Play6> {
public:
    static constexpr int kPocketItems = 4, kPockets = 3, kPhoneButtons = 3;

    // How its activity frame is set up (above in Play6.cpp).
    static const FrameStyle kFrame;

    Play6();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    // The next arrow and the two page buttons.
    void MenuCloseCallback(engine::MenuItem* sender);
    // The praise after a style is applied: the sparkle and one voice of `voices`.
    void sparking(int voices);

    ActivityFrame frame;
    ItemStore store;
    Catalogue catalogue;
    CloseUp pocketCloseUp, phoneCloseUp;
    DraggedTool itemTools[kPocketItems];
    DropTargets outlineSpots;
    Praise praise;

    bool apronOpening = false, apronOpened = false;
    bool itemPlaced[kPocketItems] = {};
    int heldItem = 0;
    bool allPlaced = false;
    bool phoneOpening = false, phoneOpened = false;
    bool unlockPressed = false, phoneUnlocked = false;
    bool callPressed = false, phoneDone = false;
    int hairChoice = 0, apronChoice = 0;
    bool hairDone = false, apronDone = false;
    // The next arrow was tapped: choices still under way end, nothing new starts.
    bool finished = false;

    // Read at creation and never updated.
    engine::Rect apronRect, itemHomeRects[kPocketItems], phoneRect, unlockRect, phoneButtonRects[kPhoneButtons];

    engine::Sprite* background = nullptr;
    engine::Sprite* bar = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* shoes = nullptr;
    engine::Sprite* wornHair = nullptr;
    engine::Sprite* wornApron = nullptr;
    engine::Sprite* flyingItem = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* closeUpShade = nullptr;
    engine::Sprite* closeUpApron = nullptr;
    engine::Sprite* pockets[kPockets] = {};
    engine::Sprite* outlines[kPocketItems] = {};
    engine::Sprite* pocketItems[kPocketItems] = {};
    engine::Sprite* pointer = nullptr;
    engine::Sprite* phone = nullptr;
    engine::Sprite* phoneShade = nullptr;
    engine::Sprite* phoneScreen = nullptr;
    engine::Sprite* phoneScreen2 = nullptr;
    engine::Sprite* unlockButton = nullptr;
    engine::Sprite* phoneButtons[kPhoneButtons] = {};
    engine::ParticleSystem* sparkle = nullptr;

private:
    bool itemHeld() const;
    void dragItem(engine::Point p);
    void openApron();
    void openPhone();
    void unlockPhone();
    void callOnPhone();
    void choose(int group, int item);
    void applied(int group);
};
