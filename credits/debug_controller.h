#pragma once
// The debug panel, offered only when the game was started with --debug: a
// button folds out a panel of shortcuts for testing and tuning from the scene.
// Each shortcut goes through the run's own operations, so the counters on
// screen and the stores stay in step.
#include "platform/component.h"
#include "platform/obj_ref.h"

class DebugController : public ComponentT<DebugController> {
 public:
  static constexpr const char* kTypeName = "DebugController";
  static constexpr int kMoney = 1000000, kKarma = 10, kExp = 100, kLateDay = 29;

  ObjRef DebugOpen, DebugAnyButton, DebugStart, DebugGup;
  ObjRef StatPlayer, Script;  // the player records' object and the controllers' (counters)

  void Start() override;
  void DebugButtonOpen();
  void DebugButtonClose();

  void DebugMoney();
  void DebugKarma();
  void DebugExp();
  // To the Saturday before the next Sunday (the coming day is a Sunday).
  void DebugBeforeSunday();
  void DebugDay29();
  void DebugLibraryAllOpen();

  void Reflect(Reflector& r) override;
};
