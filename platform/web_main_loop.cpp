#ifdef __EMSCRIPTEN__
#include "platform/web_main_loop.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

#include "platform/game.h"
#include "platform/renderer.h"
#include "platform/web_storage.h"

namespace {

struct BrowserLoop {
  Game* game = nullptr;
  Renderer* renderer = nullptr;
  double last = 0;  // ms, the browser's clock
  bool paused = false;
};
BrowserLoop g_loop;

// The game quit (its menu's quit control): a page cannot close its own tab,
// so the frames stop, the store is copied a last time and the page says so.
EM_JS(void, burger_web_game_quit, (), {
  if (Module.onGameQuit) Module.onGameQuit();
});

void Step(void* data) {
  auto& loop = *static_cast<BrowserLoop*>(data);
  Game& game = *loop.game;
  Application& app = game.Svc().app;
  if (app.QuitRequested()) {
    WebStorageFlush();
    emscripten_cancel_main_loop();
    burger_web_game_quit();
    return;
  }
  for (const WindowEvent& e : loop.renderer->PollEvents()) {
    switch (e.kind) {
      case WindowEvent::Kind::Quit:
        break;  // a page is closed by its tab, not by the game
      case WindowEvent::Kind::Press:
        game.Press(e.canvas);
        break;
      case WindowEvent::Kind::Move:
        game.Move(e.canvas);
        break;
      case WindowEvent::Kind::Release:
        game.Release(e.canvas);
        break;
    }
  }
  int sw = 0, sh = 0;
  loop.renderer->ScreenSize(&sw, &sh);
  if (sw > 0 && sh > 0 && (sw != app.ScreenWidth || sh != app.ScreenHeight))
    game.SetScreenSize(sw, sh);
  double now = emscripten_get_now();
  // As in the window: a stall (a busy page) must not become one huge step.
  float dt = std::clamp(static_cast<float>((now - loop.last) / 1000.0), 0.f, 0.1f);
  loop.last = now;
  game.Frame(dt);
  WebStorageAfterFrame();
}

// A hidden tab stops the game: no frames, no sound; back in view it goes on
// from where it stopped (the time away is not a step).
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  auto& loop = *static_cast<BrowserLoop*>(data);
  if (e->hidden && !loop.paused) {
    loop.paused = true;
    WebStorageFlush();
    emscripten_pause_main_loop();
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else if (!e->hidden && loop.paused) {
    loop.paused = false;
    loop.last = emscripten_get_now();
    Mix_Resume(-1);
    Mix_ResumeMusic();
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

}  // namespace

void RunBrowserLoop(Game& game, Renderer& renderer) {
  g_loop.game = &game;
  g_loop.renderer = &renderer;
  g_loop.last = emscripten_get_now();
  emscripten_set_visibilitychange_callback(&g_loop, EM_FALSE, OnVisibility);
  // 0: the browser's own frame rate; true: main() does not go on past here.
  emscripten_set_main_loop_arg(Step, &g_loop, 0, true);
  std::abort();  // not reached
}
#endif
