// The window going away (focus lost, minimised) and coming back, as the window
// front end meets it: the game holds still and silent while away, and a window
// that comes back lets it go on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/front_end.h"
#include "platform/game.h"
#include "platform/renderer.h"

namespace {

void Push(Uint8 windowEvent) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = windowEvent;
  SDL_PushEvent(&e);
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

class WindowFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RendererOptions o;
    o.headless = false;
    o.windowWidth = 360;
    o.windowHeight = 640;
    o.vsync = false;
    renderer = std::make_unique<Renderer>(o);
    if (!renderer->Ok()) GTEST_SKIP() << "no window here: " << renderer->Error();
    renderer->PollEvents();  // what the window said on opening
    GameOptions g;
    g.headless = true;
    game = std::make_unique<Game>(g);
    game->Svc().log.SetEcho(false);
  }
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Game> game;
};

TEST_F(WindowFocus, EveryWayOfGoingAwayAndComingBackIsReported) {
  using K = WindowEvent::Kind;
  struct Case {
    Uint8 event;
    K kind;
  } cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, K::Away}, {SDL_WINDOWEVENT_MINIMIZED, K::Away},
      {SDL_WINDOWEVENT_HIDDEN, K::Away},     {SDL_WINDOWEVENT_FOCUS_GAINED, K::Back},
      {SDL_WINDOWEVENT_RESTORED, K::Back},
  };
  for (const Case& c : cases) {
    Push(c.event);
    const auto& events = renderer->PollEvents();
    ASSERT_EQ(events.size(), 1u) << int(c.event);
    EXPECT_EQ(events[0].kind, c.kind) << int(c.event);
  }
}

TEST_F(WindowFocus, AwayNoFrameRunsAndNothingSoundsUntilTheWindowIsBack) {
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  PushQuit();
  EXPECT_EQ(RunWindowed(*game, *renderer), 0);
  EXPECT_EQ(game->Svc().clock.Frame, 0u);
  EXPECT_TRUE(game->Svc().audio.Paused());
  EXPECT_EQ(game->Svc().audio.Gain(), 0.f);
  EXPECT_FALSE(game->Svc().audio.Muted());  // the player's own mute is untouched

  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushQuit();
  EXPECT_EQ(RunWindowed(*game, *renderer), 0);
  EXPECT_FALSE(game->Svc().audio.Paused());
  EXPECT_GT(game->Svc().audio.Gain(), 0.f);
}

}  // namespace
