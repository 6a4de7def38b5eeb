// Leaving a run in the middle and coming back to it, through the scene's own
// buttons, on a store file that outlives the game.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "run/run_play.h"

class SaveResume : public RunPlay {
 protected:
  std::filesystem::path file;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    file = std::filesystem::temp_directory_path() /
           ("burger-run-" + std::string(info->name()) + "-" + std::to_string(getpid()) + ".db");
    RemoveStore();
    StartOnStore(file);
    SeenTutorials();
  }
  void TearDown() override {
    game.reset();
    RemoveStore();
  }
  void RemoveStore() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  }
  void SaveAndQuit() {
    TapName("ButtonSave");
    ASSERT_TRUE(Visible("PopupSave"));
    TapName("PopupSaveOK");
    ASSERT_TRUE(Visible("Menu"));
    ASSERT_FALSE(Visible("Game"));
  }
  std::vector<std::pair<int, std::string>> FieldCustomers() {
    std::vector<std::pair<int, std::string>> out;
    for (GameObject* o : S().FindAllWithTag("Customer"))
      out.emplace_back(o->Get<StatCustomer>()->Id, o->Get<StatCustomer>()->Color);
    return out;
  }
};

TEST_F(SaveResume, AResumedRunReplaysTheSavedDayWithEverythingItHeld) {
  StartRun();
  // A run well under way.
  StatGame& st = St();
  st.StatDays = 12;
  st.StatG = 123456;
  st.StatSus = 42.5f;
  st.StatLv = 3;
  Lv().GetLvDesignData();
  st.StatExp = 17;
  st.ModifyG = 20;
  st.ModifySus = -30;
  st.PoliceCost1 = 11, st.PoliceReturn1 = 12, st.PoliceCost2 = 13, st.PoliceReturn2 = 14;
  st.ChurchReturn1 = 15, st.ChurchReturn2 = 16, st.HomeReturn1 = 17, st.HomeReturn2 = 18;
  st.MarketItem1 = {"エビ", "Ebi", "40", "#112233FF", "3"};
  st.MarketItem2 = {"ハム", "Hamu", "50", "#445566FF", "4"};
  st.MarketCost1 = 700, st.MarketCost2 = 800;
  const ItemRecord hand[4] = {{"にく", "NikuSyou", "12", "#DD6645FF", "2.5"},
                              {"None", "None", "None", "None", "None"},
                              {"チーズ", "CheezeSyou", "30", "#DDDD77FF", "0"},
                              {"レタス", "Retasu", "7", "#88CC66FF", "1"}};
  for (int k = 0; k < 4; ++k) SetHand(k + 1, hand[k]);
  G().runState.MaxKill = 4, G().runState.MaxCustomer = 40, G().runState.MaxCustomerVictory = 20,
  G().runState.MaxGetG = 9999;
  const auto customers = FieldCustomers();
  ASSERT_FALSE(customers.empty());

  SaveAndQuit();
  // The same launch offers to resume at the next start.
  TapName("ButtonStart");
  EXPECT_TRUE(Visible("PopupLoad"));

  // So does a later launch; a tutorial still due waits for the next day.
  StartOnStore(file);
  P().FlagTutorialSecondFeed = 0;
  TapName("ButtonStart");
  ASSERT_TRUE(Visible("PopupLoad"));
  TapName("PopupLoadOK");
  EXPECT_FALSE(Visible("PopupLoad"));
  Seconds(0.5);
  StatGame& back = St();
  EXPECT_EQ(back.StatDays, 12);
  EXPECT_EQ(back.StatG, 123456);
  EXPECT_FLOAT_EQ(back.StatSus, 42.5f);
  EXPECT_EQ(back.StatLv, 3);
  EXPECT_EQ(back.StatExp, 17);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(*back.Slot(k + 1), hand[k]) << "hand slot " << k + 1;
  EXPECT_EQ(back.ModifyG, 20);
  EXPECT_EQ(back.ModifySus, -30);
  EXPECT_EQ(
      std::vector<int>({back.PoliceCost1, back.PoliceReturn1, back.PoliceCost2, back.PoliceReturn2,
                        back.ChurchReturn1, back.ChurchReturn2, back.HomeReturn1, back.HomeReturn2,
                        back.MarketCost1, back.MarketCost2}),
      std::vector<int>({11, 12, 13, 14, 15, 16, 17, 18, 700, 800}));
  EXPECT_EQ(back.MarketItem1, ItemRecord("エビ", "Ebi", "40", "#112233FF", "3"));
  EXPECT_EQ(back.MarketItem2, ItemRecord("ハム", "Hamu", "50", "#445566FF", "4"));
  EXPECT_EQ(G().runState.MaxKill, 4);
  EXPECT_EQ(G().runState.MaxCustomer, 40);
  EXPECT_EQ(G().runState.MaxCustomerVictory, 20);
  EXPECT_EQ(G().runState.MaxGetG, 9999);
  EXPECT_EQ(Lv().CustomerNum, numeric::ParseInt(LevelCell(3, "CustomerNum")))
      << "the level row of the restored level";
  EXPECT_EQ(FieldCustomers(), customers);
  EXPECT_TRUE(Visible("Button4Items"));
  EXPECT_EQ(P().FlagTutorialSecondFeed, 0) << "no tutorial at the first choice after a resume";
  EXPECT_EQ(G().runState.LoadStartedFlag, 0);

  G().RoundEnd();
  EXPECT_EQ(back.StatDays, 13);
  EXPECT_EQ(P().FlagTutorialSecondFeed, 1);
  EXPECT_EQ(Comp<TutorialController>()->NowKey, "SecondFeed");
  CloseTutorial();

  // The save is used up: a later start asks nothing.
  G().GoMenu();
  TapName("ButtonStart");
  EXPECT_FALSE(Visible("PopupLoad"));
  EXPECT_EQ(St().StatDays, 1);
}

TEST_F(SaveResume, ANewRunInsteadDeletesTheSave) {
  StartRun();
  St().StatDays = 5;
  SaveAndQuit();
  ASSERT_EQ(game->Svc().store.GetInt("ExistSave"), 1);
  TapName("ButtonStart");
  ASSERT_TRUE(Visible("PopupLoad"));
  TapName("PopupLoadCancel");
  EXPECT_FALSE(Visible("PopupLoad"));
  EXPECT_EQ(game->Svc().store.GetInt("ExistSave"), 0);
  EXPECT_EQ(St().StatDays, 1);
  EXPECT_EQ(St().StatLv, 1);
  Seconds(0.1 * Lv().CustomerNum + 0.3);
  EXPECT_EQ(static_cast<int>(S().FindAllWithTag("Customer").size()), Lv().CustomerNum);

  StartOnStore(file);
  TapName("ButtonStart");
  EXPECT_FALSE(Visible("PopupLoad"));
  EXPECT_EQ(St().StatDays, 1);
}

TEST_F(SaveResume, TheSaveControlWaitsForTheDaysLastArrival) {
  TapName("ButtonStart");
  const int due = Lv().CustomerNum;
  ASSERT_GT(due, 2);
  // Customers are still dropping in: the control shows but does not answer.
  ASSERT_LT(static_cast<int>(S().FindAllWithTag("Customer").size()), due);
  EXPECT_TRUE(Visible("ButtonSave"));
  EXPECT_FALSE(Interactable("ButtonSave"));
  TapName("ButtonSave");
  EXPECT_FALSE(Visible("PopupSave"));
  // Once the last has arrived it answers, and the save holds all of them.
  ASSERT_TRUE(WaitFor([&] { return Interactable("ButtonSave"); }, 0.1 * due + 1));
  EXPECT_EQ(static_cast<int>(S().FindAllWithTag("Customer").size()), due);
  const auto customers = FieldCustomers();
  SaveAndQuit();
  int saved = 0;
  for (int id : P().CID) saved += id != 0;
  EXPECT_EQ(saved, due);
  TapName("ButtonStart");
  ASSERT_TRUE(Visible("PopupLoad"));
  TapName("PopupLoadOK");
  EXPECT_TRUE(Interactable("ButtonSave")) << "a resumed day has every customer at once";
  Seconds(0.1 * due + 1);
  EXPECT_EQ(FieldCustomers(), customers);
}

TEST_F(SaveResume, LeavingWhileCustomersStillArriveLeavesNobodyToDropInLater) {
  TapName("ButtonStart");
  ASSERT_GT(Lv().CustomerNum, 2);
  G().GoMenu();
  Seconds(0.1 * Lv().CustomerNum + 1);
  int waiting = 0;
  S().VisitAll([&](GameObject& o) { waiting += o.Tag == "Customer"; });
  EXPECT_EQ(waiting, 0);
}

TEST_F(SaveResume, ARunSavedOnTheLastDayResumesIntoThatDay) {
  StartRun();
  StatGame& st = St();
  st.StatDays = st.MaxDays;
  ASSERT_NE(st.StatDays % 7, 0) << "the last day is a working day";
  const auto customers = FieldCustomers();
  SaveAndQuit();
  TapName("ButtonStart");
  ASSERT_TRUE(Visible("PopupLoad"));
  TapName("PopupLoadOK");
  Seconds(0.5);
  EXPECT_TRUE(Visible("Game"));
  EXPECT_FALSE(Visible("Menu")) << "the last day is played, not skipped into the ending";
  EXPECT_TRUE(Visible("Button4Items"));
  EXPECT_EQ(St().StatDays, St().MaxDays);
  EXPECT_EQ(FieldCustomers(), customers);
  // The day over, the day limit ends the run with its ending.
  G().RoundEnd();
  EXPECT_TRUE(Visible("StoryAll"));
  EXPECT_EQ(St().StatDays, St().MaxDays);
}

// A stored run with a value no game writes is not offered for resume, one log
// line names the key, and the rest of the store (the high scores, the flags,
// the saved values themselves) is kept as it was.
TEST_F(SaveResume, AStoredRunWithAnImpossibleValueIsNotOfferedAndTheStoreIsKept) {
  struct Case {
    const char* key;
    double value;
    bool isFloat;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{"SaveDaysKey", -5, false}, Case{"SaveDaysKey", 9999, false},
                        Case{" SaveLvKey", 0, false}, Case{" SaveLvKey", 9999, false},
                        Case{"SaveSusKey", inf, true}, Case{"SaveSusKey", std::nan(""), true},
                        Case{"SaveSusKey", 100, true}, Case{"SaveCustomerKey", 2147483647, false},
                        Case{" ModifySusKey", 2147483647, false}, Case{"SaveGKey", -1, false},
                        Case{"CID1Key", 4, false}}) {
    SCOPED_TRACE(c.key);
    game.reset();
    RemoveStore();
    StartOnStore(file);
    SeenTutorials();
    StartRun();
    SaveAndQuit();
    Store& store = game->Svc().store;
    store.SetInt("MaxG1", 4321);
    if (c.isFloat)
      store.SetFloat(c.key, static_cast<float>(c.value));
    else
      store.SetInt(c.key, static_cast<int32_t>(c.value));

    StartOnStore(file);
    EXPECT_EQ(P().ExistSave, 0);
    const auto& lines = game->Svc().log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) {
                              return l.find("saved run not offered for resume: \"" +
                                            std::string(c.key) + "\"") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(game->Svc().store.GetInt("ExistSave"), 1) << "the stored run is left as it is";
    EXPECT_EQ(game->Svc().store.GetInt("MaxG1"), 4321);
    EXPECT_EQ(P().FlagTutorialFirstFeed, 1);
    TapName("ButtonStart");
    EXPECT_FALSE(Visible("PopupLoad"));
    EXPECT_TRUE(Visible("Game")) << "a new run starts";
  }
}

// A save the store cannot take (the disk is full): the run is not marked saved,
// the player stays in the day and is told, and no resume is offered of what is
// not there — at once or at the next launch.
TEST_F(SaveResume, ASaveThatFailsKeepsThePlayerInTheDayAndOffersNoResume) {
  game.reset();
  {
    // Filled to the last byte of a disk that lets it grow no further.
    Log log;
    log.SetEcho(false);
    Store full;
    full.SetLimits({.maxPages = 1});
    ASSERT_TRUE(full.Open(file, &log));
    for (int i = 0; full.FailedWrites() == 0 && i < 100000; ++i)
      full.SetString("Filler" + std::to_string(i), std::string(i % 2 ? 200 : 7, 'x'));
    ASSERT_GT(full.FailedWrites(), 0);
  }
  storeLimits.maxPages = 1;
  StartOnStore(file);
  SeenTutorials();
  StartRun();
  St().StatDays = 9;
  TapName("ButtonSave");
  ASSERT_TRUE(Visible("PopupSave"));
  TapName("PopupSaveOK");
  EXPECT_TRUE(Visible("Game"));
  EXPECT_FALSE(Visible("Menu"));
  EXPECT_FALSE(Visible("PopupSave"));
  EXPECT_NE(Find("MessageText")->Get<Text>()->Value.find("セーブ できませんでした"),
            std::string::npos);
  EXPECT_EQ(P().ExistSave, 0);
  EXPECT_GE(game->Svc().store.FailedWrites(), 1);
  Seconds(1);
  EXPECT_EQ(St().StatDays, 9);  // the day goes on

  storeLimits = {};
  StartOnStore(file);
  EXPECT_EQ(game->Svc().store.GetInt("ExistSave"), 0);
  TapName("ButtonStart");
  EXPECT_FALSE(Visible("PopupLoad"));
}

// A store file the game may only read: the saved run is still read and
// offered, and the screen says once that nothing of this session is kept.
TEST_F(SaveResume, AReadOnlyStoreIsReadAndSaysOnScreenThatNothingIsKept) {
  StartRun();
  St().StatDays = 6;
  SaveAndQuit();
  storeLimits.readOnly = true;
  StartOnStore(file);
  ASSERT_TRUE(Visible("StoreNoticePanel"));
  EXPECT_NE(Find("StoreNoticeText")->Get<Text>()->Value.find("のこりません"), std::string::npos);
  Seconds(6);
  EXPECT_FALSE(Visible("StoreNoticePanel"));
  TapName("ButtonStart");
  ASSERT_TRUE(Visible("PopupLoad"));
  TapName("PopupLoadOK");
  EXPECT_EQ(St().StatDays, 6);
  Seconds(1);
  EXPECT_FALSE(Visible("StoreNoticePanel"));  // the failing writes since say nothing more
  EXPECT_GE(game->Svc().store.FailedWrites(), 1);
}

// A resumed run's total of money earned near the top of what a counter holds:
// the next serving adds to it without wrapping.
TEST_F(SaveResume, AResumedTotalEarnedNearTheTopDoesNotWrap) {
  StartRun();
  ClearField();
  G().runState.MaxGetG = INT32_MAX - 100;
  Place({.hp = 100, .dropG = 5000});
  SetHand(1, Burger(100));
  Serve(1);
  EXPECT_EQ(St().ResultGetG, 5000);
  EXPECT_EQ(G().runState.MaxGetG, INT32_MAX);
}
