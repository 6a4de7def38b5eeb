#include "design/stat_customer.h"

#include "data/color_getter.h"
#include "platform/game_object.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace {
::Color Swung(::Color base, float by) { return {base.r + by, base.g + by, base.b + by, 1}; }
}  // namespace

void StatCustomer::Glow() {
  GameObject* target = Customer.Get();
  if (!target) return;
  float s = ColorChangeSpan;
  if (auto* shadow = target->Get<Shadow>()) shadow->SetEnabled(true);
  if (auto* image = target->Get<::Image>()) {
    CusCol = image->Col;
    image->Col = Swung(CusCol, -s * kGlowDepth);
  }
  Svc().tweens.Value(
      Object().Handle(), -s, s, kGlowPeriod, [this](float v) { OnUpdateGlow(v); }, Ease::Linear, 0,
      Loop::PingPong);
}

void StatCustomer::OnUpdateGlow(float v) {
  GameObject* target = Customer.Get();
  if (!target) return;
  float s = ColorChangeSpan;
  if (auto* shadow = target->Get<Shadow>()) shadow->Col.a = (s + v) * 5 / (s * 20);
  // Each step is taken from the colour the pulse began with, never from the
  // step before: the picture darkens and brightens around its own colour and
  // is exactly that colour at the middle of every swing.
  if (auto* image = target->Get<::Image>()) image->Col = Swung(CusCol, v * kGlowDepth);
}

::Color StatCustomer::OwnColor() const {
  if (auto c = ColorGetter::ToColorOrNull(Color)) return *c;
  // A record without a colour (never made by the game): the picture's, at least.
  if (GameObject* o = Customer.Get())
    if (auto* image = o->Get<::Image>()) return image->Col;
  return ::Color::White();
}

void StatCustomer::Reflect(Reflector& r) {
  REFLECT(r, Id);
  REFLECT(r, Name);
  REFLECT(r, Image);
  REFLECT(r, Hp);
  REFLECT(r, CoreColor);
  REFLECT(r, Color);
  REFLECT(r, DropG);
  r.Field("DropItem", DropItem.Span());
  r.Field("DropMeat", DropMeat.Span());
  REFLECT(r, SaveSus);
  REFLECT(r, Rarerity);
  REFLECT(r, LvAppear);
  REFLECT(r, LvDisAppear);
  REFLECT(r, PointPower);
  REFLECT(r, PointColor);
  REFLECT(r, Customer);
  REFLECT(r, CustomerBase);
  REFLECT(r, CusCol);
  REFLECT(r, ColorChangeSpan);
  REFLECT(r, ParticleG);
}
