#include "design/stat_customer.h"

#include "platform/game_object.h"
#include "platform/services.h"
#include "platform/widgets.h"

void StatCustomer::Glow() {
  GameObject* target = Customer.Get();
  if (!target) return;
  float s = ColorChangeSpan;
  if (auto* shadow = target->Get<Shadow>()) shadow->SetEnabled(true);
  if (auto* image = target->Get<::Image>()) {
    CusCol = image->Col;
    image->Col = {CusCol.r - s, CusCol.g - s, CusCol.b - s, 1};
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
  // Added to whatever colour the picture has now, on every step of the swing.
  if (auto* image = target->Get<::Image>()) {
    float add = v * 8 / 5;
    image->Col = {image->Col.r + add, image->Col.g + add, image->Col.b + add, 1};
  }
}

void StatCustomer::Reflect(Reflector& r) {
  r.Field("Id", Id);
  r.Field("Name", Name);
  r.Field("Image", Image);
  r.Field("Hp", Hp);
  r.Field("CoreColor", CoreColor);
  r.Field("Color", Color);
  r.Field("DropG", DropG);
  r.Field("DropItem", DropItem.Span());
  r.Field("DropMeat", DropMeat.Span());
  r.Field("SaveSus", SaveSus);
  r.Field("Rarerity", Rarerity);
  r.Field("LvAppear", LvAppear);
  r.Field("LvDisAppear", LvDisAppear);
  r.Field("PointPower", PointPower);
  r.Field("PointColor", PointColor);
  r.Ref("Customer", Customer);
  r.Field("CusCol", CusCol);
  r.Field("ColorChangeSpan", ColorChangeSpan);
  r.Ref("ParticleG", ParticleG);
}
