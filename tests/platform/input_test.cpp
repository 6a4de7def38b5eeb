// Taps: delivered on the next frame to the topmost object that catches taps,
// blocked by images that catch taps and by a switched-off event system; a
// control fires only when pressed and released on it; the canvas scaler's fit
// and the window's letterbox; the grid layout of children.
#include <gtest/gtest.h>

#include "platform/renderer.h"
#include "platform/widgets.h"
#include "scene_fixture.h"

namespace testscene {
namespace {

class Taps : public SceneTest {
 protected:
  void SetUp() override {
    MustLoad(R"J({ "objects": [
      { "name": "EventSystem", "eventSystem": {} },
      { "name": "Ctl", "components": [ { "type": "Probe" } ] },
      { "name": "Back", "rect": { "size": [720, 1280] }, "button": { "onClick": "Probe.Say(\"back\")" },
        "children": [
          { "name": "Left", "rect": { "pos": [-200, 0], "size": [200, 100] }, "button": { "onClick": "Probe.Say(\"left\")" } },
          { "name": "Right", "rect": { "pos": [200, 0], "size": [200, 100] }, "button": { "onClick": "Probe.Say(\"right\")" },
            "children": [ { "name": "Deco", "rect": { "size": [50, 50] }, "image": { "sprite": "UI/mark" } } ] } ] },
      { "name": "Overlap", "rect": { "pos": [-150, 0], "size": [200, 100] }, "button": { "onClick": "Probe.Say(\"overlap\")" } },
      { "name": "Blocker", "active": false, "rect": { "size": [720, 1280] }, "image": { "color": "#00000000", "catchTaps": true } } ] })J");
    ctl = Obj("Ctl").Get<Probe>();
  }
  // Taps and runs the frame that delivers it; returns what was called.
  std::vector<std::string> TapAt(Vec2 p) {
    ctl->Calls.clear();
    game.Tap(p);
    game.RunFrames(1);
    return ctl->Calls;
  }
  using Calls = std::vector<std::string>;
  Probe* ctl = nullptr;
};

TEST_F(Taps, DeliveredOnTheNextFrame) {
  game.Tap({200, 0});
  EXPECT_TRUE(ctl->Calls.empty());
  game.RunFrames(1);
  EXPECT_EQ(ctl->Calls, Calls{"Say right"});
}

TEST_F(Taps, TheTopmostInDrawOrderWins) {
  EXPECT_EQ(TapAt({200, 0}), Calls{"Say right"});  // child over parent
  EXPECT_EQ(TapAt({0, 300}), Calls{"Say back"});
  EXPECT_EQ(TapAt({-170, 0}), Calls{"Say overlap"});  // later sibling over earlier subtree
  EXPECT_EQ(TapAt({-280, 0}), Calls{"Say left"});
  // An image that does not catch taps lets them through to its button parent.
  EXPECT_EQ(TapAt({205, 5}), Calls{"Say right"});
  EXPECT_EQ(TapAt({1000, 0}), Calls{});
  EXPECT_EQ(game.HitTest({200, 0}), S().Find("Right"));
}

TEST_F(Taps, InactiveAndDisabledObjectsAreSkipped) {
  Obj("Overlap").SetActive(false);
  EXPECT_EQ(TapAt({-170, 0}), Calls{"Say left"});
  Obj("Back").SetActive(false);  // with its children
  EXPECT_EQ(TapAt({200, 0}), Calls{});
}

TEST_F(Taps, ABlockerOnTopSwallowsTaps) {
  Obj("Blocker").SetActive(true);
  EXPECT_EQ(TapAt({200, 0}), Calls{});
  EXPECT_EQ(game.HitTest({200, 0}), S().Find("Blocker"));
  Obj("Blocker").Get<Image>()->CatchTaps = false;
  EXPECT_EQ(TapAt({200, 0}), Calls{"Say right"});
}

TEST_F(Taps, ANonInteractableButtonSwallowsTheTap) {
  Obj("Right").Get<Button>()->Interactable = false;
  EXPECT_EQ(TapAt({200, 0}), Calls{});
  EXPECT_EQ(TapAt({-280, 0}), Calls{"Say left"});
}

TEST_F(Taps, NothingWhileTheEventSystemIsOff) {
  auto* es = Obj("EventSystem").Get<EventSystem>();
  es->SetEnabled(false);
  EXPECT_FALSE(game.InputEnabled());
  EXPECT_EQ(game.HitTest({200, 0}), nullptr);
  EXPECT_EQ(TapAt({200, 0}), Calls{});
  es->SetEnabled(true);
  EXPECT_EQ(TapAt({200, 0}), Calls{"Say right"});
  Obj("EventSystem").SetActive(false);
  EXPECT_EQ(TapAt({200, 0}), Calls{});
  // A tap made while input is on but delivered after it went off is dropped.
  Obj("EventSystem").SetActive(true);
  game.Tap({200, 0});
  es->SetEnabled(false);
  ctl->Calls.clear();
  game.RunFrames(1);
  EXPECT_TRUE(ctl->Calls.empty());
}

TEST_F(Taps, WithNoEventSystemTapsGoThrough) {
  S().Destroy(S().Find("EventSystem"));
  EXPECT_TRUE(game.InputEnabled());
  EXPECT_EQ(TapAt({200, 0}), Calls{"Say right"});
}

// A press and a release, each in its own frame (as from a window).
struct Gesture {
  Vec2 press;
  std::vector<Vec2> moves;
  Vec2 release;
  std::vector<std::string> calls;
};

TEST_F(Taps, AControlFiresOnlyWhenPressedAndReleasedOnIt) {
  const Gesture cases[] = {
      {{200, 0}, {}, {210, 10}, {"Say right"}},  // within the control
      {{0, 300}, {}, {200, 0}, {}},              // pressed on the back, released on Right
      {{200, 0}, {}, {-280, 0}, {}},             // pressed on Right, released on Left
      {{200, 0}, {}, {1000, 0}, {}},             // released off the canvas
      {{200, 0}, {{0, 300}, {200, 0}}, {200, 0}, {"Say right"}},  // out and back in while held
      {{205, 5}, {}, {200, 0}, {"Say right"}},                    // through its picture child
  };
  for (const Gesture& g : cases) {
    ctl->Calls.clear();
    game.Press(g.press);
    game.RunFrames(1);
    for (Vec2 m : g.moves) {
      game.Move(m);
      game.RunFrames(1);
    }
    EXPECT_TRUE(ctl->Calls.empty()) << "fired on the press at " << g.press.x << "," << g.press.y;
    game.Release(g.release);
    game.RunFrames(1);
    EXPECT_EQ(ctl->Calls, g.calls) << "pressed at " << g.press.x << "," << g.press.y
                                   << ", released at " << g.release.x << "," << g.release.y;
  }
}

TEST_F(Taps, AHeldControlLooksPressedWhileThePointerIsOnIt) {
  auto* right = Obj("Right").Get<Button>();
  game.Press({200, 0});
  game.RunFrames(1);
  EXPECT_TRUE(right->Pressed);
  game.Move({0, 300});
  game.RunFrames(1);
  EXPECT_FALSE(right->Pressed);
  game.Move({190, 0});
  game.RunFrames(1);
  EXPECT_TRUE(right->Pressed);
  game.Release({190, 0});
  game.RunFrames(1);
  EXPECT_FALSE(right->Pressed);
  EXPECT_EQ(ctl->Calls, Calls{"Say right"});

  // One that takes no taps does not look pressed, nor fire when it comes back.
  right->Interactable = false;
  game.Press({200, 0});
  game.RunFrames(1);
  EXPECT_FALSE(right->Pressed);
  game.Release({200, 0});
  right->Interactable = true;
  ctl->Calls.clear();
  game.RunFrames(1);
  EXPECT_FALSE(right->Pressed);
  EXPECT_EQ(ctl->Calls, Calls{});
}

TEST_F(Taps, InputSwitchedOffWhileHeldCancelsThePress) {
  auto* right = Obj("Right").Get<Button>();
  game.Press({200, 0});
  game.RunFrames(1);
  ASSERT_TRUE(right->Pressed);
  Obj("EventSystem").Get<EventSystem>()->SetEnabled(false);
  game.RunFrames(1);
  EXPECT_FALSE(right->Pressed);
  // Back on before the release: the press was lost all the same.
  Obj("EventSystem").Get<EventSystem>()->SetEnabled(true);
  game.Release({200, 0});
  game.RunFrames(1);
  EXPECT_EQ(ctl->Calls, Calls{});
  // A blocker raised over it while held also stops the click.
  game.Press({200, 0});
  game.RunFrames(1);
  Obj("Blocker").SetActive(true);
  game.Release({200, 0});
  game.RunFrames(1);
  EXPECT_EQ(ctl->Calls, Calls{});
  // A new press starts afresh after the old one was lost.
  Obj("Blocker").SetActive(false);
  EXPECT_EQ(TapAt({-280, 0}), Calls{"Say left"});
}

TEST_F(Taps, HitTestFollowsParentScale) {
  Obj("Back").Rect.LocalScale = {0.5f, 0.5f, 1};
  // Right sits at 100 now, 100 x 50 units.
  EXPECT_EQ(TapAt({140, 0}), Calls{"Say right"});
  EXPECT_EQ(TapAt({100, 30}), Calls{"Say back"});
}

using CanvasFit = SceneTest;

TEST_F(CanvasFit, ScalerSizes) {
  EXPECT_EQ(game.CanvasSize(), (Vec2{720, 1280}));  // no scaler
  MustLoad(R"J({ "objects": [ { "name": "Canvas", "canvasScaler": { "match": 0 } } ] })J");
  auto* cs = Obj("Canvas").Get<CanvasScaler>();
  struct Case {
    int w, h;
    float match;
    Vec2 canvas;
  };
  const Case cases[] = {
      {1080, 1920, 0, {720, 1280}},
      {1080, 1920, 1, {720, 1280}},  // 9:16 fits both ways
      {1080, 2340, 0, {720, 1560}},
      {1080, 2340, 1, {590.77f, 1280}},  // 9:19.5
      {1536, 2048, 0, {720, 960}},
      {1536, 2048, 1, {960, 1280}},             // 3:4
      {1080, 2340, 0.5f, {652.19f, 1413.08f}},  // blended in log space
      {450, 800, 0, {720, 1280}},
  };
  for (const Case& c : cases) {
    game.SetScreenSize(c.w, c.h);
    cs->Match = c.match;
    Vec2 got = game.CanvasSize();
    EXPECT_NEAR(got.x, c.canvas.x, 0.01) << c.w << "x" << c.h << " match " << c.match;
    EXPECT_NEAR(got.y, c.canvas.y, 0.01) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(CanvasFit, EveryWindowShowsTheWholeCanvasWithBarsAndTapsMapToIt) {
  MustLoad(R"J({ "objects": [ { "name": "Canvas", "canvasScaler": { "match": 0 } } ] })J");
  struct Case {
    int w, h;
    PixelRect box;  // where the canvas sits in the window
  };
  const Case cases[] = {
      {450, 800, {0, 0, 450, 800}},       // the game's own shape: no bars
      {1080, 2340, {0, 0, 1080, 2340}},   // the tallest phone shape: no bars
      {1280, 720, {437, 0, 405, 720}},    // landscape: bars left and right
      {1920, 1080, {656, 0, 607, 1080}},  // a full screen
      {700, 700, {153, 0, 393, 700}},     // square
      {300, 700, {0, 25, 300, 650}},      // taller than any phone: bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    int sw = 0, sh = 0;
    WindowScreenSize(c.w, c.h, &sw, &sh);
    game.SetScreenSize(sw, sh);
    Vec2 canvas = game.CanvasSize();
    // Nothing of the 720 x 1280 the screens are made for is cut off.
    EXPECT_NEAR(canvas.x, 720, 0.01);
    EXPECT_GE(canvas.y, 1280 - 0.01);
    const int cw = static_cast<int>(std::lround(canvas.x)),
              ch = static_cast<int>(std::lround(canvas.y));
    PixelRect box = LetterboxRect(c.w, c.h, cw, ch);
    EXPECT_EQ(box, c.box) << box.x << "," << box.y << " " << box.w << "x" << box.h;
    // The corners of the picture are the corners of the canvas; the bars are off it.
    const auto f = [](int v) { return static_cast<float>(v); };
    Vec2 tl = OutputToCanvas(f(box.x), f(box.y), box, cw, ch);
    Vec2 br = OutputToCanvas(f(box.x + box.w), f(box.y + box.h), box, cw, ch);
    EXPECT_NEAR(tl.x, -f(cw) / 2.f, 0.01);
    EXPECT_NEAR(tl.y, f(ch) / 2.f, 0.01);
    EXPECT_NEAR(br.x, f(cw) / 2.f, 0.01);
    EXPECT_NEAR(br.y, -f(ch) / 2.f, 0.01);
    if (box.x > 0) {
      EXPECT_LT(OutputToCanvas(f(box.x - 1), f(c.h) / 2.f, box, cw, ch).x, -f(cw) / 2.f);
    }
    if (box.y > 0) {
      EXPECT_GT(OutputToCanvas(f(c.w) / 2.f, f(box.y - 1), box, cw, ch).y, f(ch) / 2.f);
    }
  }
}

using Grid = SceneTest;

TEST_F(Grid, LaysChildrenOutInRowsFromTheTop) {
  MustLoad(R"J({ "objects": [ { "name": "List", "rect": { "size": [400, 600] },
      "grid": { "cell": [100, 120], "spacing": [20, 10], "columns": 3, "top": 30 },
      "children": [ { "name": "A" }, { "name": "Hidden", "active": false }, { "name": "B" }, { "name": "C" }, { "name": "D" } ] } ] })J");
  game.RunFrames(1);
  // Row width 3 x 100 + 2 x 20 = 340, centred; the first row's top 30 below the edge at 300.
  EXPECT_EQ(Obj("List/A").Rect.LocalPosition, (Vec3{-120, 210, 0}));
  EXPECT_EQ(Obj("List/B").Rect.LocalPosition, (Vec3{0, 210, 0}));
  EXPECT_EQ(Obj("List/C").Rect.LocalPosition, (Vec3{120, 210, 0}));
  EXPECT_EQ(Obj("List/D").Rect.LocalPosition, (Vec3{-120, 80, 0}));
  EXPECT_EQ(Obj("List/D").Rect.Size, (Vec2{100, 120}));
  // A child added later (a cloned figure) goes last.
  S().Create("E", S().Find("List"));
  game.RunFrames(1);
  EXPECT_EQ(Obj("List/E").Rect.LocalPosition, (Vec3{0, 80, 0}));
}

}  // namespace
}  // namespace testscene
