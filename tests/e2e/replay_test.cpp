// A seed replays a run exactly: the bot's last day and its summary for a few
// seeds stay the same whatever is done to the engine for speed (the lookups,
// the per-phase sweeps, the cached flags, the physics settings).
// When the bot's strategy or the tables change on purpose, these lines are
// recorded again from a run of the new build.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

struct Replay {
  int seed;
  const char* lastDay;
  const char* summary;
};

const Replay kReplays[] = {
    {1,
     "day 30 Tue  money   7180510  karma  60.0  lv 15  exp   0%  served ほしくずエビ (power 90, "
     "karma 5)  "
     "satisfied 7/20 (est 7)  +1479379G +5 karma",
     "run 1: ended on day 30 (day limit)  money 4361020  karma 60  level 15  served 364 customers, "
     "satisfied 178, took 30  (295 s of game time)  end card: ゲームクリア！"},
    {2,
     "day 30 Tue  money   9028296  karma  53.0  lv 15  exp   0%  served ほしくずエビ (power 99, "
     "karma 7)  "
     "satisfied 16/20 (est 16)  +1847869G +7 karma",
     "run 1: ended on day 30 (day limit)  money 8056592  karma 53  level 15  served 393 customers, "
     "satisfied 213, took 32  (299 s of game time)  end card: ゲームクリア！"},
    {3,
     "day 30 Tue  money   4053730  karma  53.0  lv 15  exp   0%  served ほしくずエビ (power 99, "
     "karma 5)  "
     "satisfied 9/20 (est 9)  +942875G +5 karma",
     "run 1: ended on day 30 (day limit)  money 0  karma 53  level 15  served 340 customers, "
     "satisfied 167, "
     "took 35  (293 s of game time)  end card: スコア０クリア！"},
};

class SeedReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(SeedReplay, EndsExactlyAsBefore) {
  const Replay& r = GetParam();
  const auto dir = FreshDir("replay_seed" + std::to_string(r.seed));
  auto args = HeadlessArgs(dir, r.seed);
  // No screenshots: the run is the bot's alone.
  auto shots = std::find(args.begin(), args.end(), "--screenshot-dir");
  if (shots != args.end()) args.erase(shots, shots + 2);
  args.insert(args.end(), {"--autoplay", "1"});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines) << run.errors;
  std::string lastDay, summary;
  for (const std::string& l : run.lines) {
    if (l.rfind("day ", 0) == 0) lastDay = l;
    if (l.rfind("run 1: ", 0) == 0) summary = l;
  }
  EXPECT_EQ(lastDay, r.lastDay);
  EXPECT_EQ(summary, r.summary);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeedReplay, ::testing::ValuesIn(kReplays),
                         [](const auto& test) { return "seed" + std::to_string(test.param.seed); });

}  // namespace
}  // namespace e2e
