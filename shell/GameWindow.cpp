/*
 * Runs the SDL window: it feeds input to the game, draws the game's picture and covers it with a
 * placeholder while an advert shows. open() must succeed before anything is attached or drawn,
 * since the renderer is used without a check. handleEvents() converts positions to design points
 * and sends mouse and finger alike through press, move and release. The swallow flags carry a
 * decision made at a press over to its release, so the game does not get half of a gesture. stale_
 * records that the window needs a fresh picture, and draw() clears it.
 */
#include "shell/GameWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/Touch.h"
#include "shell/FrameHost.h"
#include "shell/ScriptTarget.h"

namespace shell {

namespace {

engine::Director& director() { return engine::Director::instance(); }
// The header holds SDL's types as void*, so that its users need not include SDL.
SDL_Window* win(void* w) { return static_cast<SDL_Window*>(w); }

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

// Escape and Backspace stand in for the back button on a keyboard; SDLK_AC_BACK is the key a
// device's own back button sends.
bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }

}  // namespace

GameWindow::GameWindow() = default;

// The order matters: the font closes before SDL_ttf quits, and the renderer goes before the window
// it draws in.
GameWindow::~GameWindow() {
    if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
    if (ttf_) TTF_Quit();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(win(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// An early return leaves what was already made to the destructor. Missing fonts are no error: the
// advert is then drawn without its text.
std::string GameWindow::open(bool software) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot open a window: ") + SDL_GetError() +
               " (use --headless --script FILE without a display)";
    // At the screen's own pixel density where it has one (a browser's device
    // pixel ratio): the renderer scales the design to what it draws on.
    window_ = SDL_CreateWindow("Care game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    renderer_ = engine::Renderer::createForWindow(window_, software);
    if (!renderer_) return std::string("cannot draw in the window: ") + SDL_GetError();
    if (TTF_Init() == 0) {
        ttf_ = true;
        // The first font that opens is kept; when none does, font_ ends up null.
        for (const char* f : kFonts)
            if ((font_ = TTF_OpenFont(f, 40))) break;
    }
    return "";
}

// The size is in window units rather than pixels, the same units mouse events use, so that
// windowToDesign fits them. The handler keeps `this`, so the host must not call it after the
// window is gone.
void GameWindow::attach(FrameHost& host) {
    int w = kWidth, h = kHeight;
    SDL_GetWindowSize(win(window_), &w, &h);
    director().setFrameSize({float(w), float(h)});
    host.setAdvertHandler([this](int slot, const std::string&) { showAdvert(slot); });
}

// No touch or key reaches the game in the background: the event is dropped
// with one log line naming it.
bool GameWindow::dropInBackground(const ScriptTarget& game, const char* what) {
    if (!game.inBackground()) return false;
    engine::log("window: %s dropped: the game is in the background", what);
    return true;
}

// Empties SDL's queue without waiting. A quit event returns at once and leaves later events
// unhandled.
bool GameWindow::handleEvents(ScriptTarget& game) {
    SDL_Event e;
    auto design = [](int x, int y) { return director().windowToDesign({float(x), float(y)}); };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // The frame size must follow the window here, or later touches would be converted with
            // the old scale.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                director().setFrameSize({float(e.window.data1), float(e.window.data2)});
                stale_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                game.background();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                game.foreground();
                stale_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                stale_ = true;
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches come as finger events; the mouse events SDL makes of them are skipped.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            press(game, design(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            move(game, design(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            release(game, design(e.button.x, e.button.y));
            break;
        // One finger plays, as the game takes single touches: others are ignored until it lifts.
        case SDL_FINGERDOWN:
            // Only the first finger is followed, by its id: a second one put down meanwhile sends
            // no press, and its moves and its lift are ignored too.
            if (finger_) break;
            finger_ = true;
            fingerId_ = e.tfinger.fingerId;
            press(game, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (finger_ && e.tfinger.fingerId == fingerId_) move(game, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!finger_ || e.tfinger.fingerId != fingerId_) break;
            finger_ = false;
            release(game, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            // Key repeats, and a second back key pressed while one is held, are ignored, so the
            // game gets one press per hold.
            if (!isBackKey(e.key.keysym.sym) || e.key.repeat || backDown_) break;
            backDown_ = true;
            if (advertShown()) {
                // The back key closes the advert only.
                closeAdvert();
                swallowBack_ = true;
                break;
            }
            if (dropInBackground(game, "back key")) {
                swallowBack_ = true;  // and its release
                break;
            }
            director().keyPressed(engine::kKeyBack);
            break;
        case SDL_KEYUP:
            if (!isBackKey(e.key.keysym.sym) || !backDown_) break;
            backDown_ = false;
            // The release of a press the game did not see is used up here, without a log line.
            if (swallowBack_) swallowBack_ = false;
            else if (!dropInBackground(game, "back key release")) director().keyReleased(engine::kKeyBack);
            break;
        default:
            break;
        }
    }
    return true;
}

engine::Point GameWindow::fingerPoint(float x, float y) const {
    // Finger positions are fractions of the window.
    int w = kWidth, h = kHeight;
    SDL_GetWindowSize(win(window_), &w, &h);
    return director().windowToDesign({x * float(w), y * float(h)});
}

// mouseDown_ is set only when the game gets the press, so the moves after a swallowed press go no
// further than the check in move().
void GameWindow::press(ScriptTarget& game, engine::Point p) {
    if (advertShown()) {
        // Any press closes the advert; the game does not see it.
        closeAdvert();
        swallowTouch_ = true;
        return;
    }
    if (dropInBackground(game, "mouse press")) {
        swallowTouch_ = true;  // and its release
        return;
    }
    mouseDown_ = true;
    game.touchDown(p);
}

// Moves with no press in progress, such as a mouse passing over the window, are ignored.
void GameWindow::move(ScriptTarget& game, engine::Point p) {
    if (!mouseDown_) return;
    if (dropInBackground(game, "mouse move")) {
        // The press began before the app left and was cancelled then; the
        // rest of it is dropped without further lines.
        mouseDown_ = false;
        swallowTouch_ = true;
        return;
    }
    game.touchMove(p);
}

// swallowTouch_ is looked at first and cleared, so it uses up one release and the next touch works
// as usual.
void GameWindow::release(ScriptTarget& game, engine::Point p) {
    if (swallowTouch_) {
        swallowTouch_ = false;
        return;
    }
    if (mouseDown_) {
        mouseDown_ = false;
        if (!dropInBackground(game, "mouse release")) game.touchUp(p);
    }
}

// A new request while an advert shows replaces the slot and starts the 60 frames again. stale_
// need not be set, as needsDrawing() is true while an advert shows.
void GameWindow::showAdvert(int slot) {
    advertSlot_ = slot;
    advertFrames_ = kAdvertFrames;
}

// Marks the window stale because the game's picture may not have changed, and the advert would
// otherwise stay on the screen.
void GameWindow::closeAdvert() {
    advertFrames_ = 0;
    stale_ = true;
}

void GameWindow::frameDone() {
    // The count is lowered only while above 0, so it stops there. With 60 set, the 60th call ends
    // the advert and asks for the game's picture again.
    if (advertFrames_ > 0 && --advertFrames_ == 0) stale_ = true;
}

void GameWindow::draw() {
    stale_ = false;
    if (!advertShown()) {
        engine::drawFrame(*renderer_);
        return;
    }
    drawAdvert();
}

// The host's interstitial covers the whole screen; this stands in for it.
void GameWindow::drawAdvert() {
    auto* r = static_cast<SDL_Renderer*>(renderer_->sdlRenderer());
    int w = 0, h = 0;
    // The output size is in pixels, which on a dense screen are more than the window's units. For
    // 1096 x 640 pixels the panel below is 876 x 320 at (109, 160).
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_SetRenderDrawColor(r, 30, 30, 60, 255);
    SDL_RenderClear(r);
    SDL_Rect frame{w / 10, h / 4, w * 8 / 10, h / 2};
    SDL_SetRenderDrawColor(r, 250, 200, 60, 255);
    SDL_RenderFillRect(r, &frame);
    if (font_) {
        std::string text = "advert slot " + std::to_string(advertSlot_);
        SDL_Surface* s = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font_), text.c_str(),
                                                SDL_Color{30, 30, 60, 255});
        if (s) {
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, s)) {
                // Centred by the size of the rendered text; a text wider than the output would
                // start left of its edge.
                SDL_Rect dst{(w - s->w) / 2, (h - s->h) / 2, s->w, s->h};
                SDL_RenderCopy(r, t, nullptr, &dst);
                SDL_DestroyTexture(t);
            }
            SDL_FreeSurface(s);
        }
    }
    SDL_RenderPresent(r);
}

bool GameWindow::savePNG(const std::string& path) { return engine::saveFrame(*renderer_, path); }

int GameWindow::texturesMade() const { return renderer_->texturesMade(); }

void GameWindow::uploadAhead(double seconds) { renderer_->uploadAhead(seconds); }

}  // namespace shell
