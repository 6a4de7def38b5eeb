#pragma once
// 2D physics on Box2D with a fixed step. Canvas units map to metres by one
// constant. Game code sees only Body2D and Physics, never Box2D itself.
#include <memory>

#include "platform/component.h"
#include "platform/math.h"

class Physics {
 public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  static constexpr float kUnitsPerMetre = 100.f;
  Vec2 Gravity = {0, -2000.f};  // canvas units / s^2
  float FixedStep = 1.f / 60.f;

  // Steps the world by dt (in fixed steps) and writes bodies back to their objects.
  void Step(float dt);
  void* World();  // the engine's own handle; game code never touches it
  void SyncGravity();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A rigid body with one box collider on the object's rect.
class Body2D : public ComponentT<Body2D> {
 public:
  static constexpr const char* kTypeName = "Body2D";
  bool Dynamic = true;
  float Mass = 1;
  float GravityScale = 1;
  float LinearDamping = 0;
  float Friction = 0.6f;
  float Restitution = 0.1f;
  bool FixedRotation = true;
  bool ColliderEnabled = true;
  Vec2 ColliderSize = {0, 0};  // 0 = the object's rect size

  void AddForce(Vec2 force);           // canvas-unit newtons, applied for one step
  void FreezeAll(bool frozen = true);  // freezes position and rotation
  bool Frozen() const { return frozen_; }
  void SetColliderEnabled(bool on);
  void SetColliderSize(Vec2 size);
  Vec2 Velocity() const;
  bool IsAwake() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  Body2D() = default;
  Body2D(const Body2D& o);  // a clone gets its own body
  Body2D& operator=(const Body2D&) = delete;
  ~Body2D() override;

  // Engine side: SyncToBody before a step moves the body to its object when code
  // or a tween moved the object; SyncFromBody after a step writes the body's
  // position back to the object's world position.
  void SyncFromBody();
  void SyncToBody();
  bool HasBody() const { return body_ != nullptr; }

 private:
  friend class Physics;
  void* body_ = nullptr;
  bool frozen_ = false;
  Vec3 synced_;  // the object's world position at the last sync
  void Create();
  void MakeFixture();
  void DestroyBody();
};
