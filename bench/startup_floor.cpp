// The start-up floor: a plain SDL program that starts the same libraries as the
// game (SDL, SDL_image, SDL_ttf, SDL_mixer, dummy drivers), opens the font file
// the menu's first frame opens and loads 20 of the game's pictures (enlarged
// x5), presents one frame and exits.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Exits with 2 without an assets path, 1 when SDL cannot start and 0 otherwise. The start-up
// benchmark accepts only 0.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ASSETS\n", argv[0]);
    return 2;
  }
  std::filesystem::path assets = argv[1];
  // SDL reads the driver names while it initialises, so they are set first, replacing any values
  // already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  // Passing 0 asks for no optional decoders.
  Mix_Init(0);

  // The font the menu's first frame draws its texts in, the 16-pixel strike (the
  // game opens the others when a text first needs them).
  std::vector<TTF_Font*> fonts;
  std::ifstream list(assets / "fonts/fonts.json");
  // A missing or malformed list gives a discarded value instead of an exception. The fonts stay
  // empty and the text below is skipped.
  nlohmann::json j = nlohmann::json::parse(list, nullptr, false);
  if (j.is_array())
    for (const auto& e : j)
      if (e.value("px", 0) == 16 && e.contains("file"))
        if (TTF_Font* f = TTF_OpenFont(
                (assets / "fonts" / e["file"].get<std::string>()).string().c_str(), 16))
          fonts.push_back(f);

  // One pixel satisfies the software renderer; the drawing goes into the canvas texture.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* canvas =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 720, 1280);
  SDL_SetRenderTarget(r, canvas);
  SDL_RenderClear(r);

  const char* pictures[] = {"UI/menu_back",
                            "UI/title",
                            "UI/button",
                            "UI/button_red",
                            "UI/window",
                            "UI/popup",
                            "UI/slot",
                            "UI/status_back",
                            "UI/field_back",
                            "UI/floor",
                            "CustomerColor/Sarari",
                            "CustomerBase/Sarari",
                            "CustomerColor/Neko",
                            "CustomerBase/Neko",
                            "Item/NikuSyou",
                            "Item/Tomato",
                            "Face/Miyako",
                            "Stat/you_mon",
                            "UI/icon_g",
                            "UI/icon_sus"};
  // Each loaded picture sits 40 pixels lower than the one before. Twenty of them reach 760 at
  // most, so the wrap at 1280 would matter only with more than 32.
  int y = 0;
  for (const char* name : pictures) {
    SDL_Surface* raw = IMG_Load((assets / (std::string(name) + ".png")).string().c_str());
    // A picture that cannot be loaded is skipped and takes up no vertical step.
    if (!raw) continue;
    SDL_Surface* art = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* big =
        SDL_CreateRGBSurfaceWithFormat(0, art->w * 5, art->h * 5, 32, SDL_PIXELFORMAT_ARGB8888);
    // Without this the blit would blend into the new surface instead of copying colour and alpha
    // unchanged.
    SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(art, nullptr, big, nullptr);
    // The texture has its own copy of the pixels, so all three surfaces can be freed at the end of
    // the pass. Textures are not destroyed one by one: SDL_DestroyRenderer frees them.
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, big);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_Rect d{0, y % 1280, big->w, big->h};
    SDL_RenderCopy(r, t, nullptr, &d);
    y += 40;
    SDL_FreeSurface(big);
    SDL_FreeSurface(art);
    SDL_FreeSurface(raw);
  }
  if (!fonts.empty()) {
    // Only the first font opened is used.
    SDL_Surface* s = TTF_RenderUTF8_Solid(fonts[0], "はじめる", {255, 255, 255, 255});
    if (s) {
      SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
      // Without a target rectangle the text is stretched over the whole canvas.
      SDL_RenderCopy(r, t, nullptr, nullptr);
      SDL_FreeSurface(s);
    }
  }
  SDL_RenderPresent(r);
  // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (TTF_Font* f : fonts) TTF_CloseFont(f);
  // The renderer draws on the surface, so it is destroyed first; the libraries shut down after
  // that, with SDL itself last.
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  Mix_Quit();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
