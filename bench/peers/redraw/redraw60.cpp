// The yardstick for the idle window: the least an SDL program that redraws
// 60 times a second costs. A window of the game's size, SDL's software
// renderer (what the game draws with under Xvfb), cleared and presented every
// 1/60 s until the given seconds have passed.
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow("redraw60", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1096, 640, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    const double freq = double(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    for (long frame = 1;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(r, Uint8(frame % 256), 90, 160, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        const double due = double(frame) / 60.0, now = double(SDL_GetPerformanceCounter() - start) / freq;
        if (now >= seconds) break;
        if (due > now) SDL_Delay(Uint32((due - now) * 1000.0));
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
