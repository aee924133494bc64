/*
 * Puts a lone home button on the layer, and a press on it swaps the scene for a fresh mini-game
 * selection through a fade.
 */
#include "game/minigames/PendingMiniGame.h"

#include "engine/media/Audio.h"
#include "engine/scene/Menu.h"
#include "game/app/SceneFlow.h"
#include "game/common/NodeRow.h"

using namespace engine;

namespace {
const ItemRow kHomeItem{"Button_home.png", "Button_home_p.png", {98, 520}};
constexpr float kHomeScale = 0.5f;
constexpr int kHomeMenuZ = 16;
}  // namespace

bool PendingMiniGameBase::init() {
    auto home = makeItem(kHomeItem, [this](MenuItem* i) { eventHandler(i); });
    homeButton = home.get();
    homeButton->setScale(kHomeScale);
    auto menu = Menu::create({home});
    menu->setPosition(0, 0);
    addChild(menu.get(), kHomeMenuZ);
    return true;
}

void PendingMiniGameBase::eventHandler(MenuItem*) {
    // The stop has to come first, or it would also cut off the click started next.
    audio().stopAllEffects();
    audio().playEffect("m_click.mp3");
    flow::replace(flow::miniSelection(), flow::kFade);
}
