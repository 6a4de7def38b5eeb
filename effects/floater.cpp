#include "effects/floater.h"

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/services.h"

void Floater::OnEnable() { nextTime = static_cast<float>(Svc().clock.Time) + kFirstDelay; }

void Floater::Update() {
  ++count;
  if (count % kFrameStride != 0 || !(Svc().clock.Time > nextTime)) return;
  Random& random = Svc().random;
  if (random.Range(0.f, 1.f) > 0.5f) {
    if (random.Range(0.f, 1.f) > 0.5f) {
      ForceY = 0;
      ForceX = random.Range(-kMaxForce, kMaxForce);
    } else {
      ForceX = 0;
      ForceY = random.Range(-kMaxForce, kMaxForce);
    }
    ForcePower = kPower;
    // A push down on a body asleep (at rest on the floor or on others) moves
    // nothing: it would only wake it and everyone it stands on.
    Body2D* body = Target.As<Body2D>();
    if (body && !(ForceY < 0 && !body->IsAwake()))
      body->AddForce(Vec2{ForceX, ForceY} * static_cast<float>(ForcePower));
  }
  nextTime += interval;
}

void Floater::Reflect(Reflector& r) {
  REFLECT(r, nextTime);
  REFLECT(r, interval);
  REFLECT(r, Target);
  REFLECT(r, count);
  REFLECT(r, ForceX);
  REFLECT(r, ForceY);
  REFLECT(r, ForcePower);
}
