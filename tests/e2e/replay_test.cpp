// A seed replays a run exactly: the bot's last day and its summary for a few
// seeds are the ones the game gave before its engine was made faster (the
// lookups, the per-phase sweeps, the cached flags, the physics settings).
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
     "day 30 Tue  money   7653210  karma  35.0  lv 15  exp   0%  served ほしくずエビ (power 99, karma 3)  "
     "satisfied 7/20 (est 7)  +1176245G +3 karma",
     "run 1: ended on day 30 (day limit)  money 5306420  karma 35  level 15  served 320 customers, "
     "satisfied 197, took 40  (298 s of game time)  end card: ゲームクリア！"},
    {2,
     "day 30 Tue  money   4455454  karma  59.0  lv 15  exp   0%  served うちゅうにく (power 99, karma 18)  "
     "satisfied 11/20 (est 11)  +1045622G +18 karma",
     "run 1: ended on day 30 (day limit)  money 0  karma 59  level 15  served 319 customers, satisfied 203, "
     "took 39  (295 s of game time)  end card: スコア０クリア！"},
    {3,
     "day 30 Tue  money    329048  karma  39.0  lv 11  exp  88%  served くのいちにく (power 56, karma 11)  "
     "satisfied 9/15 (est 9)  +70423G +11 karma",
     "run 1: ended on day 30 (day limit)  money 0  karma 39  level 11  served 268 customers, satisfied 147, "
     "took 43  (285 s of game time)  end card: ゲームオーバー！"},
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
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace e2e
