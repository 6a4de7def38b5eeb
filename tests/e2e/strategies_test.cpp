// Whole runs of each bot strategy: the run's JSON line tells the same story as
// the run (one value a day, the ending its money and karma call for, the
// Sunday offers it took), and a recorded run replays from its file alone.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

using nlohmann::json;

// The ending a run's last day calls for.
std::string EndingFor(const json& run) {
  const int money = run["money"].back();
  const float karma = run["karma"].back();
  if (karma >= 100) return money < 5000000 ? "EndingKarma1" : "EndingKarma2";
  return money < 3000000    ? "Ending1"
         : money < 5000000  ? "Ending2"
         : money < 10000000 ? "Ending3"
                            : "Ending4";
}

// A bot run on a new store of its own in `dir`.
json PlayedRun(const std::filesystem::path& dir, const std::string& strategy, int seed,
               std::vector<std::string> extra = {}) {
  auto args = HeadlessArgs(dir, seed);
  args.insert(args.end(), {"--autoplay", "1", "--strategy", strategy});
  args.insert(args.end(), extra.begin(), extra.end());
  GameRun run = RunGame(args);
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines) << run.errors;
  std::vector<json> lines = JsonLines(run.lines);
  EXPECT_EQ(lines.size(), 1u) << Joined(run.lines);
  return lines.empty() ? json::object() : lines.back();
}

TEST(StrategiesEndToEnd, EachRunsJsonLineMatchesTheRun) {
  const std::set<std::string> offers = {"police1", "police2", "church1", "church2",
                                        "home1",   "home2",   "market1", "market2"};
  std::map<std::string, int> finalMoney;
  for (const char* strategy : {"careful", "greedy", "random"}) {
    SCOPED_TRACE(strategy);
    const json run = PlayedRun(FreshDir(std::string("strategy_") + strategy), strategy, 3);
    ASSERT_TRUE(run.contains("ending")) << run.dump();
    EXPECT_EQ(run["seed"], 3);
    EXPECT_EQ(run["strategy"], strategy);
    const int days = run["days"];
    ASSERT_GE(days, 1);
    ASSERT_LE(days, 30);
    for (const char* list : {"money", "karma", "levels"})
      EXPECT_EQ(run[list].size(), static_cast<size_t>(days)) << list;
    EXPECT_EQ(run["levels"].back(), run["level"]);
    EXPECT_EQ(run["ending"], EndingFor(run)) << run.dump();
    const bool byMoney = run["karma"].back() < 100;
    if (byMoney) {
      EXPECT_EQ(days, 30);
    }
    // One offer each Sunday the run lived through.
    EXPECT_EQ(run["offers"].size(), static_cast<size_t>(days / 7)) << run.dump();
    for (const auto& o : run["offers"]) EXPECT_TRUE(offers.count(o)) << o;
    EXPECT_GE(run["kills"], 0);
    finalMoney[strategy] = run["money"].back();
  }
  // Tapping at random earns far less than choosing.
  EXPECT_LT(finalMoney["random"] * 10, finalMoney["careful"]);
}

TEST(StrategiesEndToEnd, ARecordedRunReplaysFromItsFileAlone) {
  const auto dir = FreshDir("strategy_replay");
  const auto script = dir / "run.txt";
  const json played = PlayedRun(dir, "careful", 17, {"--record", script.string()});
  ASSERT_TRUE(played.contains("days")) << played.dump();

  // No --seed: the recording names its own; a new store, as the run began on one.
  GameRun replay = RunGame({"--headless", "--store", (dir / "replay.sqlite").string(), "--assets",
                            AssetsDir().string(), "--script", script.string()});
  ASSERT_EQ(replay.exitCode, 0) << Joined(replay.lines) << replay.errors;
  std::vector<json> states = JsonLines(replay.lines);
  ASSERT_FALSE(states.empty()) << Joined(replay.lines);
  const json& run = states.back()["run"];
  EXPECT_EQ(run["StatDays"], played["days"]);
  EXPECT_EQ(run["StatLv"], played["level"]);
  EXPECT_EQ(run["StatSus"], played["karma"].back());
}

}  // namespace
}  // namespace e2e
