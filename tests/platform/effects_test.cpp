// The pixel-grid snap (drawn on multiples of 5, exact values kept for
// movement) and point filtering of listed labels.
#include <gtest/gtest.h>

#include "effects/effects_components.h"
#include "effects/pixel_base.h"
#include "effects/pointer.h"
#include "platform/widgets.h"
#include "scene_fixture.h"

namespace testscene {
namespace {

// Moves another object in its LateUpdate, as layout code does.
class LateMover : public ComponentT<LateMover> {
 public:
  static constexpr const char* kTypeName = "LateMover";
  ObjRef Target;
  float X = 0;
  void LateUpdate() override { Target->Rect.LocalPosition.x = X; }
};

TEST(PixelSnap, RoundsToMultiplesOfFiveHalvesToEven) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{12.5f, 10}, {17.5f, 20}, {-12.5f, -10}, {-17.5f, -20}, {2.5f, 0},
                        {7.5f, 10},  {12.4f, 10}, {12.6f, 15},   {0, 0},        {-2.4f, 0}};
  for (const Case& c : cases) EXPECT_EQ(PixelBase::Snap(c.in), c.out) << c.in;
}

class PixelBaseTest : public SceneTest {};

TEST_F(PixelBaseTest, DrawnSnappedThenRestored) {
  GameObject& a = S().Create("A");
  a.Rect.LocalPosition = {12.5f, 17.5f, 0};
  a.Rect.Size = {101, 57.5f};
  a.Add<PixelBase>();
  // Another object, later in tree order, moves it in its own LateUpdate: the
  // snap must still see the final position.
  GameObject& b = S().Create("B");
  LateMover& mover = b.Add<LateMover>();
  mover.Target = ObjRef(&a);
  mover.X = 32.5f;
  S().AwakeTree(S().Root());
  S().UpdateComponents();  // Start

  S().LateUpdateComponents();
  EXPECT_EQ(a.Rect.LocalPosition, (Vec3{30, 20, 0}));
  EXPECT_EQ(a.Rect.Size, (Vec2{100, 60}));
  S().PostRender();
  EXPECT_EQ(a.Rect.LocalPosition, (Vec3{32.5f, 17.5f, 0}));
  EXPECT_EQ(a.Rect.Size, (Vec2{101, 57.5f}));
}

TEST_F(PixelBaseTest, MovementGoesOnFromExactValues) {
  GameObject& a = S().Create("A");
  a.Add<PixelBase>();
  S().AwakeTree(S().Root());
  // 1 unit a frame: drawn positions step by 5, the object still gets there.
  for (int i = 0; i < 12; ++i) {
    a.Rect.LocalPosition.x += 1;
    game.RunFrames(1);
  }
  EXPECT_EQ(a.Rect.LocalPosition.x, 12);
  // Switched off between snap and drawing, it gives the exact values back.
  S().LateUpdateComponents();
  EXPECT_EQ(a.Rect.LocalPosition.x, 10);
  a.SetActive(false);
  EXPECT_EQ(a.Rect.LocalPosition.x, 12);
}

class PointerTest : public SceneTest {
 protected:
  PointerTest() { RegisterEffectsComponents(game.Svc().registry); }
};

TEST_F(PointerTest, SwitchesBoundLabelsAndSkipsTheRest) {
  MustLoad(R"J({ "objects": [
      { "name": "Score", "text": { "value": "1" } },
      { "name": "NeedPointText2", "text": { "value": "2" } },
      { "name": "Plain", "text": { "value": "3" } },
      { "name": "Fonts", "components": [ { "type": "Pointer", "NeedPointText1": "Score", "NeedPointText79": null } ] } ] })J");
  auto* p = Obj("Fonts").Get<Pointer>();
  EXPECT_EQ(p->NeedPointText[0].Get(), S().Find("Score"));
  EXPECT_EQ(p->NeedPointText[1].Get(), S().Find("NeedPointText2"));
  EXPECT_FALSE(p->NeedPointText[2]);
  EXPECT_FALSE(Obj("Score").Get<Text>()->PointFilter);  // when it starts, not before
  game.RunFrames(1);
  EXPECT_TRUE(Obj("Score").Get<Text>()->PointFilter);
  EXPECT_TRUE(Obj("NeedPointText2").Get<Text>()->PointFilter);
  EXPECT_FALSE(Obj("Plain").Get<Text>()->PointFilter);
}

TEST_F(PointerTest, AMappedLabelThatIsMissingIsAnError) {
  SceneLoadResult r = Load(R"J({ "objects": [
      { "name": "Fonts", "components": [ { "type": "Pointer", "NeedPointText5": "TextMaxG1" } ] } ] })J");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("\"NeedPointText5\""), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("\"TextMaxG1\""), std::string::npos) << r.error;
}

}  // namespace
}  // namespace testscene
