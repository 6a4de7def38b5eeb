#pragma once
// Draws its object on the 5-unit art-pixel grid without disturbing movement:
// after every other LateUpdate of the frame the local position and size are
// rounded to multiples of 5, and after drawing the exact values come back.
#include "platform/component.h"
#include "platform/math.h"

class PixelBase : public ComponentT<PixelBase> {
 public:
  static constexpr const char* kTypeName = "PixelBase";
  Vec3 cashPosition;
  Vec2 cashSize;

  // Rounds to the nearest multiple of 5, exact halves to the even multiple.
  static float Snap(float v);

  bool LateUpdateLast() const override { return true; }
  void LateUpdate() override;
  void OnPostRender() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  void Restore();
  bool snapped_ = false;
};
