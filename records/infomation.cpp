#include "records/infomation.h"

#include "design/stat_customer.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "records/stat_player.h"
#include "sound/sound_controller.h"

void Infomation::OpenInfo() {
  auto* player = StatPlayer.As<::StatPlayer>();
  auto* customer = Self ? Self->Get<StatCustomer>() : nullptr;
  if (player && customer) player->Infomation(customer->Id);
}

void Infomation::SountOpenInfo() {
  if (auto* sound = Script.As<SoundController>()) sound->ButtonOpenInfo();
}

void Infomation::Glow() {
  GameObject* me = Self.Get();
  if (!me) return;
  // A second tap on the same figure restarts the pulse from its own colour.
  GlowOff();
  float s = ColorChangeSpan;
  if (auto* shadow = me->Get<Shadow>()) {
    shadowWasOn_ = shadow->Enabled();
    shadow->SetEnabled(true);
  }
  if (auto* image = me->Get<Image>()) {
    CusCol = image->Col;
    image->Col = {CusCol.r - s, CusCol.g - s, CusCol.b - s, 1};
  }
  glowing_ = true;
  tween_ = Svc().tweens.Value(
      Object().Handle(), -s, s, kGlowPeriod, [this](float v) { OnUpdateGlow(v); }, Ease::Linear, 0,
      Loop::PingPong);
}

void Infomation::OnUpdateGlow(float p) {
  GameObject* me = Self.Get();
  if (!me) return;
  float s = ColorChangeSpan;
  if (auto* shadow = me->Get<Shadow>()) shadow->Col.a = (s + p) * 5 / (s * 20);
  if (p <= s)
    if (auto* image = me->Get<Image>()) {
      float add = p * 8 / 5;
      image->Col = {image->Col.r + add, image->Col.g + add, image->Col.b + add, 1};
    }
}

void Infomation::GlowOff() {
  GameObject* me = Self.Get();
  if (!me) return;
  if (!glowing_) {
    if (auto* shadow = me->Get<Shadow>()) shadow->SetEnabled(false);
    return;
  }
  if (auto* shadow = me->Get<Shadow>()) shadow->SetEnabled(shadowWasOn_);
  // The pulse ends with the highlight: left running it would keep shifting the
  // figure's colour with no glow around it, and the figure must show its own
  // colour again.
  Svc().tweens.Stop(tween_);
  if (auto* image = me->Get<Image>()) image->Col = CusCol;
  glowing_ = false;
}

void Infomation::Reflect(Reflector& r) {
  REFLECT(r, Self);
  REFLECT(r, StatPlayer);
  REFLECT(r, Script);
  REFLECT(r, CusCol);
  REFLECT(r, ColorChangeSpan);
  REFLECT(r, CoreColor);
  REFLECT(r, Color);
  REFLECT_OPTIONAL(r, ParticleG);
}
