// The CPU cost of a whole 30-day run played by the bot without drawing, against
// a floor that steps a plain physics world for the same number of frames with
// the bodies of the busiest day on it (twenty customer boxes on the ground) and
// no scene at all.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "bench/bench_report.h"
#include "platform/game.h"
#include "run/autoplay.h"
#include "run/register.h"

namespace {

std::filesystem::path Assets() {
  if (const char* a = std::getenv("BURGER_BENCH_ASSETS")) return a;
  return BURGER_ASSET_OUT;
}

// One whole run of seed 1 on a fresh in-memory store; returns its frame count.
uint64_t PlayOneRun() {
  GameOptions o;
  o.assets = Assets();
  o.seed = 1;
  o.registerComponents = RegisterGameComponents;
  Game game(o);
  game.Svc().log.SetEcho(false);
  std::string error;
  if (!game.Load(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 0;
  }
  std::ostringstream out;
  if (RunAutoplay(game, 1, {}, out) != 0) return 0;
  return game.Svc().clock.Frame;
}

uint64_t g_frames = 0;  // the frames of the run, for the floor

void BM_BotRun(benchmark::State& state) {
  for (auto _ : state) {
    g_frames = PlayOneRun();
    if (g_frames == 0) {
      state.SkipWithError("the run did not reach its end");
      return;
    }
  }
  state.counters["frames"] = static_cast<double>(g_frames);
}

void BM_BotRunFloor(benchmark::State& state) {
  if (g_frames == 0) g_frames = PlayOneRun();
  for (auto _ : state) {
    b2World world(b2Vec2(0, -20));
    world.SetContinuousPhysics(false);  // as the game's world
    b2BodyDef groundDef;
    groundDef.position.Set(0, -6);
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundBox;
    groundBox.SetAsBox(4, 0.5f);
    ground->CreateFixture(&groundBox, 0);
    for (int i = 0; i < 20; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.fixedRotation = true;
      d.position.Set(-2 + 0.2f * static_cast<float>(i), 4 + 0.5f * static_cast<float>(i));
      b2Body* b = world.CreateBody(&d);
      b2PolygonShape box;
      box.SetAsBox(0.625f, 0.875f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.density = 1 / (4 * 0.625f * 0.875f);
      fd.friction = 0.6f;
      fd.restitution = 0.1f;
      b->CreateFixture(&fd);
    }
    for (uint64_t f = 0; f < g_frames; ++f) world.Step(1.f / 60.f, 8, 3);
    benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
  }
}

BENCHMARK(BM_BotRun)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BotRunFloor)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("a whole bot run, no drawing", "BM_BotRun", "BM_BotRunFloor", 3.0);
  benchmark::Shutdown();
  return 0;
}
