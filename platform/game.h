#pragma once
// One Game owns the platform services and the scene, and runs the frame loop.
// The front end (window or headless) feeds it time and taps; tests make Games
// of their own, side by side.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/services.h"

class Button;
class Renderer;

struct GameOptions {
  std::filesystem::path assets;                // the assets root (generated assets folder)
  std::string scene = "scene/main.json";       // scene file under the assets root
  std::optional<std::filesystem::path> store;  // store file; nullopt = in memory
  uint64_t seed = 1;
  bool headless = true;
  int screenWidth = 720, screenHeight = 1280;  // pixels, as a device would report
  bool debug = false;                          // the debug panel is offered
  // Registers the game's component types and actions (the engine knows none).
  std::function<void(ComponentRegistry&)> registerComponents;
};

class Game {
 public:
  explicit Game(GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Opens the store, registers components and loads the scene. On failure returns
  // false with a message naming the file, the object and the name.
  bool Load(std::string* error);

  // One frame: input, Update, sequences, tweens, physics, LateUpdate, (render),
  // post-render, then objects destroyed during the frame are freed.
  void Frame(float dt);
  // Fixed-step frames at the target frame rate (headless runs).
  void RunFrames(int n);
  void RunSeconds(double seconds);
  float FixedDelta() const;

  // Input in canvas units (origin at the canvas centre, y up), delivered at the
  // start of the next frame in the order given. The pointer goes down on the
  // topmost active object that catches taps (unless the event system is off);
  // a button there fires when the pointer comes up on it again, and looks
  // pressed while the pointer is down over it. A tap is a press and a release
  // at the same point.
  void Press(Vec2 canvasPoint);
  void Move(Vec2 canvasPoint);
  void Release(Vec2 canvasPoint);
  void Tap(Vec2 canvasPoint);
  // A drag (the pointer moved up by `drag` units) or a wheel turn (`wheel`
  // notches, positive away from the player) at a canvas point, for the scroll
  // views under it; delivered with the next frame.
  void Scroll(Vec2 canvasPoint, float drag, float wheel = 0);
  // The press that ends a drag is no tap: the next tap is dropped.
  void SwallowNextTap() { swallowTap_ = true; }
  // What a tap at this point would hit (nullptr: nothing, or input is off).
  GameObject* HitTest(Vec2 canvasPoint) const;
  bool InputEnabled() const;

  // The canvas size in units after the canvas scaler fitted it to the screen.
  Vec2 CanvasSize() const;
  void SetScreenSize(int w, int h);

  Services& Svc() { return *services_; }
  Scene& GetScene() { return *scene_; }
  const GameOptions& Options() const { return options_; }

  // Rendering (set by the front end; headless runs render on demand for shots).
  void SetRenderer(Renderer* r) { renderer_ = r; }
  Renderer* GetRenderer() const { return renderer_; }

 private:
  GameOptions options_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<Scene> scene_;
  Renderer* renderer_ = nullptr;
  struct PointerEvent {
    enum class Kind { Press, Move, Release } kind;
    Vec2 at;
  };
  std::vector<PointerEvent> pending_;
  ObjectHandle pressed_;  // what the pointer went down on, while it is down
  void Deliver(const PointerEvent& e);
  // The button the pointer went down on, when it still takes taps.
  Button* PressedButton() const;
  std::vector<ScrollInput::Event> pendingScrolls_;
  bool swallowTap_ = false;  // the release that ends a drag is no tap
};
