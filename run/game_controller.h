#pragma once
// The run controller: the screens of the game and the course of a run, from the
// main menu through the working days to the end of a run. One class, split over
// several files by topic (start-up and menu here; the day, the serving, the
// selection, the kills, Sundays and the end of a run in their own files).
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"

class ComponentRegistry;
class Text;

class GameController : public ComponentT<GameController> {
 public:
  static constexpr const char* kTypeName = "GameController";

  // ---- Start-up, menu and run start ----
  int FPS = 60;
  ObjRef StatPlayer, StatGame;
  int MaxKill = 0, MaxCustomer = 0, MaxCustomerVictory = 0, MaxGetG = 0;
  int LoadStartedFlag = 0;
  ObjRef CanvasMain;
  ObjRef Menu, Game, HighScore, Library, Setting;
  ObjRef TapBlock;
  ObjRef EventSystem;
  // Fixed colours, set when the component starts.
  Color SusGreen, ExpBlue, GYellow, GCopper, GSilver;

  void Awake() override;
  void Start() override;
  void GoMenu();
  void GameOpening();
  void Quit();
  void Point(Text* TargetText);

  // The tap blocker: a screen-wide panel shown with the input event system off.
  void RaiseBlock();
  void LowerBlock();

  // ---- Working day and round flow ----
  void BeforeStartAnim();
  void CustomerDestroy();

  void Reflect(Reflector& r) override;
};

void RegisterRunComponents(ComponentRegistry& reg);
