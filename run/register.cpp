#include "run/register.h"

#include "platform/component_registry.h"
#include "run/game_controller.h"
#include "sound/sound_controller.h"

void RegisterGameComponents(ComponentRegistry& reg) {
  RegisterSoundComponents(reg);
  RegisterRunComponents(reg);
}
