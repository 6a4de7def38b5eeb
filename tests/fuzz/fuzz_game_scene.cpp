// Arbitrary bytes as the game's scene file, loaded by the game itself with its
// own components and the build's assets (tables, pictures, the other scene
// files, which an input may include). Either the game says why it cannot start,
// naming the file, or it starts and runs; pressing every button of the loaded
// scene and a few seconds of play never crash or hang it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_scratch.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/widgets.h"
#include "run/register.h"

namespace fs = std::filesystem;

namespace {

// A copy of the build's assets, made once; the input becomes scene/fuzz.json.
const fs::path& Assets() {
  static const fs::path dir = [] {
    fs::path d = ScratchDir() / "assets";
    fs::copy(BURGER_ASSET_OUT, d, fs::copy_options::recursive);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& assets = Assets();
  {
    std::ofstream out(assets / "scene/fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  GameOptions o;
  o.assets = assets;
  o.headless = true;
  o.scene = "scene/fuzz.json";
  o.registerComponents = RegisterGameComponents;
  Game game(o);
  game.Svc().log.SetEcho(false);
  std::string error;
  if (!game.Load(&error)) {
    if (error.empty()) std::abort();  // a scene that cannot start always says why
    return 0;
  }
  game.RunFrames(3);
  std::vector<ObjRef> buttons;
  game.GetScene().VisitAll([&](GameObject& obj) {
    if (obj.Get<Button>()) buttons.emplace_back(&obj);
  });
  for (size_t i = 0; i < buttons.size() && i < 64; ++i)
    if (Button* b = buttons[i].As<Button>()) {
      b->Click();
      game.RunFrames(1);
    }
  game.RunSeconds(2);
  return 0;
}
