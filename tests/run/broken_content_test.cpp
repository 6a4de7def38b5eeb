// A game that cannot start (a table missing or broken) says which file and line,
// and leaves the player's store as it was: not created, not changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/game.h"
#include "run/register.h"

namespace fs = std::filesystem;

namespace {

struct BrokenAssets : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("broken-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(BURGER_ASSET_OUT, dir / "assets", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Load(const fs::path& store) {
    GameOptions o;
    o.assets = dir / "assets";
    o.store = store;
    o.registerComponents = RegisterGameComponents;
    Game g(o);
    g.Svc().log.SetEcho(false);
    std::string error;
    EXPECT_FALSE(g.Load(&error));
    return error;
  }
};

TEST_F(BrokenAssets, AMissingTableStopsBeforeTheStoreIsOpened) {
  fs::remove(dir / "assets/tables/LvDesignCSV.csv");
  fs::path store = dir / "store.sqlite";
  std::string error = Load(store);
  EXPECT_NE(error.find("tables/LvDesignCSV.csv"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(store));
}

TEST_F(BrokenAssets, AShortLineNamesItsFileAndLineAndLeavesTheStoreUntouched) {
  {
    std::ofstream out(dir / "assets/tables/CustomerCSV.csv", std::ios::app);
    out << "99,みじかい,Sarari\n";
  }
  // A store file of some earlier play, which must stay byte for byte the same.
  fs::path store = dir / "store.sqlite";
  {
    std::ofstream out(store, std::ios::binary);
    out << "not a store, but the player's file all the same";
  }
  std::string error = Load(store);
  EXPECT_NE(error.find("tables/CustomerCSV.csv"), std::string::npos) << error;
  EXPECT_NE(error.find("line"), std::string::npos) << error;
  std::ifstream in(store, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "not a store, but the player's file all the same");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}),
            2);  // assets + store
}

}  // namespace
