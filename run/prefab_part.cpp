/*
 * Looks up the child object an object names in its PrefabPart component.
 */
#include "run/prefab_part.h"

#include "platform/game_object.h"

void PrefabPart::Reflect(Reflector& r) { REFLECT(r, Part); }

GameObject* PartOf(const GameObject* o) {
  const auto* p = o ? o->Get<PrefabPart>() : nullptr;
  return p ? p->Part.Get() : nullptr;
}
