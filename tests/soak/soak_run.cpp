// One run of the soak: the bot plays a whole seeded run on its own store file
// while a watcher checks after every frame what must always hold — money and
// karma in range, a hand of four after each day, a stored run always whole —
// and, at the end, that the store opens again without being set aside (it
// passes the full integrity check the store runs at open).
//   burger-soak SEED STORE_FILE
// Exit 0: all held. 3: an invariant failed (one line says which, with the
// frame). Sanitizer reports abort the process on their own.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "data/stat_game.h"
#include "hud/stat_game_controller.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/store.h"
#include "records/stat_player.h"
#include "run/autoplay.h"
#include "run/register.h"

namespace {

std::string failure;

void Fail(const Services& svc, const std::string& what) {
  if (!failure.empty()) return;
  failure = "frame " + std::to_string(svc.clock.Frame) + ": " + what;
}

class SoakWatch : public ComponentT<SoakWatch> {
 public:
  static constexpr const char* kTypeName = "SoakWatch";
  int lastDay = -1;
  void LateUpdate() override {
    Services& svc = Svc();
    const StatGame* run = GetScene().FindComponent<StatGame>();
    if (!run) return;
    if (run->StatG < 0 || run->StatG > StatGameController::kMaxG)
      Fail(svc, "money " + std::to_string(run->StatG) + " out of range");
    if (!(run->StatSus >= 0 && run->StatSus <= 100.0001f))
      Fail(svc, "karma " + std::to_string(run->StatSus) + " out of range");
    if (run->StatDays != lastDay) {
      // A new day: the hand holds four slots, each empty ("None") or an ingredient.
      if (lastDay > 0)
        for (const ItemRecord* item : {&run->Item1, &run->Item2, &run->Item3, &run->Item4})
          if ((*item)[0].empty())
            Fail(svc, "day " + std::to_string(run->StatDays) + ": a hand slot is empty");
      lastDay = run->StatDays;
    }
    // Whatever is stored as a saved run can be resumed as it is.
    if (svc.store.GetInt("ExistSave") == 1) {
      if (const StatPlayer* p = GetScene().FindComponent<StatPlayer>()) {
        std::string why;
        if (!p->SavedRunPlayable(&why)) Fail(svc, "the stored run is not whole: " + why);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: burger-soak SEED STORE_FILE\n";
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path store = argv[2];
  GameOptions o;
  o.assets = BURGER_ASSET_OUT;
  o.headless = true;
  o.seed = std::strtoull(argv[1], nullptr, 10);
  o.store = store;
  o.registerComponents = RegisterGameComponents;
  {
    Game game(o);
    game.Svc().log.SetEcho(false);
    std::string error;
    if (!game.Load(&error)) {
      std::cerr << "soak: the game does not load: " << error << "\n";
      return 1;
    }
    game.GetScene().Create("SoakWatch").Add<SoakWatch>();
    std::ostringstream out;
    const int code = RunAutoplay(game, 1, {}, out);
    if (code != 0) {
      std::cerr << "soak: the bot's run failed (exit " << code << "): " << out.str() << "\n";
      return 3;
    }
  }
  if (!failure.empty()) {
    std::cerr << "soak: " << failure << "\n";
    return 3;
  }
  Log log;
  log.SetEcho(false);
  Store st;
  if (!st.Open(store, &log) || !st.Writable()) {
    std::cerr << "soak: the store does not open again\n";
    return 3;
  }
  for (const std::string& line : log.Lines())
    if (line.find("store file") != std::string::npos) {
      std::cerr << "soak: " << line << "\n";
      return 3;
    }
  return 0;
}
