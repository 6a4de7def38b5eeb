/*
 * Switches the target image between opaque and clear. Update looks at the clock only on every
 * kFrameStride-th call, and OnEnable sets the first deadline.
 */
#include "effects/blinker.h"

#include "platform/game_object.h"
#include "platform/services.h"
#include "platform/widgets.h"

void Blinker::OnEnable() { nextTime = static_cast<float>(Svc().clock.Time) + kFirstDelay; }

void Blinker::Update() {
  ++count;
  if (count % kFrameStride != 0) return;
  Image* image = Target.As<Image>();
  if (!image) return;
  TargetCol = image->Col;
  ColR = TargetCol.r;
  ColG = TargetCol.g;
  ColB = TargetCol.b;
  if (Svc().clock.Time > nextTime) {
    // Opaque goes clear; anything else (clear, half transparent) goes opaque.
    image->Col.a = image->Col == Color{ColR, ColG, ColB, 1} ? 0.f : 1.f;
    // Counted from the old deadline, not from now, so a late check does not shift later ones.
    nextTime += interval;
  }
}

void Blinker::Reflect(Reflector& r) {
  REFLECT(r, nextTime);
  REFLECT(r, interval);
  REFLECT(r, Target);
  REFLECT(r, TargetCol);
  REFLECT(r, ColR);
  REFLECT(r, ColG);
  REFLECT(r, ColB);
  REFLECT(r, ColA);
  REFLECT(r, count);
}
