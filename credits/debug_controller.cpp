/*
 * Shows or folds the debug panel and runs its shortcuts on the current run. Script leads to the
 * StatusLink that moves the counters; StatPlayer leads to the player records and from there to the
 * StatGame. A lookup that finds nothing gives null, and the shortcut then does nothing.
 */
#include "credits/debug_controller.h"

#include "data/links.h"
#include "data/stat_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "records/stat_player.h"

namespace {
StatusLink* Status(const DebugController& d) { return LinkOn<StatusLink>(d.Script.Get()); }
StatPlayer* Player(const DebugController& d) { return d.StatPlayer.As<::StatPlayer>(); }
StatGame* Run(const DebugController& d) {
  ::StatPlayer* p = Player(d);
  return p ? p->StatGame.As<StatGame>() : nullptr;
}
// Moves the day counter on by `days` through the counters' own step.
void DaysForward(const DebugController& d, int days) {
  // Days only go forward: on day 30 the jump to day 29 gives -1 and is dropped.
  if (days <= 0) return;
  if (StatusLink* s = Status(d)) s->DaysUp(days);
}
}  // namespace

void DebugController::Start() {
  // Players never see it: without --debug the whole panel stays folded away.
  const bool on = Svc().debug;
  if (DebugOpen) DebugOpen->SetActive(on);
  if (DebugAnyButton) DebugAnyButton->SetActive(false);
}

void DebugController::DebugButtonOpen() {
  if (!Svc().debug) return;
  if (DebugAnyButton) DebugAnyButton->SetActive(true);
  if (DebugOpen) DebugOpen->SetActive(false);
}

void DebugController::DebugButtonClose() {
  if (DebugAnyButton) DebugAnyButton->SetActive(false);
  if (DebugOpen) DebugOpen->SetActive(Svc().debug);
}

void DebugController::DebugMoney() {
  if (StatusLink* s = Status(*this)) s->GUp(kMoney);
}

void DebugController::DebugKarma() {
  if (StatusLink* s = Status(*this)) s->SusUp(kKarma);
}

void DebugController::DebugExp() {
  if (StatusLink* s = Status(*this)) s->ExpUp(kExp);
}

// Day 10 gives 10 / 7 * 7 + 6 = 13, a move of 3 days. Day 13 is itself the target and moves 0;
// Sunday 14 aims at 20.
void DebugController::DebugBeforeSunday() {
  StatGame* run = Run(*this);
  if (!run) return;
  // Sundays are the days that are multiples of seven.
  int saturday = (run->StatDays / 7) * 7 + 6;
  // Keeps the target below MaxDays: with MaxDays 30, day 29 aims at 34, is cut to 29 and stays
  // put.
  if (saturday >= run->MaxDays) saturday = run->MaxDays - 1;
  DaysForward(*this, saturday - run->StatDays);
}

void DebugController::DebugDay29() {
  if (StatGame* run = Run(*this)) DaysForward(*this, kLateDay - run->StatDays);
}

void DebugController::DebugLibraryAllOpen() {
  if (::StatPlayer* p = Player(*this)) {
    p->LoadCustomerList();
    p->LibraryAllOpen();
  }
}

void DebugController::Reflect(Reflector& r) {
  REFLECT(r, DebugOpen);
  REFLECT(r, DebugAnyButton);
  REFLECT_OPTIONAL(r, DebugStart);
  REFLECT_OPTIONAL(r, DebugGup);
  REFLECT(r, StatPlayer);
  REFLECT(r, Script);
}
