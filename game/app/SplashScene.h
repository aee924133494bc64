#pragma once
#include "game/common/SceneFactory.h"

// The first screen: the splash image held for a second, then a fade to Home.
// Takes no touches and no keys.
class SplashScene : public SceneFactory<SplashScene> {
public:
    const char* className() const override { return "SplashScene"; }
    bool init() override;
};
