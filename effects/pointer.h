#pragma once
// Switches up to 79 text labels to point filtering when it starts, so the
// bitmap font stays sharp when scaled. A screen sets as many labels as it has;
// the rest stay unbound.
#include <array>

#include "platform/component.h"
#include "platform/obj_ref.h"

class Text;

class Pointer : public ComponentT<Pointer> {
 public:
  static constexpr const char* kTypeName = "Pointer";
  static constexpr int kLabels = 79;
  // NeedPointText1 .. NeedPointText79 (index 0 is NeedPointText1).
  std::array<ObjRef, kLabels> NeedPointText;

  // Point: the label's font texture gets nearest-neighbour filtering.
  static void Point(Text* label);

  void Start() override;
  void Reflect(Reflector& r) override;
};
