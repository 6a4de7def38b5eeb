// The status counters: redraws, the counting animations of money, karma and
// experience, level and day steps, and the karma pulse above 90.
#include "hud/stat_game_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "data/links.h"
#include "data/stat_game.h"
#include "design/lv_design_controller.h"
#include "platform/code_assets.h"
#include "platform/game_object.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace {
const CodePictures kYoubiPictures("Stat/", {"you_sun", "you_mon", "you_tue", "you_wed", "you_thu",
                                            "you_fri", "you_sat"});
// The counters write numbers, signed.
const CodeCharacters kCounterCharacters("0123456789-");

Text* Label(const ObjRef& r) { return r.As<Text>(); }
Image* Picture(const ObjRef& r) { return r.As<Image>(); }
// A scene may leave a piece unbound on purpose (null): then there is nothing to do.
void Show(const ObjRef& r, bool on) {
  if (GameObject* o = r.Get()) o->SetActive(on);
}
void SetSize(const ObjRef& r, Vec2 size) {
  if (GameObject* o = r.Get()) o->Rect.Size = size;
}
}  // namespace

::StatGame& StatGameController::Run() {
  if (auto* g = StatGame.As<::StatGame>()) return *g;
  if (auto* g = GetScene().FindComponent<::StatGame>()) return *g;
  if (!orphanRun_) {
    Svc().log.Write("StatGameController: no run state (StatGame) in the scene");
    orphanRun_ = std::make_shared<::StatGame>();
  }
  return *orphanRun_;
}

StatGameController::Palette StatGameController::Colors() const {
  if (const auto* run = LinkOn<PaletteLink>(Script.Get())) {
    const LabelPalette p = run->LabelColors();
    return {p.SusGreen, p.ExpBlue, p.GYellow};
  }
  // A screen without the run controller (previews, small test scenes) uses the
  // same fixed colours the run controller sets when it starts.
  return {{1, 0.1764706f, 0.22745098f, 1},
          {0.09411765f, 1, 0.5882353f, 1},
          {1, 0.8862745f, 0.5058824f, 1}};
}

// The scene puts the fill's picture and glow on BarSus itself; a bar whose frame
// object carries them works too.
Image* StatGameController::BarSusImage() const {
  if (auto* im = BarSus.As<Image>()) return im;
  return BarSusOb.As<Image>();
}
Shadow* StatGameController::BarSusShadow() const {
  if (auto* sh = BarSus.As<Shadow>()) return sh;
  return BarSusOb.As<Shadow>();
}
Image* StatGameController::BarExpImage() const {
  if (auto* im = BarExp.As<Image>()) return im;
  return BarExpOb.As<Image>();
}

void StatGameController::InputOn(bool on) {
  if (auto* es = EventSystem.As<::EventSystem>()) es->SetEnabled(on);
}

float StatGameController::CellWidth(float value, float cell, float fullWidth) {
  float e = std::fmod(value, cell);
  float s = value - e;
  if (s > 100.f) return fullWidth;
  if (s <= 0.f) return 0.f;
  return 10.f * std::ceil(s / cell);
}

int64_t StatGameController::GStep(int64_t remaining) {
  if (remaining > 9999999) return 10000000;
  if (remaining > 999999) return 1000000;
  if (remaining > 99999) return 100000;
  if (remaining > 9999) return 10000;
  if (remaining >= 1000) return 1000;
  if (remaining >= 100) return 100;
  if (remaining >= 10) return 10;
  return 1;
}

void StatGameController::Start() {
  const ObjRef* labels[] = {
      &TextG,
      &SelectItemItem1Power,
      &SelectItemItem2Power,
      &SelectItemItem3Power,
      &SelectItemItem4Power,
      &SelectItemItem1Sus,
      &SelectItemItem2Sus,
      &SelectItemItem3Sus,
      &SelectItemItem4Sus,
      &TextLv,
      &TextDays,
      &TextSus,
      &Item4_1Text,
      &Item4_1Power,
      &Item4_1Sus,
      &Item4_2Text,
      &Item4_2Power,
      &Item4_2Sus,
      &Item4_3Text,
      &Item4_3Power,
      &Item4_3Sus,
      &Item4_4Text,
      &Item4_4Power,
      &Item4_4Sus,
      &Item6_1Text,
      &Item6_1Power,
      &Item6_1Sus,
      &Item6_2Text,
      &Item6_2Power,
      &Item6_2Sus,
      &Item6_3Text,
      &Item6_3Power,
      &Item6_3Sus,
      &Item6_4Text,
      &Item6_4Power,
      &Item6_4Sus,
      &Item6_5Text,
      &Item6_5Power,
      &Item6_5Sus,
      &Item6_6Text,
      &Item6_6Power,
      &Item6_6Sus,
      &DisPoseText,
      &DisPosePower,
      &DisPoseSus,
      &GetText,
      &GetPower,
      &GetSus,
      &MarketName1,
      &MarketPower1,
      &MarketSus1,
      &MarketCost1,
      &MarketName2,
      &MarketPower2,
      &MarketSus2,
      &MarketCost2,
  };
  static_assert(std::size(labels) == 56);
  for (const ObjRef* r : labels) Point(Label(*r));  // a label the scene leaves unbound is skipped
}

void StatGameController::Point(Text* TargetText) {
  if (TargetText) TargetText->PointFilter = true;
}

// ---- Redraws ----

void StatGameController::DrawG() {
  GCol = Colors().GYellow;
  if (Text* t = Label(TextG)) {
    t->Value = std::to_string(Run().StatG);
    t->Col = GCol;
  }
}

void StatGameController::DrawSusNum() {
  if (Text* t = Label(TextSus)) t->Value = std::to_string(numeric::FloorToInt(Run().StatSus));
}

void StatGameController::DrawSus() {
  SetSize(BarSus, {CellWidth(Run().StatSus, kSusCell, kSusBarWidth), kSusBarHeight});
}

void StatGameController::DrawSus2(float AnimeSus) {
  SetSize(BarSus, {AnimeSus * kSusBarWidth / 100.f, kSusBarHeight});
}

void StatGameController::DrawAll() {
  DrawSus();
  DrawSusNum();
  DrawG();
  DrawLv();
  DrawDays();
  DrawExp();
}

void StatGameController::DrawExp() {
  if (Image* im = BarExpImage()) im->Col = Color::White();
  SetSize(BarExp,
          {CellWidth(static_cast<float>(Run().StatExp), kExpCell, kExpBarWidth), kExpBarHeight});
}

void StatGameController::DrawExp2(float AnimeExp) {
  if (Image* im = BarExpImage()) im->Col = Color::White();
  SetSize(BarExp, {AnimeExp * kExpBarWidth / 100.f, kExpBarHeight});
}

void StatGameController::DrawLv() {
  if (Text* t = Label(TextLv)) t->Value = std::to_string(Run().StatLv);
}

void StatGameController::DrawDays() {
  if (Text* t = Label(TextDays)) t->Value = std::to_string(Run().StatDays);
}

void StatGameController::DrawYoubi() {
  // Day 0 is a Sunday; a negative counter (never written by the game) still
  // picks a weekday instead of reading outside the table.
  int d = Run().StatDays % 7;
  if (d < 0) d += 7;
  if (Image* im = Picture(Youbi)) im->Sprite = kYoubiPictures[static_cast<size_t>(d)];
}

void StatGameController::DrawModify() {
  Palette c = Colors();
  if (Image* im = Picture(ModifyYaG)) im->Col = c.GYellow;
  if (Image* im = Picture(ModifyYaSus)) im->Col = c.ExpBlue;
  const ::StatGame& run = Run();
  if (run.ModifyG != 0 && run.ModifySus != 0) {
    Svc().log.Write("SusとG両方修正は出来ません　両方表示しません");
  } else if (run.ModifyG != 0) {
    Show(ModifyYaG, true);
    Show(ModifyYaSus, false);
  } else if (run.ModifySus != 0) {
    Show(ModifyYaSus, true);
    Show(ModifyYaG, false);
  } else {
    Show(ModifyYaG, false);
    Show(ModifyYaSus, false);
  }
}

// ---- Counting animations ----

void StatGameController::GUp(int Count) { StartSequence(GUpCoroutine(Count), "GUpCoroutine"); }

Co StatGameController::GUpCoroutine(int Count) {
  Show(TapBlockG, true);
  InputOn(false);
  // 64 bits: the walk may step past either bound before it is clamped.
  int64_t v = Run().StatG;
  const int64_t sign = Count < 0 ? -1 : 1;
  int64_t remaining = sign * static_cast<int64_t>(Count);
  while (remaining > 0) {
    int64_t step = GStep(remaining);
    v += sign * step;
    if (v < 0 || v > kMaxG) {
      Run().StatG = v < 0 ? 0 : kMaxG;
      DrawG();
      break;
    }
    Run().StatG = static_cast<int>(v);
    DrawG();
    co_await Wait(kStepWait);
    remaining -= step;
  }
  Show(TapBlockG, false);
  InputOn(true);
}

void StatGameController::SusUp(float Count) {
  StartSequence(SusUpCoroutine(Count), "SusUpCoroutine");
}

Co StatGameController::SusUpCoroutine(float Count) {
  Show(TapBlockSus, true);
  InputOn(false);
  // Whatever the karma or the gain (infinite, NaN, far out of range), the walk
  // is at most the meter's length and ends on a karma inside it.
  float v = Run().StatSus;
  if (!(v >= 0)) v = 0;  // NaN too
  if (v > 100) v = 100;
  if (std::isnan(Count)) Count = 0;
  const float goal = std::clamp(v + Count, 0.f, 100.f);
  Count = goal - v;
  const float n = std::fabs(Count / kSusCell);
  float b = v - std::fmod(v, kSusCell);  // the cell boundary at or below v
  for (int k = 1; static_cast<float>(k) <= n; ++k) {
    b += Count < 0 ? -kSusCell : kSusCell;
    DrawSus2(b);
    DrawSusNum();  // still the old karma: the run state changes at the end
    if (b < 0 || b > 100) break;
    co_await Wait(kStepWait);
  }
  Run().StatSus = goal;
  DrawSus();
  DrawSusNum();
  Show(TapBlockSus, false);
  InputOn(true);
}

void StatGameController::ExpUp(int Count) {
  Routine = StartSequence(ExpUpCoroutine(Count), "ExpUpCoroutine");
}

Co StatGameController::ExpUpCoroutine(int Count) {
  Show(TapBlockExp, true);
  InputOn(false);
  const int v = Run().StatExp;
  int64_t goal = static_cast<int64_t>(v) + Count;
  if (goal < 0) goal = 0;
  if (goal > 100) {
    goal = 100;
    // 64 bits: a counter far outside the bar must not wrap the difference.
    Count = static_cast<int>(std::max<int64_t>(INT32_MIN, 100 - static_cast<int64_t>(v)));
  }
  const float n = std::fabs(static_cast<float>(Count) / kExpCell);
  const float fv = static_cast<float>(v);
  float b = fv - std::fmod(fv, kExpCell);
  for (int k = 1; static_cast<float>(k) <= n; ++k) {
    b += Count < 0 ? -kExpCell : kExpCell;
    DrawExp2(b);
    if (b < 0 || b > 100) break;
    co_await Wait(kExpDrawTime / n);  // the whole movement takes about half a second
  }
  Run().StatExp = static_cast<int>(goal);
  DrawExp();
  Show(TapBlockExp, false);
  InputOn(true);
}

void StatGameController::ExpSkip(int PlusExp, int BeforeExp) {
  ::StatGame& run = Run();
  if (run.StatLv >= LvDesignController::kLastLevel) return;
  Svc().seq.Stop(Routine);
  Routine = {};
  // Not limited to 100: the level-up that follows reads the whole gain.
  run.StatExp = PlusExp + BeforeExp;
  DrawExp();
  Show(TapBlockExp, false);
  InputOn(true);
}

void StatGameController::LvUp(int Count) {
  Run().StatLv += Count;
  LvDesignController* lv = Script.As<LvDesignController>();
  if (!lv) lv = GetScene().FindComponent<LvDesignController>();
  if (lv)
    lv->GetLvDesignData();
  else
    Svc().log.Write("LvUp: no level design (LvDesignController) in the scene");
  DrawLv();
}

void StatGameController::DaysUp(int Count) {
  Run().StatDays += Count;
  DrawDays();
}

// ---- The karma danger check and pulse ----

void StatGameController::Update() {
  if (SusGlowCount < INT_MAX) ++SusGlowCount;  // it only has to stay at 1 or more
  if (SusGlowCount < 1) return;
  Image* icon = Picture(ObjectSus);
  if (Run().StatSus > kSusDanger) {
    SusCol = kSusDangerRed;
    if (icon) icon->Col = SusCol;
    // A field clear between days ends every tween, this one too: it starts again.
    if (SusGlowFlag == 0 || !Svc().tweens.IsRunning(susPulse_)) SusGlow();
  } else {
    if (SusGlowFlag == 1) StartSequence(SusGlowStop(), "SusGlowStop");
    SusCol = Colors().SusGreen;
    if (icon) icon->Col = SusCol;
  }
}

void StatGameController::SusGlow() {
  SusGlowFlag = 1;
  if (Shadow* sh = BarSusShadow()) {
    sh->SetEnabled(true);
    sh->Col = SusCol;
  }
  if (Image* im = BarSusImage(); im && !susBarColKept_) {
    susBarCol_ = im->Col;
    susBarColKept_ = true;
  }
  Svc().tweens.Stop(susPulse_);
  susPulse_ = Svc().tweens.Value(
      Object().Handle(), 0, ColorChangeSpan, 1.f, [this](float v) { OnUpdateSusGlow(v); },
      Ease::Linear, 0, Loop::PingPong);
}

void StatGameController::OnUpdateSusGlow(float NextPoint) {
  if (Shadow* sh = BarSusShadow()) sh->Col.a = NextPoint;
  // Every step is taken from the karma colour, never from the step before, so
  // the bar brightens and comes back to red instead of running to white.
  if (Image* im = BarSusImage()) {
    const float v = NextPoint;
    im->Col = {SusCol.r + kSusPulseLift.r * v, SusCol.g + kSusPulseLift.g * v,
               SusCol.b + kSusPulseLift.b * v, 1};
  }
}

Co StatGameController::SusGlowStop() {
  if (Shadow* sh = BarSusShadow()) sh->SetEnabled(false);
  if (Image* im = BarSusImage(); im && susBarColKept_) im->Col = susBarCol_;
  Svc().tweens.StopObject(Object().Handle());
  co_await Wait(0.01f);
  SusGlowFlag = 0;
}
