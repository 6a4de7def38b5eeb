#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/services.h"

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kTimeEpsilon = 1e-6f;
}  // namespace

void ParticleEmitter::Reflect(Reflector& r) {
  REFLECT(r, StartColor);
  REFLECT(r, StartSize);
  REFLECT(r, MaxParticles);
  REFLECT(r, Rate);
  REFLECT(r, Burst);
  REFLECT(r, Duration);
  REFLECT(r, Lifetime);
  REFLECT(r, Speed);
  REFLECT(r, SpeedJitter);
  REFLECT(r, Angle);
  REFLECT(r, SpreadAngle);
  REFLECT(r, Gravity);
  REFLECT(r, EndScale);
  REFLECT(r, FadeOut);
  REFLECT(r, Sprite);
  REFLECT(r, PlayOnAwake);
}

void ParticleEmitter::Awake() {
  if (PlayOnAwake) Play();
}

void ParticleEmitter::Play() {
  // Restarts the emission; particles still alive from an earlier play live on.
  playing_ = true;
  elapsed_ = 0;
  emitted_ = 0;
  int burst = static_cast<int>(std::max(0.f, Burst));
  for (int i = 0; i < burst; ++i) Emit();
  EmitDue();
}

void ParticleEmitter::Stop() { playing_ = false; }

int ParticleEmitter::DueBy(float t) const {
  // A steady emission puts out its first particle at once and the next ones
  // every 1/Rate seconds while inside the duration: Rate x Duration in all.
  if (!(Rate > 0) || !(Duration > 0)) return 0;
  double total = std::ceil(static_cast<double>(Rate) * Duration - kTimeEpsilon);
  double due = std::floor(static_cast<double>(t) * Rate + kTimeEpsilon) + 1;
  return static_cast<int>(std::min(due, total));
}

void ParticleEmitter::EmitDue() {
  for (int due = DueBy(elapsed_); emitted_ < due; ++emitted_) Emit();
}

void ParticleEmitter::Emit() {
  if (static_cast<int>(live_.size()) >= MaxParticles) return;  // lost, as on a full system
  Random& rnd = Svc().random;
  float half = SpreadAngle * 0.5f;
  float angle = (Angle + rnd.Range(-half, half)) * kDegToRad;
  float speed = Speed * (1 + rnd.Range(-SpeedJitter, SpeedJitter));
  Particle p;
  p.pos = {0, 0};
  p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.age = 0;
  p.life = std::max(Lifetime, 1e-3f);
  p.size = StartSize;
  p.col = StartColor;
  live_.push_back(p);
}

void ParticleEmitter::Update() {
  float dt = Svc().clock.DeltaTime;
  if (!(dt > 0)) return;
  for (auto& p : live_) {
    p.age += dt;
    p.vel = p.vel + Gravity * dt;
    p.pos = p.pos + p.vel * dt;
  }
  std::erase_if(live_, [](const Particle& p) { return p.age + kTimeEpsilon >= p.life; });
  if (!playing_) return;
  elapsed_ += dt;
  EmitDue();
  if (elapsed_ + kTimeEpsilon >= Duration) playing_ = false;
}
