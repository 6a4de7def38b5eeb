#include "platform/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/services.h"

namespace {
constexpr float kK = Physics::kUnitsPerMetre;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A slow frame (a debugger stop, a long load) must not make the world run
// hundreds of steps to catch up; the time beyond this is dropped.
constexpr int kMaxStepsPerFrame = 8;
constexpr float kTimeEpsilon = 1e-6f;
// A position counts as moved by code when it differs from the last sync by more
// than float noise of the unit conversion.
constexpr float kMovedEpsilon = 1e-3f;

b2Body* AsBody(void* p) { return static_cast<b2Body*>(p); }
b2Vec2 ToMetres(Vec2 v) { return {v.x / kK, v.y / kK}; }
}  // namespace

struct Physics::Impl {
  b2World world{b2Vec2(0, -20)};
  float accumulator = 0;
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {
  SyncGravity();
  // No time-of-impact sweeps: the fastest body (a customer hopping or dropping in)
  // moves a few centimetres a step against boxes a metre across and a floor half
  // a metre thick, so nothing can pass through anything between two steps.
  impl_->world.SetContinuousPhysics(false);
}

Physics::~Physics() {
  // Bodies still alive belong to components that outlive the world (a scene torn
  // down after its services): let them forget their bodies first.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (auto* owner = reinterpret_cast<Body2D*>(b->GetUserData().pointer)) owner->body_ = nullptr;
}

void* Physics::World() { return &impl_->world; }

void Physics::SyncGravity() { impl_->world.SetGravity(ToMetres(Gravity)); }

void Physics::Step(float dt) {
  if (!(dt > 0)) return;
  SyncGravity();
  b2World& w = impl_->world;
  auto forEachOwner = [&w](auto fn) {
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
      if (auto* owner = reinterpret_cast<Body2D*>(b->GetUserData().pointer))
        if (b->IsEnabled()) fn(*owner);
  };
  // Objects moved by code or tweens since the last step take their bodies along.
  forEachOwner([](Body2D& b) { b.SyncToBody(); });
  float step = FixedStep > 0 ? FixedStep : 1.f / 60.f;
  impl_->accumulator += dt;
  int steps = 0;
  while (impl_->accumulator + kTimeEpsilon >= step && steps < kMaxStepsPerFrame) {
    w.Step(step, kVelocityIterations, kPositionIterations);
    impl_->accumulator -= step;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) impl_->accumulator = std::min(impl_->accumulator, step);
  if (steps > 0) forEachOwner([](Body2D& b) { b.SyncFromBody(); });
}

// ---------------------------------------------------------------------------

Body2D::Body2D(const Body2D& o)
    : ComponentT<Body2D>(o),
      Dynamic(o.Dynamic),
      Mass(o.Mass),
      GravityScale(o.GravityScale),
      LinearDamping(o.LinearDamping),
      Friction(o.Friction),
      Restitution(o.Restitution),
      FixedRotation(o.FixedRotation),
      ColliderEnabled(o.ColliderEnabled),
      ColliderSize(o.ColliderSize),
      body_(nullptr),  // the clone makes its own body when it is enabled
      frozen_(o.frozen_) {}

Body2D::~Body2D() { DestroyBody(); }

void Body2D::Reflect(Reflector& r) {
  REFLECT(r, Dynamic);
  REFLECT(r, Mass);
  REFLECT(r, GravityScale);
  REFLECT(r, LinearDamping);
  REFLECT(r, Friction);
  REFLECT(r, Restitution);
  REFLECT(r, FixedRotation);
  REFLECT(r, ColliderEnabled);
  REFLECT(r, ColliderSize);
}

void Body2D::Awake() {
  // The body is made when the object becomes active (OnEnable), so templates,
  // which never are, keep no body in the world.
}

void Body2D::OnEnable() {
  if (!body_) {
    Create();
    return;
  }
  AsBody(body_)->SetEnabled(true);
  SyncToBody();
}

void Body2D::OnDisable() {
  if (body_) AsBody(body_)->SetEnabled(false);
}

void Body2D::OnDestroy() { DestroyBody(); }

void Body2D::Create() {
  auto* world = static_cast<b2World*>(Svc().physics.World());
  Vec3 p = Object().WorldPosition();
  b2BodyDef d;
  d.type = !Dynamic ? b2_staticBody : frozen_ ? b2_kinematicBody : b2_dynamicBody;
  d.position = ToMetres(p.xy());
  d.fixedRotation = FixedRotation;
  d.gravityScale = GravityScale;
  d.linearDamping = LinearDamping;
  d.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world->CreateBody(&d);
  MakeFixture();
  synced_ = p;
}

void Body2D::MakeFixture() {
  b2Body* b = AsBody(body_);
  if (b2Fixture* f = b->GetFixtureList()) b->DestroyFixture(f);
  Vec2 size = ColliderSize;
  if (size.x <= 0 || size.y <= 0) {
    Vec3 s = Object().WorldScale();
    size = {Object().Rect.Size.x * std::fabs(s.x), Object().Rect.Size.y * std::fabs(s.y)};
  }
  // Box2D needs a box with some area; an object scaled to nothing keeps a sliver.
  float hx = std::max(size.x * 0.5f / kK, b2_linearSlop);
  float hy = std::max(size.y * 0.5f / kK, b2_linearSlop);
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  b2FixtureDef fd;
  fd.shape = &box;
  // The density that gives the body its Mass whatever its size.
  fd.density = std::max(Mass, 1e-4f) / (4 * hx * hy);
  fd.friction = Friction;
  fd.restitution = Restitution;
  fd.filter.maskBits = ColliderEnabled ? 0xFFFF : 0;
  b->CreateFixture(&fd);
}

void Body2D::DestroyBody() {
  if (!body_) return;
  b2Body* b = AsBody(body_);
  body_ = nullptr;
  b->GetWorld()->DestroyBody(b);
}

void Body2D::AddForce(Vec2 force) {
  if (!body_) return;
  b2Body* b = AsBody(body_);
  if (b->GetType() != b2_dynamicBody) return;  // frozen or static: forces do nothing
  // Newtons in canvas units (kg * unit / s^2) to kg * m / s^2; applied for the
  // next step only, as a push.
  b->ApplyForceToCenter(ToMetres(force), true);
}

void Body2D::FreezeAll(bool frozen) {
  frozen_ = frozen;
  if (!body_ || !Dynamic) return;
  b2Body* b = AsBody(body_);
  // A frozen body keeps its place and still stops others, like a static one, but
  // code and tweens may still move its object (a kinematic body follows them).
  b->SetType(frozen ? b2_kinematicBody : b2_dynamicBody);
  b->SetLinearVelocity({0, 0});
  b->SetAngularVelocity(0);
  b->SetAwake(true);
}

void Body2D::SetColliderEnabled(bool on) {
  ColliderEnabled = on;
  if (!body_) return;
  if (b2Fixture* f = AsBody(body_)->GetFixtureList()) {
    b2Filter filter = f->GetFilterData();
    filter.maskBits = on ? 0xFFFF : 0;
    f->SetFilterData(filter);
  }
  AsBody(body_)->SetAwake(true);
}

void Body2D::SetColliderSize(Vec2 size) {
  ColliderSize = size;
  if (!body_) return;
  MakeFixture();
  AsBody(body_)->SetAwake(true);
}

Vec2 Body2D::Velocity() const {
  if (!body_) return {0, 0};
  b2Vec2 v = AsBody(body_)->GetLinearVelocity();
  return {v.x * kK, v.y * kK};
}

bool Body2D::IsAwake() const { return body_ && AsBody(body_)->IsAwake(); }

void Body2D::SyncToBody() {
  if (!body_) return;
  Vec3 p = Object().WorldPosition();
  if (std::fabs(p.x - synced_.x) <= kMovedEpsilon && std::fabs(p.y - synced_.y) <= kMovedEpsilon)
    return;
  b2Body* b = AsBody(body_);
  b->SetTransform(ToMetres(p.xy()), b->GetAngle());
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  synced_ = p;
}

void Body2D::SyncFromBody() {
  if (!body_) return;
  b2Body* b = AsBody(body_);
  if (b->GetType() == b2_staticBody || !b->IsEnabled()) return;
  b2Vec2 m = b->GetPosition();
  GameObject& o = Object();
  Vec3 p = o.WorldPosition();
  p.x = m.x * kK;
  p.y = m.y * kK;
  o.SetWorldPosition(p);
  // Remember what the object reads now (after the parent's transform), so the
  // next step sees no move where there was none.
  synced_ = o.WorldPosition();
}
