// Sundays: no customers come; the player goes out to one place and takes one
// offer. The outings come with their own screens; until then a Sunday passes
// straight on to the next day.
#include "run/run_access.h"

void GameController::HolyDay(int /*Mode*/) { RoundEnd(); }

void RegisterHolidayActions(ComponentRegistry&) {}
