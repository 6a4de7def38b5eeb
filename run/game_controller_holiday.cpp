// Sundays: no customers come; the player goes out to one of four places (the
// police box, the church, home, the black market), hears what the person there
// says, and takes one of the place's two offers. The offers are drawn once when
// the Sunday begins and belong to the run, so a resumed Sunday keeps them.
#include "platform/code_assets.h"
#include "platform/numeric.h"
#include "platform/tween.h"
#include "run/run_access.h"
#include "story/story_controller.h"

using namespace run;

namespace {

// One place: who is met there, what they say first, and what the message line asks.
struct Place {
  const char* face;
  const char* picture;
  const char* name;
  const char* greeting;
  const char* voice;
  const char* prompt;
};

constexpr Place kPolice{"Face/Police", "Place/Police",
                        "こうばん",    "なんの よう かね。\nいそがしいんだが…",
                        "SEVoiceMan",  "わいろコース を えらんでね"};
constexpr Place kChurch{"Face/Church",  "Place/Church",
                        "きょうかい",   "ようこそ。\nともに いのりましょう",
                        "SEVoiceWoman", "いのりコース を えらんでね"};
constexpr Place kHome{"Face/Morrel",           "Place/Home", "ホーム",
                      "しこみでも しようか。", "SEVoiceMan", "しこみコース を えらんでね"};
constexpr Place kMarket{"Face/Market", "Place/Market",
                        "やみいち",    "らっしゃい…。\nいま あるのは これだけだ。",
                        "SEVoiceOld",  "しょうひん を えらんでね"};

// The places' pictures and the player's own face, for the content check.
const CodePictures kPlacePictures("", {kPolice.face, kPolice.picture, kChurch.face, kChurch.picture,
                                       kHome.face, kHome.picture, kMarket.face, kMarket.picture});
const CodePictures kPlayerFace("Face/", {"Miyako"});

StoryController* Story(const GameController& g) { return OnScript<StoryController>(g); }

void SetPicture(const ObjRef& r, const std::string& sprite) {
  if (auto* i = r.As<Image>()) i->Sprite = sprite;
}

void SetLabel(const ObjRef& r, int value, const Color* col) {
  if (auto* t = r.As<Text>()) {
    t->Value = std::to_string(value);
    if (col) t->Col = *col;
  }
}

// The home's preparation of one number: the product in floating point, rounded
// to the nearest integer with halves to even.
int Prepared(const std::string& text, int percent) {
  return numeric::RoundToInt(numeric::ParseFloat(text) * static_cast<float>(percent) / 100.f);
}

}  // namespace

void GameController::HolyDay(int Mode) {
  ::StatGame* st = Run(*this);
  auto* hud = Hud(*this);
  if (!st) return;
  if (hud) hud->DrawAll();
  // A resumed Sunday keeps the offers it was saved with; any other draws new ones
  // and ends the blessing of the week before.
  if (Mode != DayStart::Resumed) {
    if (auto* lv = Lv(*this)) {
      st->PoliceCost1 = lv->ActPolice(0, 0);
      st->PoliceReturn1 = lv->ActPolice(1, 0);
      st->PoliceCost2 = lv->ActPolice(0, 1);
      st->PoliceReturn2 = lv->ActPolice(1, 1);
      st->ChurchReturn1 = lv->ActChurch(0);
      st->ChurchReturn2 = lv->ActChurch(1);
      st->HomeReturn1 = lv->ActHome(0);
      st->HomeReturn2 = lv->ActHome(1);
      auto market = [](const std::vector<std::string>& m, ItemRecord& item, int& cost) {
        if (m.size() < 6) return;
        item = ItemRecord(m[0], m[1], m[2], m[3], m[4]);
        cost = numeric::ParseInt(m[5]);
      };
      market(lv->ActMarket(), st->MarketItem1, st->MarketCost1);
      market(lv->ActMarket(), st->MarketItem2, st->MarketCost2);
    }
    st->ModifyG = 0;
    st->ModifySus = 0;
  }
  if (hud) hud->DrawModify();

  SetLabel(outing.PoliceCost1, st->PoliceCost1, &look.GYellow);
  SetLabel(outing.PoliceReturn1, st->PoliceReturn1, &look.ExpBlue);
  SetLabel(outing.PoliceCost2, st->PoliceCost2, &look.GYellow);
  SetLabel(outing.PoliceReturn2, st->PoliceReturn2, &look.ExpBlue);
  SetLabel(outing.ChurchReturn1, st->ChurchReturn1, &look.ExpBlue);
  SetLabel(outing.ChurchReturn2, st->ChurchReturn2, &look.GYellow);
  SetLabel(outing.HomeReturn1, st->HomeReturn1, &look.ExpBlue);
  SetLabel(outing.HomeReturn2, st->HomeReturn2, nullptr);  // keeps the scene's colour
  if (hud) {
    hud->DrawMarketItem(st->MarketItem1, st->MarketCost1, 0);
    hud->DrawMarketItem(st->MarketItem2, st->MarketCost2, 1);
  }

  // The hand can be looked at while choosing.
  day.PopupHand->SetActive(true);
  day.Hand->SetActive(false);
  day.HandButton->SetActive(true);
  outing.ActionDispose->SetActive(false);
  outing.ActionEndOK->SetActive(false);
  HolyDaySelect();
}

void GameController::HolyDaySelect() {
  if (auto* s = Story(*this)) s->SkipActionReadLine();
  MessageDraw("どこ に でかけますか？");
  day.PopupSelectAction->SetActive(true);
  for (ObjRef* r : {&outing.ActButtonPolice, &outing.ActButtonChurch, &outing.ActButtonHome,
                    &outing.ActButtonMarket})
    (*r)->SetActive(false);
  day.PopupAction->SetActive(false);
  SetText(outing.ActMessageText, "");
  auto* p = Player(*this);
  if (p && p->FlagTutorialFirstHolyday == 0) {
    // The tutorial's end makes them usable again.
    for (ObjRef* r : {&outing.ButtonPolice, &outing.ButtonChurch, &outing.ButtonHome,
                      &outing.ButtonMarket, &day.HandButton})
      SetInteractable(*r, false);
    if (auto* t = Tutorial(*this)) t->StartTutorial("FirstHolyday");
  }
}

// Going to a place: its person, picture and name, the greeting typed out, the
// place's offer panel, and the back control while nothing is taken.
static void Visit(GameController& g, const Place& place, ObjRef& panel) {
  g.outing.ButtonActionBack->SetActive(true);
  g.day.PopupSelectAction->SetActive(false);
  g.day.PopupAction->SetActive(true);
  panel->SetActive(true);
  SetPicture(g.outing.ActHito1, kPlayerFace[0]);
  SetPicture(g.outing.ActHito2, place.face);
  SetPicture(g.outing.ActPlacePict, place.picture);
  SetText(g.outing.ActPlaceText, place.name);
  g.outing.ActMessage->SetActive(true);
  if (auto* s = Story(g)) s->ActionReadLine(place.greeting, place.voice);
  g.MessageDraw(place.prompt);
}

void GameController::ActionPolice() { Visit(*this, kPolice, outing.ActButtonPolice); }
void GameController::ActionChurch() { Visit(*this, kChurch, outing.ActButtonChurch); }
void GameController::ActionHome() { Visit(*this, kHome, outing.ActButtonHome); }
void GameController::ActionMarket() { Visit(*this, kMarket, outing.ActButtonMarket); }

// What a taken offer does first: no way back, the greeting stops.
static void OfferTaken(GameController& g) {
  g.outing.ButtonActionBack->SetActive(false);
  if (auto* s = Story(g)) s->SkipActionReadLine();
}

// And last: the question is answered, the hand is put away, and one control
// finishes the outing.
static void OfferDone(GameController& g, ObjRef& next) {
  g.MessageDraw("");
  next->SetActive(true);
  g.day.Hand->SetActive(false);
  g.day.HandButton->SetActive(false);
}

void GameController::ActionPoliceResult(int type) {
  ::StatGame* st = Run(*this);
  if (!st) return;
  OfferTaken(*this);
  const int price = type == Offer::First ? st->PoliceCost1 : st->PoliceCost2;
  const int cut = type == Offer::First ? st->PoliceReturn1 : st->PoliceReturn2;
  if (auto* hud = Hud(*this)) {
    hud->GUp(-price);
    hud->SusUp(-static_cast<float>(cut));
  }
  outing.ActButtonPolice->SetActive(false);
  PlaySE(*this, "GGet");
  if (auto* s = Story(*this))
    s->ActionReadLine("オヤ おとしもの だね？\nあずかって おこう", "SEVoiceMan");
  OfferDone(*this, outing.ActionEndOK);
}

void GameController::ActionChurchResult(int type) {
  ::StatGame* st = Run(*this);
  if (!st) return;
  OfferTaken(*this);
  if (type == Offer::First) {
    st->ModifySus = -st->ChurchReturn1;
  } else {
    st->ModifyG = st->ChurchReturn2;
  }
  outing.ActButtonChurch->SetActive(false);
  if (auto* s = Story(*this))
    s->ActionReadLine(type == Offer::First ? "あなたの つみ が\nやわらぎます ように…"
                                           : "あなたの うりあげ が\nふえます ように…",
                      "SEVoiceWoman");
  PlaySE(*this, "SEMahouHoly");
  if (auto* hud = Hud(*this)) hud->DrawModify();
  OfferDone(*this, outing.ActionEndOK);
}

void GameController::ActionHomeResult(int type) {
  ::StatGame* st = Run(*this);
  if (!st) return;
  OfferTaken(*this);
  for (int k = 1; k <= 4; ++k) {
    ItemRecord& r = *st->Slot(k);
    if (r.Name() == "None") continue;
    if (type == Offer::Second) {
      r[2] = std::to_string(std::min(99, Prepared(r.Power(), 100 + st->HomeReturn2)));
    } else {
      r[4] = std::to_string(Prepared(r.Sus(), 100 - st->HomeReturn1));
    }
  }
  outing.ActButtonHome->SetActive(false);
  if (auto* s = Story(*this))
    s->ActionReadLine(
        type == Offer::Second ? "おいしく なれ。\nおいしく なれ。" : "きよく なれ。\nきよく なれ。",
        "SEVoiceMan");
  PlaySE(*this, "SEMahouHoly");
  OfferDone(*this, outing.ActionEndOK);
}

void GameController::ActionMarketResult(int type) {
  ::StatGame* st = Run(*this);
  if (!st) return;
  outing.ButtonActionBack->SetActive(false);
  st->Item5 = type == Offer::First ? st->MarketItem1 : st->MarketItem2;
  // Taken even when the money is short: the counter stops at 0.
  if (auto* hud = Hud(*this)) hud->GUp(-(type == Offer::First ? st->MarketCost1 : st->MarketCost2));
  outing.ActButtonMarket->SetActive(false);
  PlaySE(*this, "GGet");
  if (auto* s = Story(*this)) s->ActionReadLine("まいど……。", "SEVoiceOld");
  OfferDone(*this, outing.ActionDispose);
}

void GameController::ActionMarketDispose() {
  ::StatGame* st = Run(*this);
  if (!st) return;
  day.PopupAction->SetActive(false);
  ObjRef* slots[6] = {&day.Button6Items1, &day.Button6Items2, &day.Button6Items3,
                      &day.Button6Items4, &day.Button6Items5, &day.Button6Items6};
  for (int k = 0; k < 6; ++k) SetInteractable(*slots[k], !st->Slot(k + 1)->IsNone());
  if (auto* hud = Hud(*this)) hud->DrawItem6();
  day.Button6Items->SetActive(true);
  day.Button6Items6->SetActive(true);
  day.Button6Items5->SetActive(true);
  Svc().tweens.MoveY(day.Button6Items->Handle(), 0, 0.5f, Ease::Linear, Space::Local);
  SelectOK();
}

void GameController::ActionSerifSkip() {
  if (auto* s = Story(*this)) s->ActionReadLineSkip();
}

void OutingRefs::Reflect(Reflector& r) {
  REFLECT(r, ButtonPolice);
  REFLECT(r, ButtonChurch);
  REFLECT(r, ButtonHome);
  REFLECT(r, ButtonMarket);
  REFLECT(r, ActHito1);
  REFLECT(r, ActHito2);
  REFLECT(r, ActPlacePict);
  REFLECT(r, ActPlaceText);
  REFLECT(r, ActMessage);
  REFLECT(r, ActMessageText);
  REFLECT(r, ActButtonPolice);
  REFLECT(r, ActButtonChurch);
  REFLECT(r, ActButtonHome);
  REFLECT(r, ActButtonMarket);
  REFLECT(r, PoliceCost1);
  REFLECT(r, PoliceReturn1);
  REFLECT(r, PoliceCost2);
  REFLECT(r, PoliceReturn2);
  REFLECT(r, ChurchReturn1);
  REFLECT(r, ChurchReturn2);
  REFLECT(r, HomeReturn1);
  REFLECT(r, HomeReturn2);
  REFLECT(r, ButtonActionBack);
  REFLECT(r, ActionEndOK);
  REFLECT(r, ActionDispose);
  REFLECT(r, PopupActionSkipTapBlock);
}

void RegisterHolidayActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("HolyDaySelect", &G::HolyDaySelect);
  reg.Action<G>("ActionPolice", &G::ActionPolice);
  reg.Action<G>("ActionChurch", &G::ActionChurch);
  reg.Action<G>("ActionHome", &G::ActionHome);
  reg.Action<G>("ActionMarket", &G::ActionMarket);
  reg.Action<G>("ActionPoliceResult", &G::ActionPoliceResult);
  reg.Action<G>("ActionChurchResult", &G::ActionChurchResult);
  reg.Action<G>("ActionHomeResult", &G::ActionHomeResult);
  reg.Action<G>("ActionMarketResult", &G::ActionMarketResult);
  reg.Action<G>("ActionMarketDispose", &G::ActionMarketDispose);
  reg.Action<G>("ActionSerifSkip", &G::ActionSerifSkip);
}
