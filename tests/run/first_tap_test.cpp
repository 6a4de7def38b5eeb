// A control that says it can be pressed takes the first tap, as a player or a
// bot makes it the moment the control is offered; and one tap makes one sound.
#include "run/run_play.h"

using FirstTap = RunPlay;

namespace {
constexpr const char* kDisposeMessage = "どれ を すてますか？";
}

TEST_F(FirstTap, TheKarmaSaveOkTakesTheFirstTapOnceItIsOffered) {
  // A big save, so that the meter counts down for a while behind the pop-up.
  ReachSelection({{.saveSus = 30, .name = "アキラ"}});
  St().StatSus = 60;
  TapTag("Top0");
  TapTag("Item0");
  TapName("SelectButtonOK");
  ASSERT_TRUE(WaitFor([&] { return Visible("PopupSaveSus"); }, 5));
  // The first frame on which the game offers the OK: shown, usable, input on.
  ASSERT_TRUE(WaitFor([&] { return Interactable("SaveSusOKButton") && game->InputEnabled(); }, 3));
  EXPECT_FLOAT_EQ(St().StatSus, 30) << "the OK is offered once the meter has settled";
  game->Tap(Find("SaveSusOKButton")->WorldRect().center);
  game->RunFrames(1);
  EXPECT_FALSE(Visible("PopupSaveSus")) << "the first tap was swallowed";
  EXPECT_TRUE(WaitFor([&] { return Label("MessageText") == kDisposeMessage; }, 3));
}

TEST_F(FirstTap, ATapWhileExperienceCountsCutsTheCountShort) {
  StartRun();
  ClearField();
  St().StatExp = 0;
  // Money as high as the level's need: a whole level of experience, counted
  // one frame a cell, so the count still runs when the result pop-up opens.
  Place({.hp = 100, .dropG = Lv().NeedExp});
  SetHand(1, Burger(100));
  TapName("Button4Items1");
  ASSERT_TRUE(WaitFor([&] { return Visible("PopupResultG") && game->InputEnabled(); }, 8));
  ASSERT_TRUE(Visible("TapBlockExp")) << "the count ended before the pop-up opened";
  const int goal = St().ResultGetExp;
  ASSERT_GT(goal, 0);
  game->Tap(Find("PopupResultGFrame")->WorldRect().center);
  game->RunFrames(1);
  EXPECT_FALSE(Visible("TapBlockExp"));
  EXPECT_EQ(St().StatExp, goal) << "the count was not cut short";
  EXPECT_TRUE(game->Svc().log.Contains("ExpSkip"));
  // The OK still closes the result afterwards.
  TapName("PopupResultGOK");
  EXPECT_FALSE(Visible("PopupResultG"));
}

TEST_F(FirstTap, PickingAndUnpickingEachPlayOneSound) {
  ReachSelection({{}, {}});
  struct Step {
    const char* label;
    std::function<void()> tap;
    const char* clip;
  };
  const Step steps[] = {
      {"pick", [&] { TapTag("Item0"); }, "SEWaku"},
      {"unpick", [&] { TapTag("Box1"); }, "SETapButton"},
      {"pick a customer", [&] { TapTag("Top1"); }, "SEWaku"},
      {"unpick the customer", [&] { TapTag("Box1"); }, "SETapButton"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    const size_t mark = Sounds().size();
    s.tap();
    ASSERT_EQ(Sounds().size(), mark + 1);
    EXPECT_EQ(Sounds()[mark].clip, s.clip);
  }
}
