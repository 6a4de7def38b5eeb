#ifdef __EMSCRIPTEN__
#include "platform/web_main_loop.h"

#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

#include "platform/web_storage.h"

namespace {

struct BrowserLoop {
  std::function<bool(float)> frame;
  double last = 0;  // ms, the browser's clock
  bool paused = false;
};
BrowserLoop g_loop;

// A page cannot close its own tab: the page says the game has ended.
EM_JS(void, burger_web_game_quit, (), {
  if (Module.onGameQuit) Module.onGameQuit();
});

void Step(void* data) {
  auto& loop = *static_cast<BrowserLoop*>(data);
  double now = emscripten_get_now();
  float dt = std::clamp(static_cast<float>((now - loop.last) / 1000.0), 0.f, 0.1f);
  loop.last = now;
  if (!loop.frame(dt)) {
    emscripten_cancel_main_loop();
    WebStorageFlush();
    burger_web_game_quit();
    return;
  }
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

void RunBrowserLoop(std::function<bool(float dt)> frame) {
  g_loop.frame = std::move(frame);
  g_loop.last = emscripten_get_now();
  emscripten_set_visibilitychange_callback(&g_loop, EM_FALSE, OnVisibility);
  // 0: the browser's own frame rate; true: main() does not go on past here.
  emscripten_set_main_loop_arg(Step, &g_loop, 0, true);
  std::abort();  // not reached
}
#endif
