// The run controller reflects its groups of settings and scene references;
// each group lists its own fields in the topic file that uses it.
#include "platform/component_registry.h"
#include "run/game_controller.h"
#include "run/prefab_part.h"

void GameController::Reflect(Reflector& r) {
  look.Reflect(r);
  screens.Reflect(r);
  day.Reflect(r);
  selection.Reflect(r);
  serving.Reflect(r);
  kill.Reflect(r);
  outing.Reflect(r);
  ending.Reflect(r);
}

void RegisterRunComponents(ComponentRegistry& reg) {
  reg.Add<GameController>();
  reg.Add<PrefabPart>();
  RegisterStartupActions(reg);
  RegisterRoundActions(reg);
  RegisterServingActions(reg);
  RegisterSelectionActions(reg);
  RegisterKillActions(reg);
  RegisterHolidayActions(reg);
  RegisterEndActions(reg);
}
