// The least any title screen on our libraries does before its first picture: the bare window,
// linked with SDL2_image and SDL2_ttf, decoding the title screen's four atlases, opening its font
// and drawing its three texts, each copied once at its own size. No game, no scene, no audio.
// bench_startup measures the game beside it to show what the game itself adds.
#include <cstdio>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace {

void Copy(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return;
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface)) {
        const SDL_Rect rect{0, 0, surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &rect);
    }
    SDL_FreeSurface(surface);
}

} // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer || TTF_Init() != 0) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const std::string assets = TD_ASSET_DIR;
    for (const char* atlas : {"ui.png", "tiles/meadow.png", "player.png", "objects.png"})
        Copy(renderer, IMG_Load((assets + "/sprites/" + atlas).c_str()));
    TTF_Font* font = TTF_OpenFont((assets + "/fonts/spleen-16x32.otf").c_str(), 32);
    if (!font) return 1;
    for (const char* text : {"Slide. Stop. Think.", "Start", "More games"})
        Copy(renderer, TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255}));
    SDL_RenderPresent(renderer);
    std::printf("first frame\n");
    std::fflush(stdout);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
