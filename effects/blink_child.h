#pragma once
// Shows and hides with the blinker: copies the colour of the blinking object it
// names (HideBlinker) onto its own image every frame.
#include "platform/component.h"
#include "platform/obj_ref.h"

class BlinkChild : public ComponentT<BlinkChild> {
 public:
  static constexpr const char* kTypeName = "BlinkChild";

  ObjRef Self;         // the object whose image follows the blinker
  ObjRef HideBlinker;  // the object with the Blinker

  void Update() override;
  void Reflect(Reflector& r) override;
};
