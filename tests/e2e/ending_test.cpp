// A new player's whole game, played by the bot on a fresh store: the opening
// before the first day, thirty days, the ending's story with its numbers, the
// end card, then the rank-in pop-up or a hint scene, and the menu again.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/e2e_support.h"
#include "e2e/png_image.h"

namespace e2e {
namespace {

TEST(EndingEndToEnd, FromTheOpeningThroughTheEndingBackToTheMenu) {
  const auto dir = FreshDir("ending");
  auto args = HeadlessArgs(dir, 3);
  args.insert(args.end(), {"--autoplay", "1"});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines) << run.errors;

  // The scenes in the order they played, and where the days fell among them.
  const std::regex scene(R"(^story (\w+)$)");
  const std::regex ending(R"(^(Skip)?Ending(Karma)?[1-4]$)");
  std::vector<std::string> scenes;
  int firstDayAt = -1, lastDayAt = -1, summaryAt = -1, rankInAt = -1;
  std::smatch m;
  for (int i = 0; i < static_cast<int>(run.lines.size()); ++i) {
    const std::string& l = run.lines[i];
    if (std::regex_search(l, m, scene)) scenes.push_back(m[1].str() + "@" + std::to_string(i));
    if (l.rfind("day ", 0) == 0) {
      if (firstDayAt < 0) firstDayAt = i;
      lastDayAt = i;
    }
    if (l.rfind("rank-in: place ", 0) == 0) rankInAt = i;
    if (l.rfind("run 1: ended", 0) == 0) summaryAt = i;
  }
  ASSERT_GE(scenes.size(), 2u) << Joined(run.lines);
  auto name = [](const std::string& s) { return s.substr(0, s.find('@')); };
  auto at = [](const std::string& s) { return std::stoi(s.substr(s.find('@') + 1)); };
  // A fresh store: the opening comes first, before the first day.
  EXPECT_EQ(name(scenes[0]), "Opening");
  EXPECT_LT(at(scenes[0]), firstDayAt);
  // The run's ending follows its last day.
  EXPECT_TRUE(std::regex_match(name(scenes[1]), ending)) << name(scenes[1]);
  EXPECT_GT(at(scenes[1]), lastDayAt);
  // Then either the rank-in or a hint, and the summary once the menu is back.
  if (rankInAt >= 0) {
    EXPECT_EQ(scenes.size(), 2u);
  } else {
    ASSERT_EQ(scenes.size(), 3u) << Joined(run.lines);
    EXPECT_EQ(name(scenes[2]).rfind("Hint", 0), 0u) << name(scenes[2]);
  }
  ASSERT_GT(summaryAt, at(scenes.back()));
  EXPECT_NE(run.lines[summaryAt].find("end card: "), std::string::npos) << run.lines[summaryAt];

  std::vector<std::string> shots = {"run1_story_Opening.png",
                                    "run1_story_" + name(scenes[1]) + "_number.png",
                                    "run1_endcard.png", "run1_end.png"};
  shots.push_back(rankInAt >= 0 ? "run1_rankin.png" : "run1_story_" + name(scenes[2]) + ".png");
  for (const std::string& shot : shots) {
    PngImage img = ReadPng(dir / shot);
    EXPECT_TRUE(img.Ok()) << shot << ": " << img.error;
  }
}

}  // namespace
}  // namespace e2e
