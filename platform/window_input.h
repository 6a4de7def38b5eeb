#pragma once
// Beside the renderer's own event loop (which turns clicks and touches into
// taps): the drags and wheel turns of the window, for the scroll views, and the
// window's full-screen switch for the settings. Windowed runs only.
#include <memory>

class Game;
class Renderer;

class WindowInput {
 public:
  // Watches the window's events for as long as it lives, and installs the
  // full-screen switch in the game's application service.
  WindowInput(Game& game, Renderer& renderer);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state_;
};
