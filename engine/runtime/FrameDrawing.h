#pragma once
// A frame of the director's scenes on a renderer.
#include <string>

namespace engine {

class Node;
class Renderer;

// Draws the running scene, and during a fade the scene going out, under the
// fade through black; not presented.
void drawScenes(Renderer& renderer);
// drawScenes() and present.
void drawFrame(Renderer& renderer);
// One node tree only, in the director's design space, presented (tests).
void drawFrame(Renderer& renderer, const Node& root);
// Saves the frame as drawn now (a window's frame is drawn again to be read).
bool saveFrame(Renderer& renderer, const std::string& path);

}  // namespace engine
