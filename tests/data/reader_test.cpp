// The table reader at scene start: the four tables land in the run state, and
// a missing or broken table stops the game before the menu.
#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "data/csv_data_reader.h"
#include "data/data_components.h"
#include "data/links.h"
#include "data/stat_game.h"
#include "fixture_copy.h"
#include "platform/game.h"

namespace {
// Loads a real Game from a fixture folder and checks what the table reader leaves behind: filled
// tables in StatGame, or an error that stops the load. Load registers the data components together
// with a fake of the player records, which counts how often the customer list is asked for. The
// tests then reach the components through the scene's objects, so the Loaded value must stay alive
// while they are used.
class FakeRecords : public ComponentT<FakeRecords>, public PlayerRecordsLink {
 public:
  static constexpr const char* kTypeName = "FakeRecords";
  int made = 0;
  std::vector<int> list;
  void MakeCustomerList() override { ++made; }
  void SetCustomerColumns(const CustomerColumns&) override {}
  std::span<const int> SavedCustomerIds() const override { return {}; }
  std::span<const std::string> SavedCustomerColors() const override { return {}; }
  std::vector<int>& CustomerListData() override { return list; }
};

// The game is held by pointer, so its address stays the same when Loaded is moved.
struct Loaded {
  std::unique_ptr<Game> game;
  bool ok;
  std::string error;
};
// A failed load is returned, not asserted, because one of the tests expects it.
Loaded Load(const std::filesystem::path& root) {
  GameOptions o;
  o.assets = root;
  o.scene = "scene/reader_test.json";
  o.registerComponents = [](ComponentRegistry& r) {
    RegisterDataComponents(r);
    r.Add<FakeRecords>();
  };
  Loaded l{std::make_unique<Game>(o), false, {}};
  // Set before loading, so that it already applies to what the load itself logs.
  l.game->Svc().log.SetEcho(false);
  l.ok = l.game->Load(&l.error);
  return l;
}
}  // namespace

TEST(TableReader, LoadsTheFourTablesAndSizesTheCustomerList) {
  Loaded l = Load(GoodFixture());
  ASSERT_TRUE(l.ok) << l.error;
  Scene& s = l.game->GetScene();
  StatGame& run = *s.Find("StatGame")->Get<StatGame>();
  // One header row and the six customers 5 to 10; the last of them is therefore row 6.
  EXPECT_EQ(run.CustomerAllData.Rows(), 7);
  EXPECT_EQ(run.CustomerAllData.Cols(), 19);
  EXPECT_EQ(run.CustomerAllData.At(6, 1), "たんてい");
  // The header and 15 levels.
  EXPECT_EQ(run.LvDesignData.Rows(), 16);
  EXPECT_EQ(run.StoryData.At(0, 5), "Serif");
  // The header and 21 hints.
  EXPECT_EQ(run.EndHintData.Rows(), 22);
  CSVDataReader& reader = *s.Find("Script")->Get<CSVDataReader>();
  EXPECT_EQ(reader.height, 22);  // the table read last
  EXPECT_EQ(reader.width, 6);
  // The list is made once for the whole load, not once for each of the four tables.
  EXPECT_EQ(s.Find("StatPlayer")->Get<FakeRecords>()->made, 1);
  EXPECT_TRUE(l.game->Svc().fatal.empty());
}

TEST(TableReader, ABrokenTableStopsTheGameNamingTheFileAndLine) {
  // The fields choose how the file is broken: a case without a message blanks the file and builds
  // the message from its path, a case with a message but no `from` deletes the file, and the
  // others edit it.
  struct Case {
    std::string file, from, to;
    std::string message;
  };
  for (const Case& k : std::vector<Case>{
           {"tables/LvDesignCSV.csv", "7,700,10,60,30,10,5,7,1", "7,700,10,60",
            "tables/LvDesignCSV.csv: line 8: 4 cells, the header has 9"},
           {"tables/StoryCSV.csv", "SceneName,Person1,Person2,Fukidashi,Place,Serif\n", "", ""},
           {"tables/EndHintCSV.csv", "", "", "tables/EndHintCSV.csv: the table is missing"},
       }) {
    FixtureCopy copy;
    std::string message = k.message;
    if (k.message.empty()) {
      copy.Write(k.file, "\n");
      message = k.file + ": line 1: the table is empty";
    } else if (k.from.empty()) {
      std::filesystem::remove(copy.Root() / k.file);
    } else {
      copy.Replace(k.file, k.from, k.to);
    }
    Loaded l = Load(copy.Root());
    EXPECT_FALSE(l.ok) << message;
    // The same text must reach both the caller of Load and the game's fatal state, without a
    // trailing newline.
    EXPECT_EQ(l.error, message);
    EXPECT_EQ(l.game->Svc().fatal, message);
  }
}

TEST(TableReader, WriteMapDatasLogsEveryCell) {
  Loaded l = Load(GoodFixture());
  ASSERT_TRUE(l.ok) << l.error;
  CSVDataReader& reader = *l.game->GetScene().Find("Script")->Get<CSVDataReader>();
  // Lines logged while loading would otherwise stand before the cells and break the exact
  // comparison.
  l.game->Svc().log.Clear();
  // Cells are logged row by row as row-column:text, both counted from 0, so "2" in the second row
  // becomes "1-1:2".
  reader.WriteMapDatas(ParseCsvText("a,b\n1,2").grid, 2, 2);
  EXPECT_EQ(l.game->Svc().log.Lines(),
            (std::vector<std::string>{"0-0:a", "0-1:b", "1-0:1", "1-1:2"}));
}
