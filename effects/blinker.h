#pragma once
// Blinks an image once a second: visible for one interval, hidden for the next.
// The switch comes on the first tenth frame after each deadline; deadlines
// advance by whole intervals from the moment the component was enabled.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"

class Blinker : public ComponentT<Blinker> {
 public:
  static constexpr const char* kTypeName = "Blinker";
  static constexpr float kFirstDelay = 1.f;  // always, whatever the interval
  static constexpr int kFrameStride = 10;

  float nextTime = 0;
  float interval = 1.f;
  ObjRef Target;  // the object with the blinking image
  Color TargetCol;
  float ColR = 0, ColG = 0, ColB = 0, ColA = 0;
  int count = 0;

  void OnEnable() override;
  void Update() override;
  void Reflect(Reflector& r) override;
};
