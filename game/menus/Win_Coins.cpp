#include "game/menus/Win_Coins.h"

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "game/bridge/Bridge.h"
#include "game/common/NodeRow.h"
#include "game/common/Purse.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

namespace {
constexpr const char* kMethod = "gameTestMethod";
constexpr const char* kRequest = "nativeTestMethod";
constexpr const char* kYes = "yes";
constexpr double kGrantedPopDelay = 0.2;

// The buttons offered when the host keeps silent.
const ItemRow kRetryItem{"c_video_retry.png", "c_video_retry_p.png", {448, 320}};
const ItemRow kCloseItem{"c_video_close.png", "c_video_close_p.png", {648, 320}};
constexpr int kOfferMenuZ = 10;
constexpr double kRetryBounceTime = 0.1;
constexpr float kRetryBounceScale = 0.9f;
constexpr const char* kClick = "m_click.mp3";

// A missing key, a value that is not a string and any text other than "yes" all count as no. The
// checks run in that order, so the iterator is never read at the end of the map.
bool isYes(const ValueMap& verdict, const char* key) {
    auto it = verdict.find(key);
    return it != verdict.end() && it->second.isString() && it->second.asString() == kYes;
}
}  // namespace

// The registered callback captures this, so it must be gone before the object is.
Win_Coins::~Win_Coins() { bridge::removeCallbacksOfGroup(kGroup); }

bool Win_Coins::init() {
    if (!Layer::init()) return false;
    // Taken at once (the group goes with this scene, so `this` is alive);
    // the scene acts on it on its next frame.
    bridge::addCallback(
        kGroup, kMethod, [this](Node*, const Value& value) { verdictReceived(value); }, nullptr);
    requestVideo();

    offerMenu = addMenu(this, kOfferMenuZ, {{kRetryItem, &retryItem}, {kCloseItem, &closeItem}},
                        [this](MenuItem* i) { menuCloseCallback(i); });
    offerMenu->setVisible(false);
    runAction(sequence({delay(kOfferDelay), callFunc([this] {
                            if (!answered) offerMenu->setVisible(true);
                        })}));

    auto keys = make<KeyListener>();
    keys->released = [this](int code) { onKeyReleased(code); };
    addKeyListener(keys);
    return true;
}

void Win_Coins::requestVideo() {
    ValueMap request{{"test_message", Value("Hello from your game!")}, {"test_double", Value(3.14)}};
    log("laskjfsdf");
    bridge::send(kRequest, Value(std::move(request)));
}

bool Win_Coins::isGrant(const ValueMap& verdict) {
    return isYes(verdict, "internet") && isYes(verdict, "video") && isYes(verdict, "reward");
}

// The first verdict decides; a grant is marked as it arrives, so a close or
// the back key landing in the same frame cannot lose it.
void Win_Coins::verdictReceived(const Value& value) {
    if (value.isMap() && !verdictTaken_) {
        verdictTaken_ = true;
        if (isGrant(value.asMap())) Purse().grantVideoReward();
    }
    runAction(callFunc([this, value] { gameTestMethod(this, value); }));
}

void Win_Coins::gameTestMethod(Node*, const Value& value) {
    log("laskjfsdf 234234");
    if (!value.isMap() || answered) return;
    const ValueMap& verdict = value.asMap();
    auto internet = verdict.find("internet");
    log("Response sent from native: %s",
        internet == verdict.end() ? "" : internet->second.asString().c_str());
    if (!isYes(verdict, "internet")) {
        answered = true;
        close();
        return;
    }
    watchedVideo(isGrant(verdict));
}

void Win_Coins::watchedVideo(bool granted) {
    answered = true;
    offerMenu->setVisible(false);
    if (!granted) {
        log("Gobo >> coins not added");
        close();
        return;
    }
    log("Gobo >> coins added");  // marked under "reward" as the verdict arrived
    runAction(sequence({delay(kGrantedPopDelay), callFunc([this] { close(); })}));
}

void Win_Coins::menuCloseCallback(MenuItem* item) {
    audio().playEffect(kClick);
    if (item == closeItem) {
        close();
        return;
    }
    if (item == retryItem) {
        // Shrinks to 0.9, grows back, then holds at 1.0 for one more step, so the new request
        // leaves after 0.3 s. The callback from init is still registered and takes the reply; the
        // buttons stay visible meanwhile.
        retryItem->runAction(sequence({scaleTo(kRetryBounceTime, kRetryBounceScale),
                                       scaleTo(kRetryBounceTime, 1.0f), scaleTo(kRetryBounceTime, 1.0f),
                                       callFunc([this] { requestVideo(); })}));
    }
}

void Win_Coins::onKeyReleased(int code) {
    // Only once the buttons are offered: before that the host's video may
    // still be on its way, and its reward with it.
    if (code != kKeyBack || !backKeyBusy.ready() || !offerMenu->isVisible()) return;
    backKeyBusy.hold(*this);
    audio().playEffect(kClick);
    close();
}

void Win_Coins::close() {
    if (closed_) return;
    Director& d = Director::instance();
    Scene* mine = dynamic_cast<Scene*>(parent());
    // A layer without a scene as parent, or one whose scene is not running, leaves the stack
    // alone. closed_ is set only after this test, so a refused call can be repeated later.
    if (!mine || d.runningScene() != mine) return;  // never pop a scene that is not this one
    closed_ = true;
    d.popScene();
}
