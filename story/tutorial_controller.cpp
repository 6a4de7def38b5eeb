#include "story/tutorial_controller.h"

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "records/stat_player.h"
#include "run/game_controller.h"
#include "story/story_controller.h"

int* TutorialController::FlagFor(const std::string& key) {
  auto* p = StatPlayer.As<::StatPlayer>();
  if (!p) return nullptr;
  if (key == "FirstFeed") return &p->FlagTutorialFirstFeed;
  if (key == "SecondFeed") return &p->FlagTutorialSecondFeed;
  if (key == "ThirdFeed") return &p->FlagTutorialThirdFeed;
  if (key == "FirstSaveSus") return &p->FlagTutorialFirstSaveSus;
  if (key == "FirstLvup") return &p->FlagTutorialFirstLvup;
  if (key == "FirstRare") return &p->FlagTutorialFirstRare;
  if (key == "FirstHolyday") return &p->FlagTutorialFirstHolyday;
  if (key == "FirstSelect") return &p->FlagTutorialFirstSelect;
  if (key == "FirstDispose") return &p->FlagTutorialFirstDispose;
  return nullptr;
}

void TutorialController::StartTutorial(const std::string& TutorialKey) {
  NowKey = TutorialKey;
  int* flag = FlagFor(TutorialKey);
  if (!flag) {
    Svc().log.Write("指定されたチュートリアルKeyはありません");
    TutorialAll->SetActive(false);
    return;
  }
  *flag = 1;
  TutorialEnd();
}

void TutorialController::TutorialEnd() {
  if (auto* p = StatPlayer.As<::StatPlayer>()) p->SaveFlag();
  TutorialAll->SetActive(false);
  auto* g = GetScene().FindComponent<GameController>();
  if (!g) return;
  for (ObjRef* r : {&g->ButtonSave, &g->Button4Items1, &g->Button4Items2, &g->Button4Items3,
                    &g->Button4Items4, &g->Button6Items1, &g->Button6Items2, &g->Button6Items3,
                    &g->Button6Items4, &g->Button6Items5, &g->Button6Items6, &g->LvUpOKButton,
                    &g->SaveSusOKButton, &g->HandButton})
    if (auto* b = r->As<Button>()) b->Interactable = true;
  // The Sunday place controls, once the outing screen has them.
  for (const char* name : {"ButtonPolice", "ButtonChurch", "ButtonHome", "ButtonMarket"})
    if (GameObject* o = GetScene().Find(name))
      if (auto* b = o->Get<Button>()) b->Interactable = true;
}

void TutorialController::Reflect(Reflector& r) {
  r.Ref("StatPlayer", StatPlayer);
  r.Ref("StatGame", StatGame);
  r.Ref("TutorialAll", TutorialAll);
  r.Field("NowKey", NowKey);
}

void RegisterStoryComponents(ComponentRegistry& reg) {
  RegisterStoryControllerActions(reg);
  using T = TutorialController;
  reg.Add<T>();
  reg.Action<T>("StartTutorial", &T::StartTutorial);
  reg.Action<T>("TutorialEnd", &T::TutorialEnd);
}
