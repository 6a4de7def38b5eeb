// The course of the days: a new run opens on a Monday, Sundays pass, and the
// day after the thirtieth ends the run.
#include <set>

#include "run/run_play.h"

using DayFlow = RunFixture;
using DayFlowPlay = RunPlay;

TEST_F(DayFlow, ANewRunOpensOnMondayWithCustomersDroppingIn) {
  auto* p = Comp<StatPlayer>();
  auto* st = Comp<StatGame>();
  auto* lv = Comp<LvDesignController>();
  p->FlagStoryOP = 1;  // the opening story has been seen; no tutorial has
  EXPECT_EQ(st->StatDays, 0);
  Tap("ButtonStart");
  EXPECT_EQ(st->StatDays, 1);
  EXPECT_EQ(st->StatDays % 7, 1);
  EXPECT_EQ(st->StatLv, 1);
  ASSERT_GT(lv->CustomerNum, 1);
  // They come one after another.
  EXPECT_LT(static_cast<int>(S().FindAllWithTag("Customer").size()), lv->CustomerNum);
  Seconds(0.1 * lv->CustomerNum + 0.5);
  EXPECT_EQ(static_cast<int>(S().FindAllWithTag("Customer").size()), lv->CustomerNum);
  EXPECT_TRUE(Visible("Button4Items"));
  EXPECT_TRUE(Visible("ButtonSave"));
  EXPECT_FALSE(Visible("FieldBlock"));
  EXPECT_EQ(Find("MessageText")->Get<Text>()->Value, "どれを つかいますか？");
  // The very first serving choice brings the first tutorial, and only that one.
  EXPECT_EQ(p->FlagTutorialFirstFeed, 1);
  EXPECT_EQ(p->FlagTutorialSecondFeed, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(st->Slot(k)->IsNone()) << "starting ingredient " << k;
}

TEST_F(DayFlowPlay, WorkingDaysRunMondayToSaturdayAndTheDayAfterThe30thEndsTheRun) {
  StartRun();
  std::vector<int> working;
  for (int guard = 0; guard < 40 && Visible("Game"); ++guard) {
    if (St().StatDays % 7 == 0) {
      // A Sunday is an outing: the place choice, and nobody comes.
      ASSERT_TRUE(Visible("PopupSelectAction")) << "day " << St().StatDays;
      EXPECT_TRUE(S().FindAllWithTag("Customer").empty()) << "day " << St().StatDays;
      G().RoundEnd();
      Seconds(0.1 * Lv().CustomerNum + 0.3);
      continue;
    }
    working.push_back(St().StatDays);
    // Every working day brings its customers and the serving question.
    ASSERT_FALSE(S().FindAllWithTag("Customer").empty()) << "day " << St().StatDays;
    ASSERT_TRUE(Visible("Button4Items")) << "day " << St().StatDays;
    G().RoundEnd();
    Seconds(0.1 * Lv().CustomerNum + 0.3);
    if (St().StatDays >= St().MaxDays && !Find("CustomerField")->ActiveSelf()) break;
  }
  const std::vector<int> expected = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 15,
                                     16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 29, 30};
  EXPECT_EQ(working, expected);
  // The call after day 30 moves no counter and brings nobody.
  EXPECT_EQ(St().StatDays, 30);
  EXPECT_FALSE(Find("CustomerField")->ActiveSelf());
  EXPECT_TRUE(S().FindAllWithTag("Customer").empty());
}

TEST_F(DayFlowPlay, OnDay30TheResultLeadsStraightToTheEndOfTheRun) {
  StartRun();
  St().StatDays = 30;
  ClearField();
  Place({.hp = 100});
  SetHand(1, Burger(100));
  Serve(1);
  CloseResult();
  // No selection on the last day.
  EXPECT_FALSE(Visible("ButtonSelectItem"));
  EXPECT_TRUE(S().FindAllWithTag("Loser").empty());
  EXPECT_TRUE(S().FindAllWithTag("Top0").empty());
  EXPECT_EQ(St().Item5, ItemRecord::None());
  EXPECT_EQ(St().StatDays, 30);
  EXPECT_FALSE(Find("CustomerField")->ActiveSelf());
  Seconds(1);
  EXPECT_TRUE(S().FindAllWithTag("Customer").empty());
}

TEST_F(DayFlowPlay, AFullDayByTapsLeavesTheNextDayReadyToServe) {
  ReachSelection({{.name = "エー"}, {}});
  TapTag("Top0");
  TapTag("Item1");
  TapName("SelectButtonOK");
  ASSERT_TRUE(WaitFor([&] { return Label("MessageText") == "どれ を すてますか？"; }, 5));
  TapName("Button6Items2");
  TapName("PopupDisposeItemOK");
  Seconds(0.1 * Lv().CustomerNum + 0.5);

  EXPECT_EQ(St().StatDays, 2);
  EXPECT_EQ(G().runState.MaxKill, 1);
  EXPECT_TRUE(Visible("ButtonSave"));
  EXPECT_EQ(Label("MessageText"), "どれを つかいますか？");
  for (const char* gone : {"Button6Items", "ButtonSelectItem", "PopupSaveSus", "PopupDisposeItem",
                           "PopupResultG", "Buns1", "Buns2"})
    EXPECT_FALSE(Visible(gone)) << gone;
  // The hand is back in its place, showing the two new ingredients.
  const Vec3 places[4] = {{-175, -325, 0}, {175, -325, 0}, {-175, -495, 0}, {175, -495, 0}};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    GameObject* b = Find("Button4Items" + std::to_string(k));
    EXPECT_FLOAT_EQ(b->Rect.LocalPosition.x, places[k - 1].x);
    EXPECT_FLOAT_EQ(b->Rect.LocalPosition.y, places[k - 1].y);
    EXPECT_FLOAT_EQ(b->Rect.Size.x, 335);
    EXPECT_FLOAT_EQ(b->Rect.Size.y, 150);
    EXPECT_FLOAT_EQ(b->Find("Mask/AllColor")->Rect.Size.x, 0);
    EXPECT_TRUE(SameColor(b->Get<Image>()->Col, Color::White()));
    EXPECT_EQ(b->Find("Mask/Text")->Get<Text>()->Value, (*St().Slot(k))[0]);
  }
  EXPECT_EQ(PressableHandButtons(), 4);
  std::set<std::string> fresh = {St().Item1[0], St().Item2[0]};
  EXPECT_EQ(fresh, (std::set<std::string>{"ミート", "トマト"}));
  // The selection panel is laid out for the next offer.
  EXPECT_FLOAT_EQ(Find("SelectItem1")->Rect.Size.y, 255);
  EXPECT_FLOAT_EQ(Find("SelectItem1")->Rect.LocalPosition.y, -305);
  EXPECT_FLOAT_EQ(Find("SelectItemImage1")->Rect.LocalPosition.y, 5);
  EXPECT_FALSE(Interactable("SelectButtonOK"));

  // And the second day serves like the first.
  ClearField();
  Place({.hp = 1});
  Serve(1);
  EXPECT_EQ(S().FindAllWithTag("Loser").size(), 1u);
}
