/*
 * Runs a scene in three stages: four items are dragged onto outlines in an enlarged apron, two
 * buttons are pressed on an enlarged phone, then hair styles and aprons are picked from a
 * catalogue. onTouchBegan starts each stage once the flags set by the stage before allow it.
 * Opening and button steps close frame.touchLock, run an action, then set the next flag and reopen
 * the lock from a callback, so moving a flag out of its callback would let stages overlap. Once
 * both a hair style and an apron have been applied, the next arrow appears.
 */
#include "game/activities/Play6.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Random.h"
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
const FrameStyle Play6::kFrame{
    .arrowPos = {978, 540},
    .arrowPressed = "h_next.png",  // no pressed look
    .coinPlatePos = {548, 590},
    .stopEffectsOnBack = true,
    .cleanupOnBack = true,
    .hideArrowFirst = true,
    .coinZ = {.flyingCoin = 251, .plate = 250, .particle = 250, .label = 255},
};

namespace {

// The scene, in creation order after the frame's popup, arrow and the store.
const NodeRow kBackground{"p6_bg.jpg", centerPos, -1};
const NodeRow kBar{"p6_bar.png", {128, 320}, 3};
const NodeRow kCharacter{"p6_chr.png", {588, 300}, 0};
const NodeRow kShoes{"p6_btn_3_1.png", {588, 50}, 1};
const NodeRow kWornHair{"p6_hair_1.png", {588, 300}, 1};
const NodeRow kWornApron{"p6_apran_1.png", {548, 335}, 1};
const NodeRow kFlyingItem{"p6_hair_1.png", {588, 300}, 3};
const NodeRow kEyes{"p6_chr_eyes.png", {588, 300}, 0};
const char* const kEyesClosed = "p6_chr_eyesClose.png";
// Depths of the pocket close-up, back to front: shade 19, apron 20, pockets 22, outlines 23, loose
// items 25. A dragged item has to stay in front of the outlines, and the whole stack in front of
// the character, phone and pointer.
const NodeRow kCloseUpShade{"p6_bg_pop_up.png", centerPos, 19};
const NodeRow kCloseUpApron{"p6_apran_pop.png", {548, 340}, 20};
const Point kPocketPos[Play6::kPockets] = {{488, 240}, {608, 240}, {548, 370}};
constexpr int kPocketZ = 22;
const Point kOutlinePos[Play6::kPocketItems] = {{458, 280}, {508, 280}, {548, 385}, {608, 290}};
constexpr int kOutlineZ = 23;
const Point kItemHome[Play6::kPocketItems] = {{268, 170}, {348, 170}, {748, 170}, {828, 170}};
constexpr int kItemZ = 25, kPlacedItemZ = 21;  // placed items go behind the pockets
const NodeRow kPointer{"c_arrow.png", {488, 170}, 5};
const NodeRow kPhone{"p6_mobile.png", {548, 220}, 4};
const NodeRow kPhoneShade{"p6_bg_popUp_2.png", centerPos, 25};
const NodeRow kPhoneScreen{"p6_mobile_popUp.png", centerPos, 26};
const NodeRow kPhoneScreen2{"p6_mobile_popUp1.png", centerPos, 26};
const NodeRow kUnlockButton{"p6_unlock_btn.png", {548, 390}, 26};
const Point kPhoneButtonPos[Play6::kPhoneButtons] = {{548, 390}, {548, 320}, {548, 250}};
constexpr int kPhoneButtonZ = 27;
const NodeRow kSparkle{"p_done.plist", centerPos, 250};

// The catalogue: group 1 holds hair styles, group 2 aprons.
const CatalogueStyle kCatalogue{
    2, "p6_btn_%d.png", {{138, 505}, {138, 381}}, "p6_btn_%d_%d.png", 4,
    {"m_click.mp3", "m_click.mp3"},
    {"p3_btn_up.png", "p3_btn_up_p.png", {138, 570}},
    {"p3_btn_down.png", "p3_btn_down_p.png", {138, 50}},
};
const StoreLayout kStoreLayout{
    200, {118, 70}, {248, 70}, {198, 196},
    500, {{548, 440}, {548, 240}, {838, 580}},
};
constexpr int kItemGroupsRead = 3;  // the shoes row is read, though no tab shows it

const Point kBob{0, 10};
constexpr double kBobTime = 0.3;
const DragStyle kItemDrag{{0, 0}, {0, 0}, 1.0f, 1.0};
// After the last item is dropped it settles for 1.0 s, the sound plays at 1.0 s and the close-up
// starts to close at 2.0 s. Raising kSettleTime above twice kCloseWait would close it before the
// item has settled and its coins are paid.
constexpr double kShadeTime = 0.4, kSettleTime = 1.0, kCloseWait = 1.0;
constexpr double kPhoneWait = 0.5, kPhoneCloseWait = 1.2;
constexpr int kItemCoins = 20, kPraiseSounds = 5;
constexpr int kHairVoices = 10, kApronVoices = 9;
const Point kHairFlightEnd{523, 320};
constexpr double kFlightTime = 1.0;
const Point kHairSparkle{588, 490}, kApronSparkle = centerPos;

constexpr const char* kClick = "m_click.mp3";
constexpr const char* kPopUpSound = "m_popUp.mp3";
constexpr const char* kSparkingSound = "m_sparking.mp3";
constexpr const char* kVoices[10] = {"m_random_1.mp3", "m_random_2.mp3", "m_random_3.mp3", "m_random_4.mp3",
                                     "m_random_5.mp3", "m_random_6.mp3", "m_random_7.mp3", "m_random_8.mp3",
                                     "m_nice_look.mp3", "m_nice_dress.mp3"};

void play(const char* file) { audio().playEffect(file); }
// Groups and items count from zero here and image files from one: group 0 with item 2 gives
// p6_hair_3.png, group 1 with item 0 gives p6_apran_1.png.
std::string wornImage(int group, int item) {
    return (group == 0 ? "p6_hair_" : "p6_apran_") + std::to_string(item + 1) + ".png";
}

}  // namespace

// Members are initialised in the order the class declares them: frame, store, catalogue. Each
// takes the ones before it, so moving a declaration would hand over an object that is not yet
// constructed.
Play6::Play6()
    : frame(*this, kFrame, &Play6::createScene),
      store(*this, frame, keys::play6ItemKeys, kItemGroupsRead, kStoreLayout),
      catalogue(*this, frame, store, kCatalogue) {}

bool Play6::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
    frame.buildPopupAndArrow();
    frame.onArrowTapped = [this] {  // no stage or catalogue touch after it
        finished = true;
        frame.touchLock.lock();
    };
    store.build();
    catalogue.buildPageButtons([this](MenuItem* i) { MenuCloseCallback(i); });

    background = addSprite(this, kBackground);
    bar = addSprite(this, kBar);
    character = addSprite(this, kCharacter);
    shoes = addSprite(this, kShoes);
    wornHair = addSprite(this, kWornHair);
    wornApron = addSprite(this, kWornApron);
    apronRect = wornApron->boundingBox();
    flyingItem = addSprite(this, kFlyingItem);
    eyes = addSprite(this, kEyes);
    MyClass::eyeOpenClose(eyes, kEyes.file, kEyesClosed);
    catalogue.buildIcons();

    closeUpShade = addSprite(this, kCloseUpShade);
    pocketCloseUp.setBackdrop(closeUpShade);
    closeUpApron = addSprite(this, kCloseUpApron);
    pocketCloseUp.add(closeUpApron);
    for (int n = 0; n < kPockets; ++n) {
        const std::string file = "p6_pocket_" + std::to_string(n + 1) + ".png";
        pockets[n] = addSprite(this, {file.c_str(), kPocketPos[n], kPocketZ});
        pocketCloseUp.add(pockets[n]);
    }
    for (int n = 0; n < kPocketItems; ++n) {
        const std::string file = "p6_item_shade_" + std::to_string(n + 1) + ".png";
        outlines[n] = addSprite(this, {file.c_str(), kOutlinePos[n], kOutlineZ});
        // Targets are added in index order, so target n belongs to outline n and pocket item n.
        // dragItem uses a single index for all three and would match the wrong outline if this
        // order changed.
        outlineSpots.add(outlines[n]->boundingBox(), kOutlinePos[n]);
        pocketCloseUp.add(outlines[n]);
    }
    for (int n = 0; n < kPocketItems; ++n) {
        const std::string file = "p6_item_" + std::to_string(n + 1) + ".png";
        pocketItems[n] = addSprite(this, {file.c_str(), kItemHome[n], kItemZ});
        pocketCloseUp.add(pocketItems[n]);
        MyClass::ScaleTo(pocketItems[n]);
        itemHomeRects[n] = pocketItems[n]->boundingBox();
        itemTools[n] = DraggedTool(pocketItems[n], kItemHome[n], kItemDrag, &frame.touchLock);
    }
    pointer = addSprite(this, kPointer);
    // Up 10 in 0.3 s, then down 10 in 0.3 s. The two moves cancel out, so the pointer does not
    // drift however often they repeat.
    pointer->runAction(repeatForever(sequence({moveBy(kBobTime, kBob), moveBy(kBobTime, Point{0, -kBob.y})})));
    phone = addSprite(this, kPhone);
    phoneRect = phone->boundingBox();
    phoneShade = addSprite(this, kPhoneShade);
    phoneCloseUp.setBackdrop(phoneShade);
    phoneScreen = addSprite(this, kPhoneScreen);
    phoneCloseUp.add(phoneScreen);
    // This second screen and the phone's three buttons are not added to phoneCloseUp. Opening the
    // close-up therefore leaves them hidden, and unlockPhone and callOnPhone switch them by hand.
    phoneScreen2 = addSprite(this, kPhoneScreen2);
    phoneScreen2->setVisible(false);
    unlockButton = addSprite(this, kUnlockButton);
    phoneCloseUp.add(unlockButton);
    MyClass::ScaleTo(unlockButton);
    unlockRect = unlockButton->boundingBox();
    for (int n = 0; n < kPhoneButtons; ++n) {
        const std::string file = "p6_button_" + std::to_string(n + 1) + ".png";
        phoneButtons[n] = addSprite(this, {file.c_str(), kPhoneButtonPos[n], kPhoneButtonZ});
        phoneButtons[n]->setVisible(false);
        phoneButtonRects[n] = phoneButtons[n]->boundingBox();
    }
    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);

    frame.buildCoinNodes();
    return true;
}

// Asks the tools themselves, because heldItem cannot tell: it starts at 0 and keeps the last index
// after the item has been let go.
bool Play6::itemHeld() const {
    for (const DraggedTool& t : itemTools)
        if (t.held()) return true;
    return false;
}

// The blocks follow the order of play, and one touch runs through all of them. The lock is held by
// reference and tested anew in each block, so a block that closes it shuts out the ones after it.
// Without that, one tap could set off two steps where their rectangles overlap.
bool Play6::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    const TouchLock& lock = frame.touchLock;
    if (!lock.locked() && apronRect.contains(p) && !apronOpening && !apronOpened) openApron();
    for (int i = 0; i < kPocketItems; ++i) {
        // An item can be taken once the apron is fully open and while it is not yet on its
        // outline. itemHeld is asked again for each index, so a point inside two home rectangles
        // takes the lower index and leaves the other item alone.
        if (lock.locked() || !itemHomeRects[i].contains(p) || !apronOpened || itemPlaced[i] || allPlaced || itemHeld())
            continue;
        heldItem = i;
        itemTools[i].take(kClick);
    }
    if (!lock.locked() && phoneRect.contains(p) && allPlaced && !phoneOpening && !phoneOpened) openPhone();
    // The phone's buttons take touches only while they are shown.
    if (!lock.locked() && unlockRect.contains(p) && unlockButton->isVisible() && phoneOpened && !unlockPressed &&
        !phoneUnlocked)
        unlockPhone();
    if (!lock.locked() && phoneButtonRects[1].contains(p) && phoneButtons[1]->isVisible() && phoneUnlocked && !callPressed &&
        !phoneDone)
        callOnPhone();
    // A flight or an opening tab that ends after the arrow would unlock touch again.
    if (phoneDone && !finished) catalogue.touch(p, [this](int g, int j) { choose(g, j); });
    return true;
}

// The lock stays closed until the close-up has finished growing. apronOpened is set in that last
// callback, so no item can be picked up while the close-up is still on its way.
void Play6::openApron() {
    play(kClick);
    apronOpening = true;
    frame.touchLock.lock();
    runAction(sequence({delay(0), callFunc([this] {
                            play(kPopUpSound);
                            pocketCloseUp.open(kShadeTime, CloseUp::Show::WhenGrown, [this] {
                                apronOpening = false;
                                frame.touchLock.unlock();
                                apronOpened = true;
                            });
                        })}));
}

void Play6::onTouchMoved(const Touch& touch) {
    // heldItem is a valid index even before the first item is taken. Tool 0 then reports that it
    // is not held, and the move is ignored.
    if (itemTools[heldItem].held()) dragItem(touch.location);
}

// An item sticks only on its own outline.
void Play6::dragItem(Point p) {
    const int i = heldItem;
    itemTools[i].follow(p);
    if (!outlineSpots.accepts(i, p)) return;
    praise.moveTo(outlineSpots.place(i));
    itemPlaced[i] = true;
    itemTools[i].finish();
    frame.owe(kItemCoins);  // paid once it has settled
    // The index is captured by value, because heldItem may already name another item when this
    // callback runs a second later.
    outlineSpots.settle(i, pocketItems[i], kSettleTime, [this, i] {
        praise.burst(kPraiseSounds);
        outlines[i]->setVisible(false);
        frame.payOwed(kItemCoins);
        pocketItems[i]->setLocalZOrder(kPlacedItemZ);
    });
    // itemPlaced is set at the drop, not after settling, so the fourth drop gets past this loop
    // while that item is still moving. The waits below leave it time to arrive.
    for (bool placed : itemPlaced)
        if (!placed) return;
    allPlaced = true;
    runAction(sequence({delay(kCloseWait), callFunc([] { play(kSparkingSound); }), delay(kCloseWait), callFunc([this] {
                            pocketCloseUp.close(kShadeTime);
                            play(kPopUpSound);
                        })}));
}

void Play6::onTouchEnded(const Touch&) {
    DraggedTool& item = itemTools[heldItem];
    if (!item.held()) return;
    // The callback keeps the node itself rather than looking it up through heldItem, which may
    // have changed by the time the item is home.
    Node* n = item.node();
    item.goHome([n] { MyClass::ScaleTo(n); });
}

// Unlike openApron, this reopens the lock as the close-up starts to grow. Until the unlock button
// shows, the isVisible test in onTouchBegan is what keeps touches off it.
void Play6::openPhone() {
    play(kClick);
    phoneOpening = true;
    frame.touchLock.lock();
    runAction(sequence({delay(kPhoneWait), callFunc([this] {
                            phoneOpening = false;
                            frame.touchLock.unlock();
                            phoneOpened = true;
                            play(kPopUpSound);
                            phoneCloseUp.open(kShadeTime, CloseUp::Show::WhenGrown);
                        })}));
}

void Play6::unlockPhone() {
    play(kClick);
    unlockPressed = true;
    frame.touchLock.lock();
    // The first phone button sits at the same point as the unlock button, {548, 390}, so one has
    // to go before the other is shown.
    unlockButton->setVisible(false);
    for (Sprite* b : phoneButtons) b->setVisible(true);
    phoneScreen2->setVisible(true);
    MyClass::ScaleTo(phoneButtons[1]);  // only the middle button is the one to press
    runAction(sequence({delay(kPhoneWait), callFunc([this] {
                            unlockPressed = false;
                            frame.touchLock.unlock();
                            phoneUnlocked = true;
                        })}));
}

// Two waits run one after the other: phoneDone is set and the lock opened at 0.5 s, and the
// close-up starts to close 1.2 s later, at 1.7 s.
void Play6::callOnPhone() {
    play(kClick);
    callPressed = true;
    frame.touchLock.lock();
    for (Sprite* b : phoneButtons) b->setVisible(false);
    phoneScreen2->setVisible(false);
    runAction(sequence({delay(kPhoneWait), callFunc([this] {
                            callPressed = false;
                            frame.touchLock.unlock();
                            phoneDone = true;
                        }),
                        delay(kPhoneCloseWait), callFunc([this] {
                            for (Sprite* b : phoneButtons) b->setVisible(false);
                            phoneScreen2->setVisible(false);
                            pointer->setVisible(false);
                            phoneCloseUp.close(kShadeTime);
                            play(kPopUpSound);
                        })}));
}

// An unlocked item is applied: a hair style flies onto the character, an apron changes at once.
void Play6::choose(int group, int item) {
    // The item starts at size zero on the tapped slot. For a hair style the move and the growth
    // run side by side for the same second, so it reaches full size just as it lands.
    flyingItem->setScale(0);
    flyingItem->setVisible(true);
    flyingItem->setPosition(Catalogue::slot(item));
    Animations::changetexture(flyingItem, wornImage(group, item));
    if (group == 0) {
        hairChoice = item;
        flyingItem->runAction(sequence({moveTo(kFlightTime, kHairFlightEnd), callFunc([this] { applied(0); })}));
        flyingItem->runAction(scaleTo(kFlightTime, 1.0f));
    } else {
        apronChoice = item;
        // No growth is started for an apron, so the flying item stays at size zero and nothing is
        // seen to move before applied swaps the image.
        flyingItem->runAction(callFunc([this] { applied(1); }));
    }
}

void Play6::applied(int group) {
    flyingItem->setVisible(false);
    // Copies finished into the lock instead of simply opening it. Before the arrow is tapped this
    // frees touch for the next choice; a flight that lands after the tap leaves it closed.
    frame.touchLock.set(finished);
    praise.burstAt(group == 0 ? kHairSparkle : kApronSparkle, kPraiseSounds);
    sparking(group == 0 ? kHairVoices : kApronVoices);
    Sprite* worn = group == 0 ? wornHair : wornApron;
    worn->setVisible(true);
    Animations::changetexture(worn, wornImage(group, group == 0 ? hairChoice : apronChoice));
    catalogue.closeTabs();
    catalogue.hidePageButtons();
    (group == 0 ? hairDone : apronDone) = true;
    // Repeating one kind is not enough: two hair styles leave apronDone false. Once both are done,
    // each further choice asks for the arrow again until it is tapped.
    if (hairDone && apronDone && !finished) frame.showNextArrow();  // tapped once is enough
}

void Play6::sparking(int voices) {
    ParticleSystem* s = sparkle;
    s->runAction(sequence({
        callFunc([s, voices] {
            s->resetSystem();
            play(kSparkingSound);
            // The remainder keeps the index below voices, so voices must be from 1 to 10, the
            // length of kVoices. With 9 voices a draw of 25 gives index 7, m_random_8.mp3.
            play(kVoices[rand48() % voices]);
        }),
        delay(1.0),
        callFunc([s] { s->stopSystem(); }),
    }));
}

void Play6::MenuCloseCallback(MenuItem* sender) {
    if (!finished) catalogue.page(sender);
}
