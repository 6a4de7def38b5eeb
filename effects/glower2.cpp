#include "effects/glower2.h"

#include <cstring>

#include "platform/game_object.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace {
// Reads a colour field by name from the components of an object, so the label
// needs no knowledge of the run controller's class.
class ColorFieldReader : public NullReflector {
 public:
  explicit ColorFieldReader(const char* name) : name_(name) {}
  void Field(const char* name, Color& v) override {
    if (!found && std::strcmp(name, name_) == 0) {
      value = v;
      found = true;
    }
  }
  using NullReflector::Field;
  Color value;
  bool found = false;

 private:
  const char* name_;
};
}  // namespace

Color Glower2::GYellow() const {
  if (GameObject* script = Script.Get()) {
    ColorFieldReader reader("GYellow");
    for (auto& c : script->Components()) {
      c->Reflect(reader);
      if (reader.found) return reader.value;
    }
  }
  return Color::Rgb255(255, 226, 129);  // the fixed money colour
}

void Glower2::Start() {
  if (GameObject* me = Myself.Get())
    if (auto* label = me->Get<Text>()) {
      label->Col = GYellow();
      MotoColor = label->Col;
    }
}

void Glower2::GlowRareType() {
  GameObject* me = Myself.Get();
  if (!me) return;
  float s = ColorChangeSpan;
  if (auto* shadow = me->Get<Shadow>()) shadow->SetEnabled(true);
  if (auto* label = me->Get<Text>()) {
    CusCol = MotoColor = label->Col;
    label->Col = {CusCol.r + s, CusCol.g + s, CusCol.b + s, 1};
  }
  Svc().tweens.Value(
      Object().Handle(), -s, s, kPeriod, [this](float v) { OnUpdateGlow(v); }, Ease::Linear, 0,
      Loop::PingPong);
}

void Glower2::OnUpdateGlow(float v) {
  GameObject* me = Myself.Get();
  if (!me) return;
  float s = ColorChangeSpan;
  if (auto* shadow = me->Get<Shadow>()) shadow->Col.a = (s + v) * 5 / (s * 20);
  // Taken from the colour the pulse began with on every step, so the label
  // drifts around its own colour and comes back to it.
  if (auto* label = me->Get<Text>()) label->Col = {CusCol.r + v, CusCol.g + v, CusCol.b + v, 1};
}

void Glower2::GlowRareTypeStop() {
  GameObject* me = Myself.Get();
  if (!me) return;
  if (auto* shadow = me->Get<Shadow>()) shadow->SetEnabled(false);
  if (auto* label = me->Get<Text>()) label->Col = GYellow();
  Svc().tweens.StopObject(me->Handle());
}

void Glower2::Reflect(Reflector& r) {
  REFLECT(r, Script);
  REFLECT(r, Myself);
  REFLECT(r, ColorChangeSpan);
  REFLECT(r, MotoColor);
  REFLECT(r, CusCol);
}
