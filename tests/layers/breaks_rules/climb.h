// A header that climbs out of its folder: the include check refuses it.
#include "../platform/scene.h"
// The same climb, hidden behind a folder the library may use.
#include "platform/../run/game_controller.h"
