#include "app/front_end.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

#include "app/input_recorder.h"
#include "platform/game.h"
#include "platform/renderer.h"
#include "platform/services.h"

void SetAway(Game& game, bool away) {
  Services& svc = game.Svc();
  if (svc.audio.Paused() == away) return;
  svc.audio.SetPaused(away);
  svc.log.Write(away ? "window: away; the game holds still and silent"
                     : "window: back; the game goes on");
}

bool FeedWindow(Game& game, Renderer& renderer, InputRecorder* recorder, bool* away) {
  bool open = true;
  for (const WindowEvent& e : renderer.PollEvents()) {
    switch (e.kind) {
      case WindowEvent::Kind::Quit:
        open = false;
        break;
      case WindowEvent::Kind::Away:
        if (away) *away = true;
        SetAway(game, true);
        break;
      case WindowEvent::Kind::Back:
        if (away) *away = false;
        SetAway(game, false);
        break;
      case WindowEvent::Kind::Press:
        if (recorder)
          recorder->Press(e.canvas);
        else
          game.Press(e.canvas);
        break;
      case WindowEvent::Kind::Move:
        game.Move(e.canvas);
        break;
      case WindowEvent::Kind::Release:
        if (recorder)
          recorder->Release(e.canvas);
        else
          game.Release(e.canvas);
        break;
    }
  }
  // The window's size is read every frame rather than from its events: a
  // switch to full screen does not always report one.
  Application& app = game.Svc().app;
  int sw = 0, sh = 0;
  renderer.ScreenSize(&sw, &sh);
  if (sw > 0 && sh > 0 && (sw != app.ScreenWidth || sh != app.ScreenHeight))
    game.SetScreenSize(sw, sh);
  return open;
}

int RunWindowed(Game& game, Renderer& renderer, InputRecorder* recorder) {
  using SteadyClock = std::chrono::steady_clock;
  Application& app = game.Svc().app;
  auto last = SteadyClock::now();
  auto next = last;
  bool away = false;
  while (!app.QuitRequested()) {
    const bool wasAway = away;
    if (!FeedWindow(game, renderer, recorder, &away)) return 0;
    if (wasAway && !away) last = next = SteadyClock::now();  // the time away is no step of the game
    if (away) {
      // Nothing runs, nothing sounds: wait for the window to come back.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    auto now = SteadyClock::now();
    // A stall (a dragged window, a debugger) must not become one huge step.
    float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
    last = now;
    if (recorder) dt = game.FixedDelta();  // a recorded run steps as its replay will
    game.Frame(dt);                        // draws and presents through the renderer

    // Cap at the game's target frame rate (vsync alone may run faster).
    int fps = std::max(1, app.TargetFrameRate);
    auto period =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
    next += period;
    now = SteadyClock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else if (now - next > period)
      next = now;  // fell behind: start counting again rather than rushing
  }
  return 0;
}

int RunHeadless(Game& game, Renderer& renderer, int frames,
                const std::optional<std::filesystem::path>& shotDir, std::ostream& out) {
  for (int i = 0; i < frames && !game.Svc().app.QuitRequested(); ++i) game.RunFrames(1);
  renderer.Render(game);
  if (shotDir) {
    auto file = *shotDir / "last.png";
    if (!renderer.SaveScreenshot(file)) {
      out << "could not write " << file.string() << "\n";
      return 1;
    }
    out << "screenshot: " << file.string() << "\n";
  }
  return 0;
}
