#include "story/story_controller.h"

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"

// Scenes are filled in with the story player; until then a scene ends at once.
void StoryController::Start() {}
void StoryController::StartStory(const std::string& StoryKey) { NowStoryKey = StoryKey; }
void StoryController::ReadLine() {}
void StoryController::SkipReadLine() {}
void StoryController::TrueSkip() {}
void StoryController::StoryEnd() {}
void StoryController::ModeSetting(int Mode) { NowMode = Mode; }
void StoryController::StopCoroutine() {
  if (!Routine.IsNull()) Svc().seq.Stop(Routine);
  Routine = {};
}
void StoryController::Point(Text*) {}

void StoryController::Reflect(Reflector& r) {
  r.Ref("StatPlayer", StatPlayer);
  r.Ref("StatGame", StatGame);
  r.Ref("StoryAll", StoryAll);
  r.Ref("ButtonTrueSkip", ButtonTrueSkip);
  r.Ref("Person1", Person1);
  r.Ref("Person2", Person2);
  r.Ref("Place", Place);
  r.Ref("Massage", Massage);
  r.Ref("FukidashiL", FukidashiL);
  r.Ref("FukidashiR", FukidashiR);
  r.Field("ReadCount", ReadCount);
  r.Field("ReadCountMax", ReadCountMax);
  r.Ref("StartButton", StartButton);
  r.Ref("NextButton", NextButton);
  r.Ref("SkipButton", SkipButton);
  r.Field("NowSerif", NowSerif);
  r.Field("ActionSerif", ActionSerif);
  r.Field("ActionVoice", ActionVoice);
  r.Ref("ActionMassage", ActionMassage);
  r.Ref("EndButton0", EndButton0);
  r.Ref("EndButton1", EndButton1);
  r.Ref("EndButton2", EndButton2);
  r.Ref("Suuzi", Suuzi);
  r.Field("LowSceneName", LowSceneName);
  r.Field("LowPerson1", LowPerson1);
  r.Field("LowPerson2", LowPerson2);
  r.Field("LowFukidashi", LowFukidashi);
  r.Field("LowPlace", LowPlace);
  r.Field("LowSerif", LowSerif);
  r.Field("NowMode", NowMode);
  r.Field("EndFine", EndFine);
  r.Field("NowStoryKey", NowStoryKey);
}

void RegisterStoryControllerActions(ComponentRegistry& reg) {
  using S = StoryController;
  reg.Add<S>();
  reg.Action<S>("ReadLine", &S::ReadLine);
  reg.Action<S>("SkipReadLine", &S::SkipReadLine);
  reg.Action<S>("TrueSkip", &S::TrueSkip);
  reg.Action<S>("StartStory", &S::StartStory);
  reg.Action<S>("ModeSetting", &S::ModeSetting);
  reg.Action<S>("StopCoroutine", &S::StopCoroutine);
  RegisterStoryActionActions(reg);
  RegisterEndingActions(reg);
}
