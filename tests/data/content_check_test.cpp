// The content check: a good fixture passes, and each kind of fault in a copy
// of it is reported with its file and line.
#include "data/content_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "data/csv_grid.h"
#include "design/lv_design_controller.h"
#include "fixture_copy.h"
#include "platform/numeric.h"

namespace {
// Runs the content check over a content folder and compares its return code and its printed report
// with what is expected. Most tests break a temporary copy of the good fixture, call Check on the
// copy's root and search the report for exact lines. A clean folder gives code 0 and no text; a
// folder with faults gives code 1. Pictures and glyphs are switched on by options, because the
// fixture has neither picture files nor fonts. The last two tests read the built asset folder
// instead, so they depend on the real tables as well as on the code.
struct Result {
  int code;
  std::string text;
};
// The two options are given by position: the first turns on the picture check, the second the
// glyph check. Both are off by default, so table tests see reports about the tables alone.
Result Check(const std::filesystem::path& root, ContentCheckOptions o = {false, false}) {
  std::ostringstream out;
  int code = RunContentCheck(root, out, o);
  return {code, out.str()};
}
// These paths are relative to the content root, and the reports begin with the same text, so they
// serve both for editing a copy and for reading a message.
const std::string kCust = "tables/CustomerCSV.csv", kLv = "tables/LvDesignCSV.csv",
                  kStory = "tables/StoryCSV.csv", kHint = "tables/EndHintCSV.csv";
}  // namespace

TEST(ContentCheck, TheGoodFixturePassesSkippingPicturesAndGlyphs) {
  Result r = Check(GoodFixture());
  // The report is streamed into the assertion so that a failure shows which fault was found, not
  // just the code.
  EXPECT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(r.text, "");
}

TEST(ContentCheck, FindsEachKindOfFault) {
  // The first match of `from` in the file is replaced, so `from` must carry enough of its row to
  // hit the right one: "R,30," reaches the Hp cell of customer 7, where "30" alone could match
  // elsewhere.
  struct Edit {
    std::string file, from, to;
  };
  // The edits of a case are applied in order to the same copy. Several are needed where one change
  // is not yet a fault: level 1 can still serve an "R" customer until both the C and the R
  // customer have been moved to level 2.
  struct Case {
    std::vector<Edit> edits;
    std::string expected;  // one line of the output
  };
  for (const Case& k : std::vector<Case>{
           {{{kCust,
              "5,サラリーマン,Sarari,1,16,C,10,#dd6645,0,100,たまご,Tamago,5,1,にく,NikuTyuu,6,2,"
              "はたらく人",
              "5,サラリーマン,Sarari,1,16,C,10,#dd6645,0,100,たまご,Tamago,5,1,にく,NikuTyuu,6"}},
            "tables/CustomerCSV.csv:2: 17 cells, the header has 19"},
           {{{kCust, ",Hp,", ",HP,"}}, "tables/CustomerCSV.csv:1: unknown column \"HP\""},
           {{{kCust, ",Hp,", ",HP,"}}, "tables/CustomerCSV.csv:1: column \"Hp\" is missing"},
           {{{kCust, ",Hp,", ",Name,"}}, "tables/CustomerCSV.csv:1: column \"Name\" appears twice"},
           {{{kCust, "R,30,", "R,thirty,"}},
            "tables/CustomerCSV.csv:4: column \"Hp\": \"thirty\" is not a whole number"},
           {{{kCust, "R,30,", "R,0,"}},
            "tables/CustomerCSV.csv:4: column \"Hp\": \"0\" is outside the range 1 to 99,999"},
           {{{kCust, "#88cc66", "88cc66"}},
            "tables/CustomerCSV.csv:3: column \"CoreColor\": \"88cc66\" is not an HTML colour"},
           {{{kCust, "20,9,やさしい", "20,4.5x,やさしい"}},
            "tables/CustomerCSV.csv:5: column \"MSus\": \"4.5x\" is not a number"},
           {{{kCust, "16,SUS,", "16,Sus,"}},
            "tables/CustomerCSV.csv:5: column \"Rare\": \"Sus\" is not C, UC, R or SUS"},
           {{{kCust, "6,じょし", "5,じょし"}},
            "tables/CustomerCSV.csv:3: customer id 5 is also used on line 2"},
           {{{kCust, "10,たんてい", "11,たんてい"}},
            "tables/CustomerCSV.csv:7: customer id 11 is outside 5..10"},
           {{{kCust, "5,サラリーマン", "4,サラリーマン"}},
            "tables/CustomerCSV.csv:2: customer id 4 is outside 5..10"},
           // Level 1 without C customers and without R: the market's "R" has nowhere to go.
           {{{kCust, "Sarari,1,16,C", "Sarari,2,16,C"}, {kCust, "Ojii,1,16,R", "Ojii,2,16,R"}},
            "tables/LvDesignCSV.csv:2: level 1: a \"R\" customer can be asked for, but neither the "
            "R nor the C pool "
            "has anyone (tables/CustomerCSV.csv)"},
           // Level 11 on: only SUS customers left beside R.
           {{{kCust, "Sarari,1,16,C", "Sarari,1,11,C"},
             {kCust, "Jyoshi,1,16,UC", "Jyoshi,1,11,UC"}},
            "tables/LvDesignCSV.csv:12: level 11: a \"C\" customer can be asked for, but neither "
            "the C nor the UC pool "
            "has anyone (tables/CustomerCSV.csv)"},
           {{{kLv, "15,1500,18,60,30,10,5,15,1\n", ""}},
            "tables/LvDesignCSV.csv:15: 14 level rows, 15 needed"},
           {{{kLv, "4,400,", "4,0,"}},
            "tables/LvDesignCSV.csv:5: column \"NeedExp\": \"0\" is outside the range 1 to "
            "100,000,000"},
           {{{kLv, "4,400,", "3,400,"}},
            "tables/LvDesignCSV.csv:5: column \"Lv\" says 3 but the row is level 4"},
           {{{kLv, "2,200,5,60", "2,200,5,6o"}},
            "tables/LvDesignCSV.csv:3: column \"RateC\": \"6o\" is not a number"},
           {{{kStory, "SkipEnding3,Miyako,Morrel,L,Yatai,いらっしゃい！／NowStatGゴールド\n", ""},
             {kStory, "SkipEnding3,Miyako,Morrel,R,Yatai,まいど。\n", ""},
             {kStory, "SkipEnding3,Miyako,Police,N,Machi,MaxDays1にち。\n", ""}},
            "tables/StoryCSV.csv:1: scene \"SkipEnding3\" has no rows"},
           {{{kHint, "Hint21,HintMan,HintGirl,L,Machi,ヒント21です。\n", ""}},
            "tables/EndHintCSV.csv:1: scene \"Hint21\" has no rows"},
           {{{kStory, "Opening,Miyako,Morrel,R,Yatai,まいど。",
              "Opening,Miyako,Morrel,R,Yatai,まいど。Wairoより NowStatG"}},
            "tables/StoryCSV.csv:3: only \"NowStatG\" is replaced in a line; \"Wairo\" would show "
            "as plain text"},
           {{{kStory, "Opening,Miyako,Morrel,R,", "Opening,Miyako,Morrel, R,"}},
            "tables/StoryCSV.csv:3: column \"Fukidashi\": \" R\" shows no balloon; the balloons "
            "are exactly \"L\" and \"R\""},
           {{{kStory, "Opening,Miyako,Morrel,R,Yatai,まいど。",
              "Opening,Miyako,Morrel,R,Yatai,＠まいど。"}},
            "tables/StoryCSV.csv:3: \"＠\" marks the number label and is never shown"},
           {{{kStory, "Opening,Miyako,Morrel,R,", "Opening,Miyako,Morel,R,"}},
            "tables/StoryCSV.csv:3: speaker \"Morel\" has no voice; the line would be typed "
            "silently"},
           {{{kHint, "SceneName,Person1", "Person1,SceneName"}},
            "tables/EndHintCSV.csv:1: the first column must be \"SceneName\""},
           // Numbers the game would sum past an int over a run.
           {{{kCust, ",0,100,たまご", ",0,20000000,たまご"}},
            "tables/CustomerCSV.csv:2: column \"DropG\": \"20000000\" is outside the range 0 to "
            "1,000,000"},
           {{{kLv, "1,100,4,60,30,10,0,1,1", "1,100,4,60,30,10,2147483647,1,1"}},
            "tables/LvDesignCSV.csv:2: column \"RateSus\": \"2147483647\" is outside the range 0 "
            "to 10,000"},
           {{{kLv, "1,100,4,60,30,10,0,1,1", "1,100,4,60,30,10,0,-2147483648,1"}},
            "tables/LvDesignCSV.csv:2: column \"LvUpSus\": \"-2147483648\" is outside the range 0 "
            "to 100"},
           {{{kLv, "1,100,4,60,30,10,0,1,1", "1,100,-2147483648,60,30,10,0,1,1"}},
            "tables/LvDesignCSV.csv:2: column \"CustomerNum\": \"-2147483648\" is outside the "
            "range 0 to 20"},
           {{{kLv, "2,200,5,60", "2,200,5,inf"}},
            "tables/LvDesignCSV.csv:3: column \"RateC\": \"inf\" is not a number"},
           {{{kCust, "Kodomo,3,10,C", "Kodomo,10,10,C"}},
            "tables/CustomerCSV.csv:6: column \"DisLv\": the customer leaves at level 10, no later "
            "than it comes (10), so it never comes"},
       }) {
    // Each case gets a fresh copy, removed at the end of the pass, so an edit can't leak into the
    // next case.
    FixtureCopy copy;
    // The assertion inside Replace returns from Replace alone, not from this test. If a fixture
    // row changes and `from` is no longer found, the loop goes on and the case is also likely to
    // fail below for want of its report.
    for (const Edit& e : k.edits) copy.Replace(e.file, e.from, e.to);
    Result r = Check(copy.Root());
    EXPECT_EQ(r.code, 1) << k.expected;
    // The report is searched, not compared whole, because an edit may cause further lines. The
    // added newline makes the match run to the end of the line, so a longer message with the same
    // beginning does not pass.
    EXPECT_NE(r.text.find(k.expected + "\n"), std::string::npos)
        << "wanted: " << k.expected << "\ngot:\n"
        << r.text;
  }
}

// Editors write a byte-order mark at the start of a UTF-8 file: the tables
// read the same with it.
TEST(ContentCheck, AByteOrderMarkBeforeTheHeaderIsAccepted) {
  FixtureCopy copy;
  // Read returns the whole text before Write opens the file and empties it, so reading and writing
  // the same path in one statement works.
  for (const std::string& t : {kCust, kLv, kStory, kHint})
    copy.Write(t, "\xEF\xBB\xBF" + copy.Read(t));
  Result r = Check(copy.Root());
  EXPECT_EQ(r.code, 0) << r.text;
}

TEST(ContentCheck, MissingEmptyAndMalformedTables) {
  // Three tables are broken in different ways in one copy, so a single run has to report them all:
  // a fault in one table must not end the check of the others.
  FixtureCopy copy;
  std::filesystem::remove(copy.Root() / kHint);
  // The file exists but holds nothing except line ends, which must be told apart from a missing
  // file.
  copy.Write(kLv, "\r\n\r\n");
  copy.Replace(kStory, "まいど。", "\xE3\x81");  // a cut-off character
  Result r = Check(copy.Root());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.text.find("tables/EndHintCSV.csv:1: the table is missing\n"), std::string::npos)
      << r.text;
  EXPECT_NE(r.text.find("tables/LvDesignCSV.csv:1: the table is empty\n"), std::string::npos)
      << r.text;
  EXPECT_NE(r.text.find("tables/StoryCSV.csv:3: the line is not valid UTF-8\n"), std::string::npos)
      << r.text;
}

TEST(ContentCheck, PicturesNamedByTheTables) {
  FixtureCopy copy;
  // Pictures on, glyphs off: the copy has no fonts, so the glyph check would add a report that is
  // not about pictures.
  Result r = Check(copy.Root(), {true, false});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.text.find("tables/CustomerCSV.csv:2: picture \"CustomerBase/Sarari\" is missing\n"),
            std::string::npos);
  EXPECT_NE(r.text.find("tables/StoryCSV.csv:2: picture \"Place/Yatai\" is missing\n"),
            std::string::npos);
  // Every picture named exists: nothing is left to report.
  std::istringstream lines(r.text);
  std::string line;
  // The list of pictures to create is taken from the first report, so the test needs no list of
  // its own when the fixture's tables change.
  while (std::getline(lines, line)) {
    size_t a = line.find("picture \"");
    // This stops the test at a line that is not about a picture. Going on would compute a name
    // from npos and write a file under a meaningless path.
    ASSERT_NE(a, std::string::npos) << line;
    // The text `picture "` is 9 characters long, so the name starts at a + 9 and ends before the
    // next quote; its length is the difference of the two positions. For "Place/Yatai" that is 11.
    std::string name = line.substr(a + 9, line.find('"', a + 9) - a - 9);
    // An empty file is enough, since the run below passes with these files in place. Write also
    // creates the folders, such as Place or Item.
    copy.Write(name + ".png", "");
  }
  EXPECT_EQ(Check(copy.Root(), {true, false}).code, 0);
  std::filesystem::remove(copy.Root() / "Item/NikuKatamari.png");
  // The whole text is compared here, which shows that removing one file brings back exactly one
  // report.
  EXPECT_EQ(Check(copy.Root(), {true, false}).text,
            "tables/CustomerCSV.csv:7: picture \"Item/NikuKatamari\" is missing\n");
}

TEST(ContentCheck, CharactersMissingFromTheFont) {
  std::filesystem::path fonts = std::filesystem::path(BURGER_ASSET_OUT) / "fonts";
  // The test ends here if the fonts have not been built; the copy further down would otherwise
  // throw on the missing folder.
  ASSERT_TRUE(std::filesystem::exists(fonts / "fonts.json"))
      << "the game's fonts are built into " << fonts;
  FixtureCopy copy;
  std::filesystem::copy(fonts, copy.Root() / "fonts", std::filesystem::copy_options::recursive);
  // The unedited fixture must pass with the fonts first, so that the later failure can be put down
  // to the new characters. The second call of Check runs just when the assertion fails, to print
  // the report.
  EXPECT_EQ(Check(copy.Root(), {false, true}).code, 0) << Check(copy.Root(), {false, true}).text;
  copy.Replace(kCust, "たんてい", "탐정");
  Result r = Check(copy.Root(), {false, true});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.text.find(
                "tables/CustomerCSV.csv:7: character \"탐\" (U+D0D0) is not in the game's font\n"),
            std::string::npos)
      << r.text;
}

TEST(ContentCheck, NoFontIsAProblem) {
  FixtureCopy copy;
  Result r = Check(copy.Root(), {false, true});
  EXPECT_EQ(r.code, 1);
  // The exact text matters: without a font there is one report for the font itself, not one for
  // each character of the tables.
  EXPECT_EQ(r.text, "fonts/fonts.json:1: no font could be loaded\n");
}

// The tables, scenes, pictures and glyphs that ship, against every rule.
TEST(ContentCheck, ShippedContentPasses) {
  // Both optional checks are on here, so the built folder must hold the tables, pictures and fonts
  // together.
  Result r = Check(BURGER_ASSET_OUT, {true, true});
  EXPECT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(r.text, "");
}

// Every level brings at least two different common and two different uncommon
// customers, so that no arrival of a kind is always the same person.
TEST(ShippedContent, EveryLevelHasAtLeastTwoCustomersOfEachCommonKind) {
  // Binary mode hands the line ends to the parser unchanged.
  std::ifstream in(std::filesystem::path(BURGER_ASSET_OUT) / kCust, std::ios::binary);
  ASSERT_TRUE(in) << kCust;
  std::stringstream text;
  text << in.rdbuf();
  const CsvGrid t = ParseCsvText(text.str()).grid;
  // Columns are looked up by header name, so reordering the table does not break the test. A fatal
  // assertion can't be used in a lambda that returns a value; a missing name therefore records a
  // failure and returns 0, which keeps the later cell reads in range.
  auto col = [&](const std::string& name) {
    for (int j = 0; j < t.Cols(); ++j)
      if (t.At(0, j) == name) return j;
    ADD_FAILURE() << "no column " << name;
    return 0;
  };
  const int pop = col("PopLv"), dis = col("DisLv"), rare = col("Rare"), name = col("Name");
  // A customer is present from PopLv up to but not including DisLv: with 3 and 10 it comes at
  // levels 3 to 9.
  for (int level = 1; level <= LvDesignController::kLastLevel; ++level)
    for (const char* kind : {"C", "UC"}) {
      // Names go into a set, so two rows with the same name count as one person.
      std::set<std::string> who;
      // Row 0 is the header, so customers start at row 1.
      for (int r = 1; r < t.Rows(); ++r)
        if (t.At(r, rare) == kind && numeric::ParseInt(t.At(r, pop)) <= level &&
            level < numeric::ParseInt(t.At(r, dis)))
          who.insert(t.At(r, name));
      EXPECT_GE(who.size(), 2u) << "level " << level << ", " << kind;
    }
}
