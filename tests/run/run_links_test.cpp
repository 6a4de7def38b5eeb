// The folders below the run reach it through the small interfaces they own:
// the status counters draw in the run controller's own colours, which a silent
// fallback to the fixed ones would hide as long as the two agree.
#include "run/run_play.h"

using RunLinksPlay = RunPlay;

TEST_F(RunLinksPlay, TheCountersDrawInTheRunControllersColours) {
  StartRun();
  const Color yellow{0.5f, 0.25f, 0.125f, 1};
  G().look.GYellow = yellow;
  St().StatG = 0;
  Hud().GUp(120);
  EXPECT_TRUE(SameColor(LabelColor("TextG"), yellow)) << "the money counts in the run's yellow";
}
