#pragma once
// A frame of the director's scenes on a renderer.
#include <string>

namespace engine {

class Director;
class Node;
class Renderer;
class Scene;

// What a frame shows: one scene (null when none), with black of opacity
// `black` (0..1) laid over it. A fade through black darkens the outgoing
// scene to black, then the incoming one appears.
struct FrameView {
    const Scene* scene = nullptr;
    float black = 0;
};
FrameView frameView(const Director& director);

// Draws the director's frameView(); not presented.
void drawScenes(Renderer& renderer);
// drawScenes() and present.
void drawFrame(Renderer& renderer);
// One node tree only, in the director's design space, presented (tests).
void drawFrame(Renderer& renderer, const Node& root);
// Saves the frame as drawn now (a window's frame is drawn again to be read).
bool saveFrame(Renderer& renderer, const std::string& path);

}  // namespace engine
