// Between one serving and the next round: the level-up, the check whether the
// karma meter is full or the last day is over, the end of a round, and the end
// of a run with its ending, end card and rank-in.
#include "run/run_access.h"
#include "story/story_controller.h"

using namespace run;

void GameController::LevelUp() {
  day.PopupResultG->SetActive(false);
  served.ExpDrawingFlag = 0;
  auto* lv = Lv(*this);
  ::StatGame* st = Run(*this);
  if (!lv || !st || !lv->LvUpCondition()) {
    CheckGameOver();
    return;
  }
  // Experience restarts from zero; any excess over 100 is dropped.
  st->StatExp = 0;
  PlaySE(*this, "LvUp");
  day.PopupLvUp->SetActive(true);
  SetText(ending.PopupLvUpText, "レベルアップ！");
  // The figure shown is the leaving level's cut; the cut made is the new level's.
  if (auto* t = ending.PopupLvUpSusText.As<Text>()) {
    t->Col = look.ExpBlue;
    t->Value = std::to_string(lv->LvUpSus);
  }
  if (auto* hud = Hud(*this)) hud->LvUp(1);
  SetText(ending.PopupLvUpLevel, "レベル " + std::to_string(st->StatLv) + " に なりました");
  lv->LvUpSaveSus();
  if (auto* cc = Customers(*this)) cc->GetCustomerData(st->StatLv);
  auto* p = Player(*this);
  if (p && p->FlagTutorialFirstLvup == 0) {
    SetInteractable(ending.LvUpOKButton, false);
    if (auto* t = Tutorial(*this)) t->StartTutorial("FirstLvup");
  }
}

void GameController::CheckGameOver() {
  day.PopupLvUp->SetActive(false);
  if (auto* hud = Hud(*this)) hud->DrawExp();
  ::StatGame* st = Run(*this);
  if (!st) return;
  if (st->StatSus >= 100) {
    GameOver();
  } else if (st->StatDays < st->MaxDays) {
    Select();
  } else {
    // The last day has been played: no selection; the next RoundStart ends the run.
    RoundEnd();
  }
}

void GameController::RoundEnd() {
  day.PopupAction->SetActive(false);
  day.PopupGetItem->SetActive(false);
  BeforeStartAnim();
  CustomerDestroy();
  RoundStart(DayStart::NextDay);
}

void GameController::GameOver() {
  CustomerDestroy();
  DestroyG();
  DestroyHeart();
  day.PopupHand->SetActive(false);
  day.CustomerField->SetActive(false);
  ::StatGame* st = Run(*this);
  auto* story = OnScript<StoryController>(*this);
  if (!st || !story) return;
  story->StartStory(st->StatG < st->Wairo ? "EndingKarma1" : "EndingKarma2");
}

void GameController::DaysEnd() {
  day.PopupHand->SetActive(false);
  day.CustomerField->SetActive(false);
  ::StatGame* st = Run(*this);
  auto* story = OnScript<StoryController>(*this);
  if (!st || !story) return;
  const int g = st->StatG;
  story->StartStory(g < 3000000    ? "Ending1"
                    : g < 5000000  ? "Ending2"
                    : g < 10000000 ? "Ending3"
                                   : "Ending4");
}

int GameController::GetEndFine(const std::string& NowStoryKey) {
  ::StatGame* st = Run(*this);
  if (!st) return 0;
  const std::string& k = NowStoryKey;
  if (k == "EndingKarma1" || k == "SkipEndingKarma1" || k == "Ending1" || k == "SkipEnding1" ||
      k == "Ending2" || k == "SkipEnding2")
    return st->StatG;
  if (k == "EndingKarma2" || k == "SkipEndingKarma2") return st->Wairo;
  if (k == "Ending3" || k == "SkipEnding3") return 10000000 - st->StatG;
  return 0;
}

void GameController::EndCard(const std::string& EndMassage, int BDFlag, const std::string& EndKey) {
  day.CustomerField->SetActive(false);
  day.Button4Items->SetActive(false);
  day.PopupHand->SetActive(false);
  screens.Message->SetActive(false);
  if (auto* i = ending.PopupGameOverEndcard.As<Image>()) i->Sprite = "Endcard/" + EndKey;
  SetText(ending.PopupGameOverText, EndMassage);
  day.PopupGameOver->SetActive(true);
  runState.BadEndFlag = BDFlag;
}

void GameController::RankInOrNot() {
  auto* p = Player(*this);
  if (!p) return;
  p->TotalCountPlay += 1;
  GetHighScore();
  if (p->CheckHighScore() != 0) {
    p->WriteHighScore();
    if (runState.BadEndFlag == 0) {
      OpenRankIn();
      return;
    }
  }
  // No place in the table, or a bad ending: a hint for the next run, which
  // leads back to the menu.
  day.PopupGameOver->SetActive(false);
  if (auto* story = OnScript<StoryController>(*this))
    story->RandomEndHint();
  else
    GoMenu();
}

void GameController::OpenRankIn() {
  for (ObjRef* r : {&day.CustomerField, &day.Button4Items, &day.PopupHand, &screens.Message,
                    &day.PopupGameOver})
    (*r)->SetActive(false);
  day.PopupRankIn->SetActive(true);
  PlaySE(*this, "SEGoodEnd");
}

void GameController::GetHighScore() {
  auto* p = Player(*this);
  ::StatGame* st = Run(*this);
  if (!p || !st) return;
  p->MaxKill = runState.MaxKill;
  p->MaxCustomer = runState.MaxCustomer;
  p->MaxCustomerVictory = runState.MaxCustomerVictory;
  p->MaxGetG = runState.MaxGetG;
  p->MaxG = st->StatG;
  p->MaxLv = st->StatLv;
  p->MaxDays = std::min(st->StatDays, st->MaxDays);
}

void EndRefs::Reflect(Reflector& r) {
  REFLECT(r, PopupLvUpText);
  REFLECT(r, PopupLvUpSusText);
  REFLECT(r, LvUpOKButton);
  REFLECT(r, PopupLvUpLevel);
  REFLECT(r, PopupGameOverText);
  REFLECT(r, PopupGameOverEndcard);
}

void RegisterEndActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("LevelUp", &G::LevelUp);
  reg.Action<G>("CheckGameOver", &G::CheckGameOver);
  reg.Action<G>("RoundEnd", &G::RoundEnd);
  reg.Action<G>("RankInOrNot", &G::RankInOrNot);
}
