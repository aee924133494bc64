#pragma once
#include "game/common/SceneFactory.h"

namespace engine { class Sprite; }

// The loading scene: a 6.8 s loading bar, then the chosen activity.
class ProgressClassScene : public SceneFactory<ProgressClassScene> {
public:
    bool init() override;
    // Opens the activity stored under "character"; any other value stays here.
    void openChosenActivity();

    engine::Sprite* backPlate = nullptr;
    engine::Sprite* loadingBar = nullptr;
    engine::Sprite* frame = nullptr;
};
