#pragma once
// The run controller: the screens of the game and the course of a run, from the
// main menu through the working days to the end of a run. One class, split over
// several files by topic:
//   game_controller_startup.cpp    start-up, menu, run start, save and resume
//   game_controller_round.cpp      the day counter, working day, panel resets
//   game_controller_serving.cpp    the burger and the resolution of a serving
//   game_controller_effects.cpp    fade, colour, resize and blink sequences
//   game_controller_selection.cpp  picking two new ingredients
//   game_controller_kill.cpp       kills, karma saves, disposal, pick-up
//   game_controller_holiday.cpp    Sunday outings
//   game_controller_end.cpp        level-up, game over, round end, rank-in
// Each topic file also reflects the group of scene references and settings it
// uses (the groups are declared below); game_controller_reflect.cpp joins them.
// prefab_part.h names the children of templates the flows work on in each copy.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"
#include "platform/sequence.h"
#include "run/run_links.h"

class ComponentRegistry;
class Text;

// The modes the flows pass along, with what each means. A button or a script
// may pass them as plain numbers, so they stay ints at that boundary.
//   DayStart   how a day begins (RoundStart, WorkingDay, HolyDay):
//              NewRun   0  the first day of a new run: the first customers
//              Resumed  1  a resumed run: the saved day again, with its saved
//                          customers and Sunday offers, the day counter kept
//              NextDay  2  the day after the one just ended: the counter moves
//                          on, fresh customers, fresh Sunday offers
//   KillEnd    what AfterCustomerKill follows:
//              NoSave       0  no karma save: it waits out the kill animation
//              AfterSave    1  the karma-save pop-up's OK: it goes on at once
//   Offer      which of a Sunday place's two offers was taken (Action*Result):
//              First 0, Second 1
//   BlinkBase  what a flash of a served customer does to its base picture:
//              Clear hides it, White lights it
struct DayStart {
  static constexpr int NewRun = 0, Resumed = 1, NextDay = 2;
};
struct KillEnd {
  static constexpr int NoSave = 0, AfterSave = 1;
};
struct Offer {
  static constexpr int First = 0, Second = 1;
};
enum class BlinkBase { Clear, White };

// The references and settings a scene gives the run controller, one group per
// screen or topic; each group reflects itself in the topic file that uses it.
// The JSON keys are the field names.

// The screens, the shared pop-ups and the input blocker (startup).
struct ScreenRefs {
  ObjRef Script;  // the controllers' object: the status display, the designers, the sound
  ObjRef StatPlayer, StatGame;
  ObjRef CanvasMain;
  ObjRef Menu, Game, HighScore, Library, Setting;
  ObjRef Status, StoryAll, TutorialAll;
  ObjRef PopupLoad, PopupSave;
  ObjRef Message, MessageText;
  ObjRef TapBlock;
  ObjRef EventSystem;
  void Reflect(Reflector& r);
};

// The frame rate and the label colours (effects).
struct LookSettings {
  int FPS = 60;
  Color SusGreen, ExpBlue, GYellow, GCopper, GSilver;
  void Reflect(Reflector& r);
};

// The customer field, the hand panels and the pop-ups of a working day (round).
struct DayRefs {
  ObjRef CustomerField, CustomerFieldBack, CustomerFieldCollider, FieldBlock;
  ObjRef ButtonSave;
  ObjRef Button4Items, Button4Items1, Button4Items2, Button4Items3, Button4Items4;
  ObjRef Button6Items, Button6Items1, Button6Items2, Button6Items3, Button6Items4, Button6Items5,
      Button6Items6;
  ObjRef PopupHand, Hand, HandButton;
  ObjRef Buns1, Buns2;
  ObjRef PopupResultG, PopupDisposeItem, PopupGetItem, PopupLvUp, PopupGameOver, ButtonGoResult,
      TapButton, PopupSaveSus, PopupAction, PopupSelectAction, PopupRankIn;
  // The parts of each hand slot: its mask, the colour fill inside it, the
  // ingredient's picture, name, power and karma labels.
  ObjRef Button4Items1Mask, Button4Items1AllColor, Button4Items1ItemImage, Button4Items1Text,
      Button4Items1Power, Button4Items1Sus;
  ObjRef Button4Items2Mask, Button4Items2AllColor, Button4Items2ItemImage, Button4Items2Text,
      Button4Items2Power, Button4Items2Sus;
  ObjRef Button4Items3Mask, Button4Items3AllColor, Button4Items3ItemImage, Button4Items3Text,
      Button4Items3Power, Button4Items3Sus;
  ObjRef Button4Items4Mask, Button4Items4AllColor, Button4Items4ItemImage, Button4Items4Text,
      Button4Items4Power, Button4Items4Sus;
  void Reflect(Reflector& r);

  // Hand slot n (1 to 4; anything else gives slot 4) with its parts.
  struct HandSlot {
    ObjRef button, mask, fill, image, text, power, sus;
  };
  HandSlot Slot(int n) const;
};

// The two pick slots and their labels (selection).
struct SelectionRefs {
  ObjRef ButtonSelectItem, SelectItem1, SelectItem2, SelectItemImage1, SelectItemImage2,
      SelectButtonOK;
  ObjRef SelectItemImage1Base, SelectItemImage2Base;
  ObjRef SelectItemName1, SelectItemName2, SelectItemPower1, SelectItemPower2, SelectItemSus1,
      SelectItemSus2;
  ObjRef SelectBoxPrefab;
  // The blood a killed customer sheds in each slot.
  ObjRef SelectItemImage1Blood, SelectItemImage1BloodBack, SelectItemImage1BloodGas;
  ObjRef SelectItemImage2Blood, SelectItemImage2BloodBack, SelectItemImage2BloodGas;
  void Reflect(Reflector& r);
};

// The burger, the hearts and bars over the customers, the result pop-up (serving).
struct ServingRefs {
  ObjRef HeartPrefab, HPbarPrefab;
  ObjRef ParticleFeed, ParticleGas;
  ObjRef PopupResultGTextG, PopupResultGTextExp, PopupResultGTextSus, SusLine;
  // The burger animation (seconds).
  float Time1 = 0.6f, Time2 = 0.3f, Time4 = 0, Time5 = 0.8f, Time6 = 0.4f, Time7 = 1.0f;
  void Reflect(Reflector& r);
};

// The karma-save, dispose and pick-up pop-ups (kill).
struct KillRefs {
  ObjRef PopupSaveSusName1, PopupSaveSusName2, PopupSaveSusValue, SaveSusOKButton;
  ObjRef PopupDisposeText, PopupGetText;
  void Reflect(Reflector& r);
};

// The Sunday outing screen (holiday).
struct OutingRefs {
  ObjRef ButtonPolice, ButtonChurch, ButtonHome, ButtonMarket;
  ObjRef ActHito1, ActHito2, ActPlacePict, ActPlaceText, ActMessage, ActMessageText;
  ObjRef ActButtonPolice, ActButtonChurch, ActButtonHome, ActButtonMarket;
  // The offer labels.
  ObjRef PoliceCost1, PoliceReturn1, PoliceCost2, PoliceReturn2, ChurchReturn1, ChurchReturn2,
      HomeReturn1, HomeReturn2;
  ObjRef ButtonActionBack, ActionEndOK, ActionDispose, PopupActionSkipTapBlock;
  void Reflect(Reflector& r);
};

// The level-up and game-over pop-ups (end).
struct EndRefs {
  ObjRef PopupLvUpText, PopupLvUpSusText, LvUpOKButton;
  ObjRef PopupLvUpLevel;  // names the level reached
  ObjRef PopupGameOverText, PopupGameOverEndcard;
  void Reflect(Reflector& r);
};

// The state the flows keep between their steps. No scene sets it: it is not
// reflected, and it starts from these values when the scene loads.

// The run's tallies for the records, whether it was resumed, how it ends.
struct RunState {
  int MaxKill = 0, MaxCustomer = 0, MaxCustomerVictory = 0, MaxGetG = 0;
  int LoadStartedFlag = 0;
  int BadEndFlag = 0;
};

// One serving: what it earned, and the timing of its resolution (seconds),
// set again by every serving.
struct ServingState {
  int BeforeExp = 0, NowGetExp = 0, ExpDrawingFlag = 0;
  float BlinkTime = 0.8f, HeartTime = 0.3f, HPTime = 0.4f, MaTime = 0.2f, GTime = 1.0f,
        MaTime2 = 0.3f;
  int VictoryNum = 0, GetG = 0, NowGetG = 0, GetExp = 0;
  float GetSus = 0, VictoryPoint = 0;
  int RateColor = 0;
  float HpPoint = 0, ResultGetSus = 0;
};

// The boxes drawn round the two picks (tagged "Box1" and "Box2", the tag their
// control sends back to unpick).
struct PickBoxes {
  ObjRef Box1, Box2;
};

// The timing the confirmation of two picks hands on to what follows (seconds).
struct KillTimes {
  float MemoTime6 = 0.6f, MemoTime7 = 0.1f, MemoTill5Time = 0.3f;
};

class GameController : public ComponentT<GameController>, public RunLinks {
 public:
  static constexpr const char* kTypeName = "GameController";

  // What the scene gives.
  LookSettings look;
  ScreenRefs screens;
  DayRefs day;
  SelectionRefs selection;
  ServingRefs serving;
  KillRefs kill;
  OutingRefs outing;
  EndRefs ending;
  // What the flows keep.
  RunState runState;
  ServingState served;
  PickBoxes picks;
  KillTimes killTimes;

  // ---- Start-up, menu and run start ----
  void Awake() override;
  void Start() override;
  void GoMenu();
  void GameOpening();
  void GameStart();
  void NoLoadStart();
  void LoadStart();
  void SelectSave();
  void SaveEnd();
  void NotSaveContinue();
  void OpenSavePopup();  // the save button's own wiring: shows PopupSave
  void Quit();
  void MessageDraw(const std::string& Text);
  void Point(Text* TargetText);
  // The tap blocker: a screen-wide panel shown with the input event system off.
  void RaiseBlock();
  void LowerBlock();

  // ---- Working day and round flow ----
  void RoundStart(int Mode);  // Mode: a DayStart
  void WorkingDay(int Mode);
  void CustomerStart1();
  void CustomerStart2();
  void BeforeStartAnim();
  void CustomerDestroy();

  // ---- Ingredient selection ----
  void Select();
  void SelectStart();
  void SelectItem(const std::string& TagName);
  void UnSelectItem(const std::string& TagName);
  void HandOpen();
  void HandClose();
  void GoSelectOK();
  Co GoSelectOKCoroutine();
  void SelectOK();

  // ---- Serving and attack resolution ----
  void Feed(int ItemNum);
  void GoAttack();
  Co GoAttackCoroutine();
  void Attack();
  Co AttackCoroutine();
  void PopupResultGPopPop();
  void SkipExpDraw();

  // ---- Fade, colour and blink sequences ----
  Co TextFadeOutCoroutine(ObjRef ChangeObject, float Time);
  Co FadeOutCoroutine(ObjRef ChangeObject, float Time);
  Co TextColorChangeCoroutine(ObjRef ChangeObject, Color GoColor, float Time);
  Co ColorChangeCoroutine(ObjRef ChangeObject, Color GoColor, float Time);
  Co XYChangeCoroutine(ObjRef ChangeObject, float GoX, float GoY, float Time);
  Co Blink(ObjRef Customer, ObjRef Base, Color GOColor, float DelayTime, BlinkBase mode);
  void DestroyHeart();
  void DestroyG();

  // ---- Customer kill, karma save and disposal ----
  void BeforeDispose();
  // Image is a pick slot's picture, Base its base picture, Name, Power and Sus its labels.
  Co CustomerKill(ObjRef Image, ObjRef Base, ObjRef Name, ObjRef Power, ObjRef Sus, float Time2,
                  float Time3, float Time4);
  Co KillSaveSusOrNot();
  void KillSaveSus(const std::string& HumanName1, const std::string& HumanName2, float SaveSus1,
                   float SaveSus2);
  void AfterCustomerKill(int mode);  // mode: a KillEnd
  Co AfterCustomerKillCoroutine(int mode);
  void Dispose(int ItemNum);
  void DisposeOK();
  void DisposeCancel();
  void GetPickUp();

  // ---- Sunday outings ----
  void HolyDay(int Mode);  // Mode: a DayStart
  void HolyDaySelect();
  void ActionPolice();
  void ActionChurch();
  void ActionHome();
  void ActionMarket();
  // type: an Offer
  void ActionPoliceResult(int type);
  void ActionChurchResult(int type);
  void ActionHomeResult(int type);
  void ActionMarketResult(int type);
  void ActionMarketDispose();
  void ActionSerifSkip();

  // ---- Level-up, game over and rank-in ----
  void LevelUp();
  void CheckGameOver();
  void GameOver();
  void DaysEnd();
  void RoundEnd();
  int GetEndFine(const std::string& NowStoryKey);
  void EndCard(const std::string& EndMassage, int BDFlag, const std::string& EndKey);
  void RankInOrNot();
  void OpenRankIn();
  void GetHighScore();

  void Reflect(Reflector& r) override;
};

// Each topic file registers its own button actions; RegisterRunComponents calls them all.
void RegisterRunComponents(ComponentRegistry& reg);
void RegisterStartupActions(ComponentRegistry& reg);
void RegisterRoundActions(ComponentRegistry& reg);
void RegisterServingActions(ComponentRegistry& reg);
void RegisterSelectionActions(ComponentRegistry& reg);
void RegisterKillActions(ComponentRegistry& reg);
void RegisterHolidayActions(ComponentRegistry& reg);
void RegisterEndActions(ComponentRegistry& reg);
