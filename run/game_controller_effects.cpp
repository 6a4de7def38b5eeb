// Fade, colour and blink sequences: one property of one object changed step by
// step at the frame rate (FPS), and the two clean-ups of the serving's effects.
#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "run/game_controller.h"

namespace {
// The stepping rule shared by the five changing sequences: N = Time x FPS steps
// of 1/N each while Count <= N, each followed by a wait of Time / FPS seconds
// (shorter than a frame for the usual times, so one frame), then the exact
// final value. `step` applies one step and reports whether the object lives.
template <class StepFn, class FinalFn>
Co StepSequence(GameController* self, float Time, StepFn step, FinalFn final) {
  float N = Time * static_cast<float>(self->look.FPS);
  for (int Count = 0; static_cast<float>(Count) <= N; ++Count) {
    if (!step(N)) co_return;
    co_await Wait(Time / static_cast<float>(self->look.FPS));
  }
  final();
  co_await NextFrame();
}
}  // namespace

Co GameController::TextFadeOutCoroutine(ObjRef ChangeObject, float Time) {
  return StepSequence(
      this, Time,
      [ChangeObject](float N) {
        auto* t = ChangeObject.As<Text>();
        if (!t) return false;
        t->Col.a -= 1.f / N;
        return true;
      },
      [ChangeObject] {
        if (auto* t = ChangeObject.As<Text>()) t->Col = Color::Clear();
      });
}

Co GameController::FadeOutCoroutine(ObjRef ChangeObject, float Time) {
  return StepSequence(
      this, Time,
      [ChangeObject](float N) {
        auto* i = ChangeObject.As<Image>();
        if (!i) return false;
        i->Col.a -= 1.f / N;
        return true;
      },
      [ChangeObject] {
        if (auto* i = ChangeObject.As<Image>()) i->Col = Color::Clear();
      });
}

namespace {
Color StepTowards(Color now, Color from, Color to, float N) {
  return {now.r + (to.r - from.r) / N, now.g + (to.g - from.g) / N, now.b + (to.b - from.b) / N,
          now.a + (to.a - from.a) / N};
}
}  // namespace

Co GameController::TextColorChangeCoroutine(ObjRef ChangeObject, Color GoColor, float Time) {
  auto* t0 = ChangeObject.As<Text>();
  Color MotoColor = t0 ? t0->Col : Color::Clear();
  return StepSequence(
      this, Time,
      [=](float N) {
        auto* t = ChangeObject.As<Text>();
        if (!t) return false;
        t->Col = StepTowards(t->Col, MotoColor, GoColor, N);
        return true;
      },
      [=] {
        if (auto* t = ChangeObject.As<Text>()) t->Col = GoColor;
      });
}

Co GameController::ColorChangeCoroutine(ObjRef ChangeObject, Color GoColor, float Time) {
  auto* i0 = ChangeObject.As<Image>();
  Color MotoColor = i0 ? i0->Col : Color::Clear();
  return StepSequence(
      this, Time,
      [=](float N) {
        auto* i = ChangeObject.As<Image>();
        if (!i) return false;
        i->Col = StepTowards(i->Col, MotoColor, GoColor, N);
        return true;
      },
      [=] {
        if (auto* i = ChangeObject.As<Image>()) i->Col = GoColor;
      });
}

Co GameController::XYChangeCoroutine(ObjRef ChangeObject, float GoX, float GoY, float Time) {
  Vec2 Moto = ChangeObject ? ChangeObject->Rect.Size : Vec2{};
  return StepSequence(
      this, Time,
      [=](float N) {
        GameObject* o = ChangeObject.Get();
        if (!o) return false;
        o->Rect.Size.x += (GoX - Moto.x) / N;
        o->Rect.Size.y += (GoY - Moto.y) / N;
        return true;
      },
      [=] {
        if (GameObject* o = ChangeObject.Get()) o->Rect.Size = {GoX, GoY};
      });
}

Co GameController::Blink(ObjRef Customer, ObjRef Base, Color GOColor, float DelayTime,
                         BlinkBase mode) {
  co_await Wait(DelayTime);
  if (auto* i = Customer.As<Image>()) i->Col = GOColor;
  if (auto* b = Base.As<Image>())
    b->Col = mode == BlinkBase::White ? Color::White() : Color::Clear();
  co_await NextFrame();
}

void GameController::DestroyHeart() {
  Scene& scene = GetScene();
  for (GameObject* o : scene.FindAllWithTag("Heart")) scene.Destroy(o);
}

void GameController::DestroyG() {
  Scene& scene = GetScene();
  for (GameObject* o : scene.FindAllWithTag("G")) scene.Destroy(o);
}

void LookSettings::Reflect(Reflector& r) {
  REFLECT(r, FPS);
  REFLECT(r, SusGreen);
  REFLECT(r, ExpBlue);
  REFLECT(r, GYellow);
  REFLECT(r, GCopper);
  REFLECT(r, GSilver);
}
