// After the two picks: karma saves of taken customers, throwing one ingredient
// away, and the pick-up when nobody was satisfied.
#include <algorithm>
#include <array>

#include "run/run_play.h"

using KillDispose = RunPlay;

namespace {
// Follows a round from the two picks to the next day. Taken customers lead through the karma
// panel, which waits for a confirmation before the disposal; two ingredients lead straight to the
// disposal; a round that satisfied nobody gives one found ingredient and skips both. Timings are
// measured in game time, and hand slots are compared with copies taken before the step under test.
constexpr const char* kDisposeMessage = "どれ を すてますか？";
}

TEST_F(KillDispose, KarmaSavesNameTheTakenCustomersAndCutTheKarma) {
  struct Case {
    const char* label;
    std::vector<std::string> picks;  // "A", "B": that customer; "item": an ingredient
    // A single customer is named in the second label and the first stays empty; two customers fill
    // both, and their savings of 10 each add up to the 20 shown.
    std::string name1, name2, value;
    float cut;
    int kills;
  };
  const Case cases[] = {
      {"both", {"A", "B"}, "アキラ と", "ユミ を もてなして", "20", 20, 2},
      {"customer then ingredient", {"A", "item"}, "", "アキラ を もてなして", "10", 10, 1},
      {"ingredient then customer", {"item", "A"}, "", "アキラ を もてなして", "10", 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start();
    SeenTutorials();
    ReachSelection({{.saveSus = 10, .name = "アキラ"}, {.saveSus = 10, .name = "ユミ"}});
    // Set after the serving, so that karma gained there does not shift the expected 50 - 20 = 30
    // or 50 - 10 = 40.
    St().StatSus = 50;
    for (const std::string& pick : c.picks) {
      if (pick == "item") {
        TapTag("Item0");
        continue;
      }
      const std::string name = pick == "A" ? "アキラ" : "ユミ";
      // Where each customer stands is not assumed: the tags are searched by name, and a tag
      // without an object is skipped.
      for (int i = 0; i < 4; ++i)
        if (GameObject* o = S().FindWithTag("Top" + std::to_string(i)))
          if (o->Get<StatCustomer>()->Name == name) TapObject(o);
    }
    ASSERT_TRUE(Interactable("SelectButtonOK"));
    TapName("SelectButtonOK");
    const double ok = Now();
    ASSERT_TRUE(WaitFor([&] { return Visible("PopupSaveSus"); }, 5));
    // Two delays, 0.5 and 1.7, lie between the confirmation and the panel; the tolerance is three
    // frames at 60 per second.
    EXPECT_NEAR(Now() - ok, 0.5 + 1.7, 3.0 / 60);
    EXPECT_EQ(Label("PopupSaveSusName1"), c.name1);
    EXPECT_EQ(Label("PopupSaveSusName2"), c.name2);
    EXPECT_EQ(Label("PopupSaveSusValue"), c.value);
    EXPECT_EQ(G().runState.MaxKill, c.kills);
    // The karma counts down over time, so the test waits for the final value; whole numbers make
    // the exact float comparison sound.
    EXPECT_TRUE(WaitFor([&] { return St().StatSus == 50 - c.cut; }, 3)) << St().StatSus;
    // The panel waits for the player; then SelectOK follows 0.7 s after the confirmation.
    Seconds(1);
    EXPECT_NE(Label("MessageText"), kDisposeMessage);
    TapName("SaveSusOKButton");
    const double confirmed = Now();
    ASSERT_TRUE(WaitFor([&] { return Label("MessageText") == kDisposeMessage; }, 3));
    EXPECT_NEAR(Now() - confirmed, 0.7, 3.0 / 60);
    EXPECT_FALSE(Visible("PopupSaveSus"));
  }
}

TEST_F(KillDispose, AKarmaSaveWithoutAnyoneToThankNamesSomeone) {
  StartRun();
  St().StatSus = 30;
  G().KillSaveSus("", "", 0, 0);
  EXPECT_TRUE(game->Svc().log.Contains("SaveSusの人名が両方空なのにSaveSusが呼ばれている"));
  EXPECT_EQ(Label("PopupSaveSusName1"), "");
  EXPECT_EQ(Label("PopupSaveSusName2"), "なにものか を もてなして");
  EXPECT_EQ(Label("PopupSaveSusValue"), "0");
  EXPECT_TRUE(Visible("PopupSaveSus"));
  Seconds(1);
  EXPECT_FLOAT_EQ(St().StatSus, 30);
}

TEST_F(KillDispose, TheNewIngredientsFillTheFreeHandSlotsAndOnlyTheLastChoiceCounts) {
  struct Case {
    const char* label;
    int cancelled;  // a slot looked at and put back first (0: none)
    int disposed;
  };
  const Case cases[] = {{"a new one thrown away", 0, 5},
                        {"a held one, after a change of mind", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start();
    SeenTutorials();
    // Two customers whose ingredients differ, so the two new ones can be told apart.
    ReachSelection(
        {{.drop = {"トマト", "Tomato", "4", "", "1"}}, {.drop = {"エビ", "Ebi", "6", "", "2"}}});
    // Both picks are ingredients, so no karma panel comes between the confirmation and the
    // disposal.
    TapTag("Item0");
    TapTag("Item1");
    TapName("SelectButtonOK");
    ASSERT_TRUE(WaitFor([&] { return Label("MessageText") == kDisposeMessage; }, 5));
    // Hand slot 1 was served: its control does nothing.
    ASSERT_EQ(St().Item1, ItemRecord::None());
    EXPECT_FALSE(Interactable("Button6Items1"));
    for (int k = 2; k <= 6; ++k) EXPECT_TRUE(Interactable("Button6Items" + std::to_string(k))) << k;
    TapName("Button6Items1");
    EXPECT_FALSE(Visible("PopupDisposeItem"));

    // Seven elements let the index equal the slot number; element 0 is not used.
    std::array<ItemRecord, 7> before;
    for (int k = 1; k <= 6; ++k) before[k] = *St().Slot(k);
    if (c.cancelled) {
      TapName("Button6Items" + std::to_string(c.cancelled));
      ASSERT_TRUE(Visible("PopupDisposeItem"));
      EXPECT_EQ(Label("PopupDisposeText"), before[c.cancelled][0] + "\n を すてます。");
      EXPECT_EQ(St().DisposeItemID, c.cancelled);
      TapName("PopupDisposeItemCancel");
      EXPECT_FALSE(Visible("PopupDisposeItem"));
      // Cancelling must clear the remembered slot, or the first choice could still count when
      // another one is confirmed.
      EXPECT_EQ(St().DisposeItemID, 0);
    }
    TapName("Button6Items" + std::to_string(c.disposed));
    EXPECT_EQ(Label("PopupDisposeText"), before[c.disposed][0] + "\n を すてます。");
    TapName("PopupDisposeItemOK");

    // What is left, in order, with the new ones in the free hand slots.
    std::vector<ItemRecord> kept;
    for (int k = 1; k <= 6; ++k)
      if (k != c.disposed && !before[k].IsNone()) kept.push_back(before[k]);
    std::vector<ItemRecord> hand = {St().Item1, St().Item2, St().Item3, St().Item4};
    // Slot 1 was served and is refilled, so it is left out here; the other held ingredients must
    // stay where they were.
    for (int k = 2; k <= 4; ++k)
      if (k != c.disposed) {
        EXPECT_EQ(*St().Slot(k), before[k]) << "hand slot " << k << " moved";
      }
    // Refilled slots change the order, so both lists are sorted before comparing: this checks that
    // nothing is lost or doubled, not where it lies.
    std::sort(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.v < b.v; });
    std::sort(hand.begin(), hand.end(), [](auto& a, auto& b) { return a.v < b.v; });
    EXPECT_EQ(hand, kept);
    EXPECT_EQ(St().Item5, ItemRecord::None());
    EXPECT_EQ(St().Item6, ItemRecord::None());
    if (c.disposed == 5) {
      // Throwing away slot 5 leaves one new ingredient, the sixth, for the free slot 1. Throwing
      // away slot 2 frees two slots, and the fifth and sixth fill 1 and 2 in that order.
      EXPECT_EQ(St().Item1, before[6]);
    } else {
      EXPECT_EQ(St().Item1, before[5]);
      EXPECT_EQ(St().Item2, before[6]);
    }
    // The round is over: the next day begins.
    EXPECT_FALSE(Visible("Button6Items"));
    EXPECT_EQ(St().StatDays, 2);
  }
}

TEST_F(KillDispose, WhenNobodyIsSatisfiedAnIngredientIsPickedUpIntoTheServedSlot) {
  StartRun();
  ClearField();
  Place({.hp = 1000});
  SetHand(3, Burger(100));
  // Copies of the three slots not served; the found ingredient must go into slot 3 and leave these
  // alone.
  const ItemRecord held1 = St().Item1, held2 = St().Item2, held4 = St().Item4;
  Serve(3);
  CloseResult();
  EXPECT_FALSE(Visible("ButtonSelectItem"));
  EXPECT_TRUE(Visible("PopupGetItem"));
  EXPECT_FALSE(Visible("PopupHand"));
  // The found ingredient is not known in advance, so its presence is asserted first and its name
  // is then used to build the expected text.
  ASSERT_FALSE(St().Item3.IsNone());
  EXPECT_EQ(Label("PopupGetText"),
            "だれも まんぞく しなかったので、\nそのへんで" + St().Item3[0] + "\n を ひろいました");
  EXPECT_EQ(St().Item1, held1);
  EXPECT_EQ(St().Item2, held2);
  EXPECT_EQ(St().Item4, held4);
  // The found ingredient takes the place of the served one, so there is nothing extra to throw
  // away and the day ends with the confirmation.
  EXPECT_EQ(St().Item5, ItemRecord::None());
  TapName("PopupGetItemOK");
  EXPECT_FALSE(Visible("PopupGetItem"));
  EXPECT_EQ(St().StatDays, 2);
  EXPECT_TRUE(Visible("Button4Items"));
}
