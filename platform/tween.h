#pragma once
// Tweens: moves, scalings, shakes and value tweens with delays, the standard
// easing curves and ping-pong looping. Each tween belongs to an object; stopping
// an object's tweens or clearing all is immediate. A new move (Move or MoveY) on
// an object replaces the move already running on it (likewise scale, shake).
// Start values are taken when a tween's delay is over; duration 0 lands on the
// end value in the next Tick. A tween whose object is destroyed ends silently.
// Update callbacks may stop tweens, start new ones (they begin with the next
// Tick) or destroy objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

class Scene;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
// The curve itself: t in 0..1 to eased progress (0 at 0, 1 at 1).
float Evaluate(Ease ease, float t);

enum class Space { World, Local };
enum class Loop { None, PingPong, Restart };

struct TweenId {
  uint64_t id = 0;
  friend bool operator==(TweenId, TweenId) = default;
};

class Tweens {
 public:
  explicit Tweens(Scene* scene = nullptr);
  void SetScene(Scene* scene) { scene_ = scene; }

  TweenId Move(ObjectHandle obj, Vec3 target, float duration, Ease ease = Ease::Linear,
               Space space = Space::World, float delay = 0);
  // Only one coordinate (the local height, as the selection panels move).
  TweenId MoveY(ObjectHandle obj, float y, float duration, Ease ease = Ease::Linear,
                Space space = Space::Local, float delay = 0);
  TweenId Scale(ObjectHandle obj, Vec3 target, float duration, Ease ease = Ease::Linear,
                float delay = 0);
  // Random jitter of the local position by up to `amount` units (fading out),
  // back to rest at the end or when stopped. Replaces a running shake.
  TweenId Shake(ObjectHandle obj, Vec2 amount, float duration, float delay = 0);
  // Calls `update` with the value every frame (and once at the end value).
  // Looping tweens (ping-pong or restart) run until stopped. A null owner makes
  // a tween that only Stop or ClearAll end.
  TweenId Value(ObjectHandle owner, float from, float to, float duration,
                std::function<void(float)> update, Ease ease = Ease::Linear, float delay = 0,
                Loop loop = Loop::None);

  void Stop(TweenId id);
  void StopObject(ObjectHandle obj);  // every tween of that object
  void ClearAll();
  bool IsRunning(TweenId id) const;
  size_t Count() const;

  // Advances every tween by dt; called once per frame by the frame loop.
  void Tick(float dt);

 private:
  struct Tween;
  Scene* scene_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  uint64_t nextId_ = 1;
  int ticking_ = 0;
  void Add(std::unique_ptr<Tween> t);
  TweenId Start(std::unique_ptr<Tween> t);
  // A new move, scale or shake of `obj` (kind: Tween::Kind as an int): stops the
  // running one of the same family, which it replaces; null when obj is gone.
  std::unique_ptr<Tween> Replacing(ObjectHandle obj, int kind, float duration, Ease ease,
                                   float delay);
  void Kill(Tween& t);
  void Compact();
  void Failed(Tween& t, const char* what);

 public:
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
};
