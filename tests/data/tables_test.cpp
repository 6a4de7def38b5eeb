// The table text format, colour conversions and the run state.
#include <gtest/gtest.h>

#include "data/color_getter.h"
#include "data/csv_grid.h"
#include "data/item_record.h"
#include "data/stat_game.h"

namespace {
// Tests the table parser, the colour conversions and the run state directly, without loading a
// game. Rows turns a parsed grid into nested vectors, so that one comparison covers its size and
// all its cells. The parser tests also follow the link from a grid row back to its line in the
// file, which error messages need once blank lines have been dropped. The run state is checked as
// constructed and again after the reset at run start.
std::vector<std::vector<std::string>> Rows(const CsvGrid& g) {
  std::vector<std::vector<std::string>> out;
  for (int r = 0; r < g.Rows(); ++r) {
    out.emplace_back();
    for (int c = 0; c < g.Cols(); ++c) out.back().push_back(g.At(r, c));
  }
  return out;
}
using Grid = std::vector<std::vector<std::string>>;
}  // namespace

TEST(TableFormat, EdgeCases) {
  struct Case {
    const char* what;
    std::string text;
    Grid grid;
  };
  // Empty pieces between commas are dropped before cells are matched to columns. In "1,,2,3" the 2
  // therefore lands under b, not c: a table can't leave a cell empty without shifting the rest of
  // its row to the left.
  for (const Case& k : std::vector<Case>{
           {"CR LF ends lines without empty rows",
            "a,b,c\r\n1,2,3\r\n4,5,6\r\n",
            {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}}},
           {"lone CR and blank lines", "a,b\r1,2\n\n\n3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
           {"doubled commas are one separator",
            "a,b,c\n1,,2,3",
            {{"a", "b", "c"}, {"1", "2", "3"}}},
           {"trailing comma adds nothing", "a,b,\n1,2,", {{"a", "b"}, {"1", "2"}}},
           {"cells beyond the header are ignored",
            "a,b,c\n1,2,3,4",
            {{"a", "b", "c"}, {"1", "2", "3"}}},
           {"blanks are kept", "a,b\n1, 2", {{"a", "b"}, {"1", " 2"}}},
           {"a line of spaces stays", "a\n  \n1", {{"a"}, {"  "}, {"1"}}},
           {"header only", "Id,Name,Image\n", {{"Id", "Name", "Image"}}},
           {"Japanese cells",
            "Name,Text\nにく,おいしい／にく",
            {{"Name", "Text"}, {"にく", "おいしい／にく"}}},
       }) {
    CsvParse p = ParseCsvText(k.text);
    EXPECT_EQ(Rows(p.grid), k.grid) << k.what;
    // A line counts as short when it has fewer cells than the header after empty pieces are
    // dropped; extra cells do not count.
    EXPECT_TRUE(p.shortLines.empty()) << k.what;
  }
}

TEST(TableFormat, ShortLinesAreFoundWithTheirFileLine) {
  CsvParse p = ParseCsvText("a,b,c\r\n1,2,3\r\n\r\n4,5\r\n6,7,8\r\n");
  ASSERT_EQ(p.shortLines.size(), 1u);
  EXPECT_EQ(p.shortLines[0].row, 2);
  EXPECT_EQ(p.shortLines[0].line, 4);  // the blank line still counts in the file
  EXPECT_EQ(p.shortLines[0].cells, 2);
  // One entry for each grid row, giving its file line; 3 is absent because that line is blank.
  EXPECT_EQ(p.sourceLine, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(p.grid.At(2, 2), "");  // the missing cell reads empty
  EXPECT_TRUE(ParseCsvText("\r\n\n").grid.Empty());
}

TEST(Colours, Conversions) {
  // Each pair of hex digits is divided by 255: dd is 221, so 0.867; 66 is 102, so 0.4; 45 is 69,
  // so 0.271. Six digits leave alpha at 1.
  Color c = ColorGetter::ToColor("#dd6645");
  EXPECT_NEAR(c.r, 0.867f, 0.001f);
  EXPECT_NEAR(c.g, 0.4f, 0.001f);
  EXPECT_NEAR(c.b, 0.271f, 0.001f);
  EXPECT_EQ(c.a, 1.f);
  EXPECT_EQ(ColorGetter::ToColor("#DD664580"),
            (Color{221 / 255.f, 102 / 255.f, 69 / 255.f, 128 / 255.f}));
  // A colour needs the "#" and exactly six or eight hex digits. Five digits, seven digits and the
  // three-digit short form are all refused.
  for (const char* bad : {"None", "", "dd6645", "#dd664", "#dd66451", "#gg6645", "#fff"}) {
    // The four functions must agree on what is bad, though they answer differently: a clear
    // colour, false, no value, or the caller's default.
    EXPECT_EQ(ColorGetter::ToColor(bad), Color::Clear()) << bad;
    EXPECT_FALSE(ColorGetter::IsColor(bad)) << bad;
    EXPECT_FALSE(ColorGetter::ToColorOrNull(bad).has_value()) << bad;
    EXPECT_EQ(ColorGetter::ToColorOrDefault(bad, Color::White()), Color::White()) << bad;
  }
  EXPECT_TRUE(ColorGetter::IsColor("#AbCdEf"));
  // The text has eight digits with alpha last and no "#"; code that stores a colour to be read
  // back has to add the "#".
  EXPECT_EQ(ColorGetter::ToColorString({1, 0.5f, 0, 1}), "FF8000FF");  // 127.5 rounds to even 128
  EXPECT_EQ(ColorGetter::ToColorString({1.3f, -0.2f, 0.999f, 0}), "FF00FF00");  // clamped
  // What the game writes reads back to the same text.
  EXPECT_EQ(ColorGetter::ToColorString(ColorGetter::ToColor("#1A2B3C4D")), "1A2B3C4D");
}

TEST(RunState, ConstructionDefaults) {
  StatGame g;
  EXPECT_EQ(g.StatG, 0);
  EXPECT_EQ(g.StatSus, 0);
  EXPECT_EQ(g.StatLv, 0);
  EXPECT_EQ(g.MaxDays, 30);
  EXPECT_EQ(g.Wairo, 5000000);
  const ItemRecord placeholder{"Name", "PictuePath", "Power", "Color", "Sus"};
  // A record starts with these placeholder texts, which differ from the values that
  // ResetForRunStart writes.
  for (const ItemRecord* r :
       {&g.Item1, &g.Item2, &g.Item3, &g.Item4, &g.Item5, &g.Item6, &g.MarketItem1, &g.MarketItem2})
    EXPECT_EQ(*r, placeholder);
  for (const CsvGrid* p : {&g.CustmerC, &g.CustmerUC, &g.CustmerR, &g.CustmerSus})
    EXPECT_TRUE(p->IsNonePool());
}

TEST(RunState, RunStartReplacesEveryRecordAndClearsTheOffers) {
  StatGame g;
  // The values set here differ from the ones expected after the reset, so a field that is left
  // alone shows up.
  g.StatG = 500;
  g.StatSus = 40;
  g.StatLv = 9;
  g.StatDays = 12;
  g.ModifyG = 20;
  g.ModifySus = -30;
  g.PoliceCost1 = g.HomeReturn2 = g.MarketCost2 = g.UseItemNum = 3;
  g.ResetForRunStart();
  EXPECT_EQ(g.StatG, 0);
  EXPECT_EQ(g.StatSus, 0);
  // Two kinds of blank are in use: the first four records get an empty name with "None" in the
  // other fields, while the rest become ItemRecord::None().
  for (const ItemRecord* r : {&g.Item1, &g.Item2, &g.Item3, &g.Item4})
    EXPECT_EQ(*r, (ItemRecord{"", "None", "None", "None", "None"}));
  for (const ItemRecord* r : {&g.Item5, &g.Item6, &g.MarketItem1, &g.MarketItem2, &g.UseItemData})
    EXPECT_TRUE(r->IsNone() && *r == ItemRecord::None());
  // Left untouched, the six numbers would add up to 20 - 30 + 4 × 3 = 2, so a reset that does
  // nothing can't pass as 0.
  EXPECT_EQ(g.ModifyG + g.ModifySus + g.PoliceCost1 + g.HomeReturn2 + g.MarketCost2 + g.UseItemNum,
            0);
  // Level and day are the run's own business (new run or resume).
  EXPECT_EQ(g.StatLv, 9);
  EXPECT_EQ(g.StatDays, 12);
}
