// The rule book: level row, rarity draw, colour rate, victory point and
// rewards, level-ups and the Sunday numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "data/color_getter.h"
#include "design_harness.h"
#include "platform/numeric.h"

TEST(LevelRow, LoadsTheRowOfTheLevelAndReportsUnknownColumnsOnce) {
  DesignGame g;
  g.run->StatLv = 7;
  g.design->GetLvDesignData();
  EXPECT_EQ(g.design->NeedExp, 700);
  EXPECT_EQ(g.design->CustomerNum, 3);
  EXPECT_FLOAT_EQ(g.design->RateC, 60);
  EXPECT_FLOAT_EQ(g.design->RateR, 10);
  EXPECT_EQ(g.design->LvUpSus, 7);
  EXPECT_EQ(g.design->LvDesignLowNumber, 10);
  // The fixture's "Memo" column is the tenth (index 9); "Lv" is accepted silently.
  EXPECT_EQ(g.log().Count("Customerデータの行の取得に失敗しました Low=9"), 1u);
  g.run->StatLv = 8;
  g.design->GetLvDesignData();
  EXPECT_EQ(g.design->NeedExp, 800);
  // Still one after a second load: the unknown column is reported once per game, not once per
  // level change.
  EXPECT_EQ(g.log().Count("Customerデータの行の取得に失敗しました Low=9"), 1u);
}

TEST(LevelRow, AMissingRowKeepsTheRowInForceWithAMessage) {
  DesignGame g;
  // Level 3 is loaded first so that there is a row to keep; asking for level 16 then leaves
  // NeedExp at 300 instead of clearing it.
  g.run->StatLv = 3;
  g.design->GetLvDesignData();
  g.run->StatLv = 16;
  g.design->GetLvDesignData();
  EXPECT_EQ(g.design->NeedExp, 300);
  EXPECT_TRUE(g.log().Contains("レベルデザインの行がありません Lv=16"));
}

namespace {
// Overwrites the four weights of the loaded level row before drawing. A rarity that never came up
// has no entry, and the callers' count[...] then reads it as 0.
std::map<std::string, int> CountRarities(DesignGame& g, float c, float u, float r, float s, int n) {
  g.design->RateC = c;
  g.design->RateUC = u;
  g.design->RateR = r;
  g.design->RateSus = s;
  std::map<std::string, int> count;
  for (int i = 0; i < n; ++i) ++count[g.design->GetRarerity()];
  return count;
}
}  // namespace

TEST(RarityDraw, InclusiveBoundsGiveCOneValueMoreAndTheLastRarityOneLess) {
  DesignGame g(12345);
  const int n = 100000;
  struct Case {
    float c, u, r, s;
    double C, UC, R, SUS;  // percent
  };
  // The shares fit a draw over 0 to sum - 1 with inclusive upper bounds. For 60/30/10/0, C takes 0
  // to 60 (61 values), UC 61 to 90 (30) and R 91 to 99 (9). For a sum of 5, C takes 0 and UC takes
  // 1 to 4, which gives 20 and 80 percent.
  for (Case k : {Case{60, 30, 10, 0, 61, 30, 9, 0}, Case{50, 30, 10, 10, 51, 30, 10, 9},
                 Case{0, 5, 0, 0, 20, 80, 0, 0}}) {
    auto count = CountRarities(g, k.c, k.u, k.r, k.s, n);
    SCOPED_TRACE(testing::Message() << k.c << "/" << k.u << "/" << k.r << "/" << k.s);
    // With 100000 draws the standard deviation is at most about 0.16 points, so 0.6 leaves room
    // for chance yet still catches the one-point shift made by the bounds.
    EXPECT_NEAR(100.0 * count["C"] / n, k.C, 0.6);
    EXPECT_NEAR(100.0 * count["UC"] / n, k.UC, 0.6);
    EXPECT_NEAR(100.0 * count["R"] / n, k.R, 0.6);
    EXPECT_NEAR(100.0 * count["SUS"] / n, k.SUS, 0.6);
  }
  EXPECT_FALSE(g.log().Contains("レアリティの出現確率調整に失敗しました。Cにしました"));
}

TEST(RarityDraw, WeightsSummingToZeroOrOneAlwaysGiveCWithoutMessage) {
  DesignGame g;
  // A sum of 1 leaves 0 as the single value to draw, and C's inclusive bound takes it. Sums of 0
  // and 0.9 must end the same way, without going through the failure message.
  for (float c : {0.f, 1.f, 0.9f}) {
    auto count = CountRarities(g, c, 0, 0, 0, 200);
    EXPECT_EQ(count["C"], 200);
  }
  EXPECT_FALSE(g.log().Contains("レアリティの出現確率調整に失敗しました。Cにしました"));
}

TEST(RarityDraw, OrderNumbers) {
  DesignGame g;
  EXPECT_EQ(g.design->GetRarerityInt("C"), 0);
  EXPECT_EQ(g.design->GetRarerityInt("UC"), 1);
  EXPECT_EQ(g.design->GetRarerityInt("R"), 2);
  EXPECT_EQ(g.design->GetRarerityInt("SUS"), 3);
  EXPECT_FALSE(g.log().Contains("レアリティを数字に変換できません。Cにしました"));
  // The codes are case-sensitive: a small "r" is unknown and counts as C. The message is checked
  // as absent before this call, so it must come from here.
  EXPECT_EQ(g.design->GetRarerityInt("r"), 0);
  EXPECT_TRUE(g.log().Contains("レアリティを数字に変換できません。Cにしました"));
}

TEST(ColourRate, WorkedValues) {
  DesignGame g;
  EXPECT_EQ(g.design->ColorCondition("#dd6645", "#dd6645"), 425);
  EXPECT_EQ(g.design->ColorCondition("#dd6645", "#88cc66"), 62);
  EXPECT_EQ(g.design->ColorCondition("#dd6645", "#dddd77"), 84);
  // The customer's own eight-digit form rates the same as the table's six digits.
  EXPECT_EQ(g.design->ColorCondition("#DD6645FF", "#dd6645"), 425);
  // Far apart: every distance above 3.5 gives 50, a little more than just below.
  EXPECT_EQ(g.design->ColorCondition("#000000", "#ffffff"), 50);
}

TEST(Rewards, VictoryPointMoneyAndExperience) {
  DesignGame g;
  // The result fits 3 x 4.25 = 12.75, divided by 10, less 1. With 1 in place of 3 the same sum is
  // 0.425 - 1, which is why the later check expects a negative point.
  float vp = g.design->VictoryCondition(3, 10, 425);
  EXPECT_NEAR(vp, 0.275f, 1e-6);
  // Takes the literal 0.275 rather than vp, so an error in the victory point does not spill over
  // into the reward checks.
  EXPECT_EQ(g.design->VictoryDropG(100, 0.275f), 102);
  g.design->NeedExp = 200;
  EXPECT_EQ(g.design->VictoryDropExp(100, 0.275f), 51);
  // An unsatisfied customer: the point is negative.
  EXPECT_LT(g.design->VictoryCondition(1, 10, 425), 0);
  g.run->StatLv = 4;
  EXPECT_EQ(g.design->StringGetExp(25), "100");
  EXPECT_FLOAT_EQ(g.design->FeedGetSus(2.5f), 2.5f);
}

TEST(LevelUp, ConditionAndKarmaCut) {
  DesignGame g;
  struct Case {
    int lv, exp;
    bool due;
  };
  // 99 against 100 shows that the threshold itself is enough, and level 15 is never due however
  // much experience there is. The loop does not reload the level row, so the threshold does not
  // follow StatLv.
  for (Case c :
       {Case{15, 250, false}, Case{14, 100, true}, Case{14, 99, false}, Case{1, 300, true}}) {
    g.run->StatLv = c.lv;
    g.run->StatExp = c.exp;
    EXPECT_EQ(g.design->LvUpCondition(), c.due) << c.lv << " " << c.exp;
  }
  g.run->StatLv = 6;
  g.design->GetLvDesignData();
  g.design->LvUpSaveSus();
  // Stops the test here if nothing was sent, since the next line reads the first entry. The amount
  // is the level row's LvUpSus with its sign turned, so it lowers karma.
  ASSERT_EQ(g.status->sus.size(), 1u);
  EXPECT_FLOAT_EQ(g.status->sus[0], -6);
}

namespace {
// Gathers the distinct results of n calls. Comparing the whole set finds both missing and stray
// values, provided n is large enough for each possible value to turn up.
std::set<int> Values(int n, const std::function<int()>& f) {
  std::set<int> out;
  for (int i = 0; i < n; ++i) out.insert(f());
  return out;
}
}  // namespace

TEST(SundayNumbers, PoliceBoxAtItsLimits) {
  DesignGame g;
  g.run->StatG = 0;
  EXPECT_EQ(g.design->ActPolice(0, 0), 1);
  EXPECT_EQ(g.design->ActPolice(0, 1), 5);
  g.run->StatG = 100000000;
  EXPECT_EQ(Values(50, [&] { return g.design->ActPolice(0, 0); }), std::set<int>{999999});
  // Well past the int range of r x money: still capped, not wrapped around.
  g.run->StatG = 2000000000;
  EXPECT_EQ(Values(50, [&] { return g.design->ActPolice(0, 1); }), std::set<int>{999999});
  g.run->StatG = 1000;
  // The values fit r hundredths of the money plus a fixed part: r from 2 to 4 plus 1 gives 21, 31,
  // 41, and below r from 8 to 14 plus 5 gives 85 to 145. With no money just the 1 and the 5
  // remain, as checked above.
  EXPECT_EQ(Values(300, [&] { return g.design->ActPolice(0, 0); }), (std::set<int>{21, 31, 41}));
  EXPECT_EQ(Values(500, [&] { return g.design->ActPolice(0, 1); }),
            (std::set<int>{85, 95, 105, 115, 125, 135, 145}));
  // The small value follows the level up to 15; the large one is three times the level up to 30,
  // so level 15 gives 30 and not 45.
  for (auto [lv, small, large] : {std::tuple{3, 3, 9}, {10, 10, 30}, {15, 15, 30}, {20, 15, 30}}) {
    g.run->StatLv = lv;
    EXPECT_EQ(g.design->ActPolice(1, 0), small);
    EXPECT_EQ(g.design->ActPolice(1, 1), large);
  }
}

TEST(SundayNumbers, ChurchAndHomeRangesIncludeBothEnds) {
  DesignGame g;
  g.run->StatLv = 5;  // 5 / 2 = 2 in integers
  // Multiples of the halved level: 2 x 4 to 2 x 7. At level 1 the half is 0, so every draw below
  // is 0.
  EXPECT_EQ(Values(400, [&] { return g.design->ActChurch(0); }), (std::set<int>{8, 10, 12, 14}));
  EXPECT_EQ(Values(400, [&] { return g.design->ActChurch(1); }),
            (std::set<int>{10, 15, 20, 25, 30}));
  g.run->StatLv = 1;
  EXPECT_EQ(Values(100, [&] { return g.design->ActChurch(0); }), std::set<int>{0});
  auto home1 = Values(3000, [&] { return g.design->ActHome(0); });
  EXPECT_EQ(*home1.begin(), 70);
  EXPECT_EQ(*home1.rbegin(), 99);
  // Thirty distinct values between 70 and 99 mean that the range has no gaps.
  EXPECT_EQ(home1.size(), 30u);
  auto home2 = Values(3000, [&] { return g.design->ActHome(1); });
  EXPECT_EQ(*home2.begin(), 40);
  EXPECT_EQ(*home2.rbegin(), 69);
  EXPECT_EQ(home2.size(), 30u);
}

TEST(StartingIngredients, NewRunHand) {
  DesignGame g;
  // Fills the four item slots of the run state. The strings are name, picture, power, colour and
  // karma; the two cheeses share a name but differ in the rest.
  g.design->MakeItemFirst();
  EXPECT_EQ(g.run->Item1, (ItemRecord{"にく", "NikuSyou", "3", "#dd6645", "2"}));
  EXPECT_EQ(g.run->Item2, (ItemRecord{"レタス", "Retasu", "1", "#88cc66", "0"}));
  EXPECT_EQ(g.run->Item3, (ItemRecord{"チーズ", "CheezeSyou", "3", "#dddd77", "2"}));
  EXPECT_EQ(g.run->Item4, (ItemRecord{"チーズ", "CheeseTyuu", "2", "#ebebdd", "1"}));
}
