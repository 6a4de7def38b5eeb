#pragma once
// A high-score line pulses while it is new: its shadow alpha swings between 0
// and 0.5 and its colour swings by ColorChangeSpan around the colour it began with.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"

class Glower2 : public ComponentT<Glower2> {
 public:
  static constexpr const char* kTypeName = "Glower2";
  static constexpr float kPeriod = 0.75f;

  ObjRef Script;  // the controller object, for its GYellow
  ObjRef Myself;  // the label with its shadow (the tweens run on this same object)
  float ColorChangeSpan = 0.01f;
  Color MotoColor = {0, 0, 0, 0};
  Color CusCol = {0, 0, 0, 0};

  void GlowRareType();
  void GlowRareTypeStop();
  void OnUpdateGlow(float NextPoint);
  void Start() override;
  void OnDisable() override { GlowRareTypeStop(); }
  void Reflect(Reflector& r) override;

 private:
  Color GYellow() const;
};
