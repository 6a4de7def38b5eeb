#pragma once
// Gives a physics object an occasional random push: every `interval` seconds
// from 4 seconds after it was enabled, on about half of the chances, a push
// sideways or up/down.
#include "platform/component.h"
#include "platform/obj_ref.h"

class Floater : public ComponentT<Floater> {
 public:
  static constexpr const char* kTypeName = "Floater";
  static constexpr float kFirstDelay = 4.f;  // always, whatever the interval
  static constexpr int kFrameStride = 10;
  static constexpr float kMaxForce = 2.5f;
  static constexpr int kPower = 10000;

  float nextTime = 0;
  float interval = 4.f;
  ObjRef Target;  // the object with the 2D physics body
  int count = 0;
  float ForceX = 0, ForceY = 0;
  int ForcePower = 0;

  void OnEnable() override;
  void Update() override;
  void Reflect(Reflector& r) override;
};
