// Particle emitters driven by a frame clock stepped by hand.
#include "platform/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene.h"
#include "platform/services.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class ParticlesTest : public ::testing::Test {
 protected:
  Services svc;
  Scene scene{svc};
  // PlayOnAwake has to be set before AwakeTree, because waking is what acts on it. The other
  // fields can wait until the test calls Play. The scene owns the object, so the reference lasts
  // as long as the fixture keeps it.
  ParticleEmitter& Make(bool playOnAwake = false) {
    GameObject& o = scene.Create("ParticleG");
    auto& e = o.Add<ParticleEmitter>();
    e.PlayOnAwake = playOnAwake;
    scene.AwakeTree(o);
    return e;
  }
  // No real time passes: each round gives the clock the same step and updates the components once,
  // so 60 frames make one second.
  void Frames(int n) {
    svc.clock.DeltaTime = kDt;
    for (int i = 0; i < n; ++i) scene.UpdateComponents();
  }
};

TEST_F(ParticlesTest, RateTimesDurationParticlesComeOutFirstOneAtOnce) {
  ParticleEmitter& e = Make();
  e.Rate = 1;
  e.Duration = 4;
  e.Lifetime = 10;
  e.MaxParticles = 100;
  e.Play();
  // The first particle appears in Play itself, before any frame has run.
  EXPECT_EQ(e.Live().size(), 1u);
  Frames(59);
  EXPECT_EQ(e.Live().size(), 1u);
  Frames(1);
  EXPECT_EQ(e.Live().size(), 2u);  // the second one at 1 s
  Frames(60 * 5);
  EXPECT_EQ(e.Live().size(), 4u);  // 0, 1, 2, 3 s: the duration ends at 4 s
  // Playing covers emission only: the four particles live for 10 s and are still there when it
  // ends.
  EXPECT_FALSE(e.IsPlaying());
}

TEST_F(ParticlesTest, NeverMoreThanMaxParticlesAlive) {
  ParticleEmitter& e = Make();
  e.Rate = 120;
  e.Duration = 2;
  e.Lifetime = 5;
  e.MaxParticles = 3;  // as a coin emitter for 300 G
  e.Burst = 10;
  e.Play();
  // The limit holds for the burst too: of the 10 asked for, 3 come out.
  EXPECT_EQ(e.Live().size(), 3u);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_LE(e.Live().size(), 3u);
  }
}

TEST_F(ParticlesTest, ParticlesCarryStartValuesMoveAndDieAtTheirLifetime) {
  ParticleEmitter& e = Make();
  e.StartColor = Color::Rgb255(191, 125, 102);
  e.StartSize = 35;
  e.Rate = 0;
  e.Burst = 2;
  e.Speed = 100;
  e.SpeedJitter = 0;
  e.Angle = 90;
  e.SpreadAngle = 0;
  e.Gravity = {0, -100};
  e.Lifetime = 1;
  e.Play();
  ASSERT_EQ(e.Live().size(), 2u);
  EXPECT_EQ(e.Live()[0].col, Color::Rgb255(191, 125, 102));
  EXPECT_EQ(e.Live()[0].size, 35.f);
  Frames(30);
  ASSERT_EQ(e.Live().size(), 2u);
  // Straight up at 100 units/s, slowed by gravity: about 100 t - 50 t^2.
  EXPECT_NEAR(e.Live()[0].pos.x, 0.f, 1e-3f);
  // At 0.5 s the formula gives 100 * 0.5 - 50 * 0.25 = 37.5. The tolerance of 1 leaves room for
  // moving in steps of a frame, which is slightly off the exact curve.
  EXPECT_NEAR(e.Live()[0].pos.y, 50 - 12.5f, 1.f);
  EXPECT_NEAR(e.Live()[0].vel.y, 50.f, 0.1f);
  Frames(30);
  // Together with the 30 frames above this makes 1 s, exactly the lifetime.
  EXPECT_TRUE(e.Live().empty());
}

TEST_F(ParticlesTest, SpreadAndSpeedJitterStayWithinTheirBounds) {
  ParticleEmitter& e = Make();
  e.Rate = 0;
  e.Burst = 50;
  e.MaxParticles = 50;
  e.Speed = 200;
  e.SpeedJitter = 0.25f;
  e.Angle = 90;
  e.SpreadAngle = 60;  // 60 to 120 degrees
  e.Play();
  ASSERT_EQ(e.Live().size(), 50u);
  for (const auto& p : e.Live()) {
    float speed = std::hypot(p.vel.x, p.vel.y);
    // A jitter of 0.25 allows a quarter of 200 either way, so 150 to 250, and the small margins
    // absorb float rounding.
    EXPECT_GE(speed, 150.f - 1e-2f);
    EXPECT_LE(speed, 250.f + 1e-2f);
    float deg = std::atan2(p.vel.y, p.vel.x) * 180.f / 3.14159265f;
    EXPECT_GE(deg, 60.f - 1e-3f);
    EXPECT_LE(deg, 120.f + 1e-3f);
  }
}

TEST_F(ParticlesTest, StopEndsEmissionButLetsLiveParticlesFinish) {
  ParticleEmitter& e = Make();
  e.Rate = 10;
  e.Duration = 5;
  e.Lifetime = 1;
  e.Play();
  Frames(30);
  size_t alive = e.Live().size();
  EXPECT_EQ(alive, 6u);  // 0, 0.1 ... 0.5 s
  e.Stop();
  Frames(1);
  EXPECT_EQ(e.Live().size(), alive);
  // The youngest particle came out at 0.5 s, just before Stop, so 61 frames outlast even its
  // lifetime of 1 s.
  Frames(60);
  EXPECT_TRUE(e.Live().empty());
  EXPECT_FALSE(e.IsPlaying());
}

TEST_F(ParticlesTest, PlayOnAwakeStartsWithTheObject) {
  ParticleEmitter& e = Make(true);
  EXPECT_TRUE(e.IsPlaying());
  ParticleEmitter& quiet = Make(false);
  EXPECT_FALSE(quiet.IsPlaying());
  Frames(10);
  EXPECT_TRUE(quiet.Live().empty());
}

}  // namespace
