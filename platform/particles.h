#pragma once
// Particle emitters: start colour, start size, maximum particles, emission rate,
// duration, play. Simulated on the frame clock; drawn by the renderer.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class ParticleEmitter : public ComponentT<ParticleEmitter> {
 public:
  static constexpr const char* kTypeName = "ParticleEmitter";
  Color StartColor = Color::White();
  float StartSize = 10;  // canvas units
  int MaxParticles = 20;
  float Rate = 10;           // particles per second
  float Burst = 0;           // particles emitted at once on Play
  float Duration = 1;        // seconds of emission
  float Lifetime = 1;        // seconds a particle lives
  float Speed = 200;         // canvas units per second
  float SpeedJitter = 0.3f;  // fraction
  float Angle = 90;          // degrees, 90 = up
  float SpreadAngle = 360;   // degrees
  Vec2 Gravity = {0, 0};     // canvas units / s^2
  float EndScale = 1;        // size at end of life, multiple of the start size
  bool FadeOut = true;
  std::string Sprite;  // picture of one particle ("" = square)
  bool PlayOnAwake = false;

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  void Update() override;
  void Awake() override;
  void Reflect(Reflector& r) override;

  struct Particle {
    Vec2 pos;  // relative to the emitter, canvas units
    Vec2 vel;
    float age = 0, life = 1, size = 10;
    Color col;
  };
  const std::vector<Particle>& Live() const { return live_; }

 private:
  std::vector<Particle> live_;
  bool playing_ = false;
  float elapsed_ = 0;
  int emitted_ = 0;  // steady-emission particles due so far (lost ones included)
  void Emit();
  void EmitDue();
  int DueBy(float t) const;
};
