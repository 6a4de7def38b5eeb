#include "hud/hud_components.h"

#include "hud/stat_game_controller.h"
#include "platform/component_registry.h"

void RegisterHudComponents(ComponentRegistry& registry) {
  using S = StatGameController;
  registry.Add<S>();
  // Redraws and counted changes, for buttons that want them (a debug panel).
  registry.Action<S>("DrawG", &S::DrawG);
  registry.Action<S>("DrawSusNum", &S::DrawSusNum);
  registry.Action<S>("DrawSus", &S::DrawSus);
  registry.Action<S>("DrawExp", &S::DrawExp);
  registry.Action<S>("DrawLv", &S::DrawLv);
  registry.Action<S>("DrawDays", &S::DrawDays);
  registry.Action<S>("DrawYoubi", &S::DrawYoubi);
  registry.Action<S>("DrawModify", &S::DrawModify);
  registry.Action<S>("DrawItem4", &S::DrawItem4);
  registry.Action<S>("DrawItem6", &S::DrawItem6);
  registry.Action<S>("DrawItemSelectItem4", &S::DrawItemSelectItem4);
  registry.Action<S>("GUp", &S::GUp);
  registry.Action<S>("ExpUp", &S::ExpUp);
  registry.Action<S>("LvUp", &S::LvUp);
  registry.Action<S>("DaysUp", &S::DaysUp);
  // Karma is a decimal; a button passes a whole number.
  registry.Action<S>("SusUp", ComponentRegistry::ArgKind::Int,
                     [](S& s, const ActionArg& a) { s.SusUp(static_cast<float>(a.i)); });
}
