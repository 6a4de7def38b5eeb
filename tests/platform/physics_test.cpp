// 2D bodies in canvas units, stepped by hand at the fixed step.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene.h"
#include "platform/services.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class PhysicsTest : public ::testing::Test {
 protected:
  Services svc;
  Scene scene{svc};

  // The field's floor: a static box whose top is at y = -475.
  GameObject& Floor() {
    GameObject& f = scene.Create("CustomerFieldCollider");
    f.Rect.LocalPosition = {0, -500, 0};
    f.Rect.Size = {720, 50};
    f.Add<Body2D>().Dynamic = false;
    scene.AwakeTree(f);
    return f;
  }
  GameObject& Box(Vec3 pos, Vec2 size = {100, 100}, GameObject* parent = nullptr) {
    GameObject& o = scene.Create("Customer", parent);
    o.Rect.LocalPosition = pos;
    o.Rect.Size = size;
    o.Add<Body2D>();
    scene.AwakeTree(o);
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) svc.physics.Step(kDt);
  }
};

TEST_F(PhysicsTest, ABodyFallsOntoTheFloorAndComesToRestOnIt) {
  Floor();
  GameObject& box = Box({30, 200, 4});
  Steps(20);
  float y = box.WorldPosition().y;
  EXPECT_LT(y, 200.f);                              // falling
  EXPECT_LT(box.Get<Body2D>()->Velocity().y, 0.f);  // in canvas units per second
  Steps(240);
  // Resting on the floor's top (-475) with half its height (50) above it; Box2D
  // keeps a skin of about a unit between boxes.
  EXPECT_NEAR(box.WorldPosition().y, -425.f, 3.f);
  EXPECT_NEAR(box.WorldPosition().x, 30.f, 0.5f);
  EXPECT_EQ(box.WorldPosition().z, 4.f);  // depth is not physics' business
  EXPECT_NEAR(box.Get<Body2D>()->Velocity().y, 0.f, 1.f);
  Steps(120);
  EXPECT_FALSE(box.Get<Body2D>()->IsAwake());
}

TEST_F(PhysicsTest, GravityIsInCanvasUnits) {
  GameObject& box = Box({0, 0, 0});
  Steps(60);
  // v = g t = -2000 units/s after a second; y close to g t^2 / 2 = -1000.
  EXPECT_NEAR(box.Get<Body2D>()->Velocity().y, -2000.f, 1.f);
  EXPECT_NEAR(box.WorldPosition().y, -1000.f, 20.f);
}

TEST_F(PhysicsTest, AForceInCanvasUnitsPushesForOneStep) {
  svc.physics.Gravity = {0, 0};
  GameObject& box = Box({0, 0, 0});
  Body2D& b = *box.Get<Body2D>();
  b.Mass = 2;
  b.SetColliderSize({100, 100});  // takes the new mass
  b.AddForce({2.5f * 20000, -2 * 20000});
  Steps(1);
  // dv = F / m * dt: (50000 / 2) / 60 and (-40000 / 2) / 60 units per second.
  EXPECT_NEAR(b.Velocity().x, 416.67f, 0.5f);
  EXPECT_NEAR(b.Velocity().y, -333.33f, 0.5f);
  Steps(59);
  EXPECT_NEAR(b.Velocity().x, 416.67f, 0.5f);  // no force after the push
  EXPECT_NEAR(box.WorldPosition().x, 416.67f, 8.f);
}

TEST_F(PhysicsTest, FrozenBodiesStayPutAndStillStopOthers) {
  GameObject& held = Box({0, 0, 0});
  held.Get<Body2D>()->FreezeAll();
  GameObject& faller = Box({0, 300, 0});
  held.Get<Body2D>()->AddForce({100000, 0});
  Steps(180);
  EXPECT_EQ(held.WorldPosition(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(faller.WorldPosition().y, 100.f, 3.f);  // landed on the frozen box
  // Unfrozen, it falls again.
  held.Get<Body2D>()->FreezeAll(false);
  Steps(10);
  EXPECT_LT(held.WorldPosition().y, -5.f);
}

TEST_F(PhysicsTest, ACollderSwitchedOffLetsTheBodyFallThrough) {
  Floor();
  GameObject& box = Box({0, -300, 0});
  box.Get<Body2D>()->SetColliderEnabled(false);
  Steps(60);
  EXPECT_LT(box.WorldPosition().y, -600.f);
}

TEST_F(PhysicsTest, ColliderSizeDecidesWhereABodyRests) {
  Floor();
  GameObject& box = Box({0, 0, 0});
  box.Get<Body2D>()->SetColliderSize({150, 200});
  Steps(240);
  EXPECT_NEAR(box.WorldPosition().y, -375.f, 3.f);
}

TEST_F(PhysicsTest, ColliderTakesTheWorldScaleOfTheRect) {
  Floor();
  GameObject& field = scene.Create("CustomerField");
  field.Rect.LocalScale = {2, 2, 1};
  GameObject& box = Box({0, 0, 0}, {50, 50}, &field);  // 100 x 100 on the canvas
  Steps(240);
  EXPECT_NEAR(box.WorldPosition().y, -425.f, 3.f);
  EXPECT_NEAR(box.Rect.LocalPosition.y, -212.5f, 1.5f);
}

TEST_F(PhysicsTest, MovingTheObjectByCodeMovesTheBody) {
  svc.physics.Gravity = {0, 0};
  GameObject& box = Box({0, 0, 0});
  box.Get<Body2D>()->FreezeAll();
  Steps(2);
  box.SetWorldPosition({250, -100, 0});  // a tween or a layout put it here
  Steps(2);
  EXPECT_EQ(box.WorldPosition(), (Vec3{250, -100, 0}));
  // A body moved into the floor's place is stopped by it from there.
  GameObject& floor = Floor();
  box.Get<Body2D>()->FreezeAll(false);
  svc.physics.Gravity = {0, -2000};
  box.SetWorldPosition({250, -300, 0});
  Steps(240);
  EXPECT_NEAR(box.WorldPosition().y, -425.f, 3.f);
  (void)floor;
}

TEST_F(PhysicsTest, ClonesHaveBodiesOfTheirOwnAndDestroyedObjectsLeaveNone) {
  GameObject& floor = Floor();
  GameObject& tmpl = scene.Create("CustomerPrefab", &scene.TemplateRoot());
  tmpl.Rect.Size = {100, 100};
  tmpl.Add<Body2D>();
  scene.AwakeTree(tmpl);
  EXPECT_FALSE(tmpl.Get<Body2D>()->HasBody());  // templates never take part
  GameObject& a = scene.Instantiate(tmpl, nullptr, Vec3{-200, 0, 0});
  GameObject& b = scene.Instantiate(tmpl, nullptr, Vec3{200, 100, 0});
  ASSERT_TRUE(a.Get<Body2D>()->HasBody());
  ASSERT_TRUE(b.Get<Body2D>()->HasBody());
  a.Get<Body2D>()->AddForce({60000, 0});
  Steps(240);
  EXPECT_GT(a.WorldPosition().x, -150.f);  // only a was pushed
  EXPECT_NEAR(b.WorldPosition().x, 200.f, 0.5f);
  EXPECT_NEAR(b.WorldPosition().y, -425.f, 3.f);
  scene.Destroy(&floor);  // its body goes with it: b falls through
  scene.FlushDestroyed();
  Steps(30);
  EXPECT_LT(b.WorldPosition().y, -500.f);
  scene.Destroy(&a);
  scene.FlushDestroyed();
  Steps(5);  // stepping a world whose bodies were taken away is fine
}

TEST_F(PhysicsTest, AnInactiveObjectsBodySleepsUntilItIsShownAgain) {
  GameObject& floor = Floor();
  GameObject& box = Box({0, -300, 0});
  floor.SetActive(false);  // the floor is hidden between days
  Steps(30);
  float fell = box.WorldPosition().y;
  EXPECT_LT(fell, -475.f);
  box.SetActive(false);
  Steps(30);
  EXPECT_EQ(box.WorldPosition().y, fell);
  box.SetWorldPosition({0, 0, 0});
  floor.SetActive(true);
  box.SetActive(true);
  Steps(240);
  EXPECT_NEAR(box.WorldPosition().y, -425.f, 3.f);
}

}  // namespace
