// Scroll views: drags and wheel turns move the content between its ends, and
// what lies wholly outside the view is shrunk away; the window's drags and
// wheel reach them, and the release that ends a drag is no tap.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/renderer.h"
#include "platform/scroll_view.h"
#include "platform/window_input.h"
#include "scene_fixture.h"

namespace testscene {
namespace {

class Scrolling : public SceneTest {
 protected:
  void SetUp() override {
    // A 200-unit view over six cells of 100 (with 10 between): 650 units of content.
    MustLoad(R"J({ "objects": [
      { "name": "EventSystem", "eventSystem": {} },
      { "name": "Ctl", "components": [ { "type": "Probe" } ] },
      { "name": "View", "rect": { "size": [200, 200] },
        "components": [ { "type": "ScrollView", "Content": "Field", "WheelStep": 50 } ],
        "children": [ { "name": "Field", "rect": { "size": [200, 200] },
          "grid": { "cell": [100, 100], "spacing": [10, 10], "columns": 1 },
          "children": [
            { "name": "A", "button": { "onClick": "Probe.Say(\"A\")" } }, { "name": "B" }, { "name": "C" },
            { "name": "D" }, { "name": "E" }, { "name": "F", "button": { "onClick": "Probe.Say(\"F\")" } } ] } ] } ] })J");
    game.RunFrames(2);
    view = Obj("View").Get<ScrollView>();
  }
  float ScaleOf(const char* name) { return Obj(name).Rect.LocalScale.x; }
  ScrollView* view = nullptr;
};

TEST_F(Scrolling, ContentMovesBetweenItsEndsAndWhatIsOutOfViewIsShrunk) {
  EXPECT_FLOAT_EQ(view->MaxOffset(), 450.f);
  EXPECT_EQ(ScaleOf("A"), 1.f);
  EXPECT_EQ(ScaleOf("B"), 1.f);  // partly in view: the screen's bars cover the rest
  EXPECT_EQ(ScaleOf("C"), 0.f);
  game.Scroll({0, 0}, 0, -2);  // two notches towards the player: further down
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(view->Offset, 100.f);
  game.Scroll({500, 0}, 300);  // outside the view: nothing
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(view->Offset, 100.f);
  game.Scroll({0, 0}, 10000);
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(view->Offset, 450.f);
  EXPECT_EQ(ScaleOf("A"), 0.f);
  EXPECT_EQ(ScaleOf("F"), 1.f);
  // The last cell's bottom meets the view's bottom.
  const Bounds f = Obj("F").WorldRect();
  EXPECT_NEAR(f.center.y - f.size.y / 2, -100.f, 0.01f);
  game.Tap(f.center);
  game.RunFrames(1);
  EXPECT_EQ(Obj("Ctl").Get<Probe>()->Calls, std::vector<std::string>{"Say F"});
  game.Scroll({0, 0}, -10000);
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(view->Offset, 0.f);
  // A shrunk cell takes no tap.
  Obj("Ctl").Get<Probe>()->Calls.clear();
  game.Tap({0, -500});  // where F rests, far below the view
  game.RunFrames(1);
  EXPECT_TRUE(Obj("Ctl").Get<Probe>()->Calls.empty());
}

TEST_F(Scrolling, TheWindowsDragsAndWheelReachTheViewAndADragPressesNothing) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  RendererOptions o;
  o.headless = false;
  o.windowWidth = 720;
  o.windowHeight = 1280;
  o.vsync = false;
  Renderer windowed(o);
  if (!windowed.Ok()) GTEST_SKIP() << "no window here: " << windowed.Error();
  windowed.Render(game);
  WindowInput input(game, windowed);
  auto deliver = [&] {
    // As the window front end delivers them.
    for (const WindowEvent& e : windowed.PollEvents()) {
      if (e.kind == WindowEvent::Kind::Press) game.Press(e.canvas);
      if (e.kind == WindowEvent::Kind::Move) game.Move(e.canvas);
      if (e.kind == WindowEvent::Kind::Release) game.Release(e.canvas);
    }
    game.RunFrames(1);
  };
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  // The window is the canvas at 1:1 here: window y grows downwards.
  int w = 0, h = 0;
  windowed.OutputSize(&w, &h);
  const int cx = w / 2, cy = h / 2;
  mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
  mouse(SDL_MOUSEMOTION, cx, cy - 40);
  mouse(SDL_MOUSEMOTION, cx, cy - 80);
  mouse(SDL_MOUSEBUTTONUP, cx, cy - 80);
  deliver();
  EXPECT_GT(view->Offset, 0.f) << "a drag up shows what lies below";
  EXPECT_TRUE(Obj("Ctl").Get<Probe>()->Calls.empty()) << "the release of a drag pressed a button";
  // A press without movement stays a tap.
  view->ScrollToTop();
  game.RunFrames(1);
  mouse(SDL_MOUSEBUTTONDOWN, cx, cy - 50);
  mouse(SDL_MOUSEBUTTONUP, cx, cy - 50);
  deliver();
  EXPECT_EQ(Obj("Ctl").Get<Probe>()->Calls, std::vector<std::string>{"Say A"});
  // A wheel notch towards the player over the view scrolls it down by one step.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.preciseY = -1;
  wheel.wheel.mouseX = cx;
  wheel.wheel.mouseY = cy;
  SDL_PushEvent(&wheel);
  deliver();
  EXPECT_FLOAT_EQ(view->Offset, 50.f);
  // The full-screen switch goes to the window and is read back from it.
  game.Svc().app.SetFullscreen(true);
  EXPECT_TRUE(game.Svc().app.Fullscreen());
  game.Svc().app.SetFullscreen(false);
  EXPECT_FALSE(game.Svc().app.Fullscreen());
}

}  // namespace
}  // namespace testscene
