/*
 * Runs a scene in two phases, first cleaning up, then choosing a decoration and a table from a
 * catalogue. Touches are offered to cleanUp first and reach the catalogue once towelDone is set. A
 * choice passes through choose, which puts an action on the single flyingItem sprite, and then
 * through chosen, which shows the result, closes the tabs and opens the touch lock. Once both
 * groups have been chosen from, in either order, the next arrow appears.
 */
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
const NodeRow kTable{"p4_table.png", {535, 171}, 8};
const NodeRow kPanelBar{"p4_bar.png", {138, 320}, 4};
const Point kTrashHome[Play4::kTrash] = {{548, 300}, {598, 300}, {498, 270}, {668, 320},
                                         {423, 290}, {698, 300}, {498, 320}};
const Point kMudHome[Play4::kMud] = {{650, 240}, {458, 160}, {618, 240}, {678, 170}, {408, 220}};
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

// Litter and the towel, which waits at its place on the bar.
const CleanUpStyle kCleanUp{
    "p4_trash_", kTrashHome, {"p1_towel.png", {138, 470}, 15}, {138, 470}, kMudHome,
    {10, 30, 2, 10, false, "m_towel.mp3", {1448, 320}}, 10, 0,
};

// Choosing: a decoration flies from its icon to the table in 1 s; a table shows at once.
const Point kTableCentre = centerPos;
constexpr double kFlightTime = 1.0;
constexpr int kPraiseSounds = 5;
const Point kTabsAway{-452, 320};


// Items count from 0 in the code and from 1 in the file names, so item 0 is p4_btn_1_1.png here
// and p4_table_1.png in tableImage. The fixed 1 stands for the first tab, which is group 0 in
// choose.
std::string decorationImage(int item) { return "p4_btn_1_" + std::to_string(item + 1) + ".png"; }
std::string tableImage(int item) { return "p4_table_" + std::to_string(item + 1) + ".png"; }

}  // namespace

// The members are handed one another, so their declaration order in the class matters: frame
// before store, store before catalogue, and praise before cleanUp. praise gets its particles only
// in init.
Play4::Play4()
    : frame(*this, kFrame, &Play4::createScene),
      store(*this, frame, keys::play4ItemKeys, kItemGroupsRead, kStoreLayout),
      catalogue(*this, frame, store, kCatalogue),
      cleanUp(*this, frame, praise, kCleanUp) {}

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
    cleanUp.buildBin();
    table = addSprite(this, kTable);
    panelBar = addSprite(this, kPanelBar);
    // panelBar must have been created by now, because the pointer is copied here.
    cleanUp.stageRunner = panelBar;
    cleanUp.buildLitterAndMud();
    cleanUp.onRubbed = [this](int i) { rubbedSpot = i; };

    catalogue.buildIcons();
    // Both display sprites start hidden with a picture that only fills the place. chosen gives
    // them the picked image when it shows them.
    tableDisplay = addSprite(this, kTableDisplay);
    tableDisplay->setVisible(false);
    decorationDisplay = addSprite(this, kDecorationDisplay);
    decorationDisplay->setVisible(false);
    flyingItem = addSprite(this, kFlyingItem);
    // Scale 0 keeps the sprite out of sight until choose sends it on a flight.
    flyingItem->setScale(0);
    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);

    frame.buildCoinNodes();
    return true;
}

bool Play4::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    // A touch that cleanUp uses goes no further. The others reach the catalogue only after the
    // towel is done, so nothing can be chosen while there is still cleaning to do.
    if (cleanUp.touchBegan(p)) return true;
    if (cleanUp.towelDone) catalogue.touch(p, [this](int g, int j) { choose(g, j); });
    return true;
}

void Play4::onTouchMoved(const Touch& touch) {
    cleanUp.touchMoved(touch.location);
}

void Play4::onTouchEnded(const Touch&) {
    cleanUp.touchEnded();
}

// An unlocked item is chosen: a decoration flies to the table, a table shows at once.
void Play4::choose(int group, int item) {
    // Puts the one flying sprite back to its start, since an earlier choice may have left it
    // hidden, at full size and over the table. It sets off from the slot of the chosen item.
    flyingItem->setScale(0);
    flyingItem->setVisible(true);
    flyingItem->setPosition(Catalogue::slot(item));
    if (group == 0) {
        chosenDecoration = item;
        Animations::changetexture(flyingItem, decorationImage(item));
        // Moving and growing are two actions that run side by side for the same 1 s, so the item
        // reaches full size as it arrives. The end of the move calls chosen.
        flyingItem->runAction(sequence({moveTo(kFlightTime, kTableCentre), callFunc([this] { chosen(0); })}));
        flyingItem->runAction(scaleTo(kFlightTime, 1.0f));
    } else {
        chosenTable = item;
        // The scale is still 0, so no flight is seen. The sprite merely carries the action that
        // calls chosen.
        Animations::changetexture(flyingItem, tableImage(item));
        flyingItem->runAction(callFunc([this] { chosen(1); }));
    }
}

// Ends both kinds of choice. The item number was stored by choose, and a second choice from the
// same group replaces the picture on the same display sprite.
void Play4::chosen(int group) {
    flyingItem->setVisible(false);
    praise.burstAt(kTableCentre, kPraiseSounds);
    Sprite* display = group == 0 ? decorationDisplay : tableDisplay;
    display->setVisible(true);
    Animations::changetexture(display, group == 0 ? decorationImage(chosenDecoration) : tableImage(chosenTable));
    catalogue.closeTabs();
    catalogue.hidePageButtons();
    (group == 0 ? decorationChosen : tableChosen) = true;
    // A decoration chosen first leaves tableChosen false, so there is no arrow yet; the table then
    // makes both true. The flags are not cleared, so each later choice asks for the arrow again.
    if (decorationChosen && tableChosen) frame.showNextArrow();
    frame.touchLock.unlock();
}

// Reached through the lambda given to buildPageButtons. The sender tells the catalogue which
// button was pressed.
void Play4::MenuCloseCallback(MenuItem* sender) {
    catalogue.page(sender);
}
