/*
 * Copies the blinker's whole colour, alpha included, to the follower each frame, unless either
 * image is missing.
 */
#include "effects/blink_child.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/widgets.h"

void BlinkChild::Update() {
  const Image* blinker = HideBlinker.As<Image>();
  Image* self = Self.As<Image>();
  if (blinker && self) self->Col = blinker->Col;
}

void BlinkChild::Reflect(Reflector& r) {
  REFLECT(r, Self);
  REFLECT(r, HideBlinker);
}
