// The main menu as a player meets it: drawn (pixels of the screenshot), every
// control answering, a run started and left again, and the quit control.
#include <gtest/gtest.h>

#include <map>

#include "e2e/e2e_support.h"
#include "e2e/png_image.h"

namespace e2e {
namespace {

// The colour most pixels of a canvas rectangle have (a button face, beside its label).
Rgba MostCommon(const PngImage& img, float cx, float cy, float w, float h) {
  std::map<uint32_t, int> count;
  for (float y = cy - h / 2; y < cy + h / 2; y += 1)
    for (float x = cx - w / 2; x < cx + w / 2; x += 1) {
      Rgba p = img.AtCanvas(x, y);
      ++count[(uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b];
    }
  auto best = std::max_element(count.begin(), count.end(),
                               [](auto& a, auto& b) { return a.second < b.second; });
  return {uint8_t(best->first >> 16), uint8_t(best->first >> 8), uint8_t(best->first), 255};
}

int DistinctColours(const PngImage& img) {
  std::map<uint32_t, int> seen;
  for (const Rgba& p : img.pixels) seen[(uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b] = 1;
  return static_cast<int>(seen.size());
}

TEST(MenuEndToEnd, EveryControlAnswersAndTheMenuIsDrawn) {
  const auto dir = FreshDir("menu");
  auto args = HeadlessArgs(dir, 1);
  args.insert(args.end(), {"--script", ScriptFile("menu.txt").string()});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // Three queries ran; the one after the quit control did not.
  auto answers = JsonLines(run.lines);
  ASSERT_EQ(answers.size(), 3u) << Joined(run.lines);
  const auto& start = answers[0];
  EXPECT_TRUE(start["visible"].get<bool>());
  EXPECT_TRUE(start["interactable"].get<bool>());
  EXPECT_EQ(start["text"], "はじめる");
  EXPECT_TRUE(answers[1]["visible"].get<bool>()) << "the other menu controls left the menu";
  EXPECT_FALSE(answers[2]["visible"].get<bool>()) << "the menu is still up during a run";

  const float sx = start["position"][0].get<float>(), sy = start["position"][1].get<float>();
  PngImage menu = ReadPng(dir / "menu.png");
  PngImage game = ReadPng(dir / "game.png");
  PngImage again = ReadPng(dir / "menu_again.png");
  for (const PngImage* img : {&menu, &game, &again}) {
    ASSERT_TRUE(img->Ok()) << img->error;
    EXPECT_EQ(img->width, 720);
    EXPECT_EQ(img->height, 1280);
  }
  // The start button's face is red, on the menu and back on it after the run.
  for (const PngImage* img : {&menu, &again}) {
    Rgba face = MostCommon(*img, sx, sy, 360, 90);
    EXPECT_GT(face.r, 110);
    EXPECT_GT(face.r, face.g * 3 / 2) << int(face.r) << "," << int(face.g) << "," << int(face.b);
    EXPECT_GT(face.r, face.b * 3 / 2) << int(face.r) << "," << int(face.g) << "," << int(face.b);
  }
  // A picture behind the controls, not a black screen; above the button it is
  // the title and the sky, and the game screen shows something else there.
  EXPECT_GT(DistinctColours(menu), 12);
  int lit = 0;
  for (float y = 300; y < 600; y += 10)
    for (float x = -340; x < 340; x += 10) {
      Rgba p = menu.AtCanvas(x, y);
      if (p.r + p.g + p.b > 60) ++lit;
    }
  EXPECT_GT(lit, 30 * 68 / 2) << "the menu's upper half is mostly black";
  Rgba onGame = MostCommon(game, sx, sy, 360, 90);
  Rgba onMenu = MostCommon(menu, sx, sy, 360, 90);
  EXPECT_FALSE(onGame.r == onMenu.r && onGame.g == onMenu.g && onGame.b == onMenu.b)
      << "the start button is still drawn during a run";
}

}  // namespace
}  // namespace e2e
