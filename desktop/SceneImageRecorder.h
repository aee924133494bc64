#pragma once
// Records the scene image table: makes every scene of the game's flow on
// the director, enters it and runs its first frame, and notes the image files
// it asked for meanwhile (the ones its first frame would otherwise decode).
// Played with the autoplay, the table also gets the pictures each scene only
// shows later (a blink, the next stage, a popup).
#include <string>
#include <vector>

#include "game/app/SceneImages.h"

namespace desktop {

// Each scene is recorded made with the random seeds 1 to kRecordingDraws.
constexpr long kRecordingDraws = 16;

// "" or what went wrong (a flow scene whose layer reports another class).
// Reseeds the random numbers.
std::string recordSceneImages(sceneimages::Table& out);

// Notes the image files asked for while the game plays, each under the scene
// running at the end of the frame it was asked in.
class RouteImages {
public:
    RouteImages();
    ~RouteImages();
    RouteImages(const RouteImages&) = delete;
    RouteImages& operator=(const RouteImages&) = delete;
    // Once a frame, after the frame's input and step.
    void afterFrame();
    // Adds to each scene of `table` the files its scene asked for later that
    // no scene's first frame asks for (those are decoded ahead already),
    // after the ones it has.
    void addTo(sceneimages::Table& table) const;

private:
    std::vector<std::string> asked_;  // since the last frame
    sceneimages::Table later_;
};

}  // namespace desktop
