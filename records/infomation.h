#pragma once
// The component on each library figure: a tap opens the information window of
// the figure's customer (with its sound), and the figure glows while it is the
// one being read.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"
#include "platform/tween.h"

class Infomation : public ComponentT<Infomation> {
 public:
  static constexpr const char* kTypeName = "Infomation";
  static constexpr float kGlowPeriod = 0.75f;

  ObjRef Self;                // the figure: its StatCustomer, image and shadow
  ObjRef StatPlayer, Script;  // the player records' object and the controllers' (sounds)
  ::Color CusCol = {1, 1, 1, 1};
  float ColorChangeSpan = 0.4f;
  std::string CoreColor = "corecolor", Color = "color";
  ObjRef ParticleG;

  void OpenInfo();
  void SountOpenInfo();
  void Glow();
  void OnUpdateGlow(float NextPoint);
  void GlowOff();
  bool Glowing() const { return glowing_; }
  void Reflect(Reflector& r) override;

 private:
  TweenId tween_{};
  bool glowing_ = false;
  bool shadowWasOn_ = false;  // a rare figure's own pulse keeps its glow
};
