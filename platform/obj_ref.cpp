#include "platform/obj_ref.h"

#include "platform/game_object.h"
#include "platform/scene.h"

ObjRef::ObjRef(GameObject* o) {
  if (o) {
    scene_ = &o->GetScene();
    handle_ = o->Handle();
  }
}

GameObject* ObjRef::Get() const { return scene_ ? scene_->Resolve(handle_) : nullptr; }

GameObject* ObjRef::operator->() const {
  if (GameObject* o = Get()) return o;
  // A reference that was never bound belongs to no scene: programming error,
  // which the scene loader's binding check rules out for scene references.
  if (!scene_) return nullptr;
  return unbound_ ? &scene_->StandIn(unbound_) : &scene_->Inert();
}
