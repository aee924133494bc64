/*
 * Plays shared scene effects by queueing actions on the nodes passed in, with sounds and, on level
 * completion, saved progress alongside. The methods return at once; later steps run in call-backs
 * as a node's actions advance, so stopping those actions also drops the steps still to come. A
 * call-back holds the node it runs on as a plain pointer but another node weakly, since that one
 * may be gone by then.
 */
#include "game/common/MyClass.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"

using namespace engine;

namespace {
const Color3 kGrey{128, 128, 128};
constexpr const char* kCoinSound = "m_coin.mp3";
constexpr int kPraiseSounds = 10;

const Point kCoinCounterPos{548, 580};
const Point kPopupBouncePos{548, 335};
const Point kCoinPopupStartPos{548, -180};
const Point kCoinPopupBouncePos{548, 330};
const Point kMiniStoreStartPos{548, 1020};
}  // namespace

void MyClass::ScaleTo(Node* node) {
    node->runAction(repeatForever(sequence({scaleTo(0.3, 1.0f), scaleTo(0.3, 0.9f)})));
}

void MyClass::RotateTo(Node* node) { node->runAction(repeatForever(rotateBy(0.8, 360))); }

void MyClass::TintTo(Node* node) { node->runAction(tintTo(0.2, kGrey)); }

void MyClass::TintOut(Node* node) { node->runAction(tintTo(0.2, Color3::white())); }

void MyClass::eyeOpenClose(Sprite* sprite, const std::string& openImage, const std::string& closedImage) {
    // The sprite pointer and the file name are captured by value, because the call-backs run long
    // after the arguments are gone.
    auto show = [sprite](std::string file) {
        return callFunc([sprite, file] { Animations::changetexture(sprite, file); });
    };
    sprite->runAction(repeatForever(sequence({
        show(openImage), delay(0.2),
        show(closedImage), delay(0.2),
        show(openImage), delay(1.0),
        show(closedImage), delay(0.2),
    })));
}

void MyClass::Sparking(ParticleSystem* particle, int soundCount) {
    particle->runAction(sequence({
        callFunc([particle, soundCount] {
            particle->resetSystem();
            audio().playEffect("m_sparking.mp3");
            // A count below 1 would divide by zero; it means no praise sound.
            if (soundCount < 1) return;
            long r = rand48() % soundCount;
            // With a soundCount of 12, r is 0 to 11: 3 plays "m_random_4.mp3", while 10 and 11
            // stay silent.
            if (r < kPraiseSounds) audio().playEffect("m_random_" + std::to_string(r + 1) + ".mp3");
        }),
        delay(1.0),
        callFunc([particle] { particle->stopSystem(); }),
    }));
}

void MyClass::levelComplete(Node* popup, ParticleSystem* particle) {
    // The sequence runs on the particle system, so the popup can be destroyed during the 1.5 s
    // wait. The drop is then skipped, but the particles still stop.
    WeakPtr<Node> popupRef(popup);
    particle->runAction(sequence({
        callFunc([particle] {
            audio().playEffect("m_scene_done.mp3");
            particle->resetSystem();
        }),
        delay(1.5),
        callFunc([particle, popupRef] {
            particle->stopSystem();
            if (Node* p = popupRef.get()) {
                p->setVisible(true);
                // The popup reaches the centre, rises 15 points to y 335 and settles back at 320.
                p->runAction(sequence({
                    moveTo(1.5, centerPos),
                    moveTo(0.2, kPopupBouncePos),
                    moveTo(0.5, centerPos),
                }));
            }
            // Outside the popup check, so progress is recorded even when the popup is gone, though
            // not if the sequence is stopped before this step.
            Animations::unlockScene();
        }),
    }));
}

void MyClass::coins(Node* coin, Label* label, int total) {
    // A finished flight leaves the coin hidden at scale 0, so both are reset to let the same node
    // fly again.
    coin->setVisible(true);
    coin->setScale(2.0f);
    audio().playEffect(kCoinSound);
    WeakPtr<Label> labelRef(label);
    coin->runAction(sequence({
        moveTo(0.5, kCoinCounterPos),
        callFunc([coin, labelRef, total] {
            if (Label* l = labelRef.get()) l->setString(std::to_string(total));
            coin->setVisible(false);
        }),
    }));
    // Runs beside the flight and lasts the same 0.5 s, so the coin has shrunk to nothing as it
    // arrives.
    coin->runAction(scaleTo(0.5, 0.0f));
}

void MyClass::buyCoins(Node* popup) {
    // Placed below the screen before it is shown, so a reused popup does not appear at its last
    // position.
    popup->setPosition(kCoinPopupStartPos);
    popup->setVisible(true);
    audio().playEffect(kCoinSound);
    popup->runAction(sequence({
        moveTo(0.6, centerPos),
        moveTo(0.3, kCoinPopupBouncePos),
        moveTo(0.3, centerPos),
    }));
}

void MyClass::miniGameBtn(Node* popup, Node* other) {
    popup->setPosition(kMiniStoreStartPos);
    popup->setVisible(true);
    popup->runAction(sequence({
        moveTo(0.7, centerPos),
        moveTo(0.2, kPopupBouncePos),
        moveTo(0.2, centerPos),
    }));
    // The slide is relative and not undone: a node at y 320 ends hidden at y -180 and must be
    // placed again before it is next shown.
    other->runAction(sequence({
        moveBy(0.7, {0, -500}),
        callFunc([other] { other->setVisible(false); }),
    }));
}

void MyClass::rateUs() { privateMessage("rateUs"); }

void MyClass::moreGames() { privateMessage("moreGames"); }
