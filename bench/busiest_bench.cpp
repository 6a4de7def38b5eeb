// The game's busiest screen: a level-15 working day of a run the bot played,
// resumed from its save, while its twenty customers drop in with the rare ones
// glowing, from the real scene file, through `Game::Frame` and the renderer. Its
// floor is a plain SDL program drawing the same pictures at the same places in
// the same order, each made once (tints, panels, texts and whole glows), every
// draw one copy.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "bench/bench_report.h"
#include "platform/game.h"
#include "platform/renderer.h"
#include "run/autoplay.h"
#include "run/register.h"
#include "run/run_access.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 90;  // the first second and a half of the drop-in

fs::path Assets() {
  if (const char* a = std::getenv("BURGER_BENCH_ASSETS")) return a;
  return BURGER_ASSET_OUT;
}

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("burger-bench-" + std::to_string(getpid()) + "-" + name);
}

void RemoveStore(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}

std::unique_ptr<Game> Open(const fs::path& store) {
  GameOptions o;
  o.assets = Assets();
  o.seed = 1;
  o.store = store;
  o.registerComponents = RegisterGameComponents;
  auto game = std::make_unique<Game>(o);
  game->Svc().log.SetEcho(false);
  std::string error;
  if (!game->Load(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  game->RunFrames(2);
  return game;
}

template <class T>
T* Comp(Game& g) {
  return g.GetScene().FindComponent<T>();
}

bool Shown(Game& g, const char* name) {
  GameObject* o = g.GetScene().Find(name);
  return o && o->ActiveInHierarchy();
}

// Taps a control as a player would, once input is on.
bool Tap(Game& g, const char* name) {
  for (int i = 0; i < 600 && !g.InputEnabled(); ++i) g.RunFrames(1);
  GameObject* o = g.GetScene().Find(name);
  if (!o || !g.InputEnabled()) {
    std::fprintf(stderr, "busiest screen: cannot tap %s\n", name);
    return false;
  }
  g.Tap(o->WorldRect().center);
  g.RunFrames(1);
  return true;
}

// A store holding a run that reached level 15, saved by the game's own save
// button on a working day with twenty customers on the field: the bot plays
// seed 1 from the menu (level 15 on day 22) and stops as day 23 begins, so the
// crowd, the hand and the money are those of a real run at that level.
constexpr int kSavedDay = 23;

fs::path SavedRun() {
  static fs::path file;
  if (!file.empty()) return file;
  fs::path f = Scratch("saved.db");
  RemoveStore(f);
  auto game = Open(f);
  if (!game) return {};
  Game& g = *game;
  AutoplayOptions bot;
  bot.stopAtDay = kSavedDay;
  std::ostringstream botLog;
  if (RunAutoplay(g, bot, botLog) != 0) {
    std::fprintf(stderr, "busiest screen: the bot did not reach day %d:\n%s", kSavedDay,
                 botLog.str().c_str());
    return {};
  }
  StatGame* st = Comp<StatGame>(g);
  if (!st || st->StatLv != 15 || st->StatDays != kSavedDay) {
    std::fprintf(stderr, "busiest screen: day %d is not a level-15 day (level %d)\n", kSavedDay,
                 st ? st->StatLv : 0);
    return {};
  }
  g.RunSeconds(4);
  size_t customers = g.GetScene().FindAllWithTag("Customer").size();
  if (customers != 20 || !Tap(g, "ButtonSave") || !Tap(g, "PopupSaveOK") || !Shown(g, "Menu")) {
    std::fprintf(stderr, "busiest screen: no saved level-15 day (%zu customers)\n", customers);
    return {};
  }
  file = f;
  return file;
}

// The saved run resumed on a fresh copy of the store (a resume uses the save up),
// up to the first frame of the drop-in.
std::unique_ptr<Game> Resumed(const fs::path& saved, const fs::path& copy, Renderer& renderer) {
  RemoveStore(copy);
  fs::copy_file(saved, copy);
  auto game = Open(copy);
  if (!game) return nullptr;
  game->SetRenderer(&renderer);
  if (!Tap(*game, "ButtonStart") || !Shown(*game, "PopupLoad") || !Tap(*game, "PopupLoadOK"))
    return nullptr;
  return game;
}

void BM_BusiestScreen(benchmark::State& state) {
  fs::path saved = SavedRun(), copy = Scratch("resumed.db");
  if (saved.empty()) {
    state.SkipWithError("no saved run");
    return;
  }
  Renderer renderer;
  renderer.SetRenderEveryFrame(true);
  // Pictures, texts and glows stay cached in the renderer from one resume to
  // the next, as they would in a game that has been playing a while.
  {
    auto warm = Resumed(saved, copy, renderer);
    if (warm) warm->RunFrames(kFrames);
  }
  int glowing = 0, customers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = Resumed(saved, copy, renderer);
    if (!game) {
      state.SkipWithError("the saved run does not resume");
      return;
    }
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) game->Frame(game->FixedDelta());
    state.PauseTiming();
    customers = glowing = 0;
    for (GameObject* c : game->GetScene().FindAllWithTag("Customer")) {
      ++customers;
      if (auto* glow = c->Get<Shadow>(); glow && glow->Enabled()) ++glowing;
    }
    game.reset();
    state.ResumeTiming();
  }
  RemoveStore(copy);
  state.counters["customers"] = customers;
  state.counters["glowing"] = glowing;
}

// What the engine drew in the frames of one resumed drop-in, as plain copies
// of pictures the floor makes from the same pixels.
struct Recording {
  std::vector<std::vector<Renderer::DrawOp>> frames;
  std::unordered_map<uint64_t, std::pair<int, int>> sizes;
  std::unordered_map<uint64_t, std::vector<uint32_t>> pixels;
};

const Recording* Record() {
  static std::unique_ptr<Recording> rec;
  if (rec) return rec.get();
  fs::path saved = SavedRun(), copy = Scratch("recorded.db");
  if (saved.empty()) return nullptr;
  Renderer renderer;
  renderer.SetRenderEveryFrame(true);
  std::vector<Renderer::DrawOp> ops;
  renderer.RecordDraws(&ops);
  auto game = Resumed(saved, copy, renderer);
  if (!game) return nullptr;
  auto r = std::make_unique<Recording>();
  for (int f = 0; f < kFrames; ++f) {
    game->Frame(game->FixedDelta());
    for (const auto& op : ops) {
      if (op.picture == 0 || r->pixels.count(op.picture)) continue;
      int w = 0, h = 0;
      std::vector<uint32_t> px;
      if (!renderer.PicturePixels(op.picture, &w, &h, &px)) return nullptr;
      r->sizes[op.picture] = {w, h};
      r->pixels[op.picture] = std::move(px);
    }
    r->frames.push_back(ops);
  }
  renderer.RecordDraws(nullptr);
  // To look at what is measured: BURGER_BENCH_SHOT=file.png keeps the last frame.
  if (const char* shot = std::getenv("BURGER_BENCH_SHOT")) renderer.SaveScreenshot(shot);
  game.reset();
  RemoveStore(copy);
  rec = std::move(r);
  return rec.get();
}

void BM_BusiestScreenFloor(benchmark::State& state) {
  const Recording* rec = Record();
  if (!rec) {
    state.SkipWithError("nothing recorded");
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Texture* target =
      r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 720, 1280)
        : nullptr;
  if (!target) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  std::unordered_map<uint64_t, SDL_Texture*> textures;
  for (const auto& [id, px] : rec->pixels) {
    auto [w, h] = rec->sizes.at(id);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    textures[id] = t;
  }
  auto draw = [&](const std::vector<Renderer::DrawOp>& ops) {
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const auto& op : ops) {
      SDL_Rect d{op.dst.x, op.dst.y, op.dst.w, op.dst.h};
      if (op.picture == 0) {
        SDL_SetRenderDrawBlendMode(r, op.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, op.r, op.g, op.b, op.a);
        SDL_RenderFillRect(r, &d);
        continue;
      }
      SDL_Texture* t = textures.at(op.picture);
      SDL_SetTextureAlphaMod(t, op.a);
      SDL_SetTextureBlendMode(t, op.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      if (op.flip == 0)
        SDL_RenderCopy(r, t, nullptr, &d);
      else
        SDL_RenderCopyEx(r, t, nullptr, &d, 0, nullptr, static_cast<SDL_RendererFlip>(op.flip));
    }
  };
  for (const auto& ops : rec->frames) draw(ops);  // warm
  for (auto _ : state)
    for (const auto& ops : rec->frames) draw(ops);
  size_t copies = 0;
  for (const auto& ops : rec->frames) copies += ops.size();
  state.counters["copies"] = static_cast<double>(copies) / static_cast<double>(rec->frames.size());
  for (auto& [id, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyTexture(target);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

BENCHMARK(BM_BusiestScreen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BusiestScreenFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("the busiest screen, a frame of the bot's level-15 day's drop-in",
                      "BM_BusiestScreen", "BM_BusiestScreenFloor", 1.3, kFrames, 3.0);
  if (!SavedRun().empty()) RemoveStore(SavedRun());
  benchmark::Shutdown();
  return 0;
}
