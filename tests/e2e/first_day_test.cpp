// The first day of a new run, played through the scene: what the result pop-up
// shows is what the run state holds, and both are what the rule book gives for
// the customers that came and the ingredient served.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/csv_grid.h"
#include "design/lv_design_controller.h"
#include "e2e/e2e_support.h"
#include "e2e/png_image.h"
#include "platform/numeric.h"

namespace e2e {
namespace {

// NeedExp of level 1, read from the level table the game under test reads.
int NeedExpOfLevel1() {
  std::ifstream in(AssetsDir() / "tables/LvDesignCSV.csv");
  std::stringstream ss;
  ss << in.rdbuf();
  CsvGrid g = ParseCsvText(ss.str()).grid;
  int lv = -1, need = -1;
  for (int c = 0; c < g.Cols(); ++c) {
    if (g.At(0, c) == "Lv") lv = c;
    if (g.At(0, c) == "NeedExp") need = c;
  }
  for (int r = 1; r < g.Rows() && lv >= 0 && need >= 0; ++r)
    if (g.At(r, lv) == "1") return numeric::ParseInt(g.At(r, need));
  return 0;
}

TEST(FirstDayEndToEnd, ResultPopupShowsWhatTheRunStateHolds) {
  const auto dir = FreshDir("first_day");
  auto args = HeadlessArgs(dir, 11);
  args.insert(args.end(), {"--script", ScriptFile("first_day.txt").string()});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto out = JsonLines(run.lines);
  ASSERT_EQ(out.size(), 6u) << Joined(run.lines);
  const auto& before = out[0];
  const auto& after = out[1];
  const auto& moneyLabel = out[2];
  const auto& expLabel = out[3];
  const auto& karmaLabel = out[4];
  const auto& susLine = out[5];

  // A new run: day 1, nothing earned yet, customers on the field, a full hand.
  const auto& r0 = before["run"];
  EXPECT_EQ(r0["StatDays"], 1);
  EXPECT_EQ(r0["StatG"], 0);
  EXPECT_EQ(r0["StatSus"], 0.0);
  EXPECT_EQ(r0["StatExp"], 0);
  EXPECT_EQ(r0["StatLv"], 1);
  const auto guests = FieldWith(before, "Customer");
  ASSERT_FALSE(guests.empty());
  const ItemRecord served = Record(r0["Item1"]);
  ASSERT_FALSE(served.IsNone());

  // The slot served is emptied and remembered.
  const auto& r1 = after["run"];
  EXPECT_TRUE(Record(r1["Item1"]).IsNone());
  EXPECT_EQ(Record(r1["UseItemData"]), served);

  // Every customer judged by the rule book: satisfied ones are tagged "Loser"
  // and pay their money and experience.
  LvDesignController rules;
  rules.NeedExp = NeedExpOfLevel1();
  ASSERT_GT(rules.NeedExp, 0);
  const int power = numeric::ParseInt(served.Power());
  int money = 0, exp = 0, satisfied = 0;
  const auto judged = after["field"];
  ASSERT_EQ(judged.size(), before["field"].size());
  for (const auto& g : judged) {
    const auto& c = g["record"];
    const int rate = rules.ColorCondition(served.Col(), c["Color"].get<std::string>());
    const float vp = rules.VictoryCondition(power, c["Hp"].get<int>(), rate);
    const bool ok = vp >= 0;
    EXPECT_EQ(g["tag"], ok ? "Loser" : "Winner") << c.dump();
    if (!ok) continue;
    ++satisfied;
    money += numeric::RoundToInt(rules.VictoryDropG(c["DropG"].get<int>(), vp));
    exp += rules.VictoryDropExp(c["DropG"].get<int>(), vp);
  }
  const float karma = std::ceil(numeric::ParseFloat(served.Sus()));

  EXPECT_EQ(r1["ResultGetG"], money);
  EXPECT_EQ(r1["StatG"], money);
  EXPECT_EQ(r1["ResultGetExp"], exp);
  EXPECT_EQ(r1["StatExp"], std::min(exp, 100));
  EXPECT_EQ(r1["ResultGetSus"].get<float>(), karma);
  EXPECT_EQ(r1["StatSus"].get<float>(), karma);

  // The pop-up: money, experience as the level shows it, karma and its line.
  EXPECT_TRUE(moneyLabel["visible"].get<bool>());
  EXPECT_EQ(moneyLabel["text"], std::to_string(money));
  // Experience is shown times the level.
  EXPECT_EQ(expLabel["text"], std::to_string(exp * r1["StatLv"].get<int>()));
  EXPECT_EQ(karmaLabel["text"], numeric::FloatText(karma));
  EXPECT_EQ(susLine["visible"].get<bool>(), karma > 0);
  RecordProperty("satisfied", satisfied);

  for (const char* shot : {"field_before.png", "field_served.png", "result.png"}) {
    PngImage img = ReadPng(dir / shot);
    EXPECT_TRUE(img.Ok()) << img.error;
  }
}

}  // namespace
}  // namespace e2e
