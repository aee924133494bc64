#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/Catalogue.h"
#include "game/activities/CleanUpStage.h"
#include "game/activities/ItemStore.h"
#include "game/activities/Praise.h"
#include "game/common/SceneFactory.h"

namespace engine {
class MenuItem;
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// The fourth activity: litter into the dustbin, the towel over five stains,
// then decorating the table from two tabs of items, some of them bought
// with coins.
class Play4 : public SceneFactory<Play4> {
public:
    static constexpr int kTrash = CleanUpStage::kTrash, kMud = CleanUpStage::kMud, kTabs = 2;

    // How its activity frame is set up (above in Play4.cpp).
    static const FrameStyle kFrame;

    Play4();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    // The next arrow and the two page buttons.
    void MenuCloseCallback(engine::MenuItem* sender);

    ActivityFrame frame;
    ItemStore store;
    Catalogue catalogue;
    Praise praise;
    CleanUpStage cleanUp;  // litter, then the towel over the stains

    int rubbedSpot = 0;
    int chosenDecoration = 0, chosenTable = 0;
    bool decorationChosen = false, tableChosen = false;

    engine::Sprite* background = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* panelBar = nullptr;
    engine::Sprite* tableDisplay = nullptr;
    engine::Sprite* decorationDisplay = nullptr;
    engine::Sprite* flyingItem = nullptr;
    engine::ParticleSystem* sparkle = nullptr;

private:
    void choose(int group, int item);
    void chosen(int group);
};
