#pragma once
// Makes the ingredient objects of the selection.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"

class ItemController : public ComponentT<ItemController> {
 public:
  static constexpr const char* kTypeName = "ItemController";

  ObjRef ItemDrawPrefab;  // the ingredient object template
  ObjRef CustomerField;   // parent of the ingredient objects

  // `Human` is accepted for the callers' sake and not used.
  GameObject* MakeItem(const std::string& Name, const std::string& Image, int Power, Color Col,
                       float UpSus, int PositionX, int PositionY, const std::string& TagName,
                       int Human);

  void Reflect(Reflector& r) override;
};
