// The status counters: the counting animations (steps, clamps, blockers and the
// input switch), the cut-short experience count, level and day steps, the
// weekday picture, the blessing marks and the karma danger pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "data/links.h"
#include "hud/hud_scene.h"

namespace {

using hudtest::HudTest;

// ---- Money ----

TEST_F(HudTest, MoneyCountsInFallingPowersOfTenAndClampsAtTheBounds) {
  struct Case {
    int start, count;
    std::vector<int> shown;  // StatG after the call and after every change
    int waits;               // 0.05 s waits before the blocker drops
  } cases[] = {
      // Nothing to count: the blocker goes up and down at once.
      {500, 0, {500}, 0},
      // 10 below the top: the first step would pass it, so the top is stored and counting stops.
      {99999989, 100, {99999999}, 0},
      // Down through zero: 2, 1, 0, and the step below 0 stores 0 and stops.
      {3, -5, {2, 1, 0}, 3},
      {0,
       12345,
       {10000, 11000, 12000, 12100, 12200, 12300, 12310, 12320, 12330, 12340, 12341, 12342, 12343,
        12344, 12345},
       15},
      // Above 9,999,999 the step stays at ten million.
      {50000000, -60000000, {40000000, 30000000, 20000000, 10000000, 0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.count);
    run->StatG = c.start;
    hud->DrawG();
    int shownBefore = ShowCount("TapBlockG");
    hud->GUp(c.count);
    EXPECT_EQ(ShowCount("TapBlockG"), shownBefore + 1);
    std::vector<int> seen;
    int frames = Record(
        seen, [&] { return run->StatG; }, [&] { return !Shown("TapBlockG"); });
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(frames, 4 * c.waits);  // each 0.05 s wait is four frames of 1/64 s
    EXPECT_TRUE(game.InputEnabled());
    EXPECT_EQ(TextOf("TextG").Value, std::to_string(seen.back()));
    Frames(10);
    EXPECT_EQ(run->StatG, seen.back()) << "nothing moves after the count";
  }
}

TEST_F(HudTest, MoneyBlocksInputWhileCountingAndShowsItInYellow) {
  run->StatG = 0;
  hud->GUp(120);
  EXPECT_TRUE(Shown("TapBlockG"));
  EXPECT_FALSE(game.InputEnabled());
  EXPECT_EQ(TextOf("TextG").Value, "100");
  EXPECT_EQ(TextOf("TextG").Col, hudtest::kGYellow);
  EXPECT_EQ(hud->GCol, hudtest::kGYellow);
  Frames(4);
  EXPECT_EQ(TextOf("TextG").Value, "110");
  Frames(4);
  EXPECT_EQ(TextOf("TextG").Value, "120");
  EXPECT_FALSE(game.InputEnabled());
  Frames(4);
  EXPECT_FALSE(Shown("TapBlockG"));
  EXPECT_TRUE(game.InputEnabled());
}

// ---- Karma ----

TEST_F(HudTest, KarmaStepsTheBarCellByCellAndStoresTheGoalAtTheEnd) {
  struct Case {
    float start, count;
    std::vector<float> widths;  // bar widths before the call, after it and at every change
    float end;
    int waits;
  } cases[] = {
      // Three cells up to 9.375, then karma 10 with the bar at 3 whole cells.
      {0, 10, {0, 10, 20, 30}, 10, 3},
      // The goal is clamped to 0; the bar steps down to 0, and the step below 0
      // ends the count (its width is redrawn from the stored 0 at once).
      {5, -20, {10, 0}, 0, 1},
      // Above 100 the goal is 100 and only what is left (5) is counted: one cell.
      {95, 10, {300, 310, 320}, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.count);
    run->StatSus = c.start;
    hud->DrawSus();
    std::vector<float> seen{Width("BarSus")};
    hud->SusUp(c.count);
    EXPECT_FALSE(game.InputEnabled());
    int frames = Record(
        seen, [&] { return Width("BarSus"); }, [&] { return !Shown("TapBlockSus"); });
    EXPECT_EQ(seen, c.widths);
    EXPECT_EQ(frames, 4 * c.waits);
    EXPECT_FLOAT_EQ(run->StatSus, c.end);
    EXPECT_EQ(Obj("BarSus").Rect.Size.y, 70);
    EXPECT_EQ(TextOf("TextSus").Value, std::to_string(static_cast<int>(c.end)));
    EXPECT_TRUE(game.InputEnabled());
  }
}

// Karma from a damaged store or a wild gain: the count ends within the
// meter's length and leaves a karma inside it (an infinite gain once counted
// for ever, NaN never reached the game over).
TEST_F(HudTest, KarmaCountEndsInRangeOnAnyValue) {
  const float inf = std::numeric_limits<float>::infinity(),
              nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float start, count, end;
  } cases[] = {
      {50, inf, 100}, {50, -inf, 0},  {50, nan, 50},      {nan, 10, 10},
      {inf, 10, 100}, {-inf, -10, 0}, {1e30f, -1e30f, 0}, {-1e30f, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.count);
    run->StatSus = c.start;
    hud->SusUp(c.count);
    int frames = 0;
    while (Shown("TapBlockSus") && frames < 1000) {
      Frames(1);
      ++frames;
    }
    EXPECT_FALSE(Shown("TapBlockSus"));
    EXPECT_LE(frames, 4 * 33);  // at most one wait per cell of the meter
    EXPECT_FLOAT_EQ(run->StatSus, c.end);
    EXPECT_TRUE(game.InputEnabled());
  }
}

TEST_F(HudTest, KarmaKeepsTheOldValueUntilTheCountEnds) {
  run->StatSus = 20;
  hud->DrawSusNum();
  hud->SusUp(12.5f);  // four cells
  Frames(8);
  EXPECT_FLOAT_EQ(run->StatSus, 20);
  EXPECT_EQ(TextOf("TextSus").Value, "20");
  Frames(8);
  EXPECT_FLOAT_EQ(run->StatSus, 32.5f);
  EXPECT_EQ(TextOf("TextSus").Value, "32");  // rounded down
}

TEST(HudCells, BarsShowWholeCellsFromTheRunState) {
  struct Case {
    float value, cell, full, width;
  } cases[] = {
      {0, 3.125f, 320, 0},
      {3.1f, 3.125f, 320, 0},
      {3.125f, 3.125f, 320, 10},
      {10, 3.125f, 320, 30},
      {90.5f, 3.125f, 320, 280},
      {100, 3.125f, 320, 320},
      {103.2f, 3.125f, 320, 320},
      {-4, 3.125f, 320, 0},
      {50, 1.388889f, 720, 350},
      {130, 1.388889f, 720, 720},
      // In single precision 100 percent is 71 cells and a hair: ceil gives 71.
      {100, 1.388889f, 720, 710},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(StatGameController::CellWidth(c.value, c.cell, c.full), c.width) << c.value;
}

// ---- Experience ----

// The bar widths while the experience blocker stands: one per step.
std::vector<float> ExpSteps(const std::function<float()>& width,
                            const std::function<bool()>& counting,
                            const std::function<void()>& frame, int* frames) {
  std::vector<float> during{width()};
  *frames = 0;
  while (counting() && *frames < 1000) {
    frame();
    ++*frames;
    if (counting() && width() != during.back()) during.push_back(width());
  }
  return during;
}

TEST_F(HudTest, ExperienceIsClampedAt100AndMovesSevenCells) {
  run->StatExp = 90;
  hud->ExpUp(40);
  EXPECT_TRUE(Shown("TapBlockExp"));
  EXPECT_FALSE(game.InputEnabled());
  int frames = 0;
  std::vector<float> steps =
      ExpSteps([&] { return Width("BarExp"); }, [&] { return Shown("TapBlockExp"); },
               [&] { Frames(1); }, &frames);
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_NEAR(steps[0], 650, 1e-3);  // one cell above 88.9, the boundary below 90
  for (size_t k = 1; k < steps.size(); ++k) EXPECT_NEAR(steps[k] - steps[k - 1], 10, 1e-3) << k;
  EXPECT_EQ(run->StatExp, 100);
  EXPECT_EQ(ImageOf("BarExp").Col, Color::White());
  EXPECT_EQ(Obj("BarExp").Rect.Size.y, 25);
  EXPECT_TRUE(game.InputEnabled());
}

TEST_F(HudTest, ExperienceSpreadsItsStepsOverHalfASecond) {
  struct Case {
    int start, count, steps;
    float n;  // |count / 1.388889|
  } cases[] = {{0, 50, 36, 36}, {10, 5, 3, 3.6f}, {60, -20, 14, 14.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.count);
    run->StatExp = c.start;
    hud->DrawExp();
    hud->ExpUp(c.count);
    int frames = 0;
    std::vector<float> steps =
        ExpSteps([&] { return Width("BarExp"); }, [&] { return Shown("TapBlockExp"); },
                 [&] { Frames(1); }, &frames);
    EXPECT_EQ(static_cast<int>(steps.size()), c.steps);
    EXPECT_EQ(run->StatExp, c.start + c.count);
    // Each wait is 0.5 / n s and ends on the first frame at or after it.
    const float wait = 0.5f / c.n;
    EXPECT_GE(static_cast<float>(frames) * hudtest::kDt,
              static_cast<float>(c.steps) * wait - 1e-4f);
    EXPECT_LE(static_cast<float>(frames) * hudtest::kDt,
              static_cast<float>(c.steps) * (wait + hudtest::kDt));
  }
}

TEST_F(HudTest, SkippingEndsTheCountAtOnceWithTheWholeGain) {
  run->StatExp = 90;
  hud->ExpUp(40);
  Frames(10);
  ASSERT_TRUE(Shown("TapBlockExp"));
  hud->ExpSkip(40, 90);
  EXPECT_EQ(run->StatExp, 130);  // not limited to 100
  EXPECT_FALSE(Shown("TapBlockExp"));
  EXPECT_TRUE(game.InputEnabled());
  EXPECT_FLOAT_EQ(Width("BarExp"), 720);
  Frames(60);
  EXPECT_EQ(run->StatExp, 130) << "the stopped count must not store its own goal";
}

TEST_F(HudTest, SkippingDoesNothingAtTheLastLevel) {
  run->StatLv = 15;
  run->StatExp = 20;
  hud->ExpUp(10);
  hud->ExpSkip(10, 20);
  EXPECT_TRUE(Shown("TapBlockExp"));
  Frames(60);
  EXPECT_EQ(run->StatExp, 30);
  EXPECT_FALSE(Shown("TapBlockExp"));
}

TEST_F(HudTest, TheFirstCountToEndSwitchesInputBackOn) {
  run->StatG = 0;
  run->StatSus = 0;
  hud->GUp(12345);  // 15 waits
  hud->SusUp(10);   // 3 waits
  Frames(12);
  EXPECT_FALSE(Shown("TapBlockSus"));
  EXPECT_TRUE(Shown("TapBlockG"));
  EXPECT_TRUE(game.InputEnabled());
  Frames(48);
  EXPECT_FALSE(Shown("TapBlockG"));
  EXPECT_EQ(run->StatG, 12345);
}

// ---- Level, day and weekday ----

TEST_F(HudTest, LevelUpReadsTheNewLevelRow) {
  auto* lv = Obj("Controller").Get<LvDesignController>();
  lv->GetLvDesignData();
  EXPECT_EQ(lv->NeedExp, 100);
  hud->LvUp(1);
  EXPECT_EQ(run->StatLv, 2);
  EXPECT_EQ(lv->NeedExp, 200);
  EXPECT_EQ(lv->LvUpSus, 6);
  EXPECT_EQ(TextOf("TextLv").Value, "2");
}

TEST_F(HudTest, DaysAndWeekdaysAcrossAWeek) {
  const char* pictures[] = {"Stat/you_mon", "Stat/you_tue", "Stat/you_wed", "Stat/you_thu",
                            "Stat/you_fri", "Stat/you_sat", "Stat/you_sun", "Stat/you_mon"};
  run->StatDays = 0;
  for (int day = 1; day <= 8; ++day) {
    hud->DaysUp(1);
    hud->DrawYoubi();
    EXPECT_EQ(run->StatDays, day);
    EXPECT_EQ(TextOf("TextDays").Value, std::to_string(day));
    EXPECT_EQ(ImageOf("Youbi").Sprite, pictures[day - 1]) << day;
  }
  run->StatDays = 14;
  hud->DrawYoubi();
  EXPECT_EQ(ImageOf("Youbi").Sprite, "Stat/you_sun");
}

// ---- Blessing marks ----

TEST_F(HudTest, BlessingMarksShowTheOneBlessingInForce) {
  const std::string both = "SusとG両方修正は出来ません　両方表示しません";
  struct Case {
    int g, sus;
    bool startG, startSus;  // marks before the redraw
    bool showG, showSus;
    bool logged;
  } cases[] = {
      {0, 0, true, true, false, false, false},
      {20, 0, false, true, true, false, false},
      {0, -30, true, false, false, true, false},
      {20, -30, true, false, true, false, true},  // both: logged, no mark changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.g << ", " << c.sus);
    game.Svc().log.Clear();
    Obj("ModifyYaG").SetActive(c.startG);
    Obj("ModifyYaSus").SetActive(c.startSus);
    run->ModifyG = c.g;
    run->ModifySus = c.sus;
    hud->DrawModify();
    EXPECT_EQ(Shown("ModifyYaG"), c.showG);
    EXPECT_EQ(Shown("ModifyYaSus"), c.showSus);
    EXPECT_EQ(LogHas(both), c.logged);
    EXPECT_EQ(ImageOf("ModifyYaG").Col, hudtest::kGYellow);
    EXPECT_EQ(ImageOf("ModifyYaSus").Col, hudtest::kExpBlue);
  }
}

// ---- Karma danger ----

TEST_F(HudTest, KarmaAt90StaysNormal) {
  run->StatSus = 90.0f;
  Frames(30);
  EXPECT_EQ(ImageOf("ObjectSus").Col, hudtest::kSusGreen);
  EXPECT_EQ(hud->SusCol, hudtest::kSusGreen);
  EXPECT_EQ(hud->SusGlowFlag, 0);
  EXPECT_FALSE(Obj("BarSus").Get<Shadow>()->Enabled());
  EXPECT_EQ(game.Svc().tweens.Count(), 0u);
}

TEST_F(HudTest, KarmaAbove90TurnsRedAndPulsesUntilItFalls) {
  const Color red = StatGameController::kSusDangerRed;
  const Color barOwn = ImageOf("BarSus").Col;
  run->StatSus = 90.5f;
  Frames(1);
  EXPECT_EQ(ImageOf("ObjectSus").Col, red);
  EXPECT_EQ(hud->SusCol, red);
  EXPECT_EQ(hud->SusGlowFlag, 1);
  Shadow& glow = *Obj("BarSus").Get<Shadow>();
  EXPECT_TRUE(glow.Enabled());
  EXPECT_EQ(game.Svc().tweens.Count(), 1u) << "one pulse, however many frames pass";
  // Three seconds, one and a half whole swings: every step is taken from the
  // red, so the bar brightens and comes back, and it never loses its redness
  // (a pulse that adds to the step before is white within half a second).
  float top = 0, dimmest = 2, brightest = 0;
  for (int i = 0; i < 192; ++i) {
    Frames(1);
    top = std::max(top, glow.Col.a);
    EXPECT_LE(glow.Col.a, hud->ColorChangeSpan + 1e-6f);
    EXPECT_EQ(glow.Col.r, red.r);  // the shadow keeps its colour, only its alpha moves
    const Color bar = ImageOf("BarSus").Col;
    ASSERT_LE(bar.r, 1 + 1e-6f) << "frame " << i;
    ASSERT_LT(bar.g, hudtest::kSusGreen.g)
        << "frame " << i << ": redder than the normal karma colour";
    ASSERT_LT(bar.b, hudtest::kSusGreen.b) << "frame " << i;
    EXPECT_EQ(bar.a, 1);
    dimmest = std::min(dimmest, bar.r);
    brightest = std::max(brightest, bar.r);
  }
  EXPECT_GT(top, 0.4f);
  EXPECT_NEAR(dimmest, red.r, 0.02f) << "the swing comes back to the red";
  EXPECT_GT(brightest, red.r + 0.2f) << "the pulse brightens the bar picture";
  EXPECT_EQ(game.Svc().tweens.Count(), 1u);

  run->StatSus = 90.0f;
  Frames(1);
  EXPECT_FALSE(glow.Enabled());
  EXPECT_EQ(game.Svc().tweens.Count(), 0u);
  EXPECT_EQ(ImageOf("ObjectSus").Col, hudtest::kSusGreen);
  EXPECT_EQ(ImageOf("BarSus").Col, barOwn) << "the bar gets its own colour back";
  Frames(2);
  EXPECT_EQ(hud->SusGlowFlag, 0);
  // Above 90 again: a new pulse.
  run->StatSus = 95;
  Frames(1);
  EXPECT_EQ(hud->SusGlowFlag, 1);
  EXPECT_TRUE(glow.Enabled());
}

TEST_F(HudTest, AFieldClearBetweenDaysDoesNotFreezeTheKarmaPulse) {
  run->StatSus = 95;
  Frames(10);
  ASSERT_EQ(game.Svc().tweens.Count(), 1u);
  game.Svc().tweens.ClearAll();  // what clearing the field does at the end of a day
  Frames(1);
  EXPECT_EQ(hud->SusGlowFlag, 1);
  EXPECT_EQ(game.Svc().tweens.Count(), 1u) << "the pulse starts again";
  const float before = Obj("BarSus").Get<Shadow>()->Col.a;
  Frames(10);
  EXPECT_GT(Obj("BarSus").Get<Shadow>()->Col.a, before) << "and keeps moving";
}

// ---- Reached through the scene ----

TEST_F(HudTest, OtherFoldersReachTheCountersOnTheScriptObject) {
  StatusLink* link = LinkOn<StatusLink>(&Obj("Controller"));
  ASSERT_EQ(link, static_cast<StatusLink*>(hud));
  run->StatG = 10;
  link->GUp(5);
  link->DaysUp(2);
  Frames(40);
  EXPECT_EQ(run->StatG, 15);
  EXPECT_EQ(run->StatDays, 2);
}

TEST_F(HudTest, EveryLabelGetsPointFilteringWhenItStarts) {
  int labels = 0;
  game.GetScene().VisitAll([&](GameObject& o) {
    if (o.Get<Text>()) ++labels;
  });
  EXPECT_EQ(labels, 56);
  Frames(1);
  game.GetScene().VisitAll([&](GameObject& o) {
    if (Text* t = o.Get<Text>()) {
      EXPECT_TRUE(t->PointFilter) << o.Name;
    }
  });
}

TEST(HudAlone, NothingBoundIsNoCrash) {
  // A status display added by code, with no scene pieces and no run state.
  Game game(GameOptions{});
  game.Svc().log.SetEcho(false);
  GameObject& o = game.GetScene().Create("Lonely");
  auto& hud = o.Add<StatGameController>();
  game.GetScene().AwakeTree(o);
  hud.GUp(30);
  hud.SusUp(95);
  hud.ExpUp(20);
  hud.LvUp(1);
  hud.DaysUp(1);
  hud.DrawYoubi();
  hud.DrawModify();
  hud.DrawItem4();
  hud.DrawItem6();
  hud.DrawItemSelectItem4();
  hud.DrawMarketItem(ItemRecord::None(), 10, 0);
  for (int i = 0; i < 130; ++i) game.Frame(hudtest::kDt);
  hud.ExpSkip(1, 2);
  EXPECT_EQ(hud.SusGlowFlag, 1) << "the stand-in run state counted up to 95 karma";
  EXPECT_TRUE(game.Svc().log.Contains("StatGameController: no run state (StatGame) in the scene"));
}

}  // namespace
