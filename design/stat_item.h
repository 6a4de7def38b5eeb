#pragma once
// The record on an ingredient object shown in the selection.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"

class StatItem : public ComponentT<StatItem> {
 public:
  static constexpr const char* kTypeName = "StatItem";

  std::string Name = "name";
  std::string Image = "image";
  int Power = 0;
  Color Col = {0, 0, 0, 0};
  float UpSus = 0;
  // Filled by the selection when the ingredient is a customer taken as meat.
  int SaveSus = 0;
  std::string HumanName;
  int HumanId = 0;
  ObjRef PowerText;  // the label that shows the power

  void Reflect(Reflector& r) override;
};
