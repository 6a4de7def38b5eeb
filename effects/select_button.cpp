/*
 * Turns a press into a call on the SelectionLink found through Script. Both actions drop the press
 * silently when Self is gone; a missing link is logged by Selection and the press is dropped.
 */
#include "effects/select_button.h"

#include "data/links.h"
#include "effects/selection_link.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace {
SelectionLink* Selection(SelectButton& b) {
  SelectionLink* s = LinkOn<SelectionLink>(b.Script.Get());
  if (!s) b.Svc().log.Write("SelectButton: no selection step on the object named Script");
  return s;
}
}  // namespace

void SelectButton::SendTag() {
  GameObject* self = Self.Get();
  if (!self) return;  // the object is gone (or the scene left it unbound)
  // The tag is read at press time, so a retagged object sends its current tag.
  if (SelectionLink* s = Selection(*this)) s->PickOffered(self->Tag);
}

void SelectButton::UnSelect() {
  GameObject* self = Self.Get();
  if (!self) return;
  if (SelectionLink* s = Selection(*this)) s->UndoPick(self->Tag);
}

void SelectButton::Reflect(Reflector& r) {
  REFLECT(r, Self);
  REFLECT(r, Script);
}
