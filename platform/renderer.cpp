/*
 * Runs a frame over the shared Impl: it readies the canvas, draws the scene tree into it, sweeps
 * the caches and, windowed, presents the result. A null SDL renderer marks a failed start, after
 * which ShouldRender answers false and Render returns at once. Render takes the game's log,
 * resources and fonts anew on each call that gets that far.
 */
#include "platform/renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/renderer_impl.h"
#include "platform/resources.h"

using namespace render;

Renderer::Renderer(RendererOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->opt = std::move(options);
  // Start can fail with a renderer already made; dropping it makes Ok() false, since that looks
  // only at this pointer.
  if (!impl_->Start() && impl_->sdl) {
    SDL_DestroyRenderer(impl_->sdl);
    impl_->sdl = nullptr;
  }
}

Renderer::~Renderer() = default;

bool Renderer::Ok() const { return impl_->sdl != nullptr; }
const std::string& Renderer::Error() const { return impl_->error; }
bool Renderer::Headless() const { return impl_->opt.headless; }

bool Renderer::ShouldRender() const {
  if (!impl_->sdl) return false;
  if (impl_->opt.headless) return impl_->everyFrame;
  Uint32 flags = SDL_GetWindowFlags(impl_->window);
  return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Renderer::SetRenderEveryFrame(bool on) { impl_->everyFrame = on; }

void Renderer::Render(Game& game) {
  Impl& I = *impl_;
  if (!I.sdl) return;
  Services& svc = game.Svc();
  // Pictures are cached by name, and another assets folder may hold a different picture under the
  // same name.
  if (svc.resources.Root() != I.assetsRoot) {
    I.ClearCaches();
    I.assetsRoot = svc.resources.Root();
  }
  I.log = &svc.log;
  I.resources = &svc.resources;
  I.fonts = &svc.fonts;

  Vec2 size = game.CanvasSize();
  // Rounded, then kept in range: 450.6 gives 451, 0 gives 1 and 9000 gives 8192.
  int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, kMaxCanvasSide);
  int h = std::clamp(static_cast<int>(std::lround(size.y)), 1, kMaxCanvasSide);
  if (!I.EnsureCanvas(w, h)) {
    // Logged only while no error is stored, so a canvas failing frame after frame does not flood
    // the log.
    if (I.error.empty()) svc.log.Write(std::string("renderer: no canvas: ") + SDL_GetError());
    I.error = SDL_GetError();
    return;
  }
  SDL_SetRenderTarget(I.sdl, I.canvas);
  SDL_SetRenderDrawBlendMode(I.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(I.sdl, 0, 0, 0, 255);
  SDL_RenderClear(I.sdl);

  I.stats = {};
  if (I.record) I.record->clear();
  GameObject& root = game.GetScene().Root();
  Xform x{{root.Rect.LocalPosition.x, root.Rect.LocalPosition.y},
          {root.Rect.LocalScale.x, root.Rect.LocalScale.y}};
  I.DrawObject(root, x);
  I.DrawTree(root, x);
  ++I.frame;
  I.Sweep();
  I.stats.cachedSprites = I.sprites.size();
  I.stats.cachedTexts = I.texts.map.size();
  I.stats.cachedPanels = I.panels.map.size();
  I.stats.cachedTinted = I.tinted.map.size();

  if (!I.opt.headless) I.Present();
  I.log = nullptr;
  I.resources = nullptr;
  I.fonts = nullptr;
}

const Renderer::Stats& Renderer::LastStats() const { return impl_->stats; }
