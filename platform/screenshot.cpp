// The canvas read back: a PNG of the last drawing, or one pixel of it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <system_error>

#include "platform/renderer_impl.h"

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  Impl& I = *impl_;
  if (!I.sdl || !I.canvas) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, I.canvasW, I.canvasH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // SDL reads from the current render target, so the canvas is bound just for the read. The
  // previous target comes back even when the read fails; otherwise later drawing would land on the
  // canvas.
  SDL_Texture* was = SDL_GetRenderTarget(I.sdl);
  SDL_SetRenderTarget(I.sdl, I.canvas);
  bool ok =
      SDL_RenderReadPixels(I.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(I.sdl, was);
  if (ok) {
    std::error_code ec;
    // The error code keeps a failure from throwing; if the folder is still absent, saving the PNG
    // fails and the result is false.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  }
  SDL_FreeSurface(s);
  return ok;
}

bool Renderer::ReadPixel(int x, int y, Color* out) {
  Impl& I = *impl_;
  if (!I.sdl || !I.canvas || x < 0 || y < 0 || x >= I.canvasW || y >= I.canvasH) return false;
  Uint32 px = 0;
  SDL_Rect r{x, y, 1, 1};
  SDL_Texture* was = SDL_GetRenderTarget(I.sdl);
  SDL_SetRenderTarget(I.sdl, I.canvas);
  bool ok = SDL_RenderReadPixels(I.sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) == 0;
  SDL_SetRenderTarget(I.sdl, was);
  // Alpha sits in the top byte: 0xFF336699 gives red 51, green 102, blue 153, alpha 255. With a
  // null out, the call only reports whether the read worked.
  if (ok && out)
    *out = Color::Rgb255((px >> 16) & 255, (px >> 8) & 255, px & 255, (px >> 24) & 255);
  return ok;
}
