/*
 * Turns calls made through the small link interfaces into operations of the run controller. Each
 * public method gets the controller from its own object through Controller(), then reads its
 * fields or passes the arguments on unchanged. No state is kept here, so answers reflect the
 * controller at the moment of the call.
 */
#include "run/run_links.h"

#include "platform/game_object.h"
#include "run/game_controller.h"

// The cast is unchecked and holds only while each RunLinks object is the base part of a
// GameController.
GameController& RunLinks::Controller() { return static_cast<GameController&>(*this); }
const GameController& RunLinks::Controller() const {
  return static_cast<const GameController&>(*this);
}

LabelPalette RunLinks::LabelColors() const {
  const GameController& g = Controller();
  return {g.look.SusGreen, g.look.ExpBlue, g.look.GYellow, g.look.GCopper, g.look.GSilver};
}

void RunLinks::PickOffered(const std::string& tag) { Controller().SelectItem(tag); }
void RunLinks::UndoPick(const std::string& tag) { Controller().UnSelectItem(tag); }

int RunLinks::EndingFine(const std::string& storyKey) { return Controller().GetEndFine(storyKey); }
void RunLinks::ShowEndCard(const std::string& message, int bad, const std::string& key) {
  Controller().EndCard(message, bad, key);
}
void RunLinks::StartWorkingDay() { Controller().GameStart(); }
void RunLinks::BackToMenu() { Controller().GoMenu(); }

void RunLinks::ShowOutingTapCatcher(bool on) {
  if (GameObject* block = Controller().outing.PopupActionSkipTapBlock.Get()) block->SetActive(on);
}

// The pointers lead to the controller's own fields and must not be used after it is gone.
std::vector<ObjRef*> RunLinks::TutorialLockedControls() {
  GameController& g = Controller();
  return {&g.day.ButtonSave,       &g.day.Button4Items1, &g.day.Button4Items2,
          &g.day.Button4Items3,    &g.day.Button4Items4, &g.day.Button6Items1,
          &g.day.Button6Items2,    &g.day.Button6Items3, &g.day.Button6Items4,
          &g.day.Button6Items5,    &g.day.Button6Items6, &g.ending.LvUpOKButton,
          &g.kill.SaveSusOKButton, &g.day.HandButton};
}
