// Sundays: the offers drawn from money and level, the four places with their
// typed-out greetings, going back, the four kinds of offer, the black market's
// disposal and the church's blessing through the following week.
#include "run/run_play.h"
#include "sound/sound_controller.h"
#include "story/story_controller.h"
#include "story/tutorial_controller.h"

namespace {

// Plays Sundays through the real screens and checks the run state, labels, sprites and sounds that
// result. ReachSunday ends a working day so that the offers are drawn; a test then overwrites the
// offers it needs fixed, enters a place with AtPlace and taps an offer. The order matters, since
// the draw would replace values set earlier. Most outcomes are read only after the typed line or
// the counters have finished. Tests that loop over cases which change the run start a new game for
// each one.
constexpr const char* kChoicePrompt = "どこ に でかけますか？";

class Sunday : public RunPlay {
 protected:
  // From a working day straight into the Sunday that follows it.
  void ReachSunday(int money, int level, int day = 7) {
    // Money and level go in after the run has started and before RoundEnd, because the offers
    // drawn there depend on both.
    StartRun();
    St().StatG = money;
    St().StatLv = level;
    // RoundEnd moves the calendar on by one, so the day before is stored: for the default 7 the
    // run holds day 6, and the round's end opens Sunday.
    St().StatDays = day - 1;
    G().RoundEnd();
    game->RunFrames(1);
    ASSERT_TRUE(Visible("PopupSelectAction"));
    ASSERT_EQ(St().StatDays, day);
  }
  // The line typed so far in the outing's speech area.
  std::string Speech() { return Label("ActMessageText"); }
  // The tap catcher lies over the controls just as long as a line is being typed, so its
  // visibility serves as the sign of typing.
  bool Typing() { return Visible("PopupActionSkipTapBlock"); }
  bool LineTyped() {
    return WaitFor([&] { return !Typing(); }, 3);
  }
  // Played counts by clip, so an effect's name is first turned into the clip the sound controller
  // has for it.
  std::string Clip(const std::string& effect) { return Comp<SoundController>()->GetNameSE(effect); }
  // The object must exist and carry an Image; neither lookup is checked here.
  std::string Sprite(const std::string& name) { return Find(name)->Get<Image>()->Sprite; }
  // A place visited and its greeting typed out, ready for an offer.
  void AtPlace(const std::string& button) {
    // The greeting must be finished before an offer is tapped: until then the tap catcher takes
    // the tap and the offer is not chosen.
    TapName(button);
    ASSERT_TRUE(LineTyped());
  }
  // What a visit without an offer must leave untouched.
  struct Snapshot {
    int money;
    float karma;
    int modifyG, modifySus;
    std::vector<ItemRecord> slots;
    // The defaulted comparison covers every member, the slot records included, so a field added to
    // Snapshot is compared without further work.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
  };
  Snapshot Take() {
    Snapshot s{St().StatG, St().StatSus, St().ModifyG, St().ModifySus, {}};
    // Slots count from 1: the four of the hand, then the two that hold extra ingredients. The
    // records are copied, so later changes in the run do not reach the snapshot.
    for (int k = 1; k <= 6; ++k) s.slots.push_back(*St().Slot(k));
    return s;
  }
};

TEST_F(Sunday, OffersComeFromTheMoneyAndLevelOfTheDayWithTheirColours) {
  struct Case {
    int money, level;
    // With 10000 money the first price is 1 plus 2, 3 or 4 %, giving 201, 301 or 401; the second
    // is 5 plus 8 to 14 %, giving 805 to 1405. With no money only the 1 and the 5 remain.
    std::vector<int> cost1, cost2;  // every price the draw can give
    int return1, return2;
    // The values fit level - 1 times 2, 2.5, 3 or 3.5: level 7 gives 12, 15, 18 or 21, level 15
    // gives 28 to 49, and level 1 gives 0.
    std::vector<int> church1;
  };
  const Case cases[] = {
      // No money: the bribes cost their fixed part; level 1 gives the church's 0 %.
      {0, 1, {1}, {5}, 1, 3, {0}},
      {10000,
       7,
       {201, 301, 401},
       {805, 905, 1005, 1105, 1205, 1305, 1405},
       7,
       21,
       {12, 15, 18, 21}},
      // High levels: the karma cuts stop at 15 and 30; prices stop at 999999.
      {100000000, 15, {999999}, {999999}, 15, 30, {28, 35, 42, 49}},
  };
  auto in = [](int v, const std::vector<int>& set) {
    return std::find(set.begin(), set.end(), v) != set.end();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money) + " level " + std::to_string(c.level));
    Start();
    SeenTutorials();
    ReachSunday(c.money, c.level);
    const StatGame& st = St();
    EXPECT_TRUE(in(st.PoliceCost1, c.cost1)) << st.PoliceCost1;
    EXPECT_TRUE(in(st.PoliceCost2, c.cost2)) << st.PoliceCost2;
    // The first cut equals the level in these cases, and the second is three times it: 3 at level
    // 1, 21 at level 7, but 30 instead of 45 at level 15.
    EXPECT_EQ(st.PoliceReturn1, c.return1);
    EXPECT_EQ(st.PoliceReturn2, c.return2);
    EXPECT_TRUE(in(st.ChurchReturn1, c.church1)) << st.ChurchReturn1;
    // This offer is random within bounds that grow with the level: 14 to 42 at level 7.
    EXPECT_GE(st.ChurchReturn2, 2 * c.level);
    EXPECT_LE(st.ChurchReturn2, 6 * c.level);
    // The two ranges meet without overlapping, so offers swapped between the two fields would fail
    // here.
    EXPECT_GE(st.HomeReturn1, 70);
    EXPECT_LE(st.HomeReturn1, 99);
    EXPECT_GE(st.HomeReturn2, 40);
    EXPECT_LE(st.HomeReturn2, 69);
    EXPECT_FALSE(st.MarketItem1.IsNone());
    EXPECT_FALSE(st.MarketItem2.IsNone());
    EXPECT_EQ(st.StatG, c.money) << "drawing the offers spends nothing";

    // Each label shows its offer: money in yellow, karma cuts in green.
    struct Shown {
      const char* label;
      int value;
      const Color* col;
    };
    // The table below stores addresses of colours, so white needs a named object that lives until
    // the loop has read it.
    const Color white = Color::White();
    const Shown labels[] = {
        {"PoliceCost1", st.PoliceCost1, &G().look.GYellow},
        {"PoliceReturn1", st.PoliceReturn1, &G().look.ExpBlue},
        {"PoliceCost2", st.PoliceCost2, &G().look.GYellow},
        {"PoliceReturn2", st.PoliceReturn2, &G().look.ExpBlue},
        {"ChurchReturn1", st.ChurchReturn1, &G().look.ExpBlue},
        {"ChurchReturn2", st.ChurchReturn2, &G().look.GYellow},
        {"HomeReturn1", st.HomeReturn1, &G().look.ExpBlue},
        {"HomeReturn2", st.HomeReturn2, &white},
        {"MarketCost1", st.MarketCost1, &G().look.GYellow},
        {"MarketCost2", st.MarketCost2, &G().look.GYellow},
    };
    for (const Shown& l : labels) {
      EXPECT_EQ(Label(l.label), std::to_string(l.value)) << l.label;
      EXPECT_TRUE(SameColor(LabelColor(l.label), *l.col)) << l.label;
    }
    EXPECT_EQ(Label("MarketName1"), st.MarketItem1.Name());
    EXPECT_EQ(Label("MarketName2"), st.MarketItem2.Name());
    EXPECT_EQ(Label("MessageText"), kChoicePrompt);
  }
}

TEST_F(Sunday, ANewSundayEndsLastWeeksBlessingAndAResumedOneKeepsItsOffers) {
  StartRun();
  // Stands for a blessing left over from the week before; the Sunday reached by RoundEnd has to
  // clear it.
  St().ModifyG = 25;
  St().StatDays = 6;
  G().RoundEnd();
  EXPECT_EQ(St().ModifyG, 0);
  EXPECT_EQ(St().ModifySus, 0);
  EXPECT_FALSE(Visible("ModifyYaG"));

  // Mode 1 (a resumed run) keeps what the run state holds, blessing included.
  St().PoliceCost1 = 4321;
  // Prices set by hand after the draw expose a second draw, which would replace them.
  St().MarketCost2 = 77;
  St().ModifySus = -12;
  // A copy, not a reference: it has to keep the item as it was before HolyDay runs.
  const ItemRecord kept = St().MarketItem1;
  G().HolyDay(DayStart::Resumed);
  EXPECT_EQ(St().PoliceCost1, 4321);
  EXPECT_EQ(St().MarketCost2, 77);
  EXPECT_EQ(St().ModifySus, -12);
  EXPECT_EQ(St().MarketItem1, kept);
  EXPECT_EQ(Label("PoliceCost1"), "4321");
  EXPECT_EQ(Label("MarketCost2"), "77");
  EXPECT_TRUE(Visible("ModifyYaSus"));
}

TEST_F(Sunday, EachPlaceShowsItsPeopleAndTypesItsGreetingWithVoiceBlips) {
  struct Case {
    const char* button;
    const char* panel;
    const char* face;
    const char* picture;
    const char* name;
    const char* greeting;
    const char* voice;
    // Spaces, 。 and line breaks count as pauses, while … adds none. The police line has its first
    // character, two spaces, one 。 and one break: 5. The church line has its first character, one
    // 。, one break and one space: 4.
    int blips;  // the first character and every pause
    const char* prompt;
  };
  const Case cases[] = {
      {"ButtonPolice", "ActButtonPolice", "Face/Police", "Place/Police", "こうばん",
       "なんの よう かね。\nいそがしいんだが…", "SEVoiceMan", 5, "わいろコース を えらんでね"},
      {"ButtonChurch", "ActButtonChurch", "Face/Church", "Place/Church", "きょうかい",
       "ようこそ。\nともに いのりましょう", "SEVoiceWoman", 4, "いのりコース を えらんでね"},
      {"ButtonHome", "ActButtonHome", "Face/Morrel", "Place/Home", "ホーム",
       "しこみでも しようか。", "SEVoiceMan", 3, "しこみコース を えらんでね"},
      {"ButtonMarket", "ActButtonMarket", "Face/Market", "Place/Market", "やみいち",
       "らっしゃい…。\nいま あるのは これだけだ。", "SEVoiceOld", 6, "しょうひん を えらんでね"},
  };
  ReachSunday(3000, 4);
  // Taken once for all four visits, so a change made by any of them also shows in the comparisons
  // after it.
  const Snapshot before = Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The count so far marks where this visit begins; Played then ignores blips from the places
    // visited earlier.
    const size_t sounds = Sounds().size();
    TapName(c.button);
    EXPECT_FALSE(Visible("PopupSelectAction"));
    EXPECT_TRUE(Visible("PopupAction"));
    for (const char* panel :
         {"ActButtonPolice", "ActButtonChurch", "ActButtonHome", "ActButtonMarket"})
      EXPECT_EQ(Visible(panel), std::string(panel) == c.panel) << panel;
    EXPECT_EQ(Sprite("ActHito1"), "Face/Miyako");
    EXPECT_EQ(Sprite("ActHito2"), c.face);
    EXPECT_EQ(Sprite("ActPlacePict"), c.picture);
    EXPECT_EQ(Label("ActPlaceText"), c.name);
    EXPECT_EQ(Label("MessageText"), c.prompt);
    EXPECT_TRUE(Visible("ButtonActionBack"));

    // Typed a character at a time, with the tap catcher over the controls.
    game->RunFrames(3);
    const std::string part = Speech();
    EXPECT_TRUE(Typing());
    EXPECT_FALSE(part.empty());
    // Sizes are in bytes, not characters, which is enough to tell a part from the whole line.
    EXPECT_LT(part.size(), std::string(c.greeting).size());
    // rfind with position 0 can match only at the start, so this checks that the part typed so far
    // is a prefix of the greeting.
    EXPECT_EQ(std::string(c.greeting).rfind(part, 0), 0u) << part;
    ASSERT_TRUE(LineTyped());
    EXPECT_EQ(Speech(), c.greeting);
    EXPECT_EQ(Played(Clip(c.voice), sounds), c.blips);

    // Back: nothing has changed and the choice is open again.
    TapName("ButtonActionBack");
    EXPECT_TRUE(Visible("PopupSelectAction"));
    EXPECT_FALSE(Visible("PopupAction"));
    EXPECT_EQ(Speech(), "");
    EXPECT_EQ(Label("MessageText"), kChoicePrompt);
    EXPECT_TRUE(Take() == before);
  }
}

TEST_F(Sunday, ATapWhileALineIsTypedShowsItWholeAndTakesNothing) {
  ReachSunday(3000, 4);
  TapName("ButtonPolice");
  game->RunFrames(2);
  ASSERT_TRUE(Typing());
  // The offer lies under the tap catcher: the tap finishes the line instead.
  TapName("ActButtonPolice1");
  EXPECT_EQ(Speech(), "なんの よう かね。\nいそがしいんだが…");
  EXPECT_FALSE(Typing());
  // The untouched money shows that the tap did not reach the bribe beneath the catcher.
  EXPECT_EQ(St().StatG, 3000);
  EXPECT_TRUE(Visible("ActButtonPolice"));
  // The stopped line types nothing more.
  game->RunFrames(30);
  EXPECT_EQ(Speech(), "なんの よう かね。\nいそがしいんだが…");
}

TEST_F(Sunday, TheBribeTakesItsPriceAndCutsTheKarmaButMoneyStopsAtZero) {
  struct Case {
    int money;
    int type;
    int level;
    // The cut follows the level: at level 1 the first bribe takes 1 (20 to 19) and the second 3
    // (20 to 17). At level 6 the second takes 18, which would turn 10 into -8, so 0 is left.
    float karma, karmaAfter;
  };
  const Case cases[] = {
      {0, 0, 1, 20, 19},    // costs 1, money stays 0
      {0, 1, 1, 20, 17},    // costs 5
      {5000, 1, 6, 10, 0},  // a cut below 0 stops at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money) + " type " + std::to_string(c.type));
    Start();
    SeenTutorials();
    ReachSunday(c.money, c.level);
    St().StatSus = c.karma;
    // The price is drawn at random, so it is read from the run state rather than written in the
    // table.
    const int price = c.type == 0 ? St().PoliceCost1 : St().PoliceCost2;
    const size_t sounds = Sounds().size();
    AtPlace("ButtonPolice");
    TapName(c.type == 0 ? "ActButtonPolice1" : "ActButtonPolice2");
    EXPECT_FALSE(Visible("ButtonActionBack"));
    EXPECT_FALSE(Visible("ActButtonPolice"));
    EXPECT_FALSE(Visible("HandButton"));
    EXPECT_TRUE(Visible("ActionEndOK"));
    EXPECT_FALSE(Visible("ActionDispose"));
    EXPECT_EQ(Played(Clip("GGet"), sounds), 1);
    ASSERT_TRUE(LineTyped());
    EXPECT_EQ(Speech(), "オヤ おとしもの だね？\nあずかって おこう");
    // Both counters count down; the money may take the longer.
    EXPECT_TRUE(WaitFor([&] { return !Visible("TapBlockG") && !Visible("TapBlockSus"); }, 5));
    // Read only once both counters have stopped, because the values are still moving before that.
    // A price above the money held leaves 0, not a debt.
    EXPECT_EQ(St().StatG, std::max(0, c.money - price));
    EXPECT_FLOAT_EQ(St().StatSus, c.karmaAfter);
    TapName("ActionEndOK");
    EXPECT_EQ(St().StatDays, 8);
    EXPECT_FALSE(Visible("PopupAction"));
  }
}

TEST_F(Sunday, TheHomePreparesEachHeldIngredientRoundingHalvesToEven) {
  struct Case {
    int type, percent;
    // Type 1 changes the power alone and type 0 the karma alone; the other value keeps its text,
    // so a karma of 1.5 is not rounded by a power course. At 69 %, 60 becomes 101.4 and is capped
    // at 99, 1 becomes 1.69 and rounds to 2, and 2 becomes 3.38 and rounds to 3.
    std::vector<std::pair<const char*, const char*>> hand, after;  // power, karma
  };
  const Case cases[] = {
      // Power + 50 %: 10 -> 15, 99 stays 99, 5 -> 7.5 -> 8, 3 -> 4.5 -> 4; capped at 99.
      {1,
       50,
       {{"10", "2"}, {"99", "1.5"}, {"5", "3"}, {"3", "0"}},
       {{"15", "2"}, {"99", "1.5"}, {"8", "3"}, {"4", "0"}}},
      {1,
       69,
       {{"60", "1"}, {"1", "1"}, {"2", "1"}, {"70", "1"}},
       {{"99", "1"}, {"2", "1"}, {"3", "1"}, {"99", "1"}}},
      // Karma - 70 %: 1.5 -> 0.45 -> 0, 3 -> 0.9 -> 1, 5 -> 1.5 -> 2, 25 -> 7.5 -> 8.
      {0,
       70,
       {{"10", "1.5"}, {"10", "3"}, {"10", "5"}, {"10", "25"}},
       {{"10", "0"}, {"10", "1"}, {"10", "2"}, {"10", "8"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " " + std::to_string(c.percent) + "%");
    Start();
    SeenTutorials();
    ReachSunday(100, 3);
    (c.type == 0 ? St().HomeReturn1 : St().HomeReturn2) = c.percent;
    // All four hand slots are replaced, so the ingredients dealt at the start have no effect on
    // the result.
    for (int k = 0; k < 4; ++k)
      *St().Slot(k + 1) = {"しょくざい", "Tomato", c.hand[k].first, kBurgerColor, c.hand[k].second};
    const size_t sounds = Sounds().size();
    AtPlace("ButtonHome");
    TapName(c.type == 0 ? "ActButtonHome1" : "ActButtonHome2");
    for (int k = 0; k < 4; ++k) {
      // Power and karma are compared as text, so the way a number is written counts too: "15", not
      // "15.0".
      EXPECT_EQ(St().Slot(k + 1)->Power(), c.after[k].first) << "slot " << k + 1;
      EXPECT_EQ(St().Slot(k + 1)->Sus(), c.after[k].second) << "slot " << k + 1;
    }
    // One sound for the whole hand, not one for each ingredient.
    EXPECT_EQ(Played(Clip("SEMahouHoly"), sounds), 1);
    ASSERT_TRUE(LineTyped());
    EXPECT_EQ(Speech(),
              c.type == 1 ? "おいしく なれ。\nおいしく なれ。" : "きよく なれ。\nきよく なれ。");
    EXPECT_TRUE(Visible("ActionEndOK"));
  }
}

TEST_F(Sunday, AnEmptyHandSlotIsNotPrepared) {
  ReachSunday(100, 3);
  // With 50 % the ingredient in slot 1 goes from 10 to 15, which proves the course ran, while the
  // empty slot 2 must still equal the empty record.
  St().HomeReturn2 = 50;
  *St().Slot(1) = {"しょくざい", "Tomato", "10", kBurgerColor, "1"};
  *St().Slot(2) = ItemRecord::None();
  AtPlace("ButtonHome");
  TapName("ActButtonHome2");
  EXPECT_EQ(St().Slot(1)->Power(), "15");
  EXPECT_EQ(*St().Slot(2), ItemRecord::None());
}

TEST_F(Sunday, TheChurchBlessingCountsThroughTheWeekAndEndsNextSunday) {
  struct Case {
    int type, percent;
    const char* line;
    const char* mark;
    // A 50 % money blessing makes 15 of the 10 dropped; a 30 % karma blessing leaves 7 of the
    // burger's 10. The value that was not blessed stays at 10.
    int pay;      // a customer who drops 10
    float karma;  // a burger of karma 10
  };
  const Case cases[] = {
      {1, 50, "あなたの うりあげ が\nふえます ように…", "ModifyYaG", 15, 10},
      {0, 30, "あなたの つみ が\nやわらぎます ように…", "ModifyYaSus", 10, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    Start();
    SeenTutorials();
    ReachSunday(100, 8);
    (c.type == 0 ? St().ChurchReturn1 : St().ChurchReturn2) = c.percent;
    AtPlace("ButtonChurch");
    TapName(c.type == 0 ? "ActButtonChurch1" : "ActButtonChurch2");
    EXPECT_EQ(St().ModifyG, c.type == 1 ? c.percent : 0);
    // The karma blessing is stored as a negative percentage and the money blessing as a positive
    // one; the one not chosen stays 0.
    EXPECT_EQ(St().ModifySus, c.type == 0 ? -c.percent : 0);
    EXPECT_TRUE(Visible(c.mark));
    EXPECT_FALSE(Visible(c.type == 0 ? "ModifyYaG" : "ModifyYaSus"));
    ASSERT_TRUE(LineTyped());
    EXPECT_EQ(Speech(), c.line);
    TapName("ActionEndOK");

    // Monday: the serving pays and adds karma with the blessing.
    Seconds(0.1 * Lv().CustomerNum + 0.5);
    ASSERT_TRUE(Visible("Button4Items"));
    ASSERT_EQ(St().StatDays, 8);
    St().StatSus = 0;
    // A single customer with 100 hp against a burger of 100 makes the serving satisfy exactly one,
    // so the pay comes from one drop of 10.
    ClearField();
    Place({.hp = 100, .dropG = 10});
    SetHand(1, Burger(100, "10"));
    Serve(1);
    EXPECT_EQ(St().ResultGetG, c.pay);
    EXPECT_FLOAT_EQ(St().ResultGetSus, c.karma);
    EXPECT_TRUE(Visible(c.mark)) << "shown all week";

    // The next Sunday ends it.
    St().StatDays = 13;
    // The days between are skipped: from day 13 the round's end leads to day 14, the next Sunday.
    G().RoundEnd();
    EXPECT_EQ(St().StatDays, 14);
    EXPECT_EQ(St().ModifyG, 0);
    EXPECT_EQ(St().ModifySus, 0);
    EXPECT_FALSE(Visible(c.mark));
  }
}

TEST_F(Sunday, TheMarketSellsEvenOnCreditAndTheBuyGoesThroughTheDisposal) {
  struct Case {
    int money, price;
    // Throwing away 5 gives up the purchase and keeps the hand; throwing away 1 makes room for it
    // there. The money is spent in both cases: 10 against a price of 500 leaves 0, 900 leaves 400.
    int thrown;  // slot thrown away: 5 is the bought ingredient itself
    int moneyAfter;
  };
  const Case cases[] = {{10, 500, 5, 0}, {900, 500, 1, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money) + " thrown " + std::to_string(c.thrown));
    Start();
    SeenTutorials();
    ReachSunday(c.money, 5);
    // Set after the draw so that the price is known; the item itself stays the one drawn.
    St().MarketCost1 = c.price;
    const ItemRecord bought = St().MarketItem1;
    std::vector<ItemRecord> hand;
    for (int k = 1; k <= 4; ++k) hand.push_back(*St().Slot(k));
    AtPlace("ButtonMarket");
    TapName("ActButtonMarket1");
    // The purchase waits in the fifth slot, outside the four of the hand, until the disposal
    // decides what is kept.
    EXPECT_EQ(St().Item5, bought);
    EXPECT_FALSE(Visible("ButtonActionBack"));
    EXPECT_FALSE(Visible("ActionEndOK"));
    // After a purchase the way on leads through the disposal, so neither the way back nor the
    // usual end button is offered.
    EXPECT_TRUE(Visible("ActionDispose"));
    ASSERT_TRUE(LineTyped());
    EXPECT_EQ(Speech(), "まいど……。");
    // Input comes back once the payment has run; before that the next tap would be lost.
    ASSERT_TRUE(WaitFor([&] { return game->InputEnabled(); }, 5));
    EXPECT_EQ(St().StatG, c.moneyAfter);

    TapName("ActionDispose");
    EXPECT_FALSE(Visible("PopupAction"));
    EXPECT_TRUE(Visible("Button6Items"));
    EXPECT_EQ(Label("MessageText"), "どれ を すてますか？");
    EXPECT_TRUE(Interactable("Button6Items5"));
    EXPECT_FALSE(Interactable("Button6Items6")) << "nothing waits in the sixth slot";
    // Gives the six-slot panel time to slide in, so that its resting height can be checked.
    Seconds(0.6);
    EXPECT_NEAR(Find("Button6Items")->Rect.LocalPosition.y, 0, 0.01);
    EXPECT_EQ(Label("Item6_5Text"), bought.Name());
    TapName("Button6Items" + std::to_string(c.thrown));
    TapName("PopupDisposeItemOK");
    EXPECT_EQ(St().StatDays, 8);
    if (c.thrown == 5) {
      for (int k = 1; k <= 4; ++k) EXPECT_EQ(*St().Slot(k), hand[k - 1]) << "slot " << k;
    } else {
      EXPECT_EQ(*St().Slot(c.thrown), bought);
    }
    EXPECT_TRUE(St().Item5.IsNone());
    EXPECT_EQ(St().StatG, c.moneyAfter);
  }
}

TEST_F(Sunday, TheFirstSundayStartsItsTutorial) {
  P().FlagTutorialFirstHolyday = 0;
  ReachSunday(100, 2);
  // NowKey names the tutorial that is open; an empty key means that none is.
  EXPECT_EQ(Comp<TutorialController>()->NowKey, "FirstHolyday");
  // While it is open the places wait; once it is closed they can be chosen.
  EXPECT_FALSE(Interactable("ButtonPolice"));
  CloseTutorial();
  EXPECT_EQ(P().FlagTutorialFirstHolyday, 1);
  for (const char* b : {"ButtonPolice", "ButtonChurch", "ButtonHome", "ButtonMarket", "HandButton"})
    EXPECT_TRUE(Interactable(b)) << b;

  // A player who has seen it goes straight to the choice.
  Start();
  // This second run starts with the tutorials marked as seen, so the same Sunday must open no
  // tutorial.
  SeenTutorials();
  ReachSunday(100, 2);
  EXPECT_EQ(Comp<TutorialController>()->NowKey, "");
}

}  // namespace
