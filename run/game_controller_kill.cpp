// What follows the confirmation of the two picks: a picked customer is killed
// on screen and turns into its meat; karma saves lower the meter through a
// pop-up; the two new ingredients join the hand in the six-slot panel and the
// player throws one away. When nobody was satisfied, one ingredient is picked up.
#include "data/color_getter.h"
#include "platform/numeric.h"
#include "platform/particles.h"
#include "run/run_access.h"

using namespace run;

namespace {
// The picks tagged Top0 to Top3 are the ones BeforeDispose counts as kills; any other tag leaves
// MaxKill alone.
bool IsTopTag(const std::string& t) {
  return t == "Top0" || t == "Top1" || t == "Top2" || t == "Top3";
}
// The field order matters, because other code reads a record by index: 0 is the name, 2 the power,
// 4 the karma. HumanName, HumanId and SaveSus are not carried over, so they must be read from the
// StatItem itself.
ItemRecord RecordOf(const StatItem& it) {
  return {it.Name, it.Image, std::to_string(it.Power), "#" + ColorGetter::ToColorString(it.Col),
          numeric::FloatText(it.UpSus)};
}
// A fresh empty record goes into the first empty slot among Item1..Item3, or else Item4.
void IntoHand(::StatGame& st, const ItemRecord& r) {
  for (ItemRecord* s : {&st.Item1, &st.Item2, &st.Item3})
    if (s->IsNone()) {
      *s = r;
      return;
    }
  // Item4 is written without a test, so the caller must make sure that one of the four slots is
  // free.
  st.Item4 = r;
}
}  // namespace

// Copies the two picks into Item5 and Item6, the places DisposeOK later empties into the hand. A
// pick without a StatItem leaves its slot as it was.
void GameController::BeforeDispose() {
  ::StatGame* st = Run(*this);
  if (!st) return;
  for (ObjRef* img : {&selection.SelectItemImage1, &selection.SelectItemImage2})
    if (IsTopTag((*img)->Tag)) runState.MaxKill += 1;
  if (auto* a = selection.SelectItemImage1.As<StatItem>()) st->Item5 = RecordOf(*a);
  if (auto* b = selection.SelectItemImage2.As<StatItem>()) st->Item6 = RecordOf(*b);
  ObjRef* slots[6] = {&day.Button6Items1, &day.Button6Items2, &day.Button6Items3,
                      &day.Button6Items4, &day.Button6Items5, &day.Button6Items6};
  // Array index k stands for slot k + 1, since Slot() counts from 1. An empty slot cannot be
  // tapped.
  for (int k = 0; k < 6; ++k) SetInteractable(*slots[k], !st->Slot(k + 1)->IsNone());
  if (auto* hud = Hud(*this)) hud->DrawItem6();
}

// Runs in two halves: shake, blood and fade-out for about T2 + T3 seconds, then the same image
// object comes back as the meat and gains its colour within T4.
Co GameController::CustomerKill(ObjRef Image, ObjRef Base, ObjRef Name, ObjRef Power, ObjRef Sus,
                                float T2, float T3, float T4) {
  GameObject* pic = Image.Get();
  auto* item = Image.As<StatItem>();
  if (!pic || !item) co_return;
  const Color itemCol = item->Col;
  const int humanId = item->HumanId;
  // Read before the fade starts, because FadeOutCoroutine changes this very colour and ends on
  // clear; the blood takes it below.
  const Color customerCol = pic->Get<::Image>() ? pic->Get<::Image>()->Col : Color::White();
  // Killing a customer is what opens its kind in the library.
  if (humanId != 0) {
    if (auto* p = Player(*this)) {
      // HumanId is used directly as an index, so it is checked against the list's size first.
      if (humanId > 0 && humanId < static_cast<int>(p->CustomerList.size()))
        p->CustomerList[humanId] = 1;
      p->WriteCustomerList();
    }
  }
  Svc().tweens.Shake(pic->Handle(), {5, 5}, T2 + T3);
  const bool first = Image == selection.SelectItemImage1;
  for (const ObjRef* blood :
       {first ? &selection.SelectItemImage1Blood : &selection.SelectItemImage2Blood,
        first ? &selection.SelectItemImage1BloodBack : &selection.SelectItemImage2BloodBack,
        first ? &selection.SelectItemImage1BloodGas : &selection.SelectItemImage2BloodGas})
    if (auto* pe = blood->As<ParticleEmitter>()) {
      pe->StartColor = customerCol;
      pe->Play();
    }
  StartSequence(FadeOutCoroutine(Image, T3));
  StartSequence(FadeOutCoroutine(Base, T3));
  StartSequence(TextFadeOutCoroutine(Name, T3));
  StartSequence(TextFadeOutCoroutine(Power, T3));
  StartSequence(TextFadeOutCoroutine(Sus, T3));
  // The extra 0.2 s lets the fades finish. They run one step more than Time x FPS (61 steps for 1
  // s at 60 FPS) and then write the clear colour, which would wipe out the meat if it were already
  // showing.
  co_await Wait(T2 + T3 + 0.2f);

  // The meat.
  item = Image.As<StatItem>();
  pic = Image.Get();
  // Looked up again because the object may have been destroyed during the wait.
  if (!pic || !item) co_return;
  if (auto* i = pic->Get<::Image>()) {
    i->Sprite = "Item/" + item->Image;
    // Must come before ColorChangeCoroutine is called, as that takes its starting colour at the
    // call: the meat brightens from black to itemCol.
    i->Col = Color::Black();
  }
  pic->Rect.Size = {130, 65};
  SetText(Name, item->Name);
  SetText(Power, std::to_string(item->Power));
  std::string sus = numeric::FloatText(item->UpSus);
  // A karma of zero is shown as a blank, not as "0".
  SetText(Sus, sus == "0" ? " " : sus);
  // Ends the colour changes 0.2 s before the T4 wait does, so the final colours are in place when
  // this sequence ends.
  const float settle = T4 - 0.2f;
  StartSequence(ColorChangeCoroutine(Image, itemCol, settle));
  StartSequence(TextColorChangeCoroutine(Name, Color::White(), settle));
  StartSequence(TextColorChangeCoroutine(Power, Color::White(), settle));
  StartSequence(TextColorChangeCoroutine(Sus, look.SusGreen, settle));
  co_await Wait(T4);
  co_await NextFrame();
}

// Chooses between the karma pop-up and going straight on. With nothing to save, AfterCustomerKill
// is called here; otherwise it is left until after the pop-up.
Co GameController::KillSaveSusOrNot() {
  RaiseBlock();
  const float till5 = killTimes.MemoTill5Time;
  auto* a = selection.SelectItemImage1.As<StatItem>();
  auto* b = selection.SelectItemImage2.As<StatItem>();
  const int save1 = a ? a->SaveSus : 0, save2 = b ? b->SaveSus : 0;
  if (save1 > 0 || save2 > 0) {
    // Names and amounts are copied before the wait, so nothing is read from the picks afterwards.
    const std::string name1 = a ? a->HumanName : "", name2 = b ? b->HumanName : "";
    co_await Wait(till5);
    KillSaveSus(name1, name2, static_cast<float>(save1), static_cast<float>(save2));
    // The karma count-down lays its own blocker over the pop-up: the OK is
    // offered once the meter has settled, so the first tap on it counts.
    SetInteractable(kill.SaveSusOKButton, false);
    if (auto* hud = Hud(*this)) {
      const ObjectHandle counter = hud->Object().Handle();
      co_await Until([this, counter] { return !Svc().seq.IsRunning(counter, "SusUpCoroutine"); });
    }
    SetInteractable(kill.SaveSusOKButton, true);
  } else {
    AfterCustomerKill(KillEnd::NoSave);
  }
  LowerBlock();
  co_await NextFrame();
}

// Fills the pop-up and lowers the meter by the sum. Savings of 3 and 2 name both people over two
// lines, show 5 and call SusUp(-5); with a single saver the first line stays empty.
void GameController::KillSaveSus(const std::string& HumanName1, const std::string& HumanName2,
                                 float SaveSus1, float SaveSus2) {
  std::string line1, line2;
  float value = SaveSus1 + SaveSus2;
  if (SaveSus1 > 0 && SaveSus2 > 0) {
    line1 = HumanName1 + " と";
    line2 = HumanName2 + " を もてなして";
  } else if (SaveSus1 > 0) {
    line2 = HumanName1 + " を もてなして";
    value = SaveSus1;
  } else if (SaveSus2 > 0) {
    line2 = HumanName2 + " を もてなして";
    value = SaveSus2;
  } else {
    Svc().log.Write("SaveSusの人名が両方空なのにSaveSusが呼ばれている");
    line2 = "なにものか を もてなして";
  }
  SetText(kill.PopupSaveSusName1, line1);
  SetText(kill.PopupSaveSusName2, line2);
  SetText(kill.PopupSaveSusValue, numeric::FloatText(value));
  if (auto* hud = Hud(*this)) hud->SusUp(-(SaveSus1 + SaveSus2));
  PlaySE(*this, "SEMahouHoly");
  day.PopupSaveSus->SetActive(true);
}

void GameController::AfterCustomerKill(int mode) {
  StartSequence(AfterCustomerKillCoroutine(mode), "AfterCustomerKillCoroutine");
}

Co GameController::AfterCustomerKillCoroutine(int mode) {
  const float T6 = killTimes.MemoTime6, T7 = killTimes.MemoTime7;
  // KillSaveSusOrNot has already waited MemoTill5Time before the pop-up, so after a save it is not
  // waited again; either way it passes once.
  const float Till5 = mode == KillEnd::AfterSave ? 0.f : killTimes.MemoTill5Time;
  const float TillAll = T6 + T7;
  day.PopupSaveSus->SetActive(false);
  co_await Wait(Till5);

  // The frames shrink in half the time of the slide, so they have their final size before the
  // slide ends.
  StartSequence(XYChangeCoroutine(selection.SelectItem1, 335, 150, T6 * 0.5f));
  StartSequence(XYChangeCoroutine(selection.SelectItem2, 335, 150, T6 * 0.5f));
  // The slot's own labels would hang out of the shrinking frame; the six-slot
  // panel that slides over it shows the same ingredients with theirs.
  for (ObjRef* label :
       {&selection.SelectItemName1, &selection.SelectItemPower1, &selection.SelectItemSus1,
        &selection.SelectItemName2, &selection.SelectItemPower2, &selection.SelectItemSus2})
    StartSequence(TextFadeOutCoroutine(*label, T6 * 0.05f));
  auto& tw = Svc().tweens;
  tw.MoveY(selection.SelectItemImage1->Handle(), 19, T6, Ease::Linear, Space::Local);
  tw.MoveY(selection.SelectItemImage2->Handle(), 19, T6, Ease::Linear, Space::Local);
  tw.MoveY(selection.SelectItem1->Handle(), -200, T6, Ease::Linear, Space::Local);
  tw.MoveY(selection.SelectItem2->Handle(), -200, T6, Ease::Linear, Space::Local);
  day.Button6Items->SetActive(true);
  tw.MoveY(day.Button6Items->Handle(), 0, T6, Ease::Linear, Space::Local);
  // T6 covers the slide and T7 is a pause on the finished picture before the panel is opened for
  // the choice.
  co_await Wait(TillAll);

  // Slots 5 and 6 hold the two new ingredients and appear only once the panel has arrived.
  day.Button6Items6->SetActive(true);
  day.Button6Items5->SetActive(true);
  selection.ButtonSelectItem->SetActive(false);
  LowerBlock();
  SelectOK();
  co_await NextFrame();
}

// Only asks: the slot number is remembered in DisposeItemID and the record stays until DisposeOK.
// An empty slot opens no pop-up.
void GameController::Dispose(int ItemNum) {
  RaiseBlock();
  ::StatGame* st = Run(*this);
  if (st) {
    ItemRecord* slot = st->Slot(ItemNum >= 1 && ItemNum <= 5 ? ItemNum : 6);
    if (slot && !slot->IsNone()) {
      day.PopupDisposeItem->SetActive(true);
      SetText(kill.PopupDisposeText, (*slot)[0] + "\n を すてます。");
      if (auto* hud = Hud(*this)) hud->DrawDisposeItem(*slot);
      st->DisposeItemID = ItemNum;
    }
  }
  LowerBlock();
}

void GameController::DisposeCancel() {
  day.PopupDisposeItem->SetActive(false);
  // 0 means no slot is chosen.
  if (::StatGame* st = Run(*this)) st->DisposeItemID = 0;
}

// Empties the chosen slot first, so that IntoHand finds room. With A, none, C, D in hand and E, F
// new, throwing away D puts E into slot 2 and F into slot 4; throwing away E puts F into slot 2.
void GameController::DisposeOK() {
  RaiseBlock();
  day.PopupDisposeItem->SetActive(false);
  ::StatGame* st = Run(*this);
  if (st) {
    if (st->DisposeItemID >= 1 && st->DisposeItemID <= 6) {
      *st->Slot(st->DisposeItemID) = ItemRecord::None();
    } else {
      Svc().log.Write("1~6以外のアイテムＩＤが入っています");
    }
    if (!st->Item5.IsNone()) IntoHand(*st, st->Item5);
    if (!st->Item6.IsNone()) IntoHand(*st, st->Item6);
    // Cleared only after both have been stored, because IntoHand takes them by reference.
    st->Item5 = ItemRecord::None();
    st->Item6 = ItemRecord::None();
  }
  day.Button6Items->SetActive(false);
  LowerBlock();
  // Comes last, since it starts the next day's round, which must find the hand settled.
  RoundEnd();
}

// The ingredient goes straight into the hand, without the six-slot panel or a disposal. RoundEnd
// closes the pop-up opened here.
void GameController::GetPickUp() {
  ::StatGame* st = Run(*this);
  auto* lv = Lv(*this);
  if (!st || !lv) return;
  ItemRecord r = lv->GetPickUpItem();
  IntoHand(*st, r);
  day.PopupGetItem->SetActive(true);
  day.PopupHand->SetActive(false);
  SetText(kill.PopupGetText,
          "だれも まんぞく しなかったので、\nそのへんで" + r[0] + "\n を ひろいました");
  if (auto* hud = Hud(*this)) hud->DrawGetItem(r);
}

void KillRefs::Reflect(Reflector& r) {
  REFLECT(r, PopupSaveSusName1);
  REFLECT(r, PopupSaveSusName2);
  REFLECT(r, PopupSaveSusValue);
  REFLECT(r, SaveSusOKButton);
  REFLECT(r, PopupDisposeText);
  REFLECT(r, PopupGetText);
}

// These are the steps reachable by name as actions; the int ones receive a slot number or a
// KillEnd mode.
void RegisterKillActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("AfterCustomerKill", &G::AfterCustomerKill);
  reg.Action<G>("Dispose", &G::Dispose);
  reg.Action<G>("DisposeOK", &G::DisposeOK);
  reg.Action<G>("DisposeCancel", &G::DisposeCancel);
}
