// Between the serving result and the selection: the level-up with its karma
// cut, and the check whether the karma meter is full.
#include "run/run_play.h"

class LevelUp : public RunPlay {
 protected:
  // The level table's karma cut at a level, set for this run only, so that
  // the figure shown and the cut made can be told apart.
  void SetLvUpSus(int level, int cut) {
    CsvGrid& t = St().LvDesignData;
    for (int j = 0; j < t.Cols(); ++j)
      if (t.At(0, j) == "LvUpSus") t.Set(level, j, std::to_string(cut));
    Lv().GetLvDesignData();
  }
  // A serving that satisfies one customer worth a whole level of experience.
  void ServeAWholeLevel(const std::string& karma = "0") {
    ClearField();
    Place({.hp = 100, .dropG = Lv().NeedExp});
    SetHand(1, Burger(100, karma));
    Serve(1);
  }
};

TEST_F(LevelUp, ThePopupShowsTheLeavingLevelsCutAndTheNewLevelsCutIsMade) {
  StartRun();
  SetLvUpSus(1, 3);
  SetLvUpSus(2, 7);
  St().StatSus = 50;
  St().StatExp = 99;
  ServeAWholeLevel();
  ASSERT_EQ(St().StatExp, 100);
  CloseResult();
  ASSERT_TRUE(Visible("PopupLvUp"));
  EXPECT_FALSE(Visible("PopupResultG"));
  EXPECT_EQ(G().served.ExpDrawingFlag, 0);
  EXPECT_EQ(Label("PopupLvUpText"), "レベルアップ！");
  EXPECT_EQ(Label("PopupLvUpSusText"), "3");
  EXPECT_TRUE(SameColor(LabelColor("PopupLvUpSusText"), G().look.ExpBlue));
  EXPECT_EQ(St().StatLv, 2);
  EXPECT_EQ(St().StatExp, 0);
  EXPECT_EQ(Lv().LvUpSus, 7);
  EXPECT_TRUE(WaitFor([&] { return St().StatSus == 43; }, 3)) << St().StatSus;
  EXPECT_EQ(Played("SELvUp"), 1);
  TapName("LvUpOKButton");
  EXPECT_FALSE(Visible("PopupLvUp"));
  EXPECT_TRUE(Visible("ButtonSelectItem"));
}

TEST_F(LevelUp, AServingThatFillsTheMeterAndLevelsUpIsJudgedOnTheLoweredKarma) {
  struct Case {
    int cut;
    bool runGoesOn;
  };
  for (const Case& c : {Case{7, true}, Case{0, false}}) {
    SCOPED_TRACE("cut " + std::to_string(c.cut));
    Start();
    SeenTutorials();
    StartRun();
    SetLvUpSus(2, c.cut);
    St().StatSus = 98;
    St().StatExp = 99;
    ServeAWholeLevel("5");
    ASSERT_TRUE(WaitFor([&] { return St().StatSus == 100; }, 3)) << St().StatSus;
    CloseResult();
    // The level-up comes first, whatever the karma.
    ASSERT_TRUE(Visible("PopupLvUp"));
    EXPECT_TRUE(Find("CustomerField")->ActiveSelf());
    if (c.cut > 0) {
      // The cut is counted before the player can confirm: a tap right away is refused.
      game->Tap(Find("LvUpOKButton")->WorldRect().center);
      game->RunFrames(1);
      EXPECT_TRUE(Visible("PopupLvUp")) << "confirmed while the karma was counting";
    }
    TapName("LvUpOKButton");
    EXPECT_FLOAT_EQ(St().StatSus, 100.f - static_cast<float>(c.cut));
    EXPECT_EQ(Find("CustomerField")->ActiveSelf(), c.runGoesOn);
    EXPECT_EQ(Visible("ButtonSelectItem"), c.runGoesOn);
  }
}

TEST_F(LevelUp, AFullMeterEndsTheRunAtExactly100) {
  struct Case {
    float karma;
    bool ends;
  };
  for (const Case& c : {Case{100, true}, Case{99.9f, false}}) {
    SCOPED_TRACE(c.karma);
    Start();
    SeenTutorials();
    StartRun();
    ClearField();
    Place({.hp = 100});
    SetHand(1, Burger(100));
    Serve(1);
    St().StatSus = c.karma;
    CloseResult();
    EXPECT_FALSE(Visible("PopupLvUp"));
    EXPECT_EQ(!Find("CustomerField")->ActiveSelf(), c.ends);
    EXPECT_EQ(Visible("ButtonSelectItem"), !c.ends);
    EXPECT_EQ(S().FindAllWithTag("Loser").empty() && S().FindAllWithTag("Top0").empty(), c.ends);
    EXPECT_TRUE(S().FindAllWithTag("Heart").empty());
  }
}
