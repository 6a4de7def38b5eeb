/*
 * Tests the player records against a scene that holds only the run state, the records and a store.
 * The fixture opens the store before it wakes the scene, and the tests then fill the run, call the
 * records' methods and compare the fields in memory with the keys in the store. An in-memory store
 * serves a single fixture, while a file store lets a later fixture stand for a new launch or for
 * the aftermath of a killed process. Saving clears the current-run record and loading uses the
 * save up, so the order of calls matters in most checks.
 */
#include "records/stat_player.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "data/stat_game.h"
#include "design/stat_customer.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace {

// A bare scene with the run state, the player records and a store.
struct Records {
  // Declared before the scene, which is built on it, so it is destroyed after the scene.
  Services svc;
  std::unique_ptr<Scene> scene;
  StatGame* run = nullptr;
  StatPlayer* player = nullptr;

  // Everything a launch reads from the store is in place once this returns, so a second fixture on
  // the same file sees what the first one wrote.
  explicit Records(const std::string& storeFile = ":memory:") {
    svc.log.SetEcho(false);
    svc.store.Open(storeFile, &svc.log);
    scene = std::make_unique<Scene>(svc);
    auto& g = scene->Create("StatGame");
    run = &g.Add<StatGame>();
    auto& p = scene->Create("StatPlayer");
    p.Tag = "StatPlayer";
    player = &p.Add<StatPlayer>();
    player->StatGame = ObjRef(&g);
    // One row more than the 40 customers. The grid has to be set before MakeCustomerList, which
    // gives a list of 45 entries, so index 44 is the last one the tests can use.
    run->CustomerAllData = CsvGrid(41, 19);  // a customer table of 40 rows
    scene->AwakeTree(scene->Root());
    player->Start();
    player->MakeCustomerList();
  }
  // The order of calls decides the save slots: the first customer added goes to CID[0], the second
  // to CID[1].
  GameObject& AddCustomer(int id, const std::string& color) {
    auto& o = scene->Create("Customer" + std::to_string(id));
    o.Tag = "Customer";
    auto& c = o.Add<StatCustomer>();
    c.Id = id;
    c.Color = color;
    return o;
  }
};

// Level, Sus, G and PoliceCost2 vary with n, so fields from two different saves can be told apart.
// For n = 13 they are 6, 54.5, 123469 and 12013.
void FillRun(StatGame& r, int n) {
  r.StatLv = 3 + n % 10;
  r.StatDays = 12;
  r.StatSus = 41.5f + static_cast<float>(n);
  r.StatExp = 77;
  r.StatG = 123456 + n;
  r.Item1 = {"にく", "NikuSyou", "3", "#DD6645FF", "2"};
  r.Item2 = {"レタス", "Retasu", "1", "#88CC66FF", "0"};
  // An empty slot among filled ones, so that the round trip covers it too.
  r.Item3 = ItemRecord::None();
  r.Item4 = {"チーズ", "CheeseTyuu", "2", "#EBEBDDFF", "1.5"};
  r.ModifyG = 0;
  r.ModifySus = -21;
  r.PoliceCost1 = 2470;
  r.PoliceReturn1 = 3;
  r.PoliceCost2 = 12000 + n;
  r.PoliceReturn2 = 9;
  r.ChurchReturn1 = 5;
  r.ChurchReturn2 = 12;
  r.HomeReturn1 = 80;
  r.HomeReturn2 = 45;
  r.MarketItem1 = {"ほね", "NikuHone", "44", "#334455FF", "3"};
  r.MarketItem2 = {"エビ", "Ebi", "20", "#AABBCCFF", "1"};
  r.MarketCost1 = 1500;
  r.MarketCost2 = 9000;
}

TEST(StatPlayer, SaveThenLoadRestoresEveryFieldAndUsesTheSaveUp) {
  Records a;
  FillRun(*a.run, 0);
  a.player->MaxKill = 4;
  a.player->MaxCustomer = 60;
  a.player->MaxCustomerVictory = 33;
  a.player->MaxGetG = 99999;
  a.AddCustomer(7, "#11223344");
  a.AddCustomer(12, "#AABBCCFF");
  a.player->Save();
  EXPECT_EQ(a.player->ExistSave, 1);
  EXPECT_EQ(a.svc.store.GetInt("ExistSave"), 1);
  // Save performs a high-score write, which clears the current-run record.
  EXPECT_EQ(a.player->MaxKill, 0);

  // A copy, because the reset and the load below both change the live object.
  StatGame saved = *a.run;
  a.run->ResetForRunStart();
  // Zeroed by hand so that a level or day left standing by the reset cannot pass for a loaded one.
  a.run->StatLv = a.run->StatDays = 0;
  a.player->Load();
  EXPECT_EQ(a.run->StatLv, saved.StatLv);
  EXPECT_EQ(a.run->StatDays, 12);
  EXPECT_FLOAT_EQ(a.run->StatSus, 41.5f);
  EXPECT_EQ(a.run->StatExp, 77);
  EXPECT_EQ(a.run->StatG, 123456);
  EXPECT_EQ(a.run->Item1, saved.Item1);
  EXPECT_EQ(a.run->Item3, ItemRecord::None());
  EXPECT_EQ(a.run->Item4, saved.Item4);
  EXPECT_EQ(a.run->ModifySus, -21);
  EXPECT_EQ(a.run->PoliceCost2, 12000);
  EXPECT_EQ(a.run->HomeReturn2, 45);
  EXPECT_EQ(a.run->MarketItem1, saved.MarketItem1);
  EXPECT_EQ(a.run->MarketCost2, 9000);
  // These were cleared in memory by Save, so the values can only have come from the store.
  EXPECT_EQ(a.player->MaxKill, 4);
  EXPECT_EQ(a.player->MaxCustomer, 60);
  EXPECT_EQ(a.player->MaxCustomerVictory, 33);
  EXPECT_EQ(a.player->MaxGetG, 99999);
  EXPECT_EQ(a.player->CID[0], 7);
  EXPECT_EQ(a.player->CColor[0], "#11223344");
  EXPECT_EQ(a.player->CID[1], 12);
  // Only two customers were saved; an unused slot reads as id 0 with an empty colour.
  EXPECT_EQ(a.player->CID[2], 0);
  EXPECT_EQ(a.player->CColor[2], "");
  EXPECT_EQ(a.player->ExistSave, 0);
  EXPECT_EQ(a.svc.store.GetInt("ExistSave"), 0);

  // A second load changes nothing and says so.
  a.run->StatG = 5;
  // G is now 5 and the save holds 123456, so applying the save again would show.
  a.player->Load();
  EXPECT_EQ(a.run->StatG, 5);
  EXPECT_TRUE(a.svc.log.Contains("ExistSaveが1でないのに叩かれています。Loadはしません"));
}

TEST(StatPlayer, KeysAreSpelledAsStored) {
  Records a;
  FillRun(*a.run, 0);
  a.player->Save();
  Store& st = a.svc.store;
  EXPECT_EQ(st.GetInt(" SaveLvKey"), a.run->StatLv);
  EXPECT_EQ(st.GetInt("SaveLvKey"), 0);  // the leading blank is part of the key
  EXPECT_EQ(st.GetString("Item1imageKey"), "NikuSyou");
  EXPECT_EQ(st.GetString(" MarketItem1PicturePathKey"), "NikuHone");
  EXPECT_EQ(st.GetInt(" MarketItem2CostKey"), 9000);
  EXPECT_EQ(st.GetInt(" ChurchReturn2Key"), 12);
  // All twenty slots are written even with no customers, so the ids of an earlier, fuller save
  // cannot linger.
  for (int n = 1; n <= 20; ++n) {
    EXPECT_TRUE(st.Has("CID" + std::to_string(n) + "Key")) << n;
    EXPECT_EQ(st.GetString("CColor" + std::to_string(n) + "Key"), "");
  }
}

TEST(StatPlayer, MoreThanTwentyCustomersSavesTheFirstTwenty) {
  Records a;
  FillRun(*a.run, 0);
  for (int i = 0; i < 22; ++i) a.AddCustomer(5 + i, "#000000FF");
  a.player->Save();
  EXPECT_TRUE(a.svc.log.Contains("20人いてセーブできません"));
  // Ids run from 5 to 26, so the twentieth is 5 + 19 = 24.
  EXPECT_EQ(a.svc.store.GetInt("CID20Key"), 24);
}

TEST(StatPlayer, FlagsAndTheCustomerListSurviveALaunch) {
  auto dir = std::filesystem::temp_directory_path() / ("records-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = (dir / "store.sqlite").string();
  {
    Records a(file);
    a.player->FlagStoryOP = 1;
    a.player->FlagTutorialFirstSelect = 1;
    a.player->SaveFlag();
    a.player->CustomerList[7] = 1;
    a.player->CustomerList[44] = 1;
    a.player->WriteCustomerList();
  }
  Records b(file);
  EXPECT_EQ(b.player->FlagStoryOP, 1);
  EXPECT_EQ(b.player->FlagTutorialFirstSelect, 1);
  EXPECT_EQ(b.player->FlagTutorialFirstFeed, 0);
  // The stored list is read at start but kept apart; CustomerList takes it over only through
  // LoadCustomerList.
  ASSERT_EQ(b.player->LoadedCustomerList.size(), 45u);
  b.player->LoadCustomerList();
  b.player->LoadCustomerList();  // the second merge changes nothing
  EXPECT_EQ(b.player->CustomerList[7], 1);
  EXPECT_EQ(b.player->CustomerList[44], 1);
  EXPECT_EQ(b.player->CustomerList[8], 0);
  std::filesystem::remove_all(dir);
}

// A stored play count no game reaches is taken at its bound (one log line), so
// counting the next run cannot overflow; the count is kept otherwise.
TEST(StatPlayer, AnImpossiblePlayCountIsTakenAtItsBound) {
  auto dir = std::filesystem::temp_directory_path() / ("records-plays-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = (dir / "store.sqlite").string();
  struct Case {
    int stored, read;
  } cases[] = {{INT32_MAX, StatPlayer::kMaxPlays}, {-5, 0}, {41, 41}};
  for (const Case& c : cases) {
    {
      Records a(file);
      // Goes past the player straight into the store. The file is shared by the cases, and each
      // overwrites the count of the one before.
      a.svc.store.SetInt("TotalCountPlay", c.stored);
    }
    Records b(file);
    EXPECT_EQ(b.player->TotalCountPlay, c.read) << c.stored;
    bool said = false;
    for (const std::string& line : b.svc.log.Lines())
      said = said || line.rfind("\"TotalCountPlay\" is", 0) == 0;
    EXPECT_EQ(said, c.stored != c.read) << c.stored;
  }
  std::filesystem::remove_all(dir);
}

TEST(StatPlayer, MergeTakesOnlyOnesOverTheCommonPrefix) {
  Records a;
  // Index 1 holds 2 and is ignored, index 2 holds 1 and is taken, and index 3 lies beyond the
  // shorter list.
  a.player->LoadedCustomerList = {0, 2, 1, 1};
  a.player->CustomerList = {0, 0, 0};
  a.player->LoadCustomerList();
  EXPECT_EQ(a.player->CustomerList, (std::vector<int>{0, 0, 1}));
}

TEST(StatPlayer, ResetsDiscardAWaitingSave) {
  struct Case {
    const char* name;
    void (StatPlayer::*reset)();
    bool opening, tutorial, list;
  } cases[] = {
      {"ResetTutorial", &StatPlayer::ResetTutorial, false, true, false},
      {"ResetOpening", &StatPlayer::ResetOpening, true, false, false},
      {"ResetFlag", &StatPlayer::ResetFlag, true, true, true},
  };
  for (auto& c : cases) {
    Records a;
    FillRun(*a.run, 0);
    a.player->Save();
    // Set in memory only, after the save. The store check on the opening flag below therefore also
    // shows that each reset writes the flags it keeps.
    a.player->FlagStoryOP = 1;
    a.player->FlagTutorialFirstLvup = 1;
    a.player->CustomerList[9] = 1;
    (a.player->*c.reset)();
    EXPECT_EQ(a.player->ExistSave, 0) << c.name;
    EXPECT_EQ(a.svc.store.GetInt("ExistSave"), 0) << c.name;
    EXPECT_EQ(a.player->FlagStoryOP, c.opening ? 0 : 1) << c.name;
    EXPECT_EQ(a.svc.store.GetInt(" FSOPKey"), c.opening ? 0 : 1) << c.name;
    EXPECT_EQ(a.player->FlagTutorialFirstLvup, c.tutorial ? 0 : 1) << c.name;
    EXPECT_EQ(a.player->CustomerList[9], c.list ? 0 : 1) << c.name;
    if (c.list) {
      EXPECT_EQ(a.player->CustomerList.size(), 45u);
      EXPECT_EQ(a.svc.store.GetString("CustomerListKey").find('1'), std::string::npos);
    }
  }
}

TEST(HighScore, RanksByMoneyThenDaysThenEarnings) {
  Records a;
  // Sets every ranked field anew for each run, since a high-score write clears them. The result is
  // the rank reached, or 0 for none.
  auto finish = [&](int g, int days, int earned) {
    a.player->TotalCountPlay += 1;
    a.player->MaxG = g;
    a.player->MaxDays = days;
    a.player->MaxGetG = earned;
    a.player->MaxLv = 3;
    return a.player->CheckHighScore();
  };
  EXPECT_EQ(finish(0, 0, 0), 0);  // ties with the empty slots and stays out
  EXPECT_EQ(finish(100, 5, 100), 1);
  EXPECT_EQ(finish(100, 9, 50), 1);  // equal money, more days
  EXPECT_EQ(finish(100, 9, 50), 2);  // all equal to slot 1: goes below it
  EXPECT_EQ(finish(500, 1, 1), 1);
  // The unranked first run was counted too, so this fifth call is play 5.
  EXPECT_EQ(a.player->Slots[0][7], 5);  // its own play number
  EXPECT_EQ(a.svc.store.GetInt("MaxG1"), 500);
  EXPECT_EQ(a.svc.store.GetInt("MaxgetG2"), 50);
  EXPECT_EQ(a.svc.store.GetInt("TotalCountPlay"), 5);
  EXPECT_TRUE(a.svc.log.Contains("6-10"));
  // The write clears the current run's record.
  EXPECT_EQ(a.player->MaxG, 0);
  a.player->ScoreReset();
  EXPECT_EQ(a.svc.store.GetInt("MaxG1"), 0);
  EXPECT_EQ(a.player->TotalCountPlay, 0);
}

TEST(HighScore, EndingCodesNameTheirCards) {
  EXPECT_EQ(StatPlayer::EndCardPass(4), "tabi");
  EXPECT_EQ(StatPlayer::EndCardPass(7), "mu");
  EXPECT_EQ(StatPlayer::EndCardName(5), "ゲームクリア");
  EXPECT_EQ(StatPlayer::EndCardName(0), "データなし");
}

// A save interrupted at any moment (kill -9 of the saving process) leaves
// either the old save or the new one in the store, never a mix.
TEST(StatPlayer, AKilledSaveLeavesTheOldOrTheNewSaveWhole) {
  auto dir = std::filesystem::temp_directory_path() / ("killsave-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = (dir / "store.sqlite").string();
  {
    // Gives the store a whole save before any child runs, so ExistSave is 1 even if a child dies
    // before its first save.
    Records a(file);
    FillRun(*a.run, 0);
    a.player->Save();
  }
  for (int round = 0; round < 12; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child opens its own store after the fork; the parent has none open then, as its
      // fixtures end with their scopes. The loop has no exit, so the child never returns into the
      // test runner.
      Records a(file);
      for (int n = 1;; ++n) {
        FillRun(*a.run, n);
        a.player->Save();
      }
    }
    // Waits from 3 to 30.5 milliseconds, so that the kills land at different points of the child's
    // work.
    usleep(static_cast<useconds_t>(3000 + round * 2500));
    kill(pid, SIGKILL);
    int status = 0;
    // The child must be gone before the store is opened again for checking.
    waitpid(pid, &status, 0);
    Records check(file);
    Store& st = check.svc.store;
    ASSERT_EQ(st.GetInt("ExistSave"), 1) << round;
    // Every field written from the same n agrees with the others.
    int n = st.GetInt("SaveGKey") - 123456;
    // Zero means that the first save is still the one in the store.
    ASSERT_GE(n, 0) << round;
    EXPECT_EQ(st.GetInt(" SaveLvKey"), 3 + n % 10) << round;
    EXPECT_FLOAT_EQ(st.GetFloat("SaveSusKey"), 41.5f + static_cast<float>(n)) << round;
    EXPECT_EQ(st.GetInt(" PoliceCost2Key"), 12000 + n) << round;
    EXPECT_EQ(st.GetString("Item4SusKey"), "1.5") << round;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
