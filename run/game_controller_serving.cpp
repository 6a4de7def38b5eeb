// The heart of a working day: the player taps a held ingredient, a burger is
// built from it on screen and served to every customer at once; each customer
// is satisfied or not, pays, and the result pop-up shows the gains.
#include <cmath>
#include <cstdlib>

#include "data/color_getter.h"
#include "platform/code_assets.h"
#include "platform/numeric.h"
#include "platform/particles.h"
#include "run/prefab_part.h"
#include "run/run_access.h"

namespace {
// The served slot shows the empty picture while the burger flies.
const CodePictures kServedSlotPicture("Item/", {"None"});
}  // namespace

using namespace run;

void GameController::Feed(int ItemNum) {
  RaiseBlock();
  day.ButtonSave->SetActive(false);
  SetText(screens.MessageText, "");
  for (ObjRef* r : {&day.Button4Items1, &day.Button4Items2, &day.Button4Items3, &day.Button4Items4})
    SetInteractable(*r, false);
  ::StatGame* st = Run(*this);
  ItemRecord* slot = st && ItemNum >= 1 && ItemNum <= 4 ? st->Slot(ItemNum) : nullptr;
  if (!slot) {
    // Only the four hand buttons call this, each with its own number; anything
    // else serves nothing and gives the hand back.
    Svc().log.Write("１～４以外のアイテム番号が送られています");
    for (ObjRef* r :
         {&day.Button4Items1, &day.Button4Items2, &day.Button4Items3, &day.Button4Items4})
      SetInteractable(*r, true);
    day.ButtonSave->SetActive(true);
    LowerBlock();
    return;
  }
  st->UseItemData = *slot;
  *slot = ItemRecord::None();
  st->UseItemNum = ItemNum;
  GoAttack();
  LowerBlock();
}

void GameController::GoAttack() { StartSequence(GoAttackCoroutine(), "GoAttackCoroutine"); }

Co GameController::GoAttackCoroutine() {
  // Step 0: the served slot becomes the patty between the buns.
  RaiseBlock();
  ::StatGame* st = Run(*this);
  if (!st) co_return;
  const int useNum = st->UseItemNum;
  const Color UseColor = ColorGetter::ToColor(st->UseItemData[3]);
  day.Buns1->SetActive(true);
  day.Buns2->SetActive(true);
  const DayRefs::HandSlot slot = day.Slot(useNum);
  const ObjRef UseWaku = slot.button;
  auto& tw = Svc().tweens;
  for (int n = 1; n <= 4; ++n) {
    if (n == useNum) continue;
    float x = (n == 1 || n == 3) ? -177.f : 177.f;
    if (GameObject* b = day.Slot(n).button.Get())
      tw.Move(b->Handle(), {x, -750, 0}, serving.Time1, Ease::Linear, Space::World);
  }
  if (GameObject* w = UseWaku.Get())
    tw.Move(w->Handle(), {0, -405, 0}, serving.Time1, Ease::Linear, Space::World);
  tw.Move(day.Buns1->Handle(), {0, -304, 0}, serving.Time1, Ease::Linear, Space::World);
  tw.Move(day.Buns2->Handle(), {0, -509, 0}, serving.Time1, Ease::Linear, Space::World);
  if (UseWaku.Get()) {
    for (const ObjRef* label : {&slot.power, &slot.text, &slot.sus})
      if (auto* t = label->As<Text>()) t->Value = "";
    if (auto* i = slot.image.As<Image>()) i->Sprite = kServedSlotPicture[0];
    const ObjRef fill = slot.fill;
    if (auto* i = fill.As<Image>()) i->Col = UseColor;
    StartSequence(XYChangeCoroutine(UseWaku, 175, 35, serving.Time2));
    StartSequence(XYChangeCoroutine(fill, 175, 35, serving.Time2));
    StartSequence(ColorChangeCoroutine(UseWaku, UseColor, serving.Time2));
  }
  co_await Wait(serving.Time4);

  // Step 1: the buns close in on the patty from where they are.
  tw.Move(day.Buns1->Handle(), {0, -360, 0}, serving.Time5, Ease::OutBack, Space::World);
  tw.Move(day.Buns2->Handle(), {0, -450, 0}, serving.Time5, Ease::OutBack, Space::World);
  co_await Wait(serving.Time5);

  // Step 2: steam.
  PlaySE(*this, "BansSteam");
  if (auto* gas = serving.ParticleGas.As<ParticleEmitter>()) gas->Play();
  co_await Wait(serving.Time6 * 0.25f);

  // Step 3: the burger flies at the customers.
  PlaySE(*this, "Burger");
  if (auto* feed = serving.ParticleFeed.As<ParticleEmitter>()) {
    feed->StartColor = UseColor;
    auto* lv = Lv(*this);
    feed->MaxParticles = 2 * (lv ? lv->CustomerNum : 10);
    feed->Play();
  }
  co_await Wait(serving.Time6 + serving.Time7);

  // Step 4.
  Attack();
  LowerBlock();
  co_await NextFrame();
}

void GameController::Attack() {
  RaiseBlock();
  StartSequence(AttackCoroutine(), "AttackCoroutine");
  LowerBlock();
}

namespace {
// The coins a satisfied customer pays out: a copper coin stands for 100 G up to
// 500 G, a silver one for 1000 G up to 5000 G, a gold one for 10000 G above.
void PlayCoins(GameObject* emitterObj, int NowGetG, const GameController& g) {
  auto* pe = emitterObj ? emitterObj->Get<ParticleEmitter>() : nullptr;
  if (!pe) return;
  pe->Rate = 1;
  pe->Duration = 4;
  pe->StartSize = 35;
  double n = NowGetG;
  if (NowGetG <= 500) {
    pe->MaxParticles = static_cast<int>(std::ceil(n / 100));
    pe->StartColor = Color::Rgb255(191, 125, 102);
  } else if (NowGetG <= 5000) {
    pe->MaxParticles = static_cast<int>(std::ceil(n / 1000));
    pe->StartColor = Color::Rgb255(216, 216, 216);
  } else if (NowGetG <= 50000) {
    pe->MaxParticles = static_cast<int>(std::ceil(n / 10000));
    pe->StartColor = g.look.GYellow;
  } else if (NowGetG <= 500000) {
    pe->MaxParticles = static_cast<int>(std::ceil(n / 100000 * 1.5));
    pe->Rate = 2;
    pe->StartColor = g.look.GYellow;
  } else {
    pe->MaxParticles = static_cast<int>(std::ceil(n / 1000000 * 2));
    pe->Rate = 2;
    pe->StartColor = g.look.GYellow;
  }
  pe->Play();
}
}  // namespace

Co GameController::AttackCoroutine() {
  // Step 0: every waiting customer is rated against the burger.
  ::StatGame* st = Run(*this);
  auto* lv = Lv(*this);
  if (!st || !lv) co_return;
  RaiseBlock();
  Scene& scene = GetScene();
  std::vector<GameObject*> Customers = scene.FindAllWithTag("Customer");
  const int UseItemPower = numeric::ParseInt(st->UseItemData[2]);
  const std::string UseItemColor = st->UseItemData[3];
  served.GetSus = numeric::ParseFloat(st->UseItemData[4]);
  served.VictoryNum = 0;
  served.GetG = 0;
  served.GetExp = 0;
  served.BlinkTime = 0.8f;
  served.HeartTime = 0.3f;
  served.HPTime = 0.4f;
  served.MaTime = 0.2f;
  served.GTime = 1.0f;
  served.MaTime2 = 0.3f;
  auto& tw = Svc().tweens;
  for (size_t i = 0; i < Customers.size(); ++i) {
    GameObject* c = Customers[i];
    auto* rec = c->Get<StatCustomer>();
    if (!rec) continue;
    runState.MaxCustomer += 1;
    const Color col = ColorGetter::ToColor(rec->Color);
    served.RateColor = lv->ColorCondition(UseItemColor, rec->Color);
    served.VictoryPoint = lv->VictoryCondition(UseItemPower, rec->Hp, served.RateColor);
    served.HpPoint = served.VictoryPoint > 0 ? 0.f : -served.VictoryPoint;

    // Flashes: the more the burger beats the customer, the more it flashes.
    const float s = static_cast<float>(i) * 0.0625f;
    const float B = served.BlinkTime;
    ObjRef cust(c);
    ObjRef base = rec->CustomerBase;  // its own base picture, bound on the template
    int flashes = 0;
    if (served.VictoryPoint >= 2) {
      flashes = 3;
    } else if (served.VictoryPoint >= 1.5f) {
      flashes = 2;
    } else if (served.VictoryPoint >= 0) {
      flashes = 1;
    }
    for (int k = 0; k < flashes; ++k) {
      StartSequence(Blink(cust, base, Color::Clear(), static_cast<float>(2 * k) * B / 6 + s,
                          BlinkBase::Clear));
      StartSequence(
          Blink(cust, base, col, static_cast<float>(2 * k + 1) * B / 6 + s, BlinkBase::White));
    }

    // The HP bar: a satisfied customer's bar empties, another keeps what is left.
    if (GameObject* tmpl = serving.HPbarPrefab.Get()) {
      GameObject& bar = scene.Instantiate(*tmpl, c);
      bar.Rect.LocalScale = {0, 0, 1};
      bar.Rect.LocalPosition = {0, 87, 0};
      tw.Scale(bar.Handle(), {1, 1, 1}, 0, Ease::Linear, B * 0.5f);
      if (GameObject* fill = PartOf(&bar)) {
        if (auto* img = fill->Get<Image>()) img->Col = look.ExpBlue;
        tw.Scale(fill->Handle(), {served.HpPoint, 1, 1}, served.HPTime, Ease::Linear, B * 0.5f);
      }
    }

    if (served.VictoryPoint >= 0) {
      served.VictoryNum += 1;
      if (GameObject* tmpl = serving.HeartPrefab.Get()) {
        GameObject& heart = scene.Instantiate(*tmpl, c);
        heart.Rect.LocalScale = {0, 0, 0};
        heart.Rect.LocalPosition = {0, 77, 0};
        tw.Scale(heart.Handle(), {5, 5, 1}, 0, Ease::Linear, B);
        tw.Move(heart.Handle(), {0, 87, 0}, served.HeartTime, Ease::OutElastic, Space::Local, B);
      }
      c->Tag = "Loser";
      rec->PointPower = UseItemPower - rec->Hp;
      rec->PointColor = static_cast<float>(served.RateColor);
      // Money in single precision, rounded halves to even.
      float pay = static_cast<float>(lv->VictoryDropG(rec->DropG, served.VictoryPoint)) *
                  static_cast<float>(st->ModifyG + 100) / 100.f;
      served.NowGetG = numeric::RoundToInt(pay);
      served.GetG += served.NowGetG;
      served.GetExp += lv->VictoryDropExp(rec->DropG, served.VictoryPoint);
      PlayCoins(rec->ParticleG.Get(), served.NowGetG, *this);
    } else {
      c->Tag = "Winner";
    }
  }
  runState.MaxCustomerVictory += served.VictoryNum;
  PlaySE(*this, "Heart");
  if (served.VictoryNum == 0) {
    served.BlinkTime = 0;
    served.HeartTime = 0;
    served.MaTime = 1;
    served.GTime = 0;
  }
  // Karma is added by every serving, satisfied or not, rounded up.
  served.ResultGetSus = static_cast<float>(
      std::ceil(static_cast<double>(served.GetSus) * (st->ModifySus + 100) / 100.0));
  co_await Wait(served.BlinkTime + served.HeartTime + served.MaTime + served.GTime / 10);

  // Step 1: the counters count up.
  PlaySE(*this, "GGetOne");
  auto* hud = Hud(*this);
  if (hud) hud->GUp(served.GetG);
  if (st->StatLv <= 14) {
    served.NowGetExp = served.GetExp;
    served.BeforeExp = st->StatExp;
    served.ExpDrawingFlag = 1;
    if (hud) hud->ExpUp(served.GetExp);
  }
  if (hud) hud->SusUp(served.ResultGetSus);
  // Summed wide: a resumed total near the top must not wrap.
  runState.MaxGetG = numeric::SaturateToInt(static_cast<double>(runState.MaxGetG) + served.GetG);
  st->ResultGetG = served.GetG;
  st->ResultGetExp = served.GetExp;
  st->ResultGetSus = served.ResultGetSus;
  co_await Wait(served.MaTime2 + served.GTime * 7 / 10);

  // Step 2.
  LowerBlock();
  PopupResultGPopPop();
  co_await NextFrame();
}

void GameController::PopupResultGPopPop() {
  day.TapButton->SetActive(false);
  PlaySE(*this, "GGet");
  day.PopupResultG->SetActive(true);
  day.Button4Items->SetActive(false);
  for (ObjRef* r : {&day.Button4Items1, &day.Button4Items2, &day.Button4Items3, &day.Button4Items4})
    (*r)->SetActive(true);
  ::StatGame* st = Run(*this);
  if (!st) return;
  int g = std::abs(st->ResultGetG);
  if (auto* t = serving.PopupResultGTextG.As<Text>()) {
    t->Value = std::to_string(g);
    t->Col = g > 0 ? look.GYellow : look.SusGreen;
  }
  if (auto* lv = Lv(*this))
    SetText(serving.PopupResultGTextExp, lv->StringGetExp(st->ResultGetExp));
  if (auto* t = serving.PopupResultGTextSus.As<Text>()) {
    t->Value = numeric::FloatText(st->ResultGetSus);
    t->Col = look.SusGreen;
  }
  serving.SusLine->SetActive(st->ResultGetSus > 0);
}

void GameController::SkipExpDraw() {
  if (served.ExpDrawingFlag != 1) return;
  if (auto* hud = Hud(*this)) hud->ExpSkip(served.NowGetExp, served.BeforeExp);
  Svc().log.Write("ExpSkip");
}

void ServingRefs::Reflect(Reflector& r) {
  REFLECT(r, HeartPrefab);
  REFLECT(r, HPbarPrefab);
  REFLECT(r, ParticleFeed);
  REFLECT(r, ParticleGas);
  REFLECT(r, PopupResultGTextG);
  REFLECT(r, PopupResultGTextExp);
  REFLECT(r, PopupResultGTextSus);
  REFLECT(r, SusLine);
  REFLECT(r, Time1);
  REFLECT(r, Time2);
  REFLECT(r, Time4);
  REFLECT(r, Time5);
  REFLECT(r, Time6);
  REFLECT(r, Time7);
}

void RegisterServingActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("Feed", &G::Feed);
  reg.Action<G>("SkipExpDraw", &G::SkipExpDraw);
}
