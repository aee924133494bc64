#pragma once
// Positions and colours shared by the scenes, in design points
// (1096 x 640, origin bottom-left).
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

// Screen centre: backgrounds, centred popups, coin and sparkle particles.
inline const engine::Point centerPos{548, 320};

// Completion popup buttons, in the popup image's own coordinates.
inline const engine::Point popupHomePos{438, 400};
inline const engine::Point popupRatePos{658, 400};
inline const engine::Point popupReplayPos{438, 285};
inline const engine::Point popupNextPos{658, 285};
inline const engine::Point popupMorePos{548, 165};

// Home.
inline const engine::Point heartsPos{568, 270};
inline const engine::Point playButtonPos{580, 270};
inline const engine::Point soundButtonPos{768, 540};

// Home exit dialog.
inline const engine::Point exitYesPos{443, 148};
inline const engine::Point exitNoPos{653, 148};
inline const engine::Point exitIcon1Pos{438, 488};
inline const engine::Point exitIcon2Pos{658, 488};
inline const engine::Point exitIcon3Pos{438, 298};
inline const engine::Point exitIcon4Pos{658, 298};

// Mini-games.
inline const engine::Point timeTitlePos{998, 550};
inline const engine::Point timeValuePos{998, 480};
inline const engine::Point scoreValuePos{98, 220};
inline const engine::Point scoreTitlePos{148, 320};
inline const engine::Point leftOffscreenPos{-152, 240};
inline const engine::Point rightOffscreenPos{1368, 570};
inline const engine::Point miniHomePos{98, 520};

// Mini-game selection.
inline const engine::Point closeButtonPos{998, 570};
inline const engine::Point coinBarPos{248, 590};
inline const engine::Point coinSparklePos{148, 586};

inline constexpr engine::Color3 greenText{0, 255, 0};
inline constexpr engine::Color3 redText{255, 0, 51};
