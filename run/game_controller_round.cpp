// The course of the days: the day counter's step, the working day (customers
// made, screen made ready, the serving question, first-play tutorials), and the
// two resets used between days and on leaving the game screen.
#include "run/run_access.h"

using namespace run;

namespace {

// The serving controls are unusable while a serving tutorial is open; closing
// it makes them usable again.
void StartServingTutorial(GameController& g, const std::string& key) {
  for (ObjRef* r : {&g.day.ButtonSave, &g.day.Button4Items1, &g.day.Button4Items2,
                    &g.day.Button4Items3, &g.day.Button4Items4})
    SetInteractable(*r, false);
  if (auto* t = Tutorial(g)) t->StartTutorial(key);
}

bool ArrivalsComplete(const GameController& g) {
  const LvDesignController* lv = Lv(g);
  return !lv || !g.Svc().seq.IsRunning(lv->Object().Handle(), "MakeCustomerNormalCoroutine");
}

// Whether a rare customer comes today is known only once the day's customers
// are all in: "FirstRare" is asked then, if the serving choice is still open
// (nothing served yet, no save question, still on the game screen).
Co FirstRareCoroutine(GameController& g) {
  co_await Until([&g] { return ArrivalsComplete(g); });
  const ::StatGame* st = Run(g);
  const ::StatPlayer* p = Player(g);
  if (!st || !p || p->FlagTutorialFirstRare != 0 || st->FlagGlowCustomer != 1) co_return;
  if (st->UseItemNum != 0 || !g.day.Button4Items->ActiveInHierarchy() ||
      g.screens.PopupSave->ActiveInHierarchy())
    co_return;
  StartServingTutorial(g, "FirstRare");
}

}  // namespace

void GameController::RoundStart(int Mode) {
  ::StatGame* st = Run(*this);
  if (!st) return;
  // The test comes before the counter moves: it fires on the call after the last day.
  // A resumed run (DayStart::Resumed) plays the saved day itself, the last one included.
  if (Mode == DayStart::Resumed ? st->StatDays > st->MaxDays : st->StatDays >= st->MaxDays) {
    DaysEnd();
    return;
  }
  auto* hud = Hud(*this);
  if (Mode != DayStart::Resumed && hud) hud->DaysUp(1);
  if (hud) hud->DrawYoubi();
  if (st->StatDays % 7 != 0) {
    WorkingDay(Mode);
  } else {
    HolyDay(Mode);
  }
}

void GameController::WorkingDay(int Mode) {
  day.CustomerFieldBack->Rect.LocalPosition = {0, 300, 0};
  if (::StatGame* st = Run(*this)) st->FlagGlowCustomer = 0;
  if (auto* lv = Lv(*this)) {
    if (Mode == DayStart::NewRun) {
      lv->MakeCustomerFirst();
    } else if (Mode == DayStart::Resumed) {
      lv->MakeSavedCustomer();
    } else {
      lv->MakeCustomerNormal();
    }
  }
  CustomerStart1();
  CustomerStart2();
}

void GameController::CustomerStart1() {
  RaiseBlock();
  day.FieldBlock->SetActive(true);
  for (ObjRef* r :
       {&day.ButtonSave, &day.Button4Items, &day.Button6Items, &selection.ButtonSelectItem,
        &day.PopupResultG, &day.PopupDisposeItem, &screens.Message})
    (*r)->SetActive(false);
  day.CustomerField->SetActive(true);
  for (ObjRef* r :
       {&day.Buns1, &day.Buns2, &day.PopupGetItem, &day.PopupLvUp, &day.PopupGameOver,
        &day.ButtonGoResult, &day.TapButton, &screens.PopupSave, &screens.PopupLoad,
        &day.PopupSaveSus, &day.PopupAction, &day.PopupSelectAction, &day.PopupRankIn,
        &day.Button6Items5, &day.Button6Items6, &day.CustomerFieldBack, &day.CustomerFieldCollider})
    (*r)->SetActive(false);
  LowerBlock();
}

namespace {
// A save keeps the customers on the field, so the save control waits for the
// day's last arrival (a tutorial that ends sooner must not free it either).
Co SaveOnceArrived(GameController& g) {
  auto* lv = Lv(g);
  auto& seq = g.Svc().seq;
  while (lv && seq.IsRunning(lv->Object().Handle(), "MakeCustomerNormalCoroutine")) {
    SetInteractable(g.day.ButtonSave, false);
    co_await NextFrame();
  }
  GameObject* tutorial = g.screens.TutorialAll.Get();
  if (!tutorial || !tutorial->ActiveInHierarchy()) SetInteractable(g.day.ButtonSave, true);
}
}  // namespace

void GameController::CustomerStart2() {
  RaiseBlock();
  day.ButtonSave->SetActive(true);
  SetInteractable(day.ButtonSave, false);
  StopSequence("SaveOnceArrived");
  StartSequence(SaveOnceArrived(*this), "SaveOnceArrived");
  PlaySE(*this, "DoorOpen");
  auto* hud = Hud(*this);
  if (hud) hud->DrawAll();
  day.FieldBlock->SetActive(false);
  for (ObjRef* r : {&day.Button4Items, &screens.Message, &day.CustomerField, &day.CustomerFieldBack,
                    &day.CustomerFieldCollider})
    (*r)->SetActive(true);
  for (ObjRef* r : {&day.Button4Items1, &day.Button4Items2, &day.Button4Items3, &day.Button4Items4})
    SetInteractable(*r, true);
  if (hud) hud->DrawItem4();
  SetText(screens.MessageText, "どれを つかいますか？");

  StopSequence("FirstRareCoroutine");
  if (runState.LoadStartedFlag == 1) {
    // No tutorial at the first serving choice after a resume.
    runState.LoadStartedFlag = 0;
  } else if (auto* p = Player(*this)) {
    // At most one serving tutorial a round, the first that is due.
    std::string key;
    if (p->FlagTutorialFirstFeed == 0) {
      key = "FirstFeed";
    } else if (p->FlagTutorialSecondFeed == 0) {
      key = "SecondFeed";
    } else if (p->FlagTutorialThirdFeed == 0) {
      key = "ThirdFeed";
    }
    if (!key.empty()) {
      StartServingTutorial(*this, key);
    } else if (p->FlagTutorialFirstRare == 0) {
      StartSequence(FirstRareCoroutine(*this), "FirstRareCoroutine");
    }
  }
  LowerBlock();
}

void GameController::BeforeStartAnim() {
  day.CustomerFieldBack->Rect.LocalPosition = {0, 1000, 0};
  const Vec3 handPos[4] = {{-175, -325, 0}, {175, -325, 0}, {-175, -495, 0}, {175, -495, 0}};
  for (int i = 0; i < 4; ++i) {
    const DayRefs::HandSlot slot = day.Slot(i + 1);
    GameObject* b = slot.button.Get();
    if (!b) continue;
    b->Rect.LocalPosition = handPos[i];
    b->Rect.Size = {335, 150};
    if (GameObject* mask = slot.mask.Get()) mask->Rect.Size = {335, 150};
    if (GameObject* fill = slot.fill.Get()) fill->Rect.Size = {0, 150};
    if (auto* img = b->Get<Image>()) img->Col = Color::White();
  }
  day.Buns1->Rect.LocalPosition = {-600, -305, 0};
  day.Buns2->Rect.LocalPosition = {600, -510, 0};
  if (::StatGame* st = Run(*this)) {
    st->UseItemNum = 0;
    st->UseItemData = ItemRecord::None();
  }
  selection.SelectButtonOK->SetActive(true);
  SetInteractable(selection.SelectButtonOK, false);
  day.Button6Items->Rect.LocalPosition = {0, 800, 0};
  day.Hand->SetActive(false);
  day.HandButton->SetActive(false);
  selection.SelectItem1->Rect.Size = {335, 255};
  selection.SelectItem2->Rect.Size = {335, 255};
  selection.SelectItem1->Rect.LocalPosition = {-175, -305, 0};
  selection.SelectItem2->Rect.LocalPosition = {175, -305, 0};
  selection.SelectItemImage1->Rect.LocalPosition = {0, 5, 0};
  selection.SelectItemImage2->Rect.LocalPosition = {0, 5, 0};
  day.PopupRankIn->SetActive(false);
}

void GameController::CustomerDestroy() {
  RaiseBlock();
  Svc().tweens.ClearAll();
  // The day's customers may still be dropping in (the player can save at once):
  // a cleared field must stay clear, or they turn up in the next run.
  if (auto* lv = Lv(*this)) lv->StopSequence("MakeCustomerNormalCoroutine");
  Scene& scene = GetScene();
  for (const char* tag : {"Top0", "Top1", "Top2", "Top3", "Item0", "Item1", "Item2", "Item3"})
    if (GameObject* o = scene.FindWithTag(tag)) scene.Destroy(o);
  for (const char* tag : {"Customer", "Loser", "Winner"})
    for (GameObject* o : scene.FindAllWithTag(tag)) scene.Destroy(o);
  LowerBlock();
}

void DayRefs::Reflect(Reflector& r) {
  REFLECT(r, CustomerField);
  REFLECT(r, CustomerFieldBack);
  REFLECT(r, CustomerFieldCollider);
  REFLECT(r, FieldBlock);
  REFLECT(r, ButtonSave);
  REFLECT(r, Button4Items);
  REFLECT(r, Button4Items1);
  REFLECT(r, Button4Items2);
  REFLECT(r, Button4Items3);
  REFLECT(r, Button4Items4);
  REFLECT(r, Button6Items);
  REFLECT(r, Button6Items1);
  REFLECT(r, Button6Items2);
  REFLECT(r, Button6Items3);
  REFLECT(r, Button6Items4);
  REFLECT(r, Button6Items5);
  REFLECT(r, Button6Items6);
  REFLECT(r, PopupHand);
  REFLECT(r, Hand);
  REFLECT(r, HandButton);
  REFLECT(r, Buns1);
  REFLECT(r, Buns2);
  REFLECT(r, PopupResultG);
  REFLECT(r, PopupDisposeItem);
  REFLECT(r, PopupGetItem);
  REFLECT(r, PopupLvUp);
  REFLECT(r, PopupGameOver);
  REFLECT(r, ButtonGoResult);
  REFLECT(r, TapButton);
  REFLECT(r, PopupSaveSus);
  REFLECT(r, PopupAction);
  REFLECT(r, PopupSelectAction);
  REFLECT(r, PopupRankIn);
  REFLECT(r, Button4Items1Mask);
  REFLECT(r, Button4Items1AllColor);
  REFLECT(r, Button4Items1ItemImage);
  REFLECT(r, Button4Items1Text);
  REFLECT(r, Button4Items1Power);
  REFLECT(r, Button4Items1Sus);
  REFLECT(r, Button4Items2Mask);
  REFLECT(r, Button4Items2AllColor);
  REFLECT(r, Button4Items2ItemImage);
  REFLECT(r, Button4Items2Text);
  REFLECT(r, Button4Items2Power);
  REFLECT(r, Button4Items2Sus);
  REFLECT(r, Button4Items3Mask);
  REFLECT(r, Button4Items3AllColor);
  REFLECT(r, Button4Items3ItemImage);
  REFLECT(r, Button4Items3Text);
  REFLECT(r, Button4Items3Power);
  REFLECT(r, Button4Items3Sus);
  REFLECT(r, Button4Items4Mask);
  REFLECT(r, Button4Items4AllColor);
  REFLECT(r, Button4Items4ItemImage);
  REFLECT(r, Button4Items4Text);
  REFLECT(r, Button4Items4Power);
  REFLECT(r, Button4Items4Sus);
}

DayRefs::HandSlot DayRefs::Slot(int n) const {
  switch (n) {
    case 1:
      return {Button4Items1,     Button4Items1Mask,  Button4Items1AllColor, Button4Items1ItemImage,
              Button4Items1Text, Button4Items1Power, Button4Items1Sus};
    case 2:
      return {Button4Items2,     Button4Items2Mask,  Button4Items2AllColor, Button4Items2ItemImage,
              Button4Items2Text, Button4Items2Power, Button4Items2Sus};
    case 3:
      return {Button4Items3,     Button4Items3Mask,  Button4Items3AllColor, Button4Items3ItemImage,
              Button4Items3Text, Button4Items3Power, Button4Items3Sus};
    default:
      return {Button4Items4,     Button4Items4Mask,  Button4Items4AllColor, Button4Items4ItemImage,
              Button4Items4Text, Button4Items4Power, Button4Items4Sus};
  }
}

void RegisterRoundActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("RoundStart", &G::RoundStart);
  reg.Action<G>("CustomerDestroy", &G::CustomerDestroy);
}
