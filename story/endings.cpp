// What the end controls of a scene do: after the opening the first run begins,
// after an ending its end card shows, after a hint the menu returns.
#include "platform/component_registry.h"
#include "story/story_controller.h"

// Filled in with the endings.
void StoryController::End0() {}
void StoryController::End1() {}
void StoryController::End2() {}
void StoryController::RandomEndHint() {}

void RegisterEndingActions(ComponentRegistry& reg) {
  using S = StoryController;
  reg.Action<S>("End0", &S::End0);
  reg.Action<S>("End1", &S::End1);
  reg.Action<S>("End2", &S::End2);
}
