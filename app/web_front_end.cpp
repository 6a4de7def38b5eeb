// The browser's front end: the window's input fed to the game each frame of
// the page's loop; and what the page asks of the running game, where a named
// object is on the page and what state the game is in (the page's test driver
// taps with real touch events at those places). Only in the browser build.
#ifdef __EMSCRIPTEN__
#include "app/web_front_end.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/front_end.h"
#include "app/script_driver.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/renderer.h"
#include "platform/web_main_loop.h"
#include "platform/web_storage.h"

namespace {
Game* g_game = nullptr;
Renderer* g_renderer = nullptr;
std::string g_reply;

ScriptDriver& Driver() {
  static std::ostringstream out, err;
  static ScriptDriver driver(*g_game, out, err);
  return driver;
}
}  // namespace

void RunInBrowser(Game& game, Renderer& renderer) {
  g_game = &game;
  g_renderer = &renderer;
  if (const auto& store = game.Options().store) WebStorageWatch(*store, &game.Svc().log);
  RunBrowserLoop([&game, &renderer](float dt) {
    if (game.Svc().app.QuitRequested()) return false;
    FeedWindow(game, renderer);  // a page is closed by its tab, not by the game
    game.Frame(dt);
    return true;
  });
}

extern "C" {
// {"state": "absent"|"hidden"|"visible"|"interactable", "x": .., "y": ..}: the
// object's centre in page pixels (CSS pixels of the canvas).
EMSCRIPTEN_KEEPALIVE const char* burger_web_probe(const char* name) {
  nlohmann::json r;
  GameObject* o = g_game ? Driver().Resolve(name) : nullptr;
  if (!o) {
    r["state"] = "absent";
  } else {
    // Visible and interactable as the script driver tells them.
    nlohmann::json q = nlohmann::json::parse(Driver().QueryJson(name));
    r["state"] = !q.value("visible", false)       ? "hidden"
                 : q.value("interactable", false) ? "interactable"
                                                  : "visible";
    // The window-to-canvas mapping is a scale and a shift on each axis: undone
    // from two points.
    Vec2 c0 = g_renderer->WindowToCanvas(0, 0);
    Vec2 c1 = g_renderer->WindowToCanvas(100, 100);
    Vec2 at = o->WorldRect().center;
    float sx = (c1.x - c0.x) / 100, sy = (c1.y - c0.y) / 100;
    r["x"] = sx != 0 ? (at.x - c0.x) / sx : 0.f;
    r["y"] = sy != 0 ? (at.y - c0.y) / sy : 0.f;
  }
  g_reply = r.dump();
  return g_reply.c_str();
}

// The game's state as the script driver's `state` command gives it.
EMSCRIPTEN_KEEPALIVE const char* burger_web_state() {
  g_reply = g_game ? Driver().StateJson() : "{}";
  return g_reply.c_str();
}
}
#endif
