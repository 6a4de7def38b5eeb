#include "effects/blink_child.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/widgets.h"

void BlinkChild::Start() { HideBlinker = GetScene().FindWithTag("Blinker"); }

void BlinkChild::Update() {
  const Image* blinker = HideBlinker.As<Image>();
  Image* self = Self.As<Image>();
  if (blinker && self) self->Col = blinker->Col;
}

void BlinkChild::Reflect(Reflector& r) {
  REFLECT(r, Self);
  // Found by tag when it starts, so a scene need not name it.
  REFLECT_OPTIONAL(r, HideBlinker);
}
