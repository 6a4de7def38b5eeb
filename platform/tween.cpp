#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace {
constexpr float kPi = 3.14159265358979323846f;
// Frame steps summed in floats land a hair short of round numbers (6 x 1/60 is
// 0.0999...); a delay or a duration counts as over within this margin, the same
// margin the timed sequences use.
constexpr float kTimeEpsilon = 1e-6f;

constexpr float kBack = 1.70158f;       // the usual overshoot of the back curves
constexpr float kElasticPeriod = 0.3f;  // one wobble of the elastic curves
constexpr float kElasticInOutPeriod = 0.45f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Lerp(float a, float b, float e) { return a + (b - a) * e; }
Vec3 Lerp(Vec3 a, Vec3 b, float e) {
  return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
}
}  // namespace

float Evaluate(Ease ease, float t) {
  // Every curve lands exactly on its ends, so a finished tween sits exactly on
  // its target (the formulas of expo and elastic only come close).
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo:
      return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      float u = 2 * t;
      if (t < 0.5f) return u * u * ((c + 1) * u - c) / 2;
      u -= 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic: {
      constexpr float p = kElasticPeriod, s = p / 4;
      float u = t - 1;
      return -std::pow(2.f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
    }
    case Ease::OutElastic: {
      constexpr float p = kElasticPeriod, s = p / 4;
      return std::pow(2.f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    }
    case Ease::InOutElastic: {
      constexpr float p = kElasticInOutPeriod, s = p / 4;
      float u = 2 * t - 1;
      if (u < 0) return -0.5f * std::pow(2.f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
      return 0.5f * std::pow(2.f, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

struct Tweens::Tween {
  enum class Kind { Move, MoveY, Scale, Shake, Value };
  uint64_t id = 0;
  Kind kind = Kind::Value;
  ObjectHandle obj;  // null for a value tween without owner
  Space space = Space::World;
  Ease ease = Ease::Linear;
  Loop loop = Loop::None;
  float duration = 0, delay = 0;
  double time = 0;       // since the tween was made, delay included
  bool started = false;  // the delay is over and the start values are taken
  bool dead = false;
  Vec3 from, to;  // moves and scalings; the shake's rest position in `from`
  Vec2 amount;    // shake
  float vfrom = 0, vto = 0;
  std::function<void(float)> update;
  bool IsMove() const { return kind == Kind::Move || kind == Kind::MoveY; }
};

Tweens::Tweens(Scene* scene) : scene_(scene) {}
Tweens::~Tweens() = default;

void Tweens::Add(std::unique_ptr<Tween> t) { tweens_.push_back(std::move(t)); }

std::unique_ptr<Tweens::Tween> Tweens::Replacing(ObjectHandle obj, int kind, float duration,
                                                 Ease ease, float delay) {
  if (!scene_ || !scene_->Resolve(obj)) return nullptr;
  auto t = std::make_unique<Tween>();
  t->kind = static_cast<Tween::Kind>(kind);
  // A new move replaces the one running on the object (the buns close in from
  // wherever the previous move left them); likewise a scale, and a shake (two
  // shakes at once would each take the other's jitter for the rest position).
  for (auto& old : tweens_)
    if (!old->dead && old->obj == obj && (old->IsMove() ? t->IsMove() : old->kind == t->kind))
      Kill(*old);
  t->obj = obj;
  t->duration = duration;
  t->ease = ease;
  t->delay = delay;
  return t;
}

TweenId Tweens::Move(ObjectHandle obj, Vec3 target, float duration, Ease ease, Space space,
                     float delay) {
  auto t = Replacing(obj, static_cast<int>(Tween::Kind::Move), duration, ease, delay);
  if (!t) return {};
  t->to = target;
  t->space = space;
  return Start(std::move(t));
}

TweenId Tweens::MoveY(ObjectHandle obj, float y, float duration, Ease ease, Space space,
                      float delay) {
  auto t = Replacing(obj, static_cast<int>(Tween::Kind::MoveY), duration, ease, delay);
  if (!t) return {};
  t->to = {0, y, 0};
  t->space = space;
  return Start(std::move(t));
}

TweenId Tweens::Scale(ObjectHandle obj, Vec3 target, float duration, Ease ease, float delay) {
  auto t = Replacing(obj, static_cast<int>(Tween::Kind::Scale), duration, ease, delay);
  if (!t) return {};
  t->to = target;
  return Start(std::move(t));
}

TweenId Tweens::Shake(ObjectHandle obj, Vec2 amount, float duration, float delay) {
  auto t = Replacing(obj, static_cast<int>(Tween::Kind::Shake), duration, Ease::Linear, delay);
  if (!t) return {};
  t->amount = amount;
  return Start(std::move(t));
}

TweenId Tweens::Value(ObjectHandle owner, float from, float to, float duration,
                      std::function<void(float)> update, Ease ease, float delay, Loop loop) {
  if (!owner.IsNull() && (!scene_ || !scene_->Resolve(owner))) return {};
  auto t = std::make_unique<Tween>();
  t->kind = Tween::Kind::Value;
  t->obj = owner;
  t->vfrom = from;
  t->vto = to;
  t->duration = duration;
  t->update = std::move(update);
  t->ease = ease;
  t->delay = delay;
  t->loop = loop;
  return Start(std::move(t));
}

TweenId Tweens::Start(std::unique_ptr<Tween> t) {
  t->id = nextId_++;
  TweenId id{t->id};
  Add(std::move(t));
  return id;
}

void Tweens::Kill(Tween& t) {
  if (t.dead) return;
  t.dead = true;
  // A stopped shake puts the object back where it rests instead of leaving it
  // off by the last jitter.
  if (t.kind == Tween::Kind::Shake && t.started && scene_)
    if (GameObject* o = scene_->Resolve(t.obj)) o->Rect.LocalPosition = t.from;
}

void Tweens::Compact() {
  if (ticking_) return;  // erased when the tick ends: a callback may be running
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

void Tweens::Stop(TweenId id) {
  for (auto& t : tweens_)
    if (t->id == id.id) Kill(*t);
  Compact();
}

void Tweens::StopObject(ObjectHandle obj) {
  if (obj.IsNull()) return;
  for (auto& t : tweens_)
    if (t->obj == obj) Kill(*t);
  Compact();
}

void Tweens::ClearAll() {
  for (auto& t : tweens_) Kill(*t);
  Compact();
}

bool Tweens::IsRunning(TweenId id) const {
  for (auto& t : tweens_)
    if (t->id == id.id && !t->dead) return true;
  return false;
}

size_t Tweens::Count() const {
  size_t n = 0;
  for (auto& t : tweens_)
    if (!t->dead) ++n;
  return n;
}

void Tweens::Failed(Tween& t, const char* what) {
  t.dead = true;
  if (scene_) scene_->Svc().log.Write(std::string("tween update failed: ") + what);
}

void Tweens::Tick(float dt) {
  if (ticking_) return;  // a callback ticking the service again would run tweens twice
  ++ticking_;
  // Tweens started during this tick (by a callback) begin with the next one.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (t->dead) continue;
    GameObject* o = nullptr;
    if (!t->obj.IsNull()) {
      o = scene_ ? scene_->Resolve(t->obj) : nullptr;
      if (!o) {  // its object is gone: the tween ends silently
        t->dead = true;
        continue;
      }
    }
    t->time += dt;
    if (!t->started) {
      if (t->time + kTimeEpsilon < t->delay) continue;
      t->started = true;
      switch (t->kind) {
        case Tween::Kind::Move:
        case Tween::Kind::MoveY:
          t->from = t->space == Space::World ? o->WorldPosition() : o->Rect.LocalPosition;
          break;
        case Tween::Kind::Scale:
          t->from = o->Rect.LocalScale;
          break;
        case Tween::Kind::Shake:
          t->from = o->Rect.LocalPosition;
          break;
        case Tween::Kind::Value:
          break;
      }
    }
    double active = t->time - t->delay;
    bool done = false;
    float p;
    if (t->loop == Loop::None || t->duration <= 0) {
      done = t->duration <= 0 || active + kTimeEpsilon >= t->duration;
      p = done ? 1.f : std::clamp(static_cast<float>(active / t->duration), 0.f, 1.f);
    } else {
      double cycle = std::floor((active + kTimeEpsilon) / t->duration);
      double frac = std::max(0.0, active - cycle * t->duration) / t->duration;
      if (cycle > 0 && frac * t->duration <= kTimeEpsilon) {
        // Right on a turn: show the end of the cycle just finished.
        cycle -= 1;
        frac = 1;
      }
      p = std::clamp(static_cast<float>(frac), 0.f, 1.f);
      // Ping-pong plays every second cycle backwards, so the turn is smooth.
      if (t->loop == Loop::PingPong && std::fmod(cycle, 2.0) != 0) p = 1 - p;
    }
    float e = t->kind == Tween::Kind::Shake ? p : Evaluate(t->ease, p);
    switch (t->kind) {
      case Tween::Kind::Move: {
        Vec3 v = Lerp(t->from, t->to, e);
        if (t->space == Space::World)
          o->SetWorldPosition(v);
        else
          o->Rect.LocalPosition = v;
        break;
      }
      case Tween::Kind::MoveY: {
        float y = Lerp(t->from.y, t->to.y, e);
        if (t->space == Space::World) {
          Vec3 w = o->WorldPosition();
          w.y = y;
          o->SetWorldPosition(w);
        } else {
          o->Rect.LocalPosition.y = y;
        }
        break;
      }
      case Tween::Kind::Scale:
        o->Rect.LocalScale = Lerp(t->from, t->to, e);
        break;
      case Tween::Kind::Shake: {
        if (done) {
          o->Rect.LocalPosition = t->from;
          break;
        }
        // The jitter fades out over the shake, so the end meets the rest position.
        float k = 1 - p;
        Random& rnd = scene_->Svc().random;
        float dx = rnd.Range(-t->amount.x, t->amount.x) * k;
        float dy = rnd.Range(-t->amount.y, t->amount.y) * k;
        o->Rect.LocalPosition = {t->from.x + dx, t->from.y + dy, t->from.z};
        break;
      }
      case Tween::Kind::Value:
        // The callback may stop tweens, start new ones or destroy objects: `t`
        // stays valid (nothing is erased while ticking) and is re-checked after.
        // A callback that throws ends its own tween only.
        try {
          if (t->update) t->update(Lerp(t->vfrom, t->vto, e));
        } catch (const std::exception& ex) {
          Failed(*t, ex.what());
        } catch (...) {
          Failed(*t, "unknown error");
        }
        break;
    }
    if (done) t->dead = true;
  }
  --ticking_;
  Compact();
}
