#pragma once
// Names the child of a template that the run controller works on in every copy
// (the fill of the HP bar over a served customer).
// The reference binds when the scene loads, so a renamed child stops the load
// with the scene file and the name, and each copy's reference points at its own
// child.
#include "platform/component.h"
#include "platform/obj_ref.h"

class PrefabPart : public ComponentT<PrefabPart> {
 public:
  static constexpr const char* kTypeName = "PrefabPart";
  ObjRef Part;
  void Reflect(Reflector& r) override;
};

// The part named on `o`, or null when `o` is gone or carries no PrefabPart.
GameObject* PartOf(const GameObject* o);
