/*
 * Describes widget fields to a Reflector and supplies the two behaviours that need code: running a
 * button's clicks and placing grid children. The Reflect methods hand over fields one after
 * another, with alignments passing through as indexes into name lists. A click resolves its target
 * object, component type and method name anew each time, through handles and the component
 * registry, so a stale link is logged rather than called. The grid rewrites its children's
 * rectangles on every LateUpdate.
 */
#include "platform/widgets.h"

#include <algorithm>

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/services.h"

namespace {
// Indexed by the value of HAlign, and the list below by VAlign, so the order must follow the
// enumerators.
constexpr const char* kHAlignNames[] = {"left", "center", "right"};
constexpr const char* kVAlignNames[] = {"top", "middle", "bottom"};
}  // namespace

void Image::Reflect(Reflector& r) {
  REFLECT(r, Sprite);
  REFLECT(r, Col);
  REFLECT(r, CatchTaps);
  REFLECT(r, Visible);
}

void Text::Reflect(Reflector& r) {
  REFLECT(r, Value);
  REFLECT(r, Size);
  REFLECT(r, Col);
  int h = static_cast<int>(Align);
  r.Choice("Align", h, kHAlignNames);
  // The clamp keeps an index from outside the list within the three enumerators.
  Align = static_cast<HAlign>(std::clamp(h, 0, 2));
  int v = static_cast<int>(VAlignment);
  r.Choice("VAlignment", v, kVAlignNames);
  VAlignment = static_cast<VAlign>(std::clamp(v, 0, 2));
  REFLECT(r, LineSpacing);
  REFLECT(r, PointFilter);
  REFLECT(r, Shows);
}

void Button::Reflect(Reflector& r) {
  REFLECT(r, Interactable);
  REFLECT(r, DisabledTint);
  REFLECT(r, PressedTint);
  // The targets are references like any other, so a cloned template's button
  // calls the clone's own components rather than the template's.
  for (Action& a : OnClick) r.Ref("OnClick", a.target);
}

void Button::Click() {
  // A click may destroy this object or rewire the button: run from a copy.
  const std::vector<Action> actions = OnClick;
  Services& svc = Svc();
  const std::string self = Object().Name;
  for (const Action& a : actions) {
    GameObject* target = a.target.Get();
    if (!target) {
      svc.log.Write("button " + self + ": \"" + a.text + "\": the target object is gone");
      continue;
    }
    // Both halves must be found: the component on this target, and the method in its type's
    // registry entry.
    Component* c = target->GetByType(a.component);
    const ComponentRegistry::Method* method = nullptr;
    if (const ComponentRegistry::Type* type = svc.registry.Find(a.component)) {
      auto it = type->methods.find(a.method);
      if (it != type->methods.end()) method = &it->second;
    }
    if (!c || !method) {
      svc.log.Write("button " + self + ": \"" + a.text + "\": " + target->Name + " has no " +
                    a.component + "." + a.method);
      continue;
    }
    // The argument is filled in on a copy, so the stored action keeps its kind and works for the
    // next click.
    ActionArg arg = a.arg;
    if (arg.kind == ActionArg::Kind::SelfTag) arg.s = Object().Tag;
    if (arg.kind == ActionArg::Kind::SelfName) arg.s = Object().Name;
    method->call(*c, arg);
  }
}

void Shadow::Reflect(Reflector& r) {
  REFLECT(r, Col);
  REFLECT(r, Offset);
  REFLECT(r, Spread);
}

void CanvasScaler::Reflect(Reflector& r) {
  REFLECT(r, Reference);
  REFLECT(r, Match);
}

void GridLayout::Reflect(Reflector& r) {
  REFLECT(r, Cell);
  REFLECT(r, Spacing);
  REFLECT(r, Columns);
  REFLECT(r, Top);
}

void GridLayout::LateUpdate() {
  // Rows of Columns cells, centred across the object, the first row Top below
  // its upper edge; each child takes the cell's size.
  const int cols = std::max(1, Columns);
  const float stepX = Cell.x + Spacing.x;
  const float stepY = Cell.y + Spacing.y;
  const float rowWidth =
      static_cast<float>(cols) * Cell.x + static_cast<float>(cols - 1) * Spacing.x;
  // Centre of the first column. With cells 120 wide, spacing 10 and 5 columns the row is 640 wide,
  // so left is -320 + 60 = -260 and the columns sit at -260, -130, 0, 130 and 260.
  const float left = -rowWidth * 0.5f + Cell.x * 0.5f;
  const float top = Object().Rect.Size.y * 0.5f - Top - Cell.y * 0.5f;
  int i = 0;
  for (auto& ch : Object().Children()) {
    // Skipped children do not advance i, so the ones after them close the gap.
    if (!ch->IsAlive() || !ch->ActiveSelf()) continue;
    const int row = i / cols, col = i % cols;
    ch->Rect.LocalPosition.x = left + static_cast<float>(col) * stepX;
    ch->Rect.LocalPosition.y = top - static_cast<float>(row) * stepY;
    ch->Rect.Size = Cell;
    ++i;
  }
}
