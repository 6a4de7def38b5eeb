// A recorded run replays exactly: the bot plays a few days with the recorder
// taking down every tap, then the script driver plays the recording on a new
// game from a new store, and both end in the same run state, player records
// and customer field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/input_recorder.h"
#include "app/script_driver.h"
#include "platform/game.h"
#include "run/autoplay.h"
#include "run/register.h"

// Test names and messages name the strategy.
void PrintTo(AutoplayStrategy s, std::ostream* os) { *os << AutoplayStrategyName(s); }

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Both games of a replay get the same assets and components, so they differ in their store file
// and can differ in nothing else but the seed.
GameOptions Options(const fs::path& store, uint64_t seed) {
  GameOptions o;
  o.assets = BURGER_ASSET_OUT;
  o.store = store;
  o.seed = seed;
  o.registerComponents = RegisterGameComponents;
  return o;
}

// Keeps the last line that starts with a brace and passes over the rest, such as a printed array.
// With no such line it returns a null value, which the caller's is_object check turns into a
// failure.
json LastJsonLine(const std::string& text) {
  std::istringstream in(text);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '{') last = line;
  return last.empty() ? json() : json::parse(last);
}

class ReplayTest : public ::testing::TestWithParam<AutoplayStrategy> {
 protected:
  void SetUp() override {
    // The strategy in the folder name keeps the two instances of the test apart when they run at
    // the same time.
    dir_ = fs::temp_directory_path() /
           ("burger-replay-" + std::string(AutoplayStrategyName(GetParam())) + "-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an interrupted run may have left, since both games must begin from new stores.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(ReplayTest, ARecordedBotRunReplaysToTheSameState) {
  const fs::path script = dir_ / "run.txt";
  json played;
  {
    // The inner block ends this game and its recorder before the replay begins; the state in
    // played is what outlives it.
    Game game(Options(dir_ / "played.sqlite", 23));
    game.Svc().log.SetEcho(false);
    std::string error;
    ASSERT_TRUE(game.Load(&error)) << error;
    InputRecorder recorder;
    ASSERT_TRUE(recorder.Open(script, game, "store: a new one", &error)) << error;
    AutoplayOptions ao;
    ao.strategy = GetParam();
    ao.stopAtDay = 9;  // a working week, its Sunday and a day after
    // The recorder is captured by reference, so it has to outlive the call to RunAutoplay.
    ao.onTap = [&recorder](Vec2 at) { recorder.NoteTap(at); };
    std::ostringstream out;
    ASSERT_EQ(RunAutoplay(game, ao, out), 0) << out.str();
    // A zero result does not tell how the bot ended; the message shows that it was the day limit
    // that stopped it.
    ASSERT_NE(out.str().find("stopped as day 9 begins"), std::string::npos) << out.str();
    recorder.Close();
    std::ostringstream state, err;
    ScriptDriver driver(game, state, err);
    played = json::parse(driver.StateJson());
  }
  // Guards the comparisons below, since two empty dumps would also be equal.
  ASSERT_EQ(played["run"]["StatDays"], 9);

  // The seed comes from the recording itself. This stream is used up by reading the head, so the
  // driver gets a fresh one below and starts at the first line.
  std::ifstream seedIn(script);
  const std::optional<uint64_t> seed = RecordedSeed(seedIn);
  ASSERT_EQ(seed, 23u);
  Game game(Options(dir_ / "replayed.sqlite", *seed));
  game.Svc().log.SetEcho(false);
  std::string error;
  ASSERT_TRUE(game.Load(&error)) << error;
  std::ostringstream out, err;
  ScriptDriver driver(game, out, err);
  std::ifstream in(script);
  ASSERT_EQ(driver.Run(in), 0) << err.str();
  const json replayed = LastJsonLine(out.str());  // the recording ends with "state"
  ASSERT_TRUE(replayed.is_object()) << out.str();

  // Single fields go first so that a failure names the one that differs; the whole objects
  // compared afterwards catch the rest.
  for (const char* f : {"StatG", "StatSus", "StatDays", "StatLv", "StatExp"})
    EXPECT_EQ(replayed["run"][f], played["run"][f]) << f;
  for (const char* f : {"Item1", "Item2", "Item3", "Item4"})
    EXPECT_EQ(replayed["run"][f], played["run"][f]) << f;
  EXPECT_EQ(replayed["run"], played["run"]);
  EXPECT_EQ(replayed["player"], played["player"]);
  EXPECT_EQ(replayed["field"], played["field"]);
}

INSTANTIATE_TEST_SUITE_P(Strategies, ReplayTest,
                         ::testing::Values(AutoplayStrategy::Careful, AutoplayStrategy::Random),
                         [](const auto& test) {
                           // The name becomes part of the test's name, where GoogleTest accepts
                           // letters, digits and underscores.
                           return std::string(AutoplayStrategyName(test.param));
                         });

TEST(RecordedSeedTest, ReadsTheSeedFromTheHead) {
  struct Case {
    const char* text;
    std::optional<uint64_t> seed;
  } cases[] = {
      {"# burger-stall: a recorded run\n# seed 42\nframes 3\n", 42},
      {"tap ButtonStart\n", std::nullopt},
      {"# seed forty-two\n", std::nullopt},
      {"\n\n\n\n\n\n\n\n\n# seed 7\n", std::nullopt},  // only the head is read
  };
  // A missing seed, a seed that is not a number and one too far down all give an empty result, not
  // an error.
  for (auto& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(RecordedSeed(in), c.seed) << c.text;
  }
}

}  // namespace
