#pragma once
// The desktop window: draws the game, turns mouse and keys into touches and
// the back key, minimise and restore into background and foreground, and
// shows a stand-in for the host's full-screen adverts.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine { class Renderer; }

namespace shell {

class FrameHost;
class ScriptTarget;

class GameWindow {
public:
    static constexpr int kWidth = 1096, kHeight = 640;
    static constexpr int kAdvertFrames = 60;  // an advert shows for 1 s

    GameWindow();
    ~GameWindow();
    // Opens the window and its renderer (SDL's software one when `software`);
    // returns an error text or "".
    std::string open(bool software = false);
    // Routes the host's advert requests to the overlay.
    void attach(FrameHost& host);

    // Handles pending window events, turning them into `game`'s commands;
    // false when the window was closed.
    bool handleEvents(ScriptTarget& game);
    // Advances the advert overlay by one frame of game time.
    void frameDone();
    // Draws the game's frame, or the advert over it, and presents it.
    void draw();
    // Whether the window's pixels are not the game's last frame (the window
    // was uncovered, resized or restored, or an advert came or went), so the
    // next frame is drawn even when the game shows what it showed.
    bool needsDrawing() const { return stale_ || advertShown(); }
    bool savePNG(const std::string& path);
    int texturesMade() const;
    // Textures of pictures decoded ahead, made in `seconds` of spare time.
    void uploadAhead(double seconds);

    void showAdvert(int slot);
    bool advertShown() const { return advertFrames_ > 0; }

private:
    static bool dropInBackground(const ScriptTarget& game, const char* what);
    // The finger's three phases, from the mouse or a touch screen, in design points.
    void press(ScriptTarget& game, engine::Point p);
    void move(ScriptTarget& game, engine::Point p);
    void release(ScriptTarget& game, engine::Point p);
    engine::Point fingerPoint(float x, float y) const;
    void drawAdvert();
    void closeAdvert();

    void* window_ = nullptr;  // SDL_Window*
    std::unique_ptr<engine::Renderer> renderer_;
    void* font_ = nullptr;     // TTF_Font*, null when no font was found
    bool ttf_ = false;
    int advertSlot_ = 0;
    int advertFrames_ = 0;
    bool swallowTouch_ = false;  // the press that closed an advert
    bool mouseDown_ = false;
    bool finger_ = false;  // a finger of the touch screen is down: the one that plays
    int64_t fingerId_ = 0;
    bool backDown_ = false;
    bool swallowBack_ = false;   // the key press that closed an advert
    bool stale_ = true;
};

}  // namespace shell
