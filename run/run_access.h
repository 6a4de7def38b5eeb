#pragma once
// The components the run controller works with, reached through the objects its
// scene binds when it loads: the controllers' object, the player records' and the
// run state's. Null when the controller was made without a scene.
#include "data/stat_game.h"
#include "design/customer_controller.h"
#include "design/item_controller.h"
#include "design/lv_design_controller.h"
#include "design/stat_customer.h"
#include "design/stat_item.h"
#include "effects/sorter.h"
#include "hud/stat_game_controller.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "records/stat_player.h"
#include "run/game_controller.h"
#include "sound/sound_controller.h"
#include "story/tutorial_controller.h"

namespace run {

template <class T>
T* OnScript(const GameController& g) {
  return g.screens.Script.As<T>();
}
inline ::StatGame* Run(const GameController& g) { return g.screens.StatGame.As<::StatGame>(); }
inline ::StatPlayer* Player(const GameController& g) {
  return g.screens.StatPlayer.As<::StatPlayer>();
}
inline StatGameController* Hud(const GameController& g) { return OnScript<StatGameController>(g); }
inline LvDesignController* Lv(const GameController& g) { return OnScript<LvDesignController>(g); }
inline CustomerController* Customers(const GameController& g) {
  return OnScript<CustomerController>(g);
}
inline ItemController* Items(const GameController& g) { return OnScript<ItemController>(g); }
inline Sorter* Sort(const GameController& g) { return OnScript<Sorter>(g); }
inline TutorialController* Tutorial(const GameController& g) {
  return OnScript<TutorialController>(g);
}
inline void PlaySE(const GameController& g, const std::string& name) {
  if (auto* s = OnScript<SoundController>(g)) s->PlaySE(name);
}
inline void SetInteractable(const ObjRef& r, bool on) {
  if (auto* b = r.As<Button>()) b->Interactable = on;
}
inline void SetText(const ObjRef& r, const std::string& value) {
  if (auto* t = r.As<Text>()) t->Value = value;
}

}  // namespace run
