#pragma once
// The status display of the game screen: money, karma (a number and a bar of 32
// cells), experience (a bar), level, day and weekday, the weekly blessing marks,
// and the ingredient panels. It also owns the counting animations through which
// money, karma and experience change during play; each raises its own tap
// blocker and switches input off while it counts.
#include <cstdint>
#include <memory>

#include "data/item_record.h"
#include "data/links.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"
#include "platform/sequence.h"
#include "platform/tween.h"

class Image;
class Shadow;
class StatGame;
class Text;

class StatGameController : public ComponentT<StatGameController>, public StatusLink {
 public:
  static constexpr const char* kTypeName = "StatGameController";

  // Scale of the bars: the karma bar is 320 units at 100 karma in 32 cells of
  // 10 units; the experience bar 720 units at 100 percent in 72 cells.
  static constexpr float kSusCell = 3.125f;
  static constexpr float kSusBarWidth = 320;
  static constexpr float kSusBarHeight = 70;
  static constexpr float kExpCell = 1.388889f;
  static constexpr float kExpBarWidth = 720;
  static constexpr float kExpBarHeight = 25;
  static constexpr int kMaxG = 99999999;
  static constexpr float kStepWait = 0.05f;    // one step of the money and karma counts
  static constexpr float kExpDrawTime = 0.5f;  // the whole experience bar movement
  static constexpr float kSusDanger = 90;      // above this the karma display turns red
  // The karma colour above 90: a deep, pure red, plainly redder than the normal
  // karma colour. The pulse lifts the bar from it by kSusPulseLift times the
  // pulse value (0 to ColorChangeSpan) and back: at the top a bright red, still
  // without the green and blue of the normal colour.
  static constexpr Color kSusDangerRed = {0.69f, 0, 0, 1};
  static constexpr Color kSusPulseLift = {0.62f, 0.28f, 0.14f, 0};

  // ---- Status counters ----
  ObjRef Script;    // the controller object itself (tag "Script")
  ObjRef StatGame;  // the run state's object
  ObjRef TapBlockSus, TapBlockG, TapBlockExp;
  ObjRef BarSus, BarSusOb;  // the karma bar (the fill grows from its left end) and its frame
  ObjRef BarExp, BarExpOb;  // the experience bar and its frame
  ObjRef ObjectSus;         // the karma icon that turns red above 90
  ObjRef TextG, TextLv, TextDays, TextSus;
  Color SusCol, GCol;
  float ColorChangeSpan = 0.5f;
  int SusGlowFlag = 0;
  ObjRef ModifyYaSus, ModifyYaG;
  ObjRef Youbi;
  int SusGlowCount = 0;
  ObjRef EventSystem;
  SeqId Routine;  // the experience count in progress, so that a tap can cut it short

  // ---- Ingredient panels ----
  ObjRef Item4_1Image, Item4_1Text, Item4_1Power, Item4_1Sus;
  ObjRef Item4_2Image, Item4_2Text, Item4_2Power, Item4_2Sus;
  ObjRef Item4_3Image, Item4_3Text, Item4_3Power, Item4_3Sus;
  ObjRef Item4_4Image, Item4_4Text, Item4_4Power, Item4_4Sus;
  ObjRef Item6_1Image, Item6_1Text, Item6_1Power, Item6_1Sus;
  ObjRef Item6_2Image, Item6_2Text, Item6_2Power, Item6_2Sus;
  ObjRef Item6_3Image, Item6_3Text, Item6_3Power, Item6_3Sus;
  ObjRef Item6_4Image, Item6_4Text, Item6_4Power, Item6_4Sus;
  ObjRef Item6_5Image, Item6_5Text, Item6_5Power, Item6_5Sus;
  ObjRef Item6_6Image, Item6_6Text, Item6_6Power, Item6_6Sus;
  ObjRef SelectItemItem1Image, SelectItemItem1Power, SelectItemItem1Sus;
  ObjRef SelectItemItem2Image, SelectItemItem2Power, SelectItemItem2Sus;
  ObjRef SelectItemItem3Image, SelectItemItem3Power, SelectItemItem3Sus;
  ObjRef SelectItemItem4Image, SelectItemItem4Power, SelectItemItem4Sus;
  ObjRef DisPoseImage, DisPoseText, DisPosePower, DisPoseSus;
  ObjRef GetImage, GetText, GetPower, GetSus;
  ObjRef MarketPict1, MarketName1, MarketPower1, MarketSus1, MarketCost1;
  ObjRef MarketPict2, MarketName2, MarketPower2, MarketSus2, MarketCost2;

  void Start() override;
  void Update() override;

  // Redraws from the run state.
  void DrawG();
  void DrawSusNum();
  void DrawSus();
  void DrawSus2(float AnimeSus);
  void DrawExp();
  // Every counter at once, as the run state holds it (a new day, a resume).
  void DrawAll();
  void DrawExp2(float AnimeExp);
  void DrawLv();
  void DrawDays();
  void DrawYoubi();
  void DrawModify();

  // Counted changes (StatusLink: other folders call these through the scene).
  void GUp(int Count) override;
  Co GUpCoroutine(int Count);
  void SusUp(float Count) override;
  Co SusUpCoroutine(float Count);
  void ExpUp(int Count) override;
  Co ExpUpCoroutine(int Count);
  void ExpSkip(int PlusExp, int BeforeExp);
  void LvUp(int Count) override;
  void DaysUp(int Count) override;

  // The karma pulse above 90.
  void SusGlow();
  Co SusGlowStop();
  void OnUpdateSusGlow(float NextPoint);

  void Point(Text* TargetText);

  // One panel slot from one record; UseName may be null (panels without a name).
  void DrowItemAll(const ItemRecord& UseItem, Text* UsePower, Text* UseSus, Text* UseName,
                   Image* UseImage);
  void DrawItem4();
  void DrawItem6();
  void DrawItemSelectItem4();
  void DrawDisposeItem(const ItemRecord& DisposeItem);
  void DrawGetItem(const ItemRecord& GetItem);
  void DrawMarketItem(const ItemRecord& MarketItem, int cost, int waku);

  // Width in units of a bar drawn in whole cells (single precision throughout).
  static float CellWidth(float value, float cell, float fullWidth);
  // The money count's step for what is left to count.
  static int64_t GStep(int64_t remaining);

  void Reflect(Reflector& r) override;

 private:
  ::StatGame& Run();
  Image* BarSusImage() const;
  Shadow* BarSusShadow() const;
  Image* BarExpImage() const;
  void InputOn(bool on);
  struct Palette {
    Color SusGreen, ExpBlue, GYellow;
  };
  Palette Colors() const;
  std::shared_ptr<::StatGame> orphanRun_;  // stands in when the scene has no run state
  TweenId susPulse_;                       // the karma pulse's tween (a field clear may end it)
  Color susBarCol_;                        // the bar's own colour, given back when the pulse ends
  bool susBarColKept_ = false;
};
