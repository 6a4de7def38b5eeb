#include "platform/component_registry.h"
#include "run/game_controller.h"

void RegisterEndActions(ComponentRegistry&) {}
