// Customers: the arrivals of a round, their varied numbers and tint, saved and
// library customers, and how they fall onto the field.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/color_getter.h"
#include "design/stat_item.h"
#include "design_harness.h"
#include "platform/numeric.h"
#include "platform/physics.h"
#include "platform/widgets.h"

// Makes customers and ingredients through the DesignGame harness and inspects the resulting
// objects: their numbers, colours, parents and movement. The arrival tests call StartLevel first,
// which sets the customer count and the pools that arrivals are drawn from; RunSeconds then moves
// timers and physics forward. Tests of random values use fixed seeds, and one replays the
// generator draw by draw. That test depends on the order of the draws in the tested code, so
// adding or moving a draw there changes its result.
TEST(Arrivals, OneCustomerEveryTenthOfASecond) {
  DesignGame g;
  g.StartLevel(2);
  // The counts below assume three customers, so the test stops here if the level's number changes.
  ASSERT_EQ(g.design->CustomerNum, 3);
  g.design->MakeCustomerFirst();
  EXPECT_EQ(g.Customers().size(), 1u);  // the first comes at once
  g.game->RunSeconds(0.1);
  EXPECT_EQ(g.Customers().size(), 2u);
  g.game->RunSeconds(0.1);
  EXPECT_EQ(g.Customers().size(), 3u);
  // The extra half second would let more customers in if the arrivals did not stop at CustomerNum.
  g.game->RunSeconds(0.5);
  EXPECT_EQ(g.Customers().size(), 3u);
  for (GameObject* c : g.Customers()) {
    EXPECT_EQ(c->Tag, "Customer");
    EXPECT_EQ(c->Parent(), g.game->GetScene().Find("CustomerField"));
    EXPECT_FALSE(c->Get<Button>()->Enabled());  // only library figures are tappable
  }
}

TEST(Arrivals, AtMostTwentyAndTheMessageOnlyAfterTheRowWasLoaded) {
  DesignGame g;
  g.StartLevel(2);
  // Set after StartLevel, which puts its own value for the level into CustomerNum.
  g.design->CustomerNum = 25;
  g.design->MakeCustomerNormal();
  // Twenty customers a tenth of a second apart are complete after 1.9 seconds; the rest of the
  // time would reveal a twenty-first.
  g.game->RunSeconds(3);
  EXPECT_EQ(g.Customers().size(), 20u);
  EXPECT_EQ(g.log().Count("20人いるので20人にします"), 1u);
  // The cap applies to a call, not to the field: the first twenty are still there, so the second
  // call brings the total to 40. It does not log the message again.
  g.design->MakeCustomerNormal();
  g.game->RunSeconds(3);
  EXPECT_EQ(g.Customers().size(), 40u);
  EXPECT_EQ(g.log().Count("20人いるので20人にします"), 1u);
}

TEST(Arrivals, DrawOrderRarityRowVariationsPositionPushTint) {
  // Many seeds are tried so that different rarities, rows and colours come up.
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    DesignGame g(seed);
    g.StartLevel(2);  // weights 60/30/10/0; C: 5, 6  UC: 7, 10  R: none
    // A copy of the generator, taken before the arrival is made: it yields the same numbers
    // without moving the game's own generator on.
    Random expect = g.random();
    int d = expect.Range(0, 100);
    // The limits are sums of the weights 60, 30 and 10, and each limit belongs to the lower kind:
    // 60 is still C, 61 is UC, 90 is still UC and 91 is R.
    std::string rare = d <= 60 ? "C" : d <= 90 ? "UC" : "R";
    const CsvGrid& pool = rare == "UC" ? g.run->CustmerUC : g.run->CustmerC;  // R falls back to C
    // The upper end is excluded for whole numbers, so this is a valid row. Pools have no header,
    // so row 0 is a customer.
    int row = expect.Range(0, pool.Rows());
    // A value varies by up to a fifth either way and is then rounded: 10 gives 8 to 12. Each call
    // uses up one draw.
    auto vary = [&](int col) {
      float v = numeric::ParseFloat(pool.At(row, col));
      return numeric::RoundToInt(expect.Range(0.8f * v, 1.2f * v));
    };
    // The initialisers run from left to right, and that is the order of the draws: the meat's
    // numbers come before the item's, although their columns come later. Sorting these by column
    // would give every value after the money the wrong draw.
    int hp = vary(6), money = vary(9), meatPower = vary(16), meatSus = vary(17),
        dropPower = vary(12), dropSus = vary(13);
    int x = expect.Range(-200, 200);
    // These two results are not compared, but they must be drawn to keep the colour draws that
    // follow in step.
    expect.Range(-2.5f, 2.5f);
    expect.Range(0, 50000);
    Color core = ColorGetter::ToColor(pool.At(row, 7));
    // Each channel moves on its own by at most 50/255, about 0.196.
    float dr = expect.Range(-50.f / 255.f, 50.f / 255.f);
    float dg = expect.Range(-50.f / 255.f, 50.f / 255.f);
    float db = expect.Range(-50.f / 255.f, 50.f / 255.f);
    // The sum is not clamped. A red of 0.867 can rise to 1.063, which the image keeps as it is
    // while the stored text is limited to FF.
    Color tint{core.r + dr, core.g + dg, core.b + db, 1};

    GameObject* c = g.design->MakeArrival();
    ASSERT_NE(c, nullptr);
    // Adds the seed to any failure message, so that the failing case can be run alone.
    SCOPED_TRACE(seed);
    StatCustomer& s = DesignGame::Stat(c);
    EXPECT_EQ(std::to_string(s.Id), pool.At(row, 0));
    EXPECT_EQ(s.Rarerity, pool.At(row, 5));
    EXPECT_EQ(s.Hp, hp);
    EXPECT_EQ(s.DropG, money);
    // Power and Sus are capped at 99 after the variation and stored as text; the colour field
    // stays empty.
    EXPECT_EQ(s.DropMeat, (ItemRecord{pool.At(row, 14), pool.At(row, 15),
                                      std::to_string(std::min(meatPower, 99)), "",
                                      std::to_string(std::min(meatSus, 99))}));
    EXPECT_EQ(s.DropItem, (ItemRecord{pool.At(row, 10), pool.At(row, 11),
                                      std::to_string(std::min(dropPower, 99)), "",
                                      std::to_string(std::min(dropSus, 99))}));
    EXPECT_FLOAT_EQ(c->WorldPosition().x, static_cast<float>(x));
    EXPECT_FLOAT_EQ(c->WorldPosition().y, 400);
    EXPECT_EQ(s.Color, "#" + ColorGetter::ToColorString(tint));
    EXPECT_EQ(c->Get<Image>()->Col, tint);
    EXPECT_EQ(c->Get<Shadow>()->Col, tint);
    EXPECT_EQ(c->Get<Image>()->Sprite, "CustomerColor/" + pool.At(row, 2));
    EXPECT_EQ(c->Find("CustomerBase")->Get<Image>()->Sprite, "CustomerBase/" + pool.At(row, 2));
    EXPECT_EQ(s.LvAppear, numeric::ParseInt(pool.At(row, 3)));
    EXPECT_EQ(s.LvDisAppear, numeric::ParseInt(pool.At(row, 4)));
    // Both generators must now give the same next number, which shows that the arrival used as
    // many draws as were replayed above.
    EXPECT_EQ(g.random().Next(), expect.Next());
  }
}

TEST(Arrivals, EveryRowOfAPoolComesTheLastOneToo) {
  DesignGame g(21);
  g.StartLevel(2);
  std::set<int> ids;
  // The seed is fixed, so the 200 arrivals are the same in each run. Leaving out a pool's last row
  // would lose 6 or 10 from the set.
  for (int i = 0; i < 200; ++i) ids.insert(DesignGame::Stat(g.design->MakeArrival()).Id);
  // C: 5, 6; UC: 7, 10 (the R draws fall back to C).
  EXPECT_EQ(ids, (std::set<int>{5, 6, 7, 10}));
}

TEST(Arrivals, VariationBoundsAndTheCapOfTheIngredientNumbers) {
  DesignGame g(8);
  // With a single customer in the table, whatever rarity is drawn ends at this row. It is replaced
  // before StartLevel, which fills the pools from it.
  g.run->CustomerAllData =
      CustomerTable({"5,a,Sarari,1,16,C,10,#dd6645,0,200,d,Tamago,90,50,m,NikuTyuu,85,10,t"});
  g.StartLevel(1);
  std::set<int> hp, money, dropPower, dropSus, meatPower, meatSus;
  for (int i = 0; i < 400; ++i) {
    StatCustomer& s = DesignGame::Stat(g.design->MakeArrival());
    hp.insert(s.Hp);
    money.insert(s.DropG);
    dropPower.insert(numeric::ParseInt(s.DropItem.Power()));
    dropSus.insert(numeric::ParseInt(s.DropItem.Sus()));
    meatPower.insert(numeric::ParseInt(s.DropMeat.Power()));
    meatSus.insert(numeric::ParseInt(s.DropMeat.Sus()));
  }
  // Hp 10 varies from 8 to 12, and all five values must turn up, both ends included.
  EXPECT_EQ(hp, (std::set<int>{8, 9, 10, 11, 12}));
  EXPECT_EQ(*money.begin(), 160);
  EXPECT_EQ(*money.rbegin(), 240);  // money is not capped
  EXPECT_EQ(*dropPower.begin(), 72);
  EXPECT_EQ(*dropPower.rbegin(), 99);  // up to 108 before the cap
  // 85 could reach 102, so the meat's power meets the cap too.
  EXPECT_EQ(*meatPower.rbegin(), 99);
  EXPECT_EQ(*dropSus.begin(), 40);
  EXPECT_EQ(*dropSus.rbegin(), 60);
  EXPECT_EQ(*meatSus.begin(), 8);
  EXPECT_EQ(*meatSus.rbegin(), 12);
}

TEST(SavedCustomers, ComeBackWithTheirColourAndTheTablesNumbers) {
  DesignGame g;
  g.customers->GetCustomerData(1);
  // Ids and colours are parallel lists: slot n of one belongs to slot n of the other. Slots 0 and
  // 2 are used to leave a gap between them.
  g.records->ids[0] = 6;
  g.records->colors[0] = "#11223344";
  g.records->ids[2] = 7;
  g.records->colors[2] = "#AABBCCFF";
  g.records->colors[1] = "#FFFFFFFF";  // an empty slot (id 0) makes nobody
  g.design->MakeSavedCustomer();
  auto all = g.Customers();
  // The customers come in slot order, so the second one is from slot 2.
  ASSERT_EQ(all.size(), 2u);
  StatCustomer& a = DesignGame::Stat(all[0]);
  EXPECT_EQ(a.Id, 6);
  EXPECT_EQ(a.Color, "#11223344");
  EXPECT_EQ(all[0]->Get<Image>()->Col, ColorGetter::ToColor("#11223344"));
  // The table's number itself: a new arrival would vary it between 16 and 24, while a saved
  // customer takes just its colour from the save.
  EXPECT_EQ(a.Hp, 20);
  EXPECT_EQ(a.DropG, 200);
  EXPECT_EQ(a.SaveSus, 1);
  EXPECT_EQ(a.DropItem, (ItemRecord{"トマト", "Tomato", "10", "", "2"}));
  EXPECT_EQ(a.DropMeat, (ItemRecord{"にく", "NikuDai", "8", "", "6"}));
  StatCustomer& b = DesignGame::Stat(all[1]);
  EXPECT_EQ(b.Id, 7);
  EXPECT_EQ(b.Color, "#AABBCCFF");
  EXPECT_EQ(b.Hp, 30);
}

TEST(SavedCustomers, AnUnknownIdMakesTheFirstCustomerWithTheMessage) {
  DesignGame g;
  g.customers->GetCustomerData(1);
  // No row has id 99. The caller still gets a customer, the one in the first row, and the log is
  // where the mistake shows.
  GameObject* c = g.design->MakeCustomerId(99, "", 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(DesignGame::Stat(c).Id, 5);
  EXPECT_EQ(DesignGame::Stat(c).Name, "サラリーマン");
  EXPECT_TRUE(g.log().Contains("指定されたidの客は存在しません。一列目の客の情報を入れます"));
}

TEST(Library, FiguresUseTheUnvariedCoreColourAndRareOnesGlow) {
  DesignGame g;
  g.customers->GetCustomerData(1);
  // The last argument 1 puts the figure into LibraryField and makes its button usable.
  GameObject* plain = g.design->MakeCustomerId(6, "", 1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Parent(), g.game->GetScene().Find("LibraryField"));
  EXPECT_EQ(plain->Get<Image>()->Col, ColorGetter::ToColor("#88cc66"));
  // The table's six digits come back as eight, in capitals and with full alpha.
  EXPECT_EQ(DesignGame::Stat(plain).Color, "#88CC66FF");
  EXPECT_TRUE(plain->Get<Button>()->Enabled());
  EXPECT_EQ(plain->Tag, "Customer");
  EXPECT_EQ(g.run->FlagGlowCustomer, 0);
  EXPECT_FALSE(plain->Get<Shadow>()->Enabled());

  // The rare figure comes second because FlagGlowCustomer is shared run state: once it is 1, the
  // check for the plain figure above would no longer hold.
  GameObject* rare = g.design->MakeCustomerId(8, "", 1);
  StatCustomer& s = DesignGame::Stat(rare);
  EXPECT_EQ(s.Color, "#6677DDFF");
  EXPECT_EQ(s.CusCol, ColorGetter::ToColor("#6677dd"));
  EXPECT_TRUE(rare->Get<Shadow>()->Enabled());
  EXPECT_EQ(g.run->FlagGlowCustomer, 1);
}

TEST(Falling, ARoundsCustomersDropOntoTheFloorAndSettle) {
  DesignGame g(4);
  g.StartLevel(2);
  g.design->CustomerNum = 8;
  g.design->MakeCustomerNormal();
  // With eight customers the last arrives after 0.7 seconds, so the wait that follows gives it at
  // least 1.2 seconds to fall and settle.
  g.game->RunSeconds(0.8);  // the last one has just arrived
  g.game->RunSeconds(1.2);
  auto all = g.Customers();
  ASSERT_EQ(all.size(), 8u);
  for (GameObject* c : all) {
    Vec3 p = c->WorldPosition();
    EXPECT_LT(p.y, 300);             // fell from 400
    EXPECT_GT(p.y, -300 + 20);       // standing on (or above) the floor
    EXPECT_LT(std::fabs(p.x), 360);  // inside the field
    Vec2 v = c->Get<Body2D>()->Velocity();
    // The speed is held below a small limit, not to exactly 0, as bodies in a simulation may still
    // drift a little while resting.
    EXPECT_LT(std::hypot(v.x, v.y), 20) << "still moving";
  }
}

TEST(Ingredients, MakeItemShowsThePowerAndCarriesTheRecord) {
  DesignGame g;
  GameObject* item = g.items->MakeItem("たまご", "Tamago", 12, Color{0.5f, 0.25f, 1, 1}, 2.5f, -150,
                                       80, "Item2", 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Parent(), g.game->GetScene().Find("CustomerField"));
  // The position is relative to CustomerField, the parent, not to the world.
  EXPECT_EQ(item->Rect.LocalPosition, (Vec3{-150, 80, 0}));
  EXPECT_EQ(item->Tag, "Item2");
  EXPECT_EQ(item->Get<Image>()->Sprite, "Item/Tamago");
  EXPECT_EQ(item->Get<Image>()->Col, (Color{0.5f, 0.25f, 1, 1}));
  // The power is kept twice, as text on the label and as a number in StatItem, and the two must
  // agree.
  EXPECT_EQ(item->Find("PowerText")->Get<Text>()->Value, "12");
  StatItem& s = *item->Get<StatItem>();
  EXPECT_EQ(s.Name, "たまご");
  EXPECT_EQ(s.Power, 12);
  EXPECT_FLOAT_EQ(s.UpSus, 2.5f);
  EXPECT_EQ(s.SaveSus, 0);
  // An ingredient made this way belongs to nobody, so it carries no customer name and the id 0.
  EXPECT_EQ(s.HumanName, "");
  EXPECT_EQ(s.HumanId, 0);
}
