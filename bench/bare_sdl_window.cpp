// The peer of a desktop program: a bare SDL2 window, of the text window's size where it is
// given, filled white and shown as soon as it is there, then filled anew and shown again at
// every key, until it is closed. `bare_sdl_window surface [WIDTH HEIGHT]` paints the window's
// surface in memory, as the text window does; `bare_sdl_window renderer [WIDTH HEIGHT]` draws
// through SDL's renderer.
#include <SDL.h>

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    const bool through_renderer = argc > 1 && std::string_view(argv[1]) == "renderer";
    const int width = argc > 3 ? std::atoi(argv[2]) : 640;
    const int height = argc > 3 ? std::atoi(argv[3]) : 400;
    if (!through_renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_SHOWN);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = through_renderer ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (through_renderer && renderer == nullptr) return 1;
    Uint8 shade = 255;
    const auto draw = [&] {
        if (renderer != nullptr) {
            SDL_SetRenderDrawColor(renderer, shade, shade, shade, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        } else {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, shade, shade));
            SDL_UpdateWindowSurface(window);
        }
        shade = shade == 255 ? 224 : 255;
    };
    draw();
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
        if (event.type == SDL_KEYDOWN) draw();
    }
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
