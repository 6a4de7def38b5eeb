// The store as the game uses it: a real saved run (made once by playing into
// the first day and saving), then changed by the input — any of the game's
// keys set to any value of any kind — and resumed by the real game from the
// build's assets: the menu, the resume, a serving. Whatever the store holds,
// the game neither crashes nor hangs, and a run it resumes holds values in
// their ranges.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/stat_game.h"
#include "fuzz_scratch.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "records/stat_player.h"
#include "run/register.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Dir() { return ScratchDir(); }

GameOptions Options(const fs::path& store) {
  GameOptions o;
  o.assets = BURGER_ASSET_OUT;
  o.headless = true;
  o.store = store;
  o.registerComponents = RegisterGameComponents;
  return o;
}

bool Click(Game& game, const char* name) {
  GameObject* o = game.GetScene().Find(name);
  if (!o || !o->ActiveInHierarchy()) return false;
  Button* b = o->Get<Button>();
  if (!b || !b->Interactable) return false;
  b->Click();
  game.RunFrames(1);
  return true;
}

void RemoveStore(const fs::path& file) {
  std::error_code ec;
  for (const char* side : {"", "-wal", "-shm", "-journal", ".log"})
    fs::remove(file.string() + side, ec);
  for (int n = 1; n < 4; ++n) fs::remove(file.string() + ".unreadable-" + std::to_string(n), ec);
}

// Every key the game keeps.
std::vector<std::string> Keys() {
  StatPlayer p;
  std::vector<std::string> k = {p.ExistSaveKey,
                                p.SaveLvKey,
                                p.SaveDaysKey,
                                p.SaveSusKey,
                                p.SaveExpKey,
                                p.SaveGKey,
                                p.SaveKillKey,
                                p.SaveCustomerKey,
                                p.SaveCustomerVictoryKey,
                                p.SaveGetGKey,
                                p.ModifyGKey,
                                p.ModifySusKey,
                                p.PoliceCost1Key,
                                p.PoliceReturn1Key,
                                p.PoliceCost2Key,
                                p.PoliceReturn2Key,
                                p.ChurchReturn1Key,
                                p.ChurchReturn2Key,
                                p.HomeReturn1Key,
                                p.HomeReturn2Key,
                                p.MarketItem1CostKey,
                                p.MarketItem2CostKey,
                                p.CustomerListKey,
                                p.TotalCountPlayKey,
                                p.FSOPKey,
                                p.FT1FeedKey,
                                p.FT2FeedKey,
                                p.FT3FeedKey,
                                p.FT1SelectKey,
                                p.FT1RareKey,
                                p.FT1SaveSusKey,
                                p.FT1DisposeKey,
                                p.FT1HolydayKey,
                                p.FT1LvupKey};
  for (auto& row : p.ItemKeys) k.insert(k.end(), row.begin(), row.end());
  for (auto& row : p.MarketItemKeys) k.insert(k.end(), row.begin(), row.end());
  k.insert(k.end(), p.CIDKey.begin(), p.CIDKey.end());
  k.insert(k.end(), p.CColorKey.begin(), p.CColorKey.end());
  for (auto& row : p.SlotKeys) k.insert(k.end(), row.begin(), row.end());
  return k;
}

// A store with a run saved in its first day, every first-time window seen.
const fs::path& Template() {
  static const fs::path file = [] {
    fs::path f = Dir() / "template.sqlite";
    Game game(Options(f));
    game.Svc().log.SetEcho(false);
    std::string error;
    if (!game.Load(&error)) std::abort();
    game.RunFrames(2);
    if (auto* p = game.GetScene().FindComponent<StatPlayer>()) {
      for (int* flag :
           {&p->FlagStoryOP, &p->FlagTutorialFirstFeed, &p->FlagTutorialSecondFeed,
            &p->FlagTutorialThirdFeed, &p->FlagTutorialFirstSelect, &p->FlagTutorialFirstRare,
            &p->FlagTutorialFirstSaveSus, &p->FlagTutorialFirstDispose,
            &p->FlagTutorialFirstHolyday, &p->FlagTutorialFirstLvup})
        *flag = 1;
      p->SaveFlag();
    }
    Click(game, "ButtonStart");
    for (int i = 0; i < 60 && !Click(game, "ButtonSave"); ++i) game.RunSeconds(0.25);
    game.RunFrames(2);
    if (!Click(game, "PopupSaveOK")) std::abort();
    game.Svc().store.Close();
    return f;
  }();
  return file;
}

uint32_t Take(const uint8_t*& p, const uint8_t* end, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n && p < end; ++i) v |= static_cast<uint32_t>(*p++) << (8 * i);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> keys = Keys();
  const fs::path& base = Template();
  const fs::path file = Dir() / "store.sqlite";
  RemoveStore(file);
  fs::copy_file(base, file);

  // The input: edits of one key each — which key, which kind, the value.
  {
    Log log;
    log.SetEcho(false);
    Store st;
    if (!st.Open(file, &log)) std::abort();
    Store::Batch batch(st);
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    while (p + 2 <= end) {
      const std::string& key = keys[*p++ % keys.size()];
      switch (*p++ % 3) {
        case 0:
          st.SetInt(key, static_cast<int32_t>(Take(p, end, 4)));
          break;
        case 1: {
          uint32_t bits = Take(p, end, 4);
          float f;
          std::memcpy(&f, &bits, 4);
          st.SetFloat(key, f);
          break;
        }
        default: {
          size_t n = p < end ? *p++ : 0;
          n = std::min<size_t>(n, static_cast<size_t>(end - p));
          st.SetString(key, std::string(reinterpret_cast<const char*>(p), n));
          p += n;
        }
      }
    }
    batch.Commit();
  }

  Game game(Options(file));
  game.Svc().log.SetEcho(false);
  std::string error;
  if (!game.Load(&error)) return 0;  // a scene that cannot start says why; the store is not touched
  game.RunFrames(2);
  Click(game, "ButtonStart");
  game.RunFrames(2);
  const bool resumed = Click(game, "PopupLoadOK");
  game.RunSeconds(1);
  if (resumed) {
    const StatGame* run = game.GetScene().FindComponent<StatGame>();
    if (!run) std::abort();
    if (run->StatLv < 1 || run->StatLv > 15 || run->StatDays < 1 || run->StatDays > run->MaxDays)
      std::abort();
    if (!(run->StatSus >= 0 && run->StatSus <= 100) || run->StatG < 0) std::abort();
  }
  // A serving with what the store held, then the day runs on.
  for (const char* b : {"Button4Items1", "Button4Items2", "Button4Items3", "Button4Items4"})
    if (Click(game, b)) break;
  game.RunSeconds(2);
  return 0;
}
