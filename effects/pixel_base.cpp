/*
 * Swaps the object's exact rect for a rounded one in LateUpdate and puts it back through Restore.
 * The snapped_ flag makes Restore act once per snap, so a second call cannot write back stale
 * values.
 */
#include "effects/pixel_base.h"

#include "platform/game_object.h"
#include "platform/numeric.h"

// 7.5 becomes 1.5, rounds to 2 and gives 10; 12.5 becomes 2.5, also rounds to 2 and gives 10.
float PixelBase::Snap(float v) { return static_cast<float>(numeric::RoundHalfEven(v / 5.0) * 5.0); }

void PixelBase::LateUpdate() {
  RectTransform& rt = Object().Rect;
  cashPosition = rt.LocalPosition;
  cashSize = rt.Size;
  rt.LocalPosition = {Snap(cashPosition.x), Snap(cashPosition.y), Snap(cashPosition.z)};
  rt.Size = {Snap(cashSize.x), Snap(cashSize.y)};
  snapped_ = true;
}

void PixelBase::OnPostRender() { Restore(); }

// Switched off between snap and drawing: the exact values must not be lost.
void PixelBase::OnDisable() { Restore(); }

void PixelBase::Restore() {
  if (!snapped_) return;
  snapped_ = false;
  Object().Rect.LocalPosition = cashPosition;
  Object().Rect.Size = cashSize;
}

void PixelBase::Reflect(Reflector& r) {
  REFLECT(r, cashPosition);
  REFLECT(r, cashSize);
}
