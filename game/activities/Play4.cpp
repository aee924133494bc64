#include "game/activities/Play4.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"

using namespace engine;

// This activity's frame: the next arrow, the coin plate and the back key. A
// field left out keeps the common value given in ActivityFrame.h.
const FrameStyle Play4::kFrame{
    .arrowPos = {1010, 560},
    .coinPlatePos = {548, 590},
    .coinZ = {.flyingCoin = 250, .plate = 253, .particle = 251, .label = 255},
};

namespace {

// The scene, in creation order.
const NodeRow kBackground{"p4_bg.png", centerPos, -1};
const NodeRow kDustbinFront{"p3_dustbin2.png", {968, 90}, 10};
const NodeRow kDustbinBack{"p3_dustbin1.png", {968, 90}, 8};
const NodeRow kTable{"p4_table.png", {535, 171}, 8};
const NodeRow kPanelBar{"p4_bar.png", {138, 320}, 4};
const Point kTrashHome[Play4::kTrash] = {{548, 300}, {598, 300}, {498, 270}, {668, 320},
                                         {423, 290}, {698, 300}, {498, 320}};
constexpr int kTrashZ = 9;
const NodeRow kTowel{"p1_towel.png", {138, 470}, 15};
const Point kMudHome[Play4::kMud] = {{650, 240}, {458, 160}, {618, 240}, {678, 170}, {408, 220}};
constexpr int kMudZ = 9;
const NodeRow kTableDisplay{"p4_table_1.png", centerPos, 15};
const NodeRow kDecorationDisplay{"p4_btn_1_2.png", centerPos, 15};
const NodeRow kFlyingItem{"p4_btn_1_2.png", centerPos, 15};
const NodeRow kSparkle{"p_done.plist", {968, 190}, 50};

// The catalogue: tab 1 holds table decorations, tab 2 tables.
const CatalogueStyle kCatalogue{
    2, "p4_btn_%d.png", {{138, 320}, {138, 170}}, "p4_btn_%d_%d.png", 4,
    {"m_menuClick.mp3", "m_click.mp3"},
    {"p3_btn_up.png", "p3_btn_up_p.png", {138, 570}},
    {"p3_btn_down.png", "p3_btn_down_p.png", {138, 50}},
};
const StoreLayout kStoreLayout{
    500, {128, 50}, {258, 50}, {198, 133},
    150, {{553, 390}, {548, 190}, {838, 580}},
};
constexpr int kItemGroupsRead = 2;

// Litter and the towel.
const Point kBinPoint{968, 90};
const DragStyle kTowelDrag{{0, -50}, {0, 0}, 1.0f, 0.5};
const RubStyle kStainRubbing{10, 30, 2, 10, false, "m_towel.mp3", {1448, 320}};
constexpr int kTrashCoins = 10;
const Point kBinSparkle{968, 90};
const Point kToolExit{1548, 320};
constexpr double kTowelLeaveDelay = 1.5, kTowelLeaveTime = 1.0, kTowelArriveTime = 1.2;

// Choosing: a decoration flies from its icon to the table in 1 s; a table shows at once.
const Point kTableCentre = centerPos;
constexpr double kFlightTime = 1.0;
constexpr int kPraiseSounds = 5;
const Point kTabsAway{-452, 320};

constexpr const char* kClick = "m_click.mp3";
constexpr const char* kSparkingSound = "m_sparking.mp3";

std::string decorationImage(int item) { return "p4_btn_1_" + std::to_string(item + 1) + ".png"; }
std::string tableImage(int item) { return "p4_table_" + std::to_string(item + 1) + ".png"; }

}  // namespace

Play4::Play4()
    : frame(*this, kFrame, &Play4::createScene),
      store(*this, frame, keys::play4ItemKeys, kItemGroupsRead, kStoreLayout),
      catalogue(*this, frame, store, kCatalogue),
      litter(&frame.touchLocked),
      mudPatches(kStainRubbing) {}

bool Play4::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
    frame.buildPopupAndArrow();
    frame.onArrowTapped = [this] {
        for (Sprite* tab : catalogue.tabIcons) tab->setPosition(kTabsAway);
    };
    catalogue.buildPageButtons([this](MenuItem* i) { MenuCloseCallback(i); });
    store.build();

    background = addSprite(this, kBackground);
    dustbinFront = addSprite(this, kDustbinFront);
    litter.setBin(dustbinFront->boundingBox(), kBinPoint);
    dustbinBack = addSprite(this, kDustbinBack);
    table = addSprite(this, kTable);
    panelBar = addSprite(this, kPanelBar);
    for (int i = 0; i < kTrash; ++i) {
        const std::string file = "p4_trash_" + std::to_string(i + 1) + ".png";
        trashItems[i] = addSprite(this, {file.c_str(), kTrashHome[i], kTrashZ});
        litter.add(trashItems[i], kTrashHome[i]);
    }
    litter.onTop = [this](int) { praise.cheerAt(kBinSparkle); };
    litter.onBinned = [this](int i) { binned(i); };

    towel = addSprite(this, kTowel);
    towelTool = DraggedTool(towel, kTowel.pos, kTowelDrag, &frame.touchLocked);
    for (int i = 0; i < kMud; ++i) {
        const std::string file = "p1_mud_" + std::to_string(i + 1) + ".png";
        mudSpots[i] = addSprite(this, {file.c_str(), kMudHome[i], kMudZ});
        mudPatches.add(mudSpots[i]);
    }

    catalogue.buildIcons();
    tableDisplay = addSprite(this, kTableDisplay);
    tableDisplay->setVisible(false);
    decorationDisplay = addSprite(this, kDecorationDisplay);
    decorationDisplay->setVisible(false);
    flyingItem = addSprite(this, kFlyingItem);
    flyingItem->setScale(0);
    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);

    frame.buildCoinNodes();
    return true;
}

bool Play4::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    if (!towelStage && litter.take(p, kClick) >= 0) return true;
    if (!frame.touchLocked && towelStage && !towelDone && !towelTool.held() && towel->boundingBox().contains(p)) {
        towelTool.take(kClick);
        return true;
    }
    if (towelDone) catalogue.touch(p, [this](int g, int j) { choose(g, j); });
    return true;
}

void Play4::onTouchMoved(const Touch& touch) {
    if (litter.dragging()) litter.drag(touch.location);
    if (towelTool.held()) rubMud(touch.location);
}

void Play4::onTouchEnded(const Touch&) {
    litter.letGo();
    if (towelTool.held()) towelTool.goHome([this] { MyClass::ScaleTo(towel); });
}

// A piece has fallen into the bin: it pays, and the last one opens the mud stage.
void Play4::binned(int) {
    audio().playEffect(kSparkingSound);
    frame.touchLocked = false;
    frame.reward(kTrashCoins);
    if (!litter.allInBin()) return;
    frame.touchLocked = true;
    // A no-op step kept as a hook in the sequence; it takes no time, the mud stage starts the same frame.
    panelBar->runAction(sequence({callFunc([] {}), callFunc([this] { beginMudStage(); })}));
}

void Play4::beginMudStage() {
    audio().playEffect(kSparkingSound);
    frame.touchLocked = false;
    towelStage = true;
    for (Sprite* s : mudSpots) MyClass::ScaleTo(s);
    towel->runAction(moveTo(kTowelArriveTime, kTowel.pos));
    MyClass::ScaleTo(towel);
}

// The finger, not the towel drawn below it, rubs the stains.
void Play4::rubMud(Point finger) {
    towelTool.follow(finger);
    const std::vector<int>& gone = mudPatches.rub(finger, [this](int i) {
        rubbedSpot = i;
        praise.moveTo(kMudHome[i]);
    });
    for (int i : gone) praise.cheerAt(kMudHome[i]);
    if (gone.empty() || !mudPatches.allDone()) return;
    towelTool.finish();
    towelDone = true;
    towelTool.leave(kTowelLeaveDelay, kToolExit, kTowelLeaveTime);
}

// An unlocked item is chosen: a decoration flies to the table, a table shows at once.
void Play4::choose(int group, int item) {
    flyingItem->setScale(0);
    flyingItem->setVisible(true);
    flyingItem->setPosition(Catalogue::slot(item));
    if (group == 0) {
        chosenDecoration = item;
        Animations::changetexture(flyingItem, decorationImage(item));
        flyingItem->runAction(sequence({moveTo(kFlightTime, kTableCentre), callFunc([this] { chosen(0); })}));
        flyingItem->runAction(scaleTo(kFlightTime, 1.0f));
    } else {
        chosenTable = item;
        Animations::changetexture(flyingItem, tableImage(item));
        flyingItem->runAction(callFunc([this] { chosen(1); }));
    }
}

void Play4::chosen(int group) {
    flyingItem->setVisible(false);
    praise.burstAt(kTableCentre, kPraiseSounds);
    Sprite* display = group == 0 ? decorationDisplay : tableDisplay;
    display->setVisible(true);
    Animations::changetexture(display, group == 0 ? decorationImage(chosenDecoration) : tableImage(chosenTable));
    catalogue.closeTabs();
    catalogue.hidePageButtons();
    (group == 0 ? decorationChosen : tableChosen) = true;
    if (decorationChosen && tableChosen) frame.showNextArrow();
    frame.touchLocked = false;
}

void Play4::MenuCloseCallback(MenuItem* sender) {
    catalogue.page(sender);
}
