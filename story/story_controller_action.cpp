// The lines the people met on a Sunday say, typed into the outing pop-up.
#include "platform/component_registry.h"
#include "story/story_controller.h"

// Filled in with the Sunday outings.
void StoryController::ActionReadLine(const std::string& Serif, const std::string& Voice) {
  ActionSerif = Serif;
  ActionVoice = Voice;
}
void StoryController::ActionReadLineSkip() {}
void StoryController::SkipActionReadLine() {}

void RegisterStoryActionActions(ComponentRegistry& reg) {
  using S = StoryController;
  reg.Action<S>("ActionReadLineSkip", &S::ActionReadLineSkip);
}
