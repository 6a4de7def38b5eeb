// A whole run played by the autoplay bot through the real scene: it must reach
// the end of the run (day 30, or a full karma meter) and say so, day by day.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/e2e_support.h"
#include "e2e/png_image.h"

namespace e2e {
namespace {

TEST(AutoplayEndToEnd, PlaysAWholeRunToItsEnd) {
  const auto dir = FreshDir("autoplay");
  auto args = HeadlessArgs(dir, 3);
  args.insert(args.end(), {"--autoplay", "1"});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines) << run.errors;

  const std::regex dayLine(R"(^day +(\d+) (\w+) +(.*)$)");
  const std::regex summary(
      R"(^run 1: ended on day (\d+) \((day limit|karma full)\)  money (\d+)  karma ([0-9.]+)  level (\d+))");
  std::vector<int> days;
  std::smatch m;
  int endDay = -1;
  std::string how;
  float karma = -1;
  for (const std::string& l : run.lines) {
    if (std::regex_search(l, m, dayLine)) {
      const int d = std::stoi(m[1]);
      days.push_back(d);
      // Working days serve; Sundays have no customers, and the bot goes out.
      if (d % 7 != 0) {
        EXPECT_NE(m[3].str().find("served "), std::string::npos) << l;
      } else {
        EXPECT_NE(m[3].str().find("outing "), std::string::npos) << l;
      }
    } else if (std::regex_search(l, m, summary)) {
      endDay = std::stoi(m[1]);
      how = m[2];
      karma = std::stof(m[4]);
    }
  }
  ASSERT_GT(endDay, 0) << "no summary line:\n" << Joined(run.lines);
  // One line per day, from the first to the last, none skipped or repeated.
  ASSERT_FALSE(days.empty());
  for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(days[i], static_cast<int>(i) + 1);
  EXPECT_EQ(days.back(), endDay);
  if (how == "day limit") {
    EXPECT_EQ(endDay, 30);
  } else {
    EXPECT_GE(karma, 100.f);
  }

  for (const char* shot : {"run1_menu.png", "run1_day01_field.png", "run1_day01_result.png",
                           "run1_day07_places.png", "run1_day07_outing.png", "run1_end.png"}) {
    PngImage img = ReadPng(dir / shot);
    EXPECT_TRUE(img.Ok()) << img.error;
  }
}

}  // namespace
}  // namespace e2e
