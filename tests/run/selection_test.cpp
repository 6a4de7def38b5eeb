// Picking two new things from the satisfied customers: the offer, the two
// slots, and the confirmation that hands over to the kills.
#include <nlohmann/json.hpp>
#include <set>

#include "run/run_play.h"

using Selection = RunPlay;

// The frames that mark the picks carry the tags Box1 and Box2, one for each slot; tapping a frame
// frees its slot.
TEST_F(Selection, PicksFillTheFirstFreeSlotAndOkNeedsExactlyTwo) {
  ReachSelection({{}, {}, {}});
  ASSERT_TRUE(Visible("ButtonSelectItem"));
  EXPECT_EQ(Label("MessageText"), " ２つえらんでＯＫ  わくタップでキャンセル");
  EXPECT_FALSE(Interactable("SelectButtonOK"));

  TapTag("Item0");
  EXPECT_EQ(SlotTag(1), "Item0");
  EXPECT_FALSE(Interactable("SelectButtonOK"));
  TapTag("Item1");
  EXPECT_EQ(SlotTag(2), "Item1");
  EXPECT_TRUE(Interactable("SelectButtonOK"));
  EXPECT_EQ(Label("SelectItemName2"), "トマト");
  EXPECT_EQ(Label("SelectItemPower2"), "4");
  EXPECT_EQ(Label("SelectItemSus2"), "1");
  EXPECT_EQ(Find("SelectItemImage2")->Get<Image>()->Sprite, "Item/Tomato");

  // Cancelling slot 1 while slot 2 is filled: the next pick goes to slot 1 again.
  TapTag("Box1");
  // Tapping takes the frame itself away. The slot falls back to the tag "Untagged" and to a name
  // of one space, not an empty text.
  EXPECT_EQ(S().FindWithTag("Box1"), nullptr);
  EXPECT_EQ(SlotTag(1), "Untagged");
  EXPECT_EQ(Label("SelectItemName1"), " ");
  EXPECT_FALSE(Interactable("SelectButtonOK"));
  // Slot 2 keeps its pick; it does not move up into the freed slot 1.
  EXPECT_EQ(SlotTag(2), "Item1");
  TapTag("Item2");
  EXPECT_EQ(SlotTag(1), "Item2");
  ASSERT_NE(S().FindWithTag("Box1"), nullptr);
  // The frame is a child of the picked object, so it must now hang on Item2.
  EXPECT_EQ(S().FindWithTag("Box1")->Parent(), S().FindWithTag("Item2"));
  EXPECT_TRUE(Interactable("SelectButtonOK"));

  // A third pick only plays the tap sound.
  const size_t mark = Sounds().size();
  TapTag("Item0");
  // This must stop the test on failure: the next line reads the entry at mark, which exists only
  // if a sound was added.
  ASSERT_EQ(Sounds().size(), mark + 1);
  EXPECT_EQ(Sounds()[mark].clip, "SETapButton");
  EXPECT_EQ(SlotTag(1), "Item2");
  EXPECT_EQ(SlotTag(2), "Item1");
  EXPECT_EQ(S().FindAllWithTag("Box1").size() + S().FindAllWithTag("Box2").size(), 2u);

  // A picked customer keeps its power and karma hidden until it is killed.
  TapTag("Box2");
  GameObject* customer = S().FindWithTag("Top0");
  TapObject(customer);
  // Slot 1 still holds Item2, so the customer lands in the slot just freed.
  EXPECT_EQ(SlotTag(2), "Top0");
  EXPECT_EQ(Label("SelectItemName2"), "おきゃく");
  EXPECT_EQ(Label("SelectItemPower2"), "？");
  EXPECT_EQ(Label("SelectItemSus2"), "？");
  // One name serves two layers: the coloured figure from CustomerColor and, in the child object
  // Base, the picture of the same name from CustomerBase.
  const std::string picture = customer->Get<StatCustomer>()->Image;
  EXPECT_EQ(Find("SelectItemImage2")->Get<Image>()->Sprite, "CustomerColor/" + picture);
  EXPECT_TRUE(Visible("SelectItemImage2/Base"));
  EXPECT_EQ(Find("SelectItemImage2/Base")->Get<Image>()->Sprite, "CustomerBase/" + picture);
  EXPECT_TRUE(Interactable("SelectButtonOK"));
}

TEST_F(Selection, OneSatisfiedCustomerMustBeTakenWithItsIngredient) {
  // HP 1000 leaves the second customer unsatisfied, so one customer and one ingredient are all
  // there is to pick, and OK needs both.
  ReachSelection({{.name = "ひとり"}, {.hp = 1000}});
  // The unsatisfied one has left; the satisfied one and its ingredient are offered.
  EXPECT_TRUE(S().FindAllWithTag("Winner").empty());
  ASSERT_NE(S().FindWithTag("Top0"), nullptr);
  ASSERT_NE(S().FindWithTag("Item0"), nullptr);
  EXPECT_EQ(S().FindWithTag("Top1"), nullptr);
  EXPECT_EQ(S().FindWithTag("Item1"), nullptr);

  TapTag("Top0");
  EXPECT_FALSE(Interactable("SelectButtonOK")) << "one pick is not enough";
  TapTag("Item0");
  ASSERT_TRUE(Interactable("SelectButtonOK"));
  TapName("SelectButtonOK");
  ASSERT_TRUE(WaitFor([&] { return Label("MessageText") == "どれ を すてますか？"; }, 5));
  EXPECT_EQ(G().runState.MaxKill, 1);
  // The meat takes the customer's own colour; the dropped ingredient a varied one.
  EXPECT_EQ(St().Item5, ItemRecord("ミート", "NikuTyuu", "7", "#313131FF", "0"));
  // The first pick goes to Item5 and the second to Item6. A record holds name, picture, power,
  // colour and karma in that order; index 3, the colour, is varied and so gets a range check of
  // its own.
  EXPECT_EQ(St().Item6[0], "トマト");
  EXPECT_EQ(St().Item6[1], "Tomato");
  EXPECT_EQ(St().Item6[2], "4");
  EXPECT_EQ(St().Item6[4], "1");
  const Color drop = ColorGetter::ToColor(St().Item6[3]);
  // 0x31 is 49, so with a range of 51 a channel may reach 100 of 255. The lower limit, 49 - 51, is
  // just below zero, so black still passes.
  const float base = 0x31 / 255.f, range = 51 / 255.f;
  for (float ch : {drop.r, drop.g, drop.b}) EXPECT_NEAR(ch, base, range) << St().Item6[3];
  EXPECT_TRUE(S().FindAllWithTag("Top0").empty());
  EXPECT_TRUE(S().FindAllWithTag("Item0").empty());
}

TEST_F(Selection, ARareCustomerGivesItsOwnColourNotItsPulsingPicturesOne) {
  ReachSelection({{.name = "きんいろ", .rare = "R"}});
  GameObject* rare = S().FindWithTag("Top0");
  ASSERT_NE(rare, nullptr);
  const auto& rec = *rare->Get<StatCustomer>();
  ASSERT_EQ(rec.Color, "#313131FF");
  // The colours have to differ at this moment, or the checks below could not tell whether the
  // meat's colour came from the record or from the picture.
  ASSERT_FALSE(SameColor(rare->Get<Image>()->Col, rec.OwnColor())) << "the picture pulses";
  TapTag("Top0");
  TapTag("Item0");
  ASSERT_TRUE(Interactable("SelectButtonOK"));
  TapName("SelectButtonOK");
  ASSERT_TRUE(WaitFor([&] { return Label("MessageText") == "どれ を すてますか？"; }, 5));
  EXPECT_EQ(St().Item5, ItemRecord("ミート", "NikuTyuu", "7", "#313131FF", "0"));
  const Color drop = ColorGetter::ToColor(St().Item6[3]);
  const float base = 0x31 / 255.f, range = 51 / 255.f;
  for (float ch : {drop.r, drop.g, drop.b}) EXPECT_NEAR(ch, base, range) << St().Item6[3];
}

TEST_F(Selection, OfFiveSatisfiedCustomersFourAreOfferedAndTheFifthLeaves) {
  ReachSelection({{}, {}, {}, {}, {}});
  // Serving tags satisfied customers "Loser". By now the four on offer carry Top0 to Top3 instead
  // and the fifth has left, so nobody has the old tag.
  EXPECT_TRUE(S().FindAllWithTag("Loser").empty());
  EXPECT_TRUE(S().FindAllWithTag("Heart").empty()) << "the hearts go when the offer begins";
  int onField = 0;
  S().Visit([&](GameObject& o) {
    // Only customers below CustomerField count, so a StatCustomer elsewhere in the scene does not
    // change the number.
    if (o.Get<StatCustomer>() && o.IsDescendantOf(*Find("CustomerField"))) ++onField;
  });
  EXPECT_EQ(onField, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    GameObject* c = S().FindWithTag("Top" + std::to_string(i));
    GameObject* item = S().FindWithTag("Item" + std::to_string(i));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(item, nullptr);
    // Gives -255, -85, 85 and 255: four columns 170 apart, centred on zero, with each ingredient
    // under its customer.
    const float x = 170.f * static_cast<float>(i) - 255.f;
    EXPECT_FLOAT_EQ(c->Rect.LocalPosition.x, x);
    EXPECT_FLOAT_EQ(c->Rect.LocalPosition.y, 130);
    EXPECT_FLOAT_EQ(item->Rect.LocalPosition.x, x);
    EXPECT_FLOAT_EQ(item->Rect.LocalPosition.y, -90);
  }
  EXPECT_EQ(S().FindWithTag("Top4"), nullptr);
  // They stand still while the player chooses.
  const Vec3 before = S().FindWithTag("Top0")->Rect.LocalPosition;
  // The position was copied by value above, so it still holds the old place after this second.
  Seconds(1);
  EXPECT_FLOAT_EQ(S().FindWithTag("Top0")->Rect.LocalPosition.y, before.y);
}

TEST_F(Selection, TwoIngredientsMeanNoKillAndTheDisposalAfterOneSecond) {
  ReachSelection({{}, {}});
  TapTag("Item0");
  TapTag("Item1");
  const ItemRecord picked1 = {"トマト", "Tomato", "4", "", "1"};
  const size_t mark = Sounds().size();
  TapName("SelectButtonOK");
  const double ok = Now();
  // The three times add up to 0.6 + 0.1 + 0.3 = 1.0, the same second that is measured below from
  // OK to the disposal question.
  EXPECT_FLOAT_EQ(G().killTimes.MemoTime6, 0.6f);
  EXPECT_FLOAT_EQ(G().killTimes.MemoTime7, 0.1f);
  EXPECT_FLOAT_EQ(G().killTimes.MemoTill5Time, 0.3f);
  ASSERT_TRUE(WaitFor([&] { return Label("MessageText") == "どれ を すてますか？"; }, 5));
  // The small epsilon absorbs rounding in the clock. The upper limit leaves three frames, 0.05
  // seconds, because the game advances in whole frames.
  EXPECT_GE(Now() - ok, 1.0 - 1e-6);
  EXPECT_LE(Now() - ok, 1.0 + 3.0 / 60);
  EXPECT_EQ(Played("SEKill", mark), 0);
  EXPECT_EQ(G().runState.MaxKill, 0);
  EXPECT_FALSE(Visible("PopupSaveSus"));
  EXPECT_EQ(St().Item5[0], picked1[0]);
  // Both offered ingredients are tomatoes, so one expected name serves for both slots.
  EXPECT_EQ(St().Item6[0], picked1[0]);
  EXPECT_TRUE(Visible("Button6Items"));
  EXPECT_TRUE(Visible("Button6Items5"));
  EXPECT_TRUE(Visible("Button6Items6"));
  EXPECT_FALSE(Visible("ButtonSelectItem"));
  EXPECT_FLOAT_EQ(Find("Button6Items")->Rect.LocalPosition.y, 0);
}

TEST_F(Selection, TakenCustomersAreKilledIntoMeatAndMetInTheLibrary) {
  const int id = FirstCustomerId();
  // Id 0 stands for no kind in the library, so the test needs a real id, inside the list and not
  // met yet. Customer a relies on its default id being this one.
  ASSERT_GT(id, 0);
  ASSERT_LT(id, static_cast<int>(P().CustomerList.size()));
  ASSERT_EQ(P().CustomerList[id], 0);
  NewCustomer a{.name = "エー"};
  NewCustomer b{.name = "ビー", .id = 0, .meat = {"ホネ", "NikuHone", "9", "", "3"}};
  ReachSelection({a, b});
  TapTag("Top0");
  TapTag("Top1");
  // Which slot holds whom: the offer's order is the sorter's.
  auto slotOfA = [&] {
    return Find("SelectItemImage1")->Get<StatItem>()->HumanName == "エー" ? 1 : 2;
  };
  // The slots are 1 and 2, so 3 - sa is the other one: 3 - 1 = 2 and 3 - 2 = 1.
  const int sa = slotOfA(), sb = 3 - sa;
  const std::string n = std::to_string(sa), m = std::to_string(sb);
  const size_t mark = Sounds().size();
  TapName("SelectButtonOK");
  const double ok = Now();
  // -1 means not seen yet. The wait's condition sets each time once, on the first frame that shows
  // the change.
  double killed = -1, meat = -1;
  ASSERT_TRUE(WaitFor(
      [&] {
        if (killed < 0 && Played("SEKill", mark) > 0) killed = Now();
        // The labels are checked inside the wait, on the very frame the picture turns to meat, and
        // not after the scene has moved on to the disposal.
        if (meat < 0 && Find("SelectItemImage" + n)->Get<Image>()->Sprite == "Item/NikuTyuu") {
          meat = Now();
          // The meat's own numbers replace the question marks; a karma of 0 shows blank.
          EXPECT_EQ(Label("SelectItemName" + n), "ミート");
          EXPECT_EQ(Label("SelectItemPower" + n), "7");
          EXPECT_EQ(Label("SelectItemSus" + n), " ");
          EXPECT_EQ(Label("SelectItemName" + m), "ホネ");
          EXPECT_EQ(Label("SelectItemSus" + m), "3");
          EXPECT_EQ(Find("SelectItemImage" + n)->Rect.Size.x, 130);
        }
        return Label("MessageText") == "どれ を すてますか？";
      },
      6));
  const double selectOK = Now();
  const double frame = 1.0 / 60;
  ASSERT_GT(killed, 0);
  ASSERT_GT(meat, 0);
  EXPECT_NEAR(killed - ok, 0.5, 2 * frame);
  EXPECT_NEAR(meat - killed, 0.6, 2 * frame);
  // The meat appears about 0.5 + 0.6 = 1.1 seconds after OK, which leaves about 1.8 of the 2.9
  // seconds before the question is asked.
  EXPECT_GE(selectOK - ok, 2.9 - 1e-6);
  EXPECT_LE(selectOK - ok, 2.9 + 4 * frame);
  // Two customers die, yet the sound plays once for both.
  EXPECT_EQ(Played("SEKill", mark), 1);
  EXPECT_EQ(G().runState.MaxKill, 2);
  // With a kill this time is 1.7, against 0.3 when only ingredients are picked.
  EXPECT_FLOAT_EQ(G().killTimes.MemoTill5Time, 1.7f);
  // Killing opens the kind in the library, and the list is stored; id 0 opens nothing.
  EXPECT_EQ(P().CustomerList[id], 1);
  EXPECT_EQ(P().CustomerList[0], 0);
  // The store keeps the list as JSON text: an object whose "List" array is indexed by customer id.
  auto stored = nlohmann::json::parse(game->Svc().store.GetString("CustomerListKey"));
  ASSERT_TRUE(stored.contains("List"));
  EXPECT_EQ(stored["List"][id].get<int>(), 1);
  EXPECT_EQ(stored["List"][0].get<int>(), 0);
  // Both meats are waiting in the new-ingredient slots.
  std::set<std::string> names = {St().Item5[0], St().Item6[0]};
  // Compared as a set, because the order of the offer decides which meat goes to which slot.
  EXPECT_EQ(names, (std::set<std::string>{"ミート", "ホネ"}));
}
