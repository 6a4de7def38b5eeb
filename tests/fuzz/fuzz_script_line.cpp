// Arbitrary bytes as a script for the script driver: every line is parsed, and
// the lines that do not run the game for a long time (taps, queries, state, log
// and the refused lines) are run against a small game. Nothing may crash, and
// a refused line is reported on the error stream as a short excerpt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/script_driver.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/widgets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game* game = [] {
    GameOptions o;
    auto* g = new Game(o);
    g->Svc().log.SetEcho(false);
    GameObject& b = g->GetScene().Create("Button");
    b.Rect.Size = {100, 100};
    b.Add<Image>().CatchTaps = true;
    b.Add<Button>();
    return g;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(bytes);
  std::string line, quick;
  while (std::getline(lines, line)) {
    ScriptLine l = ParseScriptLine(line);
    if (l.command && !l.error.empty()) std::abort();
    if (!l.command) {
      if (!l.error.empty()) quick += line + "\n";
      continue;
    }
    using K = ScriptCommand::Kind;
    K k = l.command->kind;
    if (k == K::Tap || k == K::Query || k == K::State || k == K::Log) quick += line + "\n";
  }
  std::ostringstream out, err;
  ScriptDriver driver(*game, out, err, std::nullopt);
  std::istringstream in(quick);
  int code = driver.Run(in);
  if (code != 0 && err.str().empty()) std::abort();
  if (err.str().size() > 1000) std::abort();  // failures are echoed as excerpts
  return 0;
}
