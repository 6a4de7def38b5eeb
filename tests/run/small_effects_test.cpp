// The glow, blink, float and pixel-grid behaviours at work on the game's own
// scene: usable controls glow, the new-ingredient marks blink together, and
// customers and moving pictures carry their behaviours.
#include "effects/blink_child.h"
#include "effects/blinker.h"
#include "effects/floater.h"
#include "effects/glower.h"
#include "effects/pixel_base.h"
#include "run/run_play.h"

using SmallEffects = RunPlay;

namespace {
// The flag alone is not enough: the Shadow draws the glow and must be enabled too. An object that
// lacks either component counts as not glowing.
bool Glowing(GameObject* o) {
  auto* g = o->Get<Glower>();
  auto* sh = o->Get<Shadow>();
  return g && g->GlowFlag == 1 && sh && sh->Enabled();
}
}  // namespace

TEST_F(SmallEffects, TheSelectionOkGlowsOnceItCanBePressed) {
  ReachSelection({{}, {}});
  GameObject* ok = Find("SelectButtonOK");
  Seconds(0.2);
  EXPECT_FALSE(Glowing(ok)) << "glows before two picks";
  TapTag("Item0");
  TapTag("Item1");
  Seconds(0.5);
  EXPECT_TRUE(Glowing(ok));
  const float a = ok->Get<Shadow>()->Col.a;
  Seconds(0.3);
  // Two samples 0.3 seconds apart must differ; a steady shadow would pass the check above but fail
  // here.
  EXPECT_NE(ok->Get<Shadow>()->Col.a, a) << "the glow does not pulse";
  TapTag("Box1");
  Seconds(0.1);
  // Freeing one slot leaves a single pick, so OK cannot be pressed and its glow flag drops.
  EXPECT_EQ(ok->Get<Glower>()->GlowFlag, 0);
}

TEST_F(SmallEffects, TheNewIngredientMarksBlinkTogether) {
  ReachSelection({{}, {}});
  TapTag("Item0");
  TapTag("Item1");
  TapName("SelectButtonOK");
  ASSERT_TRUE(WaitFor([&] { return Visible("NewMark5") && Visible("NewMark6"); }, 5));
  const Image* five = Find("NewMark5")->Get<Image>();
  const Image* six = Find("NewMark6")->Get<Image>();
  bool hidden = false, shown = false, apart = false;
  // 180 single frames, three seconds at 60 a second, so that both ends of the blink are met.
  for (int f = 0; f < 60 * 3; ++f) {
    game->RunFrames(1);
    hidden |= five->Col.a == 0;
    shown |= five->Col.a == 1;
    // The first two frames are left out of the comparison; from the third on, one differing frame
    // is enough to fail.
    apart |= f > 1 && five->Col.a != six->Col.a;
  }
  EXPECT_TRUE(hidden && shown) << "the mark does not blink";
  EXPECT_FALSE(apart) << "the two marks blink apart";
}

TEST_F(SmallEffects, CustomersFidgetAndMovingPicturesSnapToTheArtGrid) {
  StartRun();
  GameObject* c = S().FindWithTag("Customer");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->Get<Floater>(), nullptr);
  EXPECT_EQ(c->Get<Floater>()->Target.Get(), c);
  for (const char* name : {"Buns1", "Buns2", "SelectItem1", "SelectItemImage2"})
    EXPECT_NE(Find(name)->Get<PixelBase>(), nullptr) << name;
  // Drawn on the grid, laid out from the exact place.
  c->Get<Body2D>()->FreezeAll(true);
  // The body is frozen first so that physics does not move the customer off this place.
  c->Rect.LocalPosition = {12.5f, 301, 0};
  // The two hooks are called by hand in frame order: LateUpdate snaps 12.5 to 10 and 301 to 300
  // for drawing, then OnPostRender puts the exact place back.
  c->Get<PixelBase>()->LateUpdate();
  EXPECT_FLOAT_EQ(c->Rect.LocalPosition.x, 10);
  EXPECT_FLOAT_EQ(c->Rect.LocalPosition.y, 300);
  c->Get<PixelBase>()->OnPostRender();
  EXPECT_FLOAT_EQ(c->Rect.LocalPosition.x, 12.5f);
}
