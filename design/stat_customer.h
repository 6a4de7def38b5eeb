#pragma once
// The record on every customer object, and the pulse of a rare customer.
#include <string>

#include "data/item_record.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"

class StatCustomer : public ComponentT<StatCustomer> {
 public:
  static constexpr const char* kTypeName = "StatCustomer";
  static constexpr float kGlowPeriod = 0.75f;
  // How far the picture's colour swings around its own colour, as a share of
  // the pulse value (which runs between -ColorChangeSpan and ColorChangeSpan).
  static constexpr float kGlowDepth = 0.5f;

  int Id = 0;
  std::string Name = "name";
  std::string Image = "image";
  int Hp = 0;
  std::string CoreColor = "corecolor";
  std::string Color = "color";  // the colour it was given, "#RRGGBBAA"
  int DropG = 0;
  ItemRecord DropItem;
  ItemRecord DropMeat;
  int SaveSus = 0;
  std::string Rarerity;
  int LvAppear = 0;
  int LvDisAppear = 999;
  int PointPower = 0;
  float PointColor = 0;
  ObjRef Customer;      // the object whose picture and shadow pulse
  ObjRef CustomerBase;  // the figure's base picture, a child
  ::Color CusCol = {0, 0, 0, 0};
  float ColorChangeSpan = 0.4f;
  ObjRef ParticleG;

  // The pulse: darkened at once, then swinging around CusCol, the colour the
  // picture had when it began, for as long as the customer lives.
  void Glow();
  void OnUpdateGlow(float NextPoint);

  // The colour it was given (its Color), whatever its picture shows at the
  // moment: what its dropped ingredient and its meat are coloured from.
  ::Color OwnColor() const;

  void Reflect(Reflector& r) override;
};
