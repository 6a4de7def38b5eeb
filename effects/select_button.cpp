#include "effects/select_button.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "run/game_controller.h"

namespace {
GameController* RunController(SelectButton& b) {
  GameObject* script = b.GetScene().FindWithTag("Script");
  GameController* gc = script ? script->Get<GameController>() : nullptr;
  if (!gc) b.Svc().log.Write("SelectButton: no GameController on the object tagged Script");
  return gc;
}
}  // namespace

void SelectButton::SendTag() {
  GameObject* self = Self.Get();
  if (!self) return;  // the object is gone (or the scene left it unbound)
  if (GameController* gc = RunController(*this)) gc->SelectItem(self->Tag);
}

void SelectButton::UnSelect() {
  GameObject* self = Self.Get();
  if (!self) return;
  if (GameController* gc = RunController(*this)) gc->UnSelectItem(self->Tag);
}

void SelectButton::Reflect(Reflector& r) { REFLECT(r, Self); }
