#pragma once
// A button glows while it can be pressed: its shadow switches on and its alpha
// swings between 0 and 0.2.
#include "platform/component.h"
#include "platform/obj_ref.h"

class Glower : public ComponentT<Glower> {
 public:
  static constexpr const char* kTypeName = "Glower";
  static constexpr float kTop = 0.2f;
  static constexpr float kPeriod = 1.f;

  ObjRef Myself;  // the button with its shadow (the tweens run on this same object)
  int GlowFlag = 0;

  void Glow();
  void GlowStop();
  void OnUpdateGlow(float NextA);
  void Update() override;
  void Reflect(Reflector& r) override;
};
