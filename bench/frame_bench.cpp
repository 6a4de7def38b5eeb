// Frame cost of a busy screen (update + render, software renderer, 720 x 1280)
// against a plain-SDL floor drawing the same pictures and texts 1:1.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/bench_report.h"
#include "bench/busy_scene.h"
#include "bench/floor.h"
#include "platform/game.h"
#include "platform/renderer.h"

namespace {

std::filesystem::path Assets() {
  if (const char* a = std::getenv("BURGER_BENCH_ASSETS")) return a;
  return BURGER_ASSET_OUT;
}

void BM_EngineFrame(benchmark::State& state) {
  GameOptions o;
  o.assets = Assets();
  Game game(o);
  game.Svc().log.SetEcho(false);
  BuildBusyScene(game, MakeBusyContent());
  Renderer renderer;
  renderer.SetRenderEveryFrame(true);
  game.SetRenderer(&renderer);
  game.RunFrames(120);  // warm: pictures and texts cached, particles at their full count
  for (auto _ : state) game.Frame(game.FixedDelta());
  const auto& s = renderer.LastStats();
  state.counters["images"] = s.images;
  state.counters["texts"] = s.texts;
  state.counters["particles"] = s.particles;
}

void BM_FloorFrame(benchmark::State& state) {
  GameOptions o;
  o.assets = Assets();
  Game game(o);  // only for the fonts, so the floor draws the same strikes
  game.Svc().log.SetEcho(false);
  game.Svc().fonts.Load(game.Svc().resources, nullptr);
  FloorFrame floor(MakeBusyContent(), Assets(), game.Svc().fonts);
  if (!floor.Ok()) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  int frame = 0;
  for (int i = 0; i < 120; ++i) floor.Draw(frame++);
  for (auto _ : state) floor.Draw(frame++);
}

BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("frame (update + render)", "BM_EngineFrame", "BM_FloorFrame", 1.3);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak memory of the frame benchmarks: %.1f MB\n",
              static_cast<double>(ru.ru_maxrss) / 1024.0);
  benchmark::Shutdown();
  return 0;
}
