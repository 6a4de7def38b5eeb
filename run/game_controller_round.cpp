// The round flow between days: the layout reset and the clearing of the field.
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/component_registry.h"
#include "platform/services.h"
#include "run/game_controller.h"

void GameController::BeforeStartAnim() {
  // The serving and selection panels come with the game screen; nothing to
  // put back while the menu is all there is.
}

void GameController::CustomerDestroy() {
  RaiseBlock();
  Svc().tweens.ClearAll();
  Scene& scene = GetScene();
  for (const char* tag : {"Top0", "Top1", "Top2", "Top3", "Item0", "Item1", "Item2", "Item3"})
    if (GameObject* o = scene.FindWithTag(tag)) scene.Destroy(o);
  for (const char* tag : {"Customer", "Loser", "Winner"})
    for (GameObject* o : scene.FindAllWithTag(tag)) scene.Destroy(o);
  LowerBlock();
}

void RegisterRoundActions(ComponentRegistry&) {}
