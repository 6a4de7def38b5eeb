// After a serving: the satisfied customers are offered with the ingredients
// they drop; the player picks two (an ingredient, or a customer itself) and
// confirms; picked customers are killed and the giving-up step begins.
#include "platform/numeric.h"
#include "run/run_access.h"

using namespace run;

namespace {
// Top0 to Top3 mark offered customers and Item0 to Item3 offered ingredients. SelectItem and
// GoSelectOKCoroutine choose their path by these tags alone.
bool IsTopTag(const std::string& t) {
  return t == "Top0" || t == "Top1" || t == "Top2" || t == "Top3";
}
bool IsItemTag(const std::string& t) {
  return t == "Item0" || t == "Item1" || t == "Item2" || t == "Item3";
}

// The references that make up one pick slot, gathered so that both slots can be handled by number.
// SlotOf gives slot 1 for n == 1 and slot 2 for anything else.
struct SlotRefs {
  ObjRef image, base, name, power, sus;
};
SlotRefs SlotOf(GameController& g, int n) {
  if (n == 1)
    return {g.selection.SelectItemImage1, g.selection.SelectItemImage1Base,
            g.selection.SelectItemName1, g.selection.SelectItemPower1, g.selection.SelectItemSus1};
  return {g.selection.SelectItemImage2, g.selection.SelectItemImage2Base,
          g.selection.SelectItemName2, g.selection.SelectItemPower2, g.selection.SelectItemSus2};
}
// A slot picture without a picture draws nothing (not a black block).
void SetSprite(const ObjRef& r, const std::string& sprite) {
  if (auto* i = r.As<Image>()) {
    i->Sprite = sprite;
    i->Visible = !sprite.empty();
  }
}
void SetColor(const ObjRef& r, Color c) {
  if (auto* i = r.As<Image>()) i->Col = c;
}
// A pick's box is there while it is alive and shown.
bool Shown(const ObjRef& box) {
  GameObject* o = box.Get();
  return o && o->ActiveInHierarchy();
}
void DestroyShown(Scene& scene, const ObjRef& box) {
  // A box that exists but is hidden is left alone, and so is its reference.
  if (Shown(box)) scene.Destroy(box.Get());  // the reference then reads empty
}
}  // namespace

// Turns the field from serving to choosing. AttackCoroutine has tagged satisfied customers "Loser"
// and the others "Winner", so the winners are cleared away and the losers become the offer. With
// no losers there is nothing to choose from and GetPickUp takes over.
void GameController::Select() {
  day.PopupLvUp->SetActive(false);
  day.PopupHand->SetActive(true);
  day.HandButton->SetActive(true);
  day.Hand->SetActive(false);
  Scene& scene = GetScene();
  for (GameObject* o : scene.FindAllWithTag("Winner")) scene.Destroy(o);
  std::vector<GameObject*> losers = scene.FindAllWithTag("Loser");
  bool anySaveSus = false;
  if (losers.empty()) {
    GetPickUp();
  } else {
    selection.ButtonSelectItem->SetActive(true);
    for (ObjRef* r :
         {&day.Button4Items1, &day.Button4Items2, &day.Button4Items3, &day.Button4Items4})
      SetInteractable(*r, false);
    day.CustomerFieldCollider->SetActive(false);
    day.CustomerFieldBack->SetActive(false);
    if (auto* hud = Hud(*this)) hud->DrawItem4();
    std::vector<GameObject*> offer;
    // The sort has to come before the clean-up below, which destroys whatever is still tagged
    // "Loser". The offered customers must therefore have lost that tag by the time LoserSort
    // returns.
    if (auto* sorter = Sort(*this)) offer = sorter->LoserSort(losers);
    // Those beyond the first four leave.
    for (GameObject* o : scene.FindAllWithTag("Loser")) scene.Destroy(o);
    auto& rnd = Svc().random;
    auto* items = Items(*this);
    for (size_t i = 0; i < offer.size(); ++i) {
      GameObject* c = offer[i];
      auto* rec = c->Get<StatCustomer>();
      if (!rec) continue;
      if (rec->SaveSus != 0) anySaveSus = true;
      // Four places 170 apart, centred on the middle: i = 0, 1, 2, 3 gives x = -255, -85, 85, 255.
      // The ingredient made below gets the same x, so it lines up with its customer.
      const float x = 170.f * static_cast<float>(i) - 255.f;
      c->Rect.LocalScale = {1, 1, 1};
      c->Rect.LocalPosition = {x, 130, 0};
      if (auto* body = c->Get<Body2D>()) {
        // With physics frozen and the collider off, the customer stays where it was just placed.
        body->FreezeAll(true);
        body->SetColliderEnabled(false);
      }
      // Customers come onto the field with their button switched off (it only
      // works in the library); an offered customer must take the tap.
      if (auto* b = c->Get<Button>()) {
        b->SetEnabled(true);
        b->Interactable = true;
      }
      // Of the record, index 0 is the name, 1 the picture, 2 the power and 4 the karma. Index 3 is
      // passed over because the colour comes from the customer instead.
      const ItemRecord& drop = rec->DropItem;
      // The dropped ingredient takes the customer's own colour (not its picture's,
      // which a rare customer's pulse keeps changing), varied a little.
      Color col = rec->OwnColor();
      // Each channel shifts by up to 50/255, about 0.196, either way, so a red of 0.5 ends between
      // about 0.304 and 0.696.
      const float k = 50.f / 255.f;
      col.r += rnd.Range(-k, k);
      col.g += rnd.Range(-k, k);
      col.b += rnd.Range(-k, k);
      col.a = 1;
      if (items)
        items->MakeItem(drop[0], drop[1], numeric::ParseInt(drop[2]), col,
                        numeric::ParseFloat(drop[4]), static_cast<int>(x), -90,
                        "Item" + std::to_string(i), 0);
    }
    SetText(screens.MessageText, " ２つえらんでＯＫ  わくタップでキャンセル");
    SelectStart();
    SetInteractable(selection.SelectButtonOK, false);
  }
  auto* p = Player(*this);
  if (!p) return;
  // At most one tutorial opens per call, and FirstSelect goes ahead of FirstSaveSus. The second
  // also needs an offered customer whose SaveSus is not zero. The hand button is disabled before
  // either one starts.
  std::string key;
  if (p->FlagTutorialFirstSelect == 0) {
    key = "FirstSelect";
  } else if (anySaveSus && p->FlagTutorialFirstSaveSus == 0) {
    key = "FirstSaveSus";
  }
  if (!key.empty()) {
    SetInteractable(day.HandButton, false);
    if (auto* t = Tutorial(*this)) t->StartTutorial(key);
  }
}

// Empties both pick slots and removes the boxes still shown. Select uses it before a choice and
// SelectOK after one. It leaves the tags on the slot pictures alone, so SelectOK resets those
// itself.
void GameController::SelectStart() {
  DestroyG();
  DestroyHeart();
  Scene& scene = GetScene();
  DestroyShown(scene, picks.Box1);
  DestroyShown(scene, picks.Box2);
  for (int n = 1; n <= 2; ++n) {
    SlotRefs s = SlotOf(*this, n);
    SetSprite(s.image, "");
    SetSprite(s.base, "");
    SetColor(s.base, Color::White());
    s.base->SetActive(false);
    SetColor(s.image, Color::Black());
    SetText(s.name, "");
    SetText(s.power, "");
    SetText(s.sus, "");
    if (auto* t = s.sus.As<Text>()) t->Col = look.SusGreen;
    // Faded out by the last hand-over.
    for (const ObjRef* r : {&s.name, &s.power})
      if (auto* t = r->As<Text>()) t->Col = Color::White();
    if (auto* item = s.image.As<StatItem>()) {
      item->Name = "";
      item->Image = "";
      item->Power = 0;
      item->Col = Color::Black();
      item->UpSus = 0;
    }
  }
}

// Puts the tapped object into the first free slot, marks it with a box and copies its data into
// the slot's StatItem. Whether a slot is taken is judged only by its box being shown. The block
// raised at the top is lowered on every way out.
void GameController::SelectItem(const std::string& TagName) {
  RaiseBlock();
  Scene& scene = GetScene();
  if (Shown(picks.Box1) && Shown(picks.Box2)) {
    PlaySE(*this, "TapButton");  // two picks at most
    LowerBlock();
    return;
  }
  PlaySE(*this, "SEWaku");
  GameObject* picked = scene.FindWithTag(TagName);
  // This must be settled before the new box is stored, since that box would make slot 1 look
  // taken. If slot 1 was cancelled while slot 2 is still held, the next pick goes back into slot
  // 1.
  int n = Shown(picks.Box1) ? 2 : 1;
  GameObject* box = nullptr;
  if (picked && selection.SelectBoxPrefab) {
    // The box is a child of the picked object, so the positions set below are relative to it. Its
    // tag, Box1 or Box2, is what UnSelectItem later uses to tell the slots apart.
    box = &scene.Instantiate(*selection.SelectBoxPrefab.Get(), picked);
    box->Tag = n == 1 ? "Box1" : "Box2";
    (n == 1 ? picks.Box1 : picks.Box2) = ObjRef(box);
  }
  SlotRefs s = SlotOf(*this, n);
  auto* slot = s.image.As<StatItem>();
  if (picked && slot && IsItemTag(TagName)) {
    auto* it = picked->Get<StatItem>();
    if (it) {
      SetSprite(s.image, "Item/" + it->Image);
      SetColor(s.image, it->Col);
      SetSprite(s.base, "");
      s.base->SetActive(false);
      SetText(s.name, it->Name);
      SetText(s.power, std::to_string(it->Power));
      SetText(s.sus, numeric::FloatText(it->UpSus));
      slot->Name = it->Name;
      slot->Image = it->Image;
      slot->Power = it->Power;
      slot->Col = it->Col;
      slot->UpSus = it->UpSus;
      // An ingredient has no person behind it, so the values an earlier customer pick may have
      // left in this slot are wiped.
      slot->SaveSus = 0;
      slot->HumanName = "";
      slot->HumanId = 0;
    }
    if (box) {
      box->Rect.LocalScale = {1, 1, 1};
      box->Rect.LocalPosition = {0, 15, 0};
      box->Rect.Size = {150, 160};
    }
    s.image->Rect.Size = {130, 65};
  } else if (picked && slot && IsTopTag(TagName)) {
    auto* rec = picked->Get<StatCustomer>();
    if (rec) {
      // A customer picked whole yields its DropMeat record, not the DropItem that Select laid out
      // as an ingredient. The indexes mean the same in both.
      const ItemRecord& meat = rec->DropMeat;
      const Color col = rec->OwnColor();  // the meat's colour too
      SetSprite(s.image, "CustomerColor/" + rec->Image);
      SetColor(s.image, col);
      SetSprite(s.base, "CustomerBase/" + rec->Image);
      s.base->SetActive(true);
      SetText(s.name, rec->Name);
      // The player sees only question marks for power and karma, while the slot stores the real
      // numbers from the meat record.
      SetText(s.power, "？");
      SetText(s.sus, "？");
      slot->Name = meat[0];
      slot->Image = meat[1];
      slot->Power = numeric::ParseInt(meat[2]);
      slot->UpSus = numeric::ParseFloat(meat[4]);
      slot->Col = col;
      slot->SaveSus = rec->SaveSus;
      slot->HumanName = rec->Name;
      slot->HumanId = rec->Id;
    }
    if (box) {
      box->Rect.LocalScale = {1, 1, 1};
      box->Rect.LocalPosition = {0, 0, 0};
      box->Rect.Size = {150, 200};
    }
    s.image->Rect.Size = {125, 175};
  } else {
    // Also reached when no object carries the tag or the slot has no StatItem. It returns before
    // the slot picture is retagged.
    Svc().log.Write("アイテムでも人でもないものが選択されている");
    LowerBlock();
    return;
  }
  // The slot picture takes over the tag of the pick, which is how GoSelectOKCoroutine later knows
  // whether this slot holds a customer.
  s.image->Tag = TagName;
  s.image->Rect.LocalPosition = {0, 25, 0};
  if (Shown(picks.Box1) && Shown(picks.Box2)) SetInteractable(selection.SelectButtonOK, true);
  LowerBlock();
}

// Takes back one pick by the tag of its box: "Box1" empties slot 1, any other value slot 2. OK is
// disabled at once because it needs two picks, and the other slot keeps its contents.
void GameController::UnSelectItem(const std::string& TagName) {
  RaiseBlock();
  PlaySE(*this, "TapButton");
  SetInteractable(selection.SelectButtonOK, false);
  int n = TagName == "Box1" ? 1 : 2;
  Scene& scene = GetScene();
  DestroyShown(scene, n == 1 ? picks.Box1 : picks.Box2);
  SlotRefs s = SlotOf(*this, n);
  SetSprite(s.base, "");
  s.base->SetActive(false);
  SetSprite(s.image, "");
  SetColor(s.image, Color::Black());
  SetText(s.name, " ");
  SetText(s.power, " ");
  SetText(s.sus, " ");
  s.image->Tag = "Untagged";
  if (auto* slot = s.image.As<StatItem>()) {
    slot->Name = "";
    slot->Image = "";
    slot->Power = 0;
    slot->Col = Color::Black();
    slot->UpSus = 0;
    slot->SaveSus = 0;
    slot->HumanName = "";
    slot->HumanId = 0;
  }
  LowerBlock();
}

// Opening and closing swap the hand panel with its button, so one shows while the other is hidden.
// The hand is redrawn before it appears.
void GameController::HandOpen() {
  if (auto* hud = Hud(*this)) hud->DrawItemSelectItem4();
  day.Hand->SetActive(true);
  day.HandButton->SetActive(false);
}

void GameController::HandClose() {
  day.Hand->SetActive(false);
  day.HandButton->SetActive(true);
}

void GameController::GoSelectOK() { StartSequence(GoSelectOKCoroutine(), "GoSelectOKCoroutine"); }

// Clears the offer off the screen, plays the killing of any picked customer, then passes on to
// KillSaveSusOrNot. It raises the block and does not lower it itself.
Co GameController::GoSelectOKCoroutine() {
  float T1 = 0.5f, T2 = 0, T3 = 0.4f, T4 = 0.5f;
  const float T5 = 0.3f, T6 = 0.6f, T7 = 0.1f;
  RaiseBlock();
  MessageDraw("");
  selection.SelectButtonOK->SetActive(false);
  day.PopupHand->SetActive(false);
  BeforeDispose();
  Scene& scene = GetScene();
  auto& tw = Svc().tweens;
  // This runs before T1 can be set to zero below, so the leftovers take 0.5 seconds to slide up
  // even when only ingredients were picked.
  for (const char* tag : {"Top0", "Top1", "Top2", "Top3", "Item0", "Item1", "Item2", "Item3"})
    if (GameObject* o = scene.FindWithTag(tag))
      tw.MoveY(o->Handle(), 1000, T1, Ease::Linear, Space::Local);
  const bool customerPicked =
      IsTopTag(selection.SelectItemImage1->Tag) || IsTopTag(selection.SelectItemImage2->Tag);
  if (customerPicked) {
    tw.MoveY(selection.SelectItem1->Handle(), 30, T1, Ease::Linear, Space::Local);
    tw.MoveY(selection.SelectItem2->Handle(), 30, T1, Ease::Linear, Space::Local);
    day.Hand->SetActive(false);
    day.HandButton->SetActive(false);
    co_await Wait(T1);
    PlaySE(*this, "Kill");
    // The killings are started without waiting for one another, so two picked customers take no
    // longer than one.
    for (int n = 1; n <= 2; ++n) {
      SlotRefs s = SlotOf(*this, n);
      if (IsTopTag(s.image->Tag))
        StartSequence(CustomerKill(s.image, s.base, s.name, s.power, s.sus, T2, T3, T4));
    }
  } else {
    T1 = T2 = T3 = T4 = 0;
  }
  // With a customer picked this is 0.5 + 0 + 0.4 + 0.5 + 0.3 = 1.7 seconds; with ingredients only,
  // just T5 = 0.3 remains.
  const float Till5Time = T1 + T2 + T3 + T4 + T5;
  // KillSaveSusOrNot takes no arguments, so the times are left in killTimes before it is started.
  killTimes.MemoTime6 = T6;
  killTimes.MemoTime7 = T7;
  killTimes.MemoTill5Time = Till5Time;
  StartSequence(KillSaveSusOrNot(), "KillSaveSusOrNot");
  co_await NextFrame();
}

// Ends the choice: the picks and the remaining offer are removed, and the player is asked what to
// throw away. While the first-time tutorial for that is due, all six item buttons are disabled
// before it starts.
void GameController::SelectOK() {
  day.PopupSaveSus->SetActive(false);
  SelectStart();
  Scene& scene = GetScene();
  for (const char* tag : {"Top0", "Top1", "Top2", "Top3", "Item0", "Item1", "Item2", "Item3"})
    if (GameObject* o = scene.FindWithTag(tag)) scene.Destroy(o);
  // A slot picture still tagged like an offered object could be found in its place by a later
  // search for that tag.
  selection.SelectItemImage1->Tag = "Untagged";
  selection.SelectItemImage2->Tag = "Untagged";
  SetText(screens.MessageText, "どれ を すてますか？");
  auto* p = Player(*this);
  if (p && p->FlagTutorialFirstDispose == 0) {
    for (ObjRef* r : {&day.Button6Items1, &day.Button6Items2, &day.Button6Items3,
                      &day.Button6Items4, &day.Button6Items5, &day.Button6Items6})
      SetInteractable(*r, false);
    if (auto* t = Tutorial(*this)) t->StartTutorial("FirstDispose");
  }
}

// Reached through GameController::Reflect. A reference added to this group has to be listed here
// as well to be reflected with the others.
void SelectionRefs::Reflect(Reflector& r) {
  REFLECT(r, ButtonSelectItem);
  REFLECT(r, SelectItem1);
  REFLECT(r, SelectItem2);
  REFLECT(r, SelectItemImage1);
  REFLECT(r, SelectItemImage2);
  REFLECT(r, SelectButtonOK);
  REFLECT(r, SelectItemImage1Base);
  REFLECT(r, SelectItemImage2Base);
  REFLECT(r, SelectItemName1);
  REFLECT(r, SelectItemName2);
  REFLECT(r, SelectItemPower1);
  REFLECT(r, SelectItemPower2);
  REFLECT(r, SelectItemSus1);
  REFLECT(r, SelectItemSus2);
  REFLECT(r, SelectBoxPrefab);
  REFLECT(r, SelectItemImage1Blood);
  REFLECT(r, SelectItemImage1BloodBack);
  REFLECT(r, SelectItemImage1BloodGas);
  REFLECT(r, SelectItemImage2Blood);
  REFLECT(r, SelectItemImage2BloodBack);
  REFLECT(r, SelectItemImage2BloodGas);
}

// The strings are the names the actions are registered under, separate from the method names, so
// renaming a method does not change them.
void RegisterSelectionActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("SelectItem", &G::SelectItem);
  reg.Action<G>("UnSelectItem", &G::UnSelectItem);
  reg.Action<G>("HandOpen", &G::HandOpen);
  reg.Action<G>("HandClose", &G::HandClose);
  reg.Action<G>("GoSelectOK", &G::GoSelectOK);
  reg.Action<G>("SelectOK", &G::SelectOK);
}
