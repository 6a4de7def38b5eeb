// Resources by path under the assets root: escapes refused, texts, pictures
// and the picture manifest of the art tool.
#include "platform/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own folder, named from the process id and the test name, so tests running
// at the same time do not share files. Tests fill it with Put, then check what res returns and
// which lines it left in log.
class ResourcesTest : public ::testing::Test {
 protected:
  fs::path root;
  Log log;
  // Declared after log, so it is destroyed before the log whose address SetUp hands it.
  Resources res;
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("burger-res-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(root);
    fs::create_directories(root / "tables");
    fs::create_directories(root / "UI");
    log.SetEcho(false);
    res.SetRoot(root);
    res.SetLog(&log);
  }
  void TearDown() override { fs::remove_all(root); }
  // Creates no folders, so rel must lie in the root, tables or UI. Binary mode writes line ends
  // and NUL bytes unchanged.
  void Put(const std::string& rel, const std::string& text) {
    std::ofstream(root / rel, std::ios::binary) << text;
  }
};

TEST_F(ResourcesTest, PathsThatWouldLeaveTheRootAreRefusedAndLogged) {
  // The explicit length 13 (8 + NUL + 4) keeps the text after the NUL; without it the string would
  // end at "tables/a".
  const std::string refused[] = {
      "/etc/passwd",
      "../secret.txt",
      "tables/../../secret.txt",
      "..",
      "tables/..",
      "tables\\CustomerCSV.csv",
      std::string("tables/a\0.csv", 13),
      "",
      "/",
      "tables//a.csv",
      "tables/",
      "//server/share",
  };
  for (const std::string& p : refused) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(Resources::IsSafeRelative(p));
    EXPECT_FALSE(res.PathOf(p).has_value());
    EXPECT_FALSE(res.Text(p).has_value());
  }
  EXPECT_TRUE(log.Contains("resource path refused: ../secret.txt"));
  EXPECT_TRUE(log.Contains("resource path refused: tables/a\\0.csv"));
  // Two dots are refused only as a whole path segment, so "..hidden" and "a..b" pass as plain
  // names.
  const std::string accepted[] = {
      "tables/CustomerCSV.csv", "Item/NikuSyou.png", "..hidden", "a..b/c",
      "./tables/x.csv",         "図鑑/絵.png"};
  for (const std::string& p : accepted) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(Resources::IsSafeRelative(p));
    ASSERT_TRUE(res.PathOf(p).has_value());
    // None of these files exist: PathOf judges the path's form, not its presence.
    EXPECT_EQ(*res.PathOf(p), root / p);
  }
}

TEST_F(ResourcesTest, TextIsReadWholeAndAMissingFileIsNothing) {
  // 24 bytes: 9 for the header line, 10 for the row (each kana takes 3 in UTF-8), 1 NUL and 4 for
  // "tail".
  const std::string csv("Id,Name\r\n5,ねこ\r\n\0tail", 24);
  Put("tables/CustomerCSV.csv", csv);
  ASSERT_TRUE(res.Text("tables/CustomerCSV.csv").has_value());
  EXPECT_EQ(*res.Text("tables/CustomerCSV.csv"), csv);
  EXPECT_FALSE(res.Text("tables/Missing.csv").has_value());
  EXPECT_FALSE(res.Text("tables").has_value());  // a folder is not a text
}

TEST_F(ResourcesTest, PicturesAndTheirManifest) {
  Put("UI/window.png", "png");
  Put("sprites.json",
      R"({ "UI/window": {"w":12,"h":12,"slice":[4,4,4,3],"frames":1},
           "Item/NikuSyou": {"w":26,"h":13,"frames":2} })");
  res.LoadSpriteManifest();
  EXPECT_TRUE(res.HasSprite("UI/window"));
  EXPECT_FALSE(res.HasSprite("UI/button"));
  EXPECT_FALSE(res.HasSprite("../UI/window"));
  auto w = res.Sprite("UI/window");
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->w, 12);
  EXPECT_EQ(w->slice[3], 3);
  // No picture file was written for this one; the manifest entry alone is enough.
  auto n = res.Sprite("Item/NikuSyou");
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->frames, 2);
  EXPECT_EQ(n->slice[0], 0);  // no slice given: not nine-sliced
  EXPECT_FALSE(res.Sprite("UI/button").has_value());
  // HasSprite adds ".png" before the path check, and the lookups of unknown names log nothing.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"resource path refused: ../UI/window.png"}));
}

TEST_F(ResourcesTest, ABrokenManifestIsReportedAndPlayGoesOn) {
  const std::string file = (root / "sprites.json").string();
  Put("sprites.json", R"({ "UI/window": {"w":12,"h":12,)");
  res.LoadSpriteManifest();
  ASSERT_EQ(log.Lines().size(), 1u);
  // rfind from position 0 can match only at the start, making this a prefix test.
  EXPECT_EQ(log.Lines()[0].rfind(file + ": ", 0), 0u);
  EXPECT_FALSE(res.Sprite("UI/window").has_value());

  // A bad entry costs only itself.
  log.Clear();
  Put("sprites.json", R"({ "UI/window": {"w":12,"h":12},
                           "UI/bad": {"w":"twelve","h":12},
                           "UI/badslice": {"w":12,"h":12,"slice":[1,2]},
                           "UI/neg": {"w":12,"h":12,"frames":0} })");
  res.LoadSpriteManifest();
  EXPECT_TRUE(res.Sprite("UI/window").has_value());
  EXPECT_FALSE(res.Sprite("UI/bad").has_value());
  EXPECT_FALSE(res.Sprite("UI/badslice").has_value());
  EXPECT_FALSE(res.Sprite("UI/neg").has_value());
  ASSERT_EQ(log.Lines().size(), 3u);
  // The closing quote in the pattern keeps "UI/badslice" from matching.
  EXPECT_NE(log.Lines()[0].find("\"UI/bad\""), std::string::npos);

  log.Clear();
  // Valid JSON, but an array where an object is expected.
  Put("sprites.json", "[1, 2]");
  res.LoadSpriteManifest();
  EXPECT_EQ(log.Lines().size(), 1u);
  fs::remove(root / "sprites.json");
  log.Clear();
  res.LoadSpriteManifest();  // no manifest yet: nothing to say
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
