// Serving a burger: the victory point of each customer decides its flashes, HP
// bar, tag and pay; the week's modifiers scale money and karma; the result
// pop-up shows what the serving brought.
#include <algorithm>

#include "run/run_play.h"

using Serving = RunPlay;

TEST_F(Serving, TheVictoryPointDecidesFlashesHpBarAndTag) {
  // The cases below hold only at colour rate 100. There the victory point is (power - HP) / HP:
  // (300 - 120) / 120 = 1.5, and (300 - 600) / 600 = -0.5.
  ASSERT_EQ(Lv().ColorCondition(kBurgerColor, kCustomerColor), 100);
  StartRun();
  ClearField();
  struct Case {
    int hp;
    int flashes;
    bool satisfied;
    float bar;  // the HP bar's fill width left
  };
  // A burger of power 300 at colour rate 100: victory points 2.0, 1.5, 0 and -0.5.
  const Case cases[] = {
      {100, 3, true, 0}, {120, 2, true, 0}, {300, 1, true, 0}, {600, 0, false, 0.5f}};
  std::vector<GameObject*> cs;
  // The pointers stay in the order of the cases, so index i means the same customer in every list
  // below.
  for (const Case& c : cases) cs.push_back(Place({.hp = c.hp}));
  SetHand(1, Burger(300));

  const size_t n = cs.size();
  std::vector<int> offs(n), baseOffs(n);
  std::vector<bool> off(n), baseOff(n);
  // Counts the changes from shown to hidden, not the hidden frames, so a flash that lasts several
  // frames counts once. The earlier state comes as a vector<bool>::reference because that vector
  // packs its bits and cannot give a bool&; writing to the reference still updates the vector.
  auto count = [](bool now, std::vector<bool>::reference was, int& edges) {
    if (now && !was) ++edges;
    was = now;
  };
  TapName("Button4Items1");
  ASSERT_TRUE(WaitFor([&] {
    for (size_t i = 0; i < n; ++i) {
      // The figure and its base picture are separate images, so each is counted alone to prove
      // that they flash together.
      count(cs[i]->Get<Image>()->Col.a == 0, off[i], offs[i]);
      count(cs[i]->Find("CustomerBase")->Get<Image>()->Col.a == 0, baseOff[i], baseOffs[i]);
    }
    return Visible("PopupResultG");
  }));

  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("HP " + std::to_string(cases[i].hp));
    GameObject* c = cs[i];
    EXPECT_EQ(offs[i], cases[i].flashes);
    EXPECT_EQ(baseOffs[i], cases[i].flashes);
    // Every flash ends with the customer shown again in its own colour.
    EXPECT_TRUE(SameColor(c->Get<Image>()->Col, ColorGetter::ToColor(kCustomerColor)));
    EXPECT_TRUE(SameColor(c->Find("CustomerBase")->Get<Image>()->Col, Color::White()));
    EXPECT_EQ(c->Tag, cases[i].satisfied ? "Loser" : "Winner");
    GameObject* bar = c->Find("HPbarPrefab");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->Rect.LocalScale.x, 1);
    // What is left of the HP: 600 - 300 is half of 600, so 0.5. A satisfied customer's bar is
    // empty.
    EXPECT_FLOAT_EQ(bar->Find("HPbar")->Rect.LocalScale.x, cases[i].bar);
    EXPECT_TRUE(SameColor(bar->Find("HPbar")->Get<Image>()->Col, G().look.ExpBlue));
    GameObject* heart = c->Find("HeartPrefab");
    EXPECT_EQ(heart != nullptr, cases[i].satisfied);
    if (cases[i].satisfied) {
      auto* rec = c->Get<StatCustomer>();
      // The power point is the burger's power less the HP: 200, 180 and 0 for the three satisfied
      // customers.
      EXPECT_EQ(rec->PointPower, 300 - cases[i].hp);
      EXPECT_FLOAT_EQ(rec->PointColor, 100);
      EXPECT_FLOAT_EQ(heart->Rect.LocalScale.x, 5);
      EXPECT_FLOAT_EQ(heart->Rect.LocalPosition.y, 87);
    }
  }
  EXPECT_TRUE(S().FindAllWithTag("Customer").empty());
  // All four count as served, but only three as satisfied; a victory point of exactly 0 is enough.
  EXPECT_EQ(G().runState.MaxCustomer, 4);
  EXPECT_EQ(G().runState.MaxCustomerVictory, 3);
}

TEST_F(Serving, CoinsStandForTheMoneyEachCustomerPays) {
  StartRun();
  ClearField();
  const Color copper = Color::Rgb255(191, 125, 102), silver = Color::Rgb255(216, 216, 216);
  struct Case {
    int pay;
    int particles;
    float rate;
    Color color;
  };
  // The amounts sit on both sides of the colour steps: 500 is still copper and 501 silver, 5000
  // still silver and 5001 yellow. The count starts again at 1 with each new colour, and 60000
  // doubles the rate instead of adding particles.
  const Case cases[] = {{500, 5, 1, copper},
                        {501, 1, 1, silver},
                        {5000, 5, 1, silver},
                        {5001, 1, 1, G().look.GYellow},
                        {60000, 1, 2, G().look.GYellow}};
  std::vector<GameObject*> cs;
  int total = 0;
  // Victory point 0: each pays its own money exactly.
  for (const Case& c : cases) {
    cs.push_back(Place({.hp = 100, .dropG = c.pay}));
    total += c.pay;
  }
  SetHand(1, Burger(100));
  Serve(1);
  for (size_t i = 0; i < cs.size(); ++i) {
    SCOPED_TRACE("pay " + std::to_string(cases[i].pay));
    auto* coins = cs[i]->Get<StatCustomer>()->ParticleG.As<ParticleEmitter>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->MaxParticles, cases[i].particles);
    EXPECT_FLOAT_EQ(coins->Rate, cases[i].rate);
    EXPECT_TRUE(SameColor(coins->StartColor, cases[i].color));
    EXPECT_FLOAT_EQ(coins->StartSize, 35);
    EXPECT_FLOAT_EQ(coins->Duration, 4);
  }
  // The result adds up all five payments: 500 + 501 + 5000 + 5001 + 60000 = 71002.
  EXPECT_EQ(St().ResultGetG, total);
  EXPECT_EQ(G().runState.MaxGetG, total);
  EXPECT_EQ(Label("PopupResultGTextG"), std::to_string(total));
  EXPECT_TRUE(SameColor(LabelColor("PopupResultGTextG"), G().look.GYellow));
  // The player's money may reach the total later than the pop-up does, so it is waited for.
  EXPECT_TRUE(WaitFor([&] { return St().StatG == total; }, 5)) << St().StatG;
}

TEST_F(Serving, WeeklyModifiersScaleMoneyHalvesToEvenAndKarmaUp) {
  struct Case {
    int money, modifyG, pay;
    const char* sus;
    int modifySus;
    float karma;
  };
  // A modifier is a percentage added to 100: 25 * 1.2 = 30, and karma 2 * 0.5 = 1. Money of 5.5
  // and 6.5 both gives 6, which neither rounding halves up nor rounding them down would do. Karma
  // goes up to the next whole number, even from 0.11.
  const Case cases[] = {
      {25, 20, 30, "2", -50, 1},   // 30 and 1 exactly
      {5, 10, 6, "2.5", 0, 3},     // 5.5 -> 6; 2.5 -> 3
      {13, -50, 6, "0.1", 10, 1},  // 6.5 -> 6 (even); 0.11 -> 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money) + " karma " + c.sus);
    // Each case starts the game anew, so StatSus can be compared with the karma of this one
    // serving.
    Start();
    SeenTutorials();
    StartRun();
    ClearField();
    St().ModifyG = c.modifyG;
    St().ModifySus = c.modifySus;
    Place({.hp = 100, .dropG = c.money});
    SetHand(1, Burger(100, c.sus));
    Serve(1);
    EXPECT_EQ(St().ResultGetG, c.pay);
    EXPECT_EQ(Label("PopupResultGTextG"), std::to_string(c.pay));
    EXPECT_FLOAT_EQ(St().ResultGetSus, c.karma);
    EXPECT_EQ(Label("PopupResultGTextSus"), numeric::FloatText(c.karma));
    EXPECT_TRUE(WaitFor([&] { return St().StatSus == c.karma; }, 3)) << St().StatSus;
  }
}

TEST_F(Serving, TheBurgerTakesAbout2_3sAndTheResolutionIsShorterWhenNobodyIsSatisfied) {
  struct Case {
    int hp;
    const char* sus;
    bool satisfied;
    double resolution;  // from the resolution's start to the pop-up
    bool susLine;
  };
  // Against power 100, HP 100 gives victory point 0 and satisfies; HP 1000 gives -0.9 and does
  // not.
  const Case cases[] = {
      {100, "1", true, 2.4, true}, {1000, "1", false, 1.3, true}, {1000, "0", false, 1.3, false}};
  const double frame = 1.0 / 60;
  for (const Case& c : cases) {
    SCOPED_TRACE("hp " + std::to_string(c.hp) + " karma " + c.sus);
    Start();
    SeenTutorials();
    StartRun();
    ClearField();
    GameObject* customer = Place({.hp = c.hp});
    SetHand(2, Burger(100, c.sus));
    TapName("Button4Items2");
    const double tapped = Now();
    int pressable = 0;
    double resolved = -1;
    ASSERT_TRUE(WaitFor([&] {
      // Adds up the pressable buttons over all frames of the wait, so a single frame with one open
      // button makes the final count differ from 0.
      pressable += PressableHandButtons();
      // The customer loses the tag "Customer" when the resolution starts, which splits the serving
      // into the two measured spans.
      if (resolved < 0 && customer->Tag != "Customer") resolved = Now();
      return Visible("PopupResultG");
    }));
    const double popup = Now();
    EXPECT_EQ(pressable, 0) << "a hand button could be pressed during the serving";
    ASSERT_GT(resolved, 0);
    EXPECT_GE(resolved - tapped, 2.3 - 1e-6);
    EXPECT_LE(resolved - tapped, 2.3 + 3 * frame);
    EXPECT_GE(popup - resolved, c.resolution - 1e-6);
    EXPECT_LE(popup - resolved, c.resolution + 3 * frame);
    EXPECT_EQ(customer->Tag, c.satisfied ? "Loser" : "Winner");
    EXPECT_EQ(St().Item2, ItemRecord::None()) << "the served slot is emptied";
    if (c.satisfied) {
      EXPECT_TRUE(SameColor(LabelColor("PopupResultGTextG"), G().look.GYellow));
    } else {
      EXPECT_EQ(Label("PopupResultGTextG"), "0");
      EXPECT_TRUE(SameColor(LabelColor("PopupResultGTextG"), G().look.SusGreen));
    }
    // The karma line depends on the burger's karma, not on satisfaction: it shows for the
    // unsatisfied customer with karma "1" and stays hidden with "0".
    EXPECT_EQ(Visible("SusLine"), c.susLine);
    EXPECT_TRUE(SameColor(LabelColor("PopupResultGTextSus"), G().look.SusGreen));
  }
}

TEST_F(Serving, AtLevel15TheExperienceIsShownButNotAdded) {
  for (int level : {14, 15}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Start();
    SeenTutorials();
    StartRun();
    ClearField();
    St().StatLv = level;
    // Loads the figures of the level just set; NeedExp is read from them below.
    Lv().GetLvDesignData();
    St().StatExp = 40;
    // Money as high as the level's need: a whole level of experience.
    Place({.hp = 100, .dropG = Lv().NeedExp});
    // The expected gain comes from the level code itself, so the test does not depend on the level
    // table. It must be above 0, or level 15 would pass without having refused anything.
    const int gained = Lv().VictoryDropExp(Lv().NeedExp, 0);
    ASSERT_GT(gained, 0);
    SetHand(1, Burger(100));
    Serve(1);
    EXPECT_EQ(St().ResultGetExp, gained);
    EXPECT_EQ(Label("PopupResultGTextExp"), Lv().StringGetExp(gained));
    // Experience stops at 100 on level 14, while level 15 keeps its 40 although the pop-up shows
    // the gain.
    EXPECT_EQ(St().StatExp, level == 15 ? 40 : std::min(100, 40 + gained));
  }
}

TEST_F(Serving, ASlotNumberOutsideTheHandServesNothing) {
  StartRun();
  const ItemRecord hand1 = St().Item1;
  G().Feed(5);
  // Longer than the 2.3 seconds a real serving takes to reach its resolution, so one started by
  // mistake would have changed something by now.
  Seconds(3);
  EXPECT_TRUE(game->Svc().log.Contains("１～４以外のアイテム番号が送られています"));
  EXPECT_FALSE(Visible("Buns1"));
  EXPECT_EQ(St().Item1, hand1);
  EXPECT_EQ(PressableHandButtons(), 4);
}
