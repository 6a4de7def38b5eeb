// Tweens on a clock stepped by hand: curves, moves, scalings, shakes, value
// tweens with delays and looping, stopping, and callbacks that change the
// tween service under its feet.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/scene.h"
#include "platform/services.h"

namespace {

constexpr float kDt = 1.f / 60.f;

const Ease kAllEases[] = {
    Ease::Linear,    Ease::InQuad,      Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic,  Ease::InSine,     Ease::OutSine,      Ease::InOutSine,
    Ease::InExpo,    Ease::OutExpo,     Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,
    Ease::OutBounce, Ease::InOutBounce,
};

float MaxOver(Ease e) {
  float m = -1e9f;
  for (int i = 0; i <= 10000; ++i) m = std::max(m, Evaluate(e, static_cast<float>(i) / 10000.f));
  return m;
}

TEST(EaseCurves, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousThere) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    // Just inside the ends the formula itself must already be close: an end
    // value that only the clamp provides would jump there.
    EXPECT_NEAR(Evaluate(e, 1e-3f), 0.f, 0.02f);
    EXPECT_NEAR(Evaluate(e, 1 - 1e-3f), 1.f, 0.02f);
    // Outside 0..1 the curve holds its ends.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.f);
  }
}

TEST(EaseCurves, InIsTheMirrorOfOutAndInOutMeetsInTheMiddle) {
  struct Family {
    Ease in, out, inOut;
  } families[] = {
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(static_cast<int>(f.in));
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f})
      EXPECT_NEAR(Evaluate(f.in, t), 1 - Evaluate(f.out, 1 - t), 1e-5f);
    EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(Evaluate(f.inOut, t), 1 - Evaluate(f.inOut, 1 - t), 1e-5f);
  }
}

TEST(EaseCurves, ShapesOfBackElasticAndBounce) {
  // Out-back overshoots by about 10 % with the usual 1.70158.
  EXPECT_NEAR(MaxOver(Ease::OutBack), 1.0998f, 0.001f);
  // Out-elastic with period 0.3: the sine's crest at t = 0.15 gives 1 + 2^-1.5;
  // with the decay the highest point comes a little earlier (t = 0.1347, where
  // tan of the phase = 2 pi / (0.3 * 10 ln 2)) at 1.3732.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.15f), 1.3536f, 0.001f);
  EXPECT_NEAR(MaxOver(Ease::OutElastic), 1.3732f, 0.001f);
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.3f), 1 - std::pow(2.f, -3.f),
              0.001f);  // a full period on
  // Out-bounce touches 1 at the first bounce and falls back.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f);
  EXPECT_LE(MaxOver(Ease::OutBounce), 1.f + 1e-6f);
  // The plain power curves rise steadily.
  for (Ease e : {Ease::InQuad, Ease::OutCubic, Ease::InOutSine, Ease::OutExpo}) {
    float prev = 0;
    for (int i = 1; i <= 100; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / 100.f);
      EXPECT_GE(v, prev);
      prev = v;
    }
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
}

class TweenTest : public ::testing::Test {
 protected:
  Services svc;
  Scene scene{svc};
  Tweens& tw = svc.tweens;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) tw.Tick(kDt);
  }
  GameObject& Make(const char* name, Vec3 pos = {}, GameObject* parent = nullptr) {
    GameObject& o = scene.Create(name, parent);
    o.Rect.LocalPosition = pos;
    return o;
  }
};

TEST_F(TweenTest, WorldMoveReachesTargetThroughAScaledParent) {
  GameObject& parent = Make("Parent", {100, 100, 0});
  parent.Rect.LocalScale = {2, 2, 1};
  GameObject& o = Make("Box", {10, 0, 0}, &parent);  // world (120, 100)
  tw.Move(o.Handle(), {320, -100, 0}, 1.f);
  Frames(30);
  EXPECT_NEAR(o.WorldPosition().x, 220, 0.01f);
  EXPECT_NEAR(o.WorldPosition().y, 0, 0.01f);
  Frames(30);
  EXPECT_FLOAT_EQ(o.WorldPosition().x, 320);
  EXPECT_FLOAT_EQ(o.WorldPosition().y, -100);
  EXPECT_FLOAT_EQ(o.Rect.LocalPosition.x, 110);  // local = (world - parent) / scale
  EXPECT_EQ(tw.Count(), 0u);
}

TEST_F(TweenTest, LocalMoveAndMoveYLandExactly) {
  GameObject& parent = Make("Parent", {500, 0, 0});
  GameObject& o = Make("Panel", {0, 0, 0}, &parent);
  tw.Move(o.Handle(), {10, 20, 0}, 0.5f, Ease::OutBack, Space::Local);
  Frames(30);
  EXPECT_EQ(o.Rect.LocalPosition, (Vec3{10, 20, 0}));
  tw.MoveY(o.Handle(), -300, 0.25f);
  Frames(15);
  EXPECT_EQ(o.Rect.LocalPosition, (Vec3{10, -300, 0}));
}

TEST_F(TweenTest, NewMoveReplacesTheRunningMoveFromWhereItIs) {
  GameObject& o = Make("Bun");
  TweenId first = tw.Move(o.Handle(), {0, -600, 0}, 1.f);
  Frames(30);  // halfway: y = -300
  TweenId second = tw.Move(o.Handle(), {0, -360, 0}, 0.5f, Ease::Linear);
  EXPECT_FALSE(tw.IsRunning(first));
  EXPECT_TRUE(tw.IsRunning(second));
  EXPECT_EQ(tw.Count(), 1u);
  Frames(15);  // halfway of the second move, which starts from -300
  EXPECT_NEAR(o.WorldPosition().y, -330, 0.01f);
  Frames(15);
  EXPECT_FLOAT_EQ(o.WorldPosition().y, -360);
  Frames(60);  // the first move never comes back
  EXPECT_FLOAT_EQ(o.WorldPosition().y, -360);
}

TEST_F(TweenTest, ScaleReplacesScaleButRunsBesideAMove) {
  GameObject& o = Make("Heart");
  o.Rect.LocalScale = {0, 0, 0};
  tw.Scale(o.Handle(), {9, 9, 9}, 2.f);
  tw.Move(o.Handle(), {0, 87, 0}, 0.5f, Ease::OutElastic, Space::Local);
  tw.Scale(o.Handle(), {5, 5, 5}, 0.f, Ease::Linear, 0.4f);
  EXPECT_EQ(tw.Count(), 2u);
  Frames(23);
  EXPECT_EQ(o.Rect.LocalScale, (Vec3{0, 0, 0}));  // the delay of 0.4 s is not over
  Frames(1);
  EXPECT_EQ(o.Rect.LocalScale, (Vec3{5, 5, 5}));  // duration 0 lands at once
  Frames(10);
  EXPECT_EQ(o.Rect.LocalPosition, (Vec3{0, 87, 0}));
  EXPECT_EQ(tw.Count(), 0u);
}

TEST_F(TweenTest, ZeroDurationLandsInTheNextTick) {
  GameObject& o = Make("Bar");
  tw.Scale(o.Handle(), {0.25f, 1, 1}, 0.f);
  EXPECT_EQ(o.Rect.LocalScale, (Vec3{1, 1, 1}));  // nothing happens before a tick
  Frames(1);
  EXPECT_EQ(o.Rect.LocalScale, (Vec3{0.25f, 1, 1}));
  std::vector<float> seen;
  tw.Value({}, 3, 7, 0.f, [&](float v) { seen.push_back(v); });
  Frames(3);
  EXPECT_EQ(seen, (std::vector<float>{7}));
}

TEST_F(TweenTest, ValueTweenCallsEveryFrameAfterItsDelayAndEndsOnTheEndValue) {
  std::vector<float> seen;
  TweenId id = tw.Value(
      {}, 0, 10, 0.1f, [&](float v) { seen.push_back(v); }, Ease::Linear, 0.05f);
  Frames(2);
  EXPECT_TRUE(seen.empty());  // inside the delay
  Frames(20);
  ASSERT_EQ(seen.size(), 7u);  // frames at 0.05 .. 0.15 s
  EXPECT_NEAR(seen[0], 0.f, 1e-3f);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 10.f);
  EXPECT_FALSE(tw.IsRunning(id));
}

TEST_F(TweenTest, PingPongSwingsBackAndForthAndRestartJumpsBack) {
  GameObject& o = Make("Glow");
  float pp = -1, rs = -1;
  tw.Value(
      o.Handle(), 0, 1, 1.f, [&](float v) { pp = v; }, Ease::Linear, 0, Loop::PingPong);
  tw.Value(
      o.Handle(), 0, 1, 1.f, [&](float v) { rs = v; }, Ease::Linear, 0, Loop::Restart);
  Frames(60);
  EXPECT_NEAR(pp, 1.f, 1e-4f);
  EXPECT_NEAR(rs, 1.f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(pp, 0.5f, 1e-3f);  // on the way back
  EXPECT_NEAR(rs, 0.5f, 1e-3f);  // started over
  float before = pp;
  Frames(1);
  EXPECT_LT(pp, before);
  Frames(29);
  EXPECT_NEAR(pp, 0.f, 1e-3f);
  Frames(15);
  EXPECT_NEAR(pp, 0.25f, 1e-3f);  // forward again
  Frames(600);
  EXPECT_EQ(tw.Count(), 2u);  // loops run until stopped
  tw.StopObject(o.Handle());
  EXPECT_EQ(tw.Count(), 0u);
}

TEST_F(TweenTest, StopObjectStopsOnlyThatObjectAndClearAllStopsEverything) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  int aCalls = 0, bCalls = 0, freeCalls = 0;
  tw.Move(a.Handle(), {100, 0, 0}, 1.f);
  tw.Value(a.Handle(), 0, 1, 1.f, [&](float) { ++aCalls; });
  tw.Value(b.Handle(), 0, 1, 1.f, [&](float) { ++bCalls; });
  TweenId unowned = tw.Value({}, 0, 1, 1.f, [&](float) { ++freeCalls; });
  Frames(6);
  tw.StopObject(a.Handle());
  float ax = a.WorldPosition().x;
  Frames(6);
  EXPECT_EQ(a.WorldPosition().x, ax);
  EXPECT_EQ(aCalls, 6);
  EXPECT_EQ(bCalls, 12);
  EXPECT_TRUE(tw.IsRunning(unowned));
  tw.ClearAll();
  Frames(6);
  EXPECT_EQ(bCalls, 12);
  EXPECT_EQ(freeCalls, 12);
  EXPECT_EQ(tw.Count(), 0u);
  tw.Stop(unowned);  // stopping what is gone is harmless
}

TEST_F(TweenTest, CallbacksMayStopTweensDestroyObjectsAndStartTweens) {
  GameObject& victim = Make("Victim");
  GameObject& self = Make("Self");
  GameObject& mover = Make("Mover");
  int selfCalls = 0, lateCalls = 0;
  bool started = false;
  // 1: destroys an object that has its own tweens, and its own owner later.
  tw.Value(self.Handle(), 0, 1, 1.f, [&](float) {
    ++selfCalls;
    if (selfCalls == 1) scene.Destroy(&victim);
    if (selfCalls == 3) scene.Destroy(&self);
  });
  tw.Move(victim.Handle(), {500, 0, 0}, 1.f);
  // 2: starts a tween from inside a tick; it begins with the next tick.
  tw.Value({}, 0, 1, 1.f, [&](float) {
    if (!started) {
      started = true;
      tw.Value({}, 0, 1, 0.f, [&](float) { ++lateCalls; });
      EXPECT_EQ(lateCalls, 0);
    }
  });
  Frames(1);
  EXPECT_EQ(lateCalls, 0);
  Frames(1);
  EXPECT_EQ(lateCalls, 1);
  Frames(2);
  EXPECT_EQ(selfCalls, 3);  // its owner is gone: no further calls
  // 3: a callback that clears everything, itself included, mid-tick.
  tw.Move(mover.Handle(), {0, 100, 0}, 1.f);
  TweenId clearer = tw.Value({}, 0, 1, 1.f, [&](float) { tw.ClearAll(); });
  tw.Move(mover.Handle(), {0, 200, 0}, 1.f);  // after the clearer in the list
  Frames(1);
  EXPECT_FALSE(tw.IsRunning(clearer));
  EXPECT_EQ(tw.Count(), 0u);
  EXPECT_EQ(mover.WorldPosition().y, 0.f);  // it was cleared before its turn
  scene.FlushDestroyed();
}

TEST_F(TweenTest, ACallbackThatThrowsEndsOnlyItsOwnTween) {
  svc.log.SetEcho(false);
  int calls = 0;
  tw.Value({}, 0, 1, 1.f, [](float) { throw std::runtime_error("bad number"); });
  TweenId other = tw.Value({}, 0, 1, 1.f, [&](float) { ++calls; });
  Frames(3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(tw.Count(), 1u);
  EXPECT_TRUE(tw.IsRunning(other));
  EXPECT_TRUE(svc.log.Contains("tween update failed: bad number"));
  tw.Stop(other);
  EXPECT_EQ(tw.Count(), 0u);  // the service still erases after the failure
}

TEST_F(TweenTest, ATweenOfADestroyedObjectEndsSilently) {
  GameObject& o = Make("Customer");
  GameObject& child = Make("HPbar", {}, &o);
  tw.Scale(child.Handle(), {0.5f, 1, 1}, 1.f);
  tw.Move(o.Handle(), {0, -500, 0}, 1.f);
  Frames(10);
  scene.Destroy(&o);
  Frames(10);
  EXPECT_EQ(tw.Count(), 0u);
  EXPECT_FALSE(tw.Move(o.Handle(), {0, 0, 0}, 1.f).id != 0);  // nothing to move any more
}

TEST_F(TweenTest, ShakeJittersWithinItsAmountAndComesBackToRest) {
  GameObject& o = Make("Picture", {40, -20, 3});
  tw.Shake(o.Handle(), {5, 5}, 0.4f);
  bool moved = false;
  for (int i = 0; i < 23; ++i) {
    Frames(1);
    Vec3 p = o.Rect.LocalPosition;
    EXPECT_LE(std::fabs(p.x - 40), 5.f);
    EXPECT_LE(std::fabs(p.y + 20), 5.f);
    EXPECT_EQ(p.z, 3.f);
    moved = moved || p.x != 40 || p.y != -20;
  }
  EXPECT_TRUE(moved);
  Frames(1);
  EXPECT_EQ(o.Rect.LocalPosition, (Vec3{40, -20, 3}));
  EXPECT_EQ(tw.Count(), 0u);
  // Stopped half way, the picture goes back to rest as well.
  tw.Shake(o.Handle(), {50, 50}, 1.f);
  Frames(10);
  tw.StopObject(o.Handle());
  EXPECT_EQ(o.Rect.LocalPosition, (Vec3{40, -20, 3}));
}

TEST_F(TweenTest, ShakeFollowsTheGameSeed) {
  auto run = [](uint64_t seed) {
    Services s;
    s.random.Seed(seed);
    Scene sc(s);
    GameObject& o = sc.Create("P");
    s.tweens.Shake(o.Handle(), {5, 5}, 0.5f);
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) {
      s.tweens.Tick(kDt);
      xs.push_back(o.Rect.LocalPosition.x);
    }
    return xs;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

}  // namespace
