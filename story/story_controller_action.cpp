// The lines the people met on a Sunday say, typed into the outing pop-up a
// character every hundredth of a second with a voice blip at the start and at
// every pause. While a line is typed the outing's tap catcher lies over the
// offers; a tap on it shows the whole line at once.
#include <algorithm>
#include <string_view>

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "platform/widgets.h"
#include "run/game_controller.h"
#include "sound/sound_controller.h"
#include "story/story_controller.h"

namespace {

constexpr float kCharWait = 0.01f;

GameObject* Script(const StoryController& s) { return s.GetScene().FindWithTag("Script"); }

// The run controller's tap catcher over the outing pop-up.
void ShowTapCatcher(const StoryController& s, bool on) {
  GameObject* script = Script(s);
  auto* g = script ? script->Get<GameController>() : nullptr;
  if (g && g->outing.PopupActionSkipTapBlock.Get())
    g->outing.PopupActionSkipTapBlock->SetActive(on);
}

void PlayVoice(const StoryController& s, const std::string& voice) {
  GameObject* script = Script(s);
  if (auto* sound = script ? script->Get<SoundController>() : nullptr) sound->PlaySE(voice);
}

void SetMassage(const ObjRef& r, const std::string& value) {
  if (auto* t = r.As<Text>()) t->Value = value;
}

// The typing of one outing line; the copies keep it whole if the fields change.
Co TypeActionLine(StoryController* s, std::string line, std::string voice) {
  ShowTapCatcher(*s, true);
  std::string shown;
  for (size_t i = 0; i < line.size();) {
    const size_t n = Utf8CharLength(line, i);
    const std::string_view ch(line.data() + i, n);
    if (i == 0 || StoryController::IsPause(ch)) PlayVoice(*s, voice);
    shown.append(ch);
    SetMassage(s->ActionMassage, shown);
    i += n;
    co_await Wait(kCharWait);
  }
  ShowTapCatcher(*s, false);
  co_await NextFrame();
}

}  // namespace

void StoryController::ActionReadLine(const std::string& Serif, const std::string& Voice) {
  // Two lines typed at once would mix their characters in the one text.
  StopCoroutine();
  ActionSerif = Serif;
  ActionVoice = Voice;
  Routine = StartSequence(TypeActionLine(this, ActionSerif, ActionVoice), "ActionReadLine");
}

void StoryController::ActionReadLineSkip() {
  StopCoroutine();
  SetMassage(ActionMassage, ActionSerif);
  ShowTapCatcher(*this, false);
}

void StoryController::SkipActionReadLine() {
  StopCoroutine();
  SetMassage(Massage, "");
  // A line stopped half-way has nothing left to skip.
  ShowTapCatcher(*this, false);
}

void RegisterStoryActionActions(ComponentRegistry& reg) {
  using S = StoryController;
  reg.Action<S>("ActionReadLineSkip", &S::ActionReadLineSkip);
  reg.Action<S>("SkipActionReadLine", &S::SkipActionReadLine);
}
