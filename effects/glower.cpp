/*
 * Checks a button on each Update and keeps a looping shadow-alpha tween going while it can be
 * pressed. GlowFlag lets Glow start that tween once; GlowStop clears the flag, so the next
 * pressable Update starts afresh.
 */
#include "effects/glower.h"

#include "platform/game_object.h"
#include "platform/services.h"
#include "platform/widgets.h"

void Glower::Update() {
  GameObject* me = Myself.Get();
  if (!me) return;
  Button* button = me->Get<Button>();
  bool pressable = button && button->Enabled() && button->Interactable;
  if (GlowFlag == 0 && pressable) Glow();
  // Runs on every Update while unpressable, not only on the change, so GlowStop must stay harmless
  // when repeated.
  if (!pressable) GlowStop();
}

void Glower::Glow() {
  GlowFlag = 1;
  GameObject* me = Myself.Get();
  if (!me) return;
  if (auto* shadow = me->Get<Shadow>()) shadow->SetEnabled(true);
  Svc().tweens.Value(
      Object().Handle(), 0, kTop, kPeriod, [this](float a) { OnUpdateGlow(a); }, Ease::Linear, 0,
      Loop::PingPong);
}

void Glower::OnUpdateGlow(float NextA) {
  if (GameObject* me = Myself.Get())
    if (auto* shadow = me->Get<Shadow>()) shadow->Col.a = NextA;
}

void Glower::GlowStop() {
  GlowFlag = 0;
  // The shadow stays on with its last alpha.
  if (GameObject* me = Myself.Get()) Svc().tweens.StopObject(me->Handle());
}

void Glower::Reflect(Reflector& r) {
  REFLECT(r, Myself);
  REFLECT(r, GlowFlag);
}
