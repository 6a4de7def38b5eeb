// The menu's screens through the real executable: a store holding five runs
// and some customers met, read by the high-score screen and the library; the
// settings and the credits; screenshots of each for a look.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"
#include "e2e/png_image.h"
#include "platform/log.h"
#include "platform/store.h"

namespace e2e {
namespace {

// Five finished runs (best first) and customers 5 to 12 met, as the game stores them.
void FillStore(const std::filesystem::path& file) {
  Log log;
  log.SetEcho(false);
  Store st;
  ASSERT_TRUE(st.Open(file, &log));
  // Level, days, kills, served, satisfied, money, earned, play number, ending.
  const int runs[5][9] = {{12, 30, 21, 310, 260, 6200000, 7400000, 9, 6},
                          {10, 30, 17, 280, 220, 2450000, 3100000, 3, 5},
                          {8, 30, 12, 240, 170, 830000, 1200000, 7, 3},
                          {6, 19, 9, 150, 90, 410000, 520000, 2, 4},
                          {3, 8, 2, 60, 30, 52000, 61000, 1, 2}};
  const char* stems[9] = {"MaxLv", "MaxDays", "MaxKill",   "MaxCustomer", "MaxCustomerVictory",
                          "MaxG",  "MaxgetG", "CountPlay", "EndCard"};
  for (int s = 0; s < 5; ++s)
    for (int c = 0; c < 9; ++c) st.SetInt(stems[c] + std::to_string(s + 1), runs[s][c]);
  st.SetInt("TotalCountPlay", 9);
  std::vector<int> list(51, 0);
  for (int id = 5; id <= 12; ++id) list[id] = 1;
  nlohmann::json j;
  j["List"] = list;
  st.SetString("CustomerListKey", j.dump());
  st.Close();
}

TEST(MenuScreensEndToEnd, TheTableTheLibraryAndTheSettingsReadAsStored) {
  const auto dir = FreshDir("menu_screens");
  FillStore(dir / "store.sqlite");
  auto args = HeadlessArgs(dir, 1);
  args.insert(args.end(), {"--script", ScriptFile("menu_screens.txt").string()});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  auto answers = JsonLines(run.lines);
  ASSERT_EQ(answers.size(), 6u) << Joined(run.lines);
  EXPECT_EQ(answers[0]["text"], "6200000");
  EXPECT_EQ(answers[1]["text"], "3") << "the second line's own play number";
  EXPECT_EQ(answers[2]["text"], "8/47");
  EXPECT_EQ(answers[3]["text"], "サラリーマン");
  EXPECT_EQ(answers[4]["text"], "8/47") << "the counter stays while the grid scrolls";
  EXPECT_TRUE(answers[5]["visible"].get<bool>());
  // The credits logged their drawing and the address a headless run would open.
  const std::string all = Joined(run.lines);
  EXPECT_NE(all.find("android"), std::string::npos);
  EXPECT_NE(all.find("open http://openlab.ring.gr.jp/efont/shinonome/"), std::string::npos);

  for (const char* shot : {"high_scores.png", "score_details.png", "library.png", "information.png",
                           "library_bottom.png", "settings.png", "reset_question.png",
                           "credits.png", "licence_texts.png"}) {
    PngImage img = ReadPng(dir / shot);
    ASSERT_TRUE(img.Ok()) << shot << ": " << img.error;
    EXPECT_EQ(img.width, 720) << shot;
    EXPECT_EQ(img.height, 1280) << shot;
  }
  // The details window shows the run's ending picture: no missing-picture magenta.
  PngImage details = ReadPng(dir / "score_details.png");
  int magenta = 0;
  for (const Rgba& p : details.pixels) magenta += p.r == 255 && p.g == 0 && p.b == 255;
  EXPECT_EQ(magenta, 0);
  // Scrolled to its end the grid shows other figures where the first rows were.
  PngImage top = ReadPng(dir / "library.png"), bottom = ReadPng(dir / "library_bottom.png");
  int differ = 0;
  for (float y = -300; y < 300; y += 4)
    for (float x = -300; x < 300; x += 4) {
      Rgba a = top.AtCanvas(x, y), b = bottom.AtCanvas(x, y);
      differ += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_GT(differ, 1000) << "the library did not scroll";
}

}  // namespace
}  // namespace e2e
