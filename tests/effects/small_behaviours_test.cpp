// Blinking, following a blinker and the occasional push of a floating object,
// on a clock stepped by hand at 1/64 s (an exact binary step, so that whole
// seconds fall on frames 64, 128, ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/blink_child.h"
#include "effects/blinker.h"
#include "effects/floater.h"
#include "platform/game.h"
#include "platform/physics.h"
#include "platform/platform_components.h"
#include "platform/widgets.h"

namespace {

constexpr float kDt = 1.f / 64.f;

struct SmallGame {
  Game game{GameOptions{}};
  SmallGame() {
    game.Svc().log.SetEcho(false);
    RegisterPlatformComponents(game.Svc().registry);
  }
  Scene& S() { return game.GetScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game.Frame(kDt);
  }
  // A blinker on its own object, blinking `target`'s image.
  Blinker& MakeBlinker(GameObject& target, float interval = 1.f) {
    GameObject& o = S().Create("Blink");
    auto& b = o.Add<Blinker>();
    b.Target = ObjRef(&target);
    b.interval = interval;
    S().AwakeTree(o);
    return b;
  }
  GameObject& ImageObject(const char* name, Color col, const char* tag = "Untagged") {
    GameObject& o = S().Create(name);
    o.Tag = tag;
    o.Add<Image>().Col = col;
    S().AwakeTree(o);
    return o;
  }
};

// The alpha of `img` after every frame from 1 to `frames`.
std::vector<float> Alphas(SmallGame& g, const Image& img, int frames) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    g.Frames(1);
    out.push_back(img.Col.a);
  }
  return out;
}

TEST(Blinker, TogglesOnTheFirstTenthFrameAfterEachDeadline) {
  struct Case {
    float interval;
    Color start;
    int hideFrame, showFrame;  // frames at which the image goes clear, then opaque
  } cases[] = {
      // Deadlines at 1 s (frame 64) and 2 s (frame 128): the next tenth frames.
      {1.f, {1, 1, 1, 1}, 70, 130},
      // The first deadline is 1 s whatever the interval; then every 0.5 s (frame 96 -> 100).
      {0.5f, {0.2f, 0.4f, 0.6f, 1}, 70, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    SmallGame g;
    GameObject& target = g.ImageObject("Target", c.start);
    g.MakeBlinker(target, c.interval);
    const Image& img = *target.Get<Image>();
    std::vector<float> a = Alphas(g, img, c.showFrame);
    for (int f = 1; f <= c.showFrame; ++f) {
      float want = f >= c.hideFrame && f < c.showFrame ? 0.f : 1.f;
      ASSERT_EQ(a[static_cast<size_t>(f - 1)], want) << "frame " << f;
    }
    // Red, green and blue are never touched.
    EXPECT_EQ(img.Col.r, c.start.r);
    EXPECT_EQ(img.Col.b, c.start.b);
  }
}

TEST(Blinker, AHalfTransparentImageTurnsOpaqueFirst) {
  SmallGame g;
  GameObject& target = g.ImageObject("Target", {1, 0, 0, 0.5f});
  Blinker& b = g.MakeBlinker(target);
  g.Frames(69);
  EXPECT_EQ(target.Get<Image>()->Col.a, 0.5f);
  g.Frames(1);
  EXPECT_EQ(target.Get<Image>()->Col.a, 1.f);
  EXPECT_FLOAT_EQ(b.nextTime, 2.f);
  EXPECT_EQ(b.count, 70);
  EXPECT_EQ(b.ColR, 1.f);
}

TEST(Blinker, DeadlinesRunFromWhenItWasEnabled) {
  SmallGame g;
  GameObject& target = g.ImageObject("Target", Color::White());
  g.Frames(32);  // 0.5 s before the blinker exists
  g.MakeBlinker(target);
  // Deadline 1.5 s = frame 96; its counter started at 0, so its tenth frames
  // are frames 42, 52, ... and the first after the deadline is frame 102.
  std::vector<float> a = Alphas(g, *target.Get<Image>(), 70);  // frames 33..102
  EXPECT_EQ(a[68], 1.f) << "frame 101";
  EXPECT_EQ(a[69], 0.f) << "frame 102";
}

TEST(BlinkChild, FollowsTheBlinkerItNames) {
  SmallGame g;
  GameObject& blinking = g.ImageObject("Blinking", Color::White(), "Blinker");
  g.MakeBlinker(blinking);
  GameObject& child = g.ImageObject("Child", {0, 1, 0, 1});
  auto& follow = child.Add<BlinkChild>();
  follow.Self = ObjRef(&child);
  follow.HideBlinker = ObjRef(&blinking);
  g.S().AwakeTree(child);
  g.Frames(1);
  EXPECT_EQ(child.Get<Image>()->Col, Color::White());
  g.Frames(70);
  EXPECT_EQ(child.Get<Image>()->Col.a, 0.f);
  // Without a blinker the child keeps whatever colour it has.
  g.S().Destroy(&blinking);
  child.Get<Image>()->Col = {0, 0, 1, 1};
  g.Frames(5);
  EXPECT_EQ(child.Get<Image>()->Col, (Color{0, 0, 1, 1}));
}

TEST(Floater, PushesOnAboutHalfOfItsChancesFromFourSecondsOn) {
  SmallGame g;
  g.game.Svc().physics.Gravity = {0, 0};
  g.game.Svc().physics.SyncGravity();
  GameObject& o = g.S().Create("Floating");
  auto& body = o.Add<Body2D>();
  auto& f = o.Add<Floater>();
  f.Target = ObjRef(&o);
  g.S().AwakeTree(o);

  int chances = 0, pushes = 0, firstChanceFrame = 0;
  bool sawSideways = false, sawVertical = false, movedWithPush = true;
  float lastNext = f.nextTime;
  EXPECT_FLOAT_EQ(lastNext, 4.f);
  for (int frame = 1; frame <= 64 * 404; ++frame) {
    f.ForcePower = 0;  // so that a push shows as 10000 again
    Vec2 before = body.Velocity();
    g.Frames(1);
    if (f.nextTime != lastNext) {
      EXPECT_FLOAT_EQ(f.nextTime - lastNext, f.interval);
      lastNext = f.nextTime;
      if (++chances == 1) firstChanceFrame = frame;
    }
    if (f.ForcePower == 10000) {
      ++pushes;
      EXPECT_TRUE(f.ForceX == 0 || f.ForceY == 0);
      EXPECT_LE(std::max(std::fabs(f.ForceX), std::fabs(f.ForceY)), 2.5f);
      (f.ForceY == 0 ? sawSideways : sawVertical) = true;
      Vec2 dv = body.Velocity() - before;
      // The body moves the way it was pushed.
      if (f.ForceX * dv.x < 0 || f.ForceY * dv.y < 0) movedWithPush = false;
    }
  }
  // 4 s is frame 256; its first tenth frame after is 260. Then one chance per 4 s.
  EXPECT_EQ(firstChanceFrame, 260);
  EXPECT_EQ(chances, 100);
  EXPECT_GT(pushes, 30);
  EXPECT_LT(pushes, 70);
  EXPECT_TRUE(sawSideways);
  EXPECT_TRUE(sawVertical);
  EXPECT_TRUE(movedWithPush);
}

}  // namespace
