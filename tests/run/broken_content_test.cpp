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

// A child the run controller works on, renamed in a scene file, stops the load
// with the file that binds it and the name it is bound by.
TEST_F(BrokenAssets, ARenamedObjectTheRunUsesStopsTheLoadNamingFileAndName) {
  struct Case {
    const char* file;      // the scene file edited
    std::string from, to;  // its first `from` becomes `to`
    const char* binder;    // the file whose reference no longer binds
    const char* named;     // the name it is bound by
  };
  const Case cases[] = {
      {"game.json", R"({ "name": "HPbar", )", R"({ "name": "HPbarFill", )", "game.json",
       "HPbarPrefab/HPbar"},
      // The library's customer template has a child of the same name.
      {"game.json", R"({ "name": "CustomerBase", )", R"({ "name": "CustomerBack", )", "game.json",
       "CustomerPrefab/CustomerBase"},
      {"game.json", R"({ "name": "AllColor", )", R"({ "name": "Colour", )", "main.json",
       "Button4Items1/Mask/AllColor"},
      {"game.json", R"({ "name": "ParticleBloodGas", )", R"({ "name": "Steam", )", "main.json",
       "SelectItemImage1/ParticleBloodGas"},
  };
  const fs::path pristine = dir / "pristine";
  fs::copy(dir / "assets/scene", pristine, fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    fs::remove_all(dir / "assets/scene");
    fs::copy(pristine, dir / "assets/scene", fs::copy_options::recursive);
    const fs::path scene = dir / "assets/scene" / c.file;
    std::string text;
    {
      std::ifstream in(scene, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      text = ss.str();
    }
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    {
      std::ofstream out(scene, std::ios::binary | std::ios::trunc);
      out << text;
    }
    const fs::path store = dir / "store.sqlite";
    std::string error = Load(store);
    EXPECT_NE(error.find(std::string("scene/") + c.binder), std::string::npos) << error;
    EXPECT_NE(error.find("no object named \"" + std::string(c.named) + "\""), std::string::npos)
        << error;
  }
}

}  // namespace
