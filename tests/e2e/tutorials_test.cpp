// A new player's first two runs, played by the autoplay bot on a fresh store:
// every first-time tutorial shows once in the first run, on the day its step
// first comes, and never again; the bot keeps a picture of each tutorial's
// window, line by line.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "e2e/e2e_support.h"
#include "e2e/png_image.h"

namespace e2e {
namespace {

TEST(TutorialsEndToEnd, AFreshStoreTeachesEveryStepOnceWithAPictureOfEachWindow) {
  const auto dir = FreshDir("tutorials");
  auto args = HeadlessArgs(dir, 3);
  args.insert(args.end(), {"--autoplay", "2"});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines) << run.errors;

  const std::regex dayLine(R"(^day +(\d+) )");
  const std::regex tutorial(R"(  tutorial (\w+))");
  std::map<std::string, std::vector<int>> shownOn;
  bool outing = false;
  std::smatch m;
  for (const std::string& l : run.lines) {
    if (!std::regex_search(l, m, dayLine)) continue;
    const int day = std::stoi(m[1]);
    outing = outing || l.find("  outing ") != std::string::npos;
    for (auto it = std::sregex_iterator(l.begin(), l.end(), tutorial); it != std::sregex_iterator();
         ++it)
      shownOn[(*it)[1]].push_back(day);
  }
  const std::map<std::string, int> lines = {
      {"FirstFeed", 3},   {"SecondFeed", 2},   {"ThirdFeed", 2},
      {"FirstSelect", 4}, {"FirstDispose", 2}, {"FirstLvup", 2},
      {"FirstRare", 1},   {"FirstSaveSus", 1}, {"FirstHolyday", 1}};
  for (const auto& [key, count] : lines) {
    SCOPED_TRACE(key);
    if (key == "FirstHolyday" && !outing) continue;  // no Sunday outing in these runs
    ASSERT_EQ(shownOn[key].size(), 1u) << Joined(run.lines);
    for (int n = 1; n <= count; ++n) {
      PngImage img = ReadPng(dir / ("run1_tutorial_" + key + "_" + std::to_string(n) + ".png"));
      EXPECT_TRUE(img.Ok()) << "line " << n << ": " << img.error;
    }
  }
  for (const auto& [key, days] : shownOn) EXPECT_TRUE(lines.count(key)) << "unknown " << key;

  // The serving tutorials on the first three days; the rare one only after them;
  // the karma save not at the first selection.
  EXPECT_EQ(shownOn["FirstFeed"], std::vector<int>{1});
  EXPECT_EQ(shownOn["SecondFeed"], std::vector<int>{2});
  EXPECT_EQ(shownOn["ThirdFeed"], std::vector<int>{3});
  EXPECT_GT(shownOn["FirstRare"].front(), 3);
  EXPECT_GT(shownOn["FirstSaveSus"].front(), shownOn["FirstSelect"].front());
}

}  // namespace
}  // namespace e2e
