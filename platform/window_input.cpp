#include "platform/window_input.h"

#include <SDL.h>

#include <cmath>

#include "platform/game.h"
#include "platform/renderer.h"

namespace {
// A press that moves further than this (canvas units) is a drag, not a tap.
constexpr float kDragSlop = 12;

// The game's window: the renderer opens exactly one, and SDL numbers windows
// from 1 in the order they open.
SDL_Window* GameWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}
}  // namespace

struct WindowInput::State {
  Game& game;
  Renderer& renderer;
  bool pressed = false;
  Vec2 last;
  float moved = 0;

  void Press(Vec2 p) {
    pressed = true;
    last = p;
    moved = 0;
  }
  void Move(Vec2 p) {
    if (!pressed) return;
    float dy = p.y - last.y;
    moved += std::fabs(dy) + std::fabs(p.x - last.x);
    last = p;
    // Only a real drag scrolls: a finger resting on a tap jitters a little.
    if (moved > kDragSlop && dy != 0) game.Scroll(p, dy);
  }
  void Release() {
    // The release of a drag is delivered as a tap too; it must not press what
    // lies under the finger.
    if (pressed && moved > kDragSlop) game.SwallowNextTap();
    pressed = false;
  }
  Vec2 FingerAt(const SDL_TouchFingerEvent& f) const {
    int ww = 0, wh = 0;
    if (SDL_Window* w = GameWindow()) SDL_GetWindowSize(w, &ww, &wh);
    return renderer.WindowToCanvas(f.x * static_cast<float>(ww), f.y * static_cast<float>(wh));
  }

  static int Watch(void* data, SDL_Event* e) {
    auto& s = *static_cast<State*>(data);
    switch (e->type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e->button.button == SDL_BUTTON_LEFT && e->button.which != SDL_TOUCH_MOUSEID)
          s.Press(s.renderer.WindowToCanvas(static_cast<float>(e->button.x),
                                            static_cast<float>(e->button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e->motion.which != SDL_TOUCH_MOUSEID)
          s.Move(s.renderer.WindowToCanvas(static_cast<float>(e->motion.x),
                                           static_cast<float>(e->motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e->button.button == SDL_BUTTON_LEFT && e->button.which != SDL_TOUCH_MOUSEID)
          s.Release();
        break;
      case SDL_FINGERDOWN:
        s.Press(s.FingerAt(e->tfinger));
        break;
      case SDL_FINGERMOTION:
        s.Move(s.FingerAt(e->tfinger));
        break;
      case SDL_FINGERUP:
        s.Release();
        break;
      case SDL_MOUSEWHEEL: {
        float notches = e->wheel.preciseY;
        if (e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // The pointer's place comes with the turn (the view under it scrolls).
        s.game.Scroll(s.renderer.WindowToCanvas(static_cast<float>(e->wheel.mouseX),
                                                static_cast<float>(e->wheel.mouseY)),
                      0, notches);
        break;
      }
      default:
        break;
    }
    return 1;
  }
};

WindowInput::WindowInput(Game& game, Renderer& renderer)
    : state_(std::make_unique<State>(State{game, renderer})) {
  SDL_AddEventWatch(&State::Watch, state_.get());
  // The settings switch full screen the same way F11 does, so the window is
  // fitted to its display even where no window manager does it.
  Renderer* r = &renderer;
  game.Svc().app.SetFullscreenSwitch(
      [r](bool on) {
        if (r->Fullscreen() != on) r->ToggleFullscreen();
      },
      [r] { return r->Fullscreen(); });
}

WindowInput::~WindowInput() {
  SDL_DelEventWatch(&State::Watch, state_.get());
  state_->game.Svc().app.SetFullscreenSwitch(nullptr, nullptr);
}
