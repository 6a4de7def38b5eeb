#pragma once
// On the controls of the selection step: forwards a press to the run controller
// with the tag of its own object (the offered customer or ingredient says which
// place it holds; a selection box says which pick to undo).
#include "platform/component.h"
#include "platform/obj_ref.h"

class SelectButton : public ComponentT<SelectButton> {
 public:
  static constexpr const char* kTypeName = "SelectButton";

  ObjRef Self;
  ObjRef Script;  // the run controller's object (named "Script")

  void SendTag();
  void UnSelect();
  void Reflect(Reflector& r) override;
};
