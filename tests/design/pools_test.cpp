// Rarity pools of a level, the pool choice with its fallbacks, and the
// market and pick-up ingredients drawn from them.
#include <gtest/gtest.h>

#include <set>

#include "data/color_getter.h"
#include "design_harness.h"
#include "platform/numeric.h"

namespace {
std::vector<std::string> Ids(const CsvGrid& pool) {
  std::vector<std::string> out;
  for (int r = 0; r < pool.Rows(); ++r) out.push_back(pool.At(r, 0));
  return out;
}
using V = std::vector<std::string>;
}  // namespace

TEST(Pools, EligibleWhenPopLvAtMostLevelBelowDisLv) {
  DesignGame g;
  g.customers->GetCustomerData(2);
  EXPECT_EQ(Ids(g.run->CustmerC), (V{"5", "6"}));    // 5 has PopLv 1, DisLv 3
  EXPECT_EQ(Ids(g.run->CustmerUC), (V{"7", "10"}));  // 7 comes from level 2
  // An empty pool is not a grid without rows but a one-column "none" grid, so test it with
  // IsNonePool before reading cells as customer data.
  EXPECT_TRUE(g.run->CustmerR.IsNonePool());         // 8 comes from level 5
  EXPECT_EQ(g.run->CustmerR.Cols(), 1);
  EXPECT_EQ(Ids(g.run->CustmerSus), (V{"9"}));
  g.customers->GetCustomerData(3);
  EXPECT_EQ(Ids(g.run->CustmerC), (V{"6"}));  // 3 is not below 3
  // Going back to a lower level brings back the right rows, because the pools are built anew from
  // the whole table and not narrowed from the last ones.
  g.customers->GetCustomerData(1);
  EXPECT_EQ(Ids(g.run->CustmerUC), (V{"10"}));
  // Pools keep every column of the table.
  EXPECT_EQ(g.run->CustmerUC.Cols(), 19);
  EXPECT_EQ(g.run->CustmerUC.At(0, 1), "たんてい");
}

TEST(Pools, HeaderScanIsCopiedToTheRulesAndThePlayerRecordsOnce) {
  DesignGame g;
  g.customers->GetCustomerData(1);
  EXPECT_EQ(g.customers->LowDataGetCount, 1);
  EXPECT_EQ(g.customers->LowNumber, 19);
  // Zero-based places in the nineteen-column header: MSus is 17 and Text 18, and for the records
  // DImage is 11 and Rare 5.
  EXPECT_EQ(g.design->LowMeatSus, 17);
  EXPECT_EQ(g.design->LowText, 18);
  EXPECT_EQ(g.records->columns.LowDropImage, 11);
  EXPECT_EQ(g.records->columns.LowRare, 5);
}

TEST(Pools, AnUnknownRarityCodeCountsAsCWithItsMessage) {
  DesignGame g;
  // Replacing the table changes nothing by itself; the pools follow at the next GetCustomerData,
  // which has to come after it.
  g.run->CustomerAllData = CustomerTable({
      "5,a,Sarari,1,16,C,10,#dd6645,0,100,d,Tamago,9,3,m,NikuTyuu,5,4,t",
      "6,b,Jyoshi,1,16,X,10,#dd6645,0,100,d,Tamago,9,3,m,NikuTyuu,5,4,t",
  });
  g.customers->GetCustomerData(1);
  EXPECT_EQ(Ids(g.run->CustmerC), (V{"5", "6"}));
  // Counted and copied: the message comes once in each pass.
  EXPECT_EQ(g.log().Count("レアリティの仕分けに失敗しています。Cとして数えます。Column=2"), 2u);
}

TEST(PoolChoice, FallbacksAndTheirMessages) {
  struct Case {
    std::string rarity;
    int level;  // which pools are empty depends on the level and the table
    std::vector<std::string> table;
    std::string firstId;
    std::string message;  // "" = none
  };
  // All four rows are eligible at level 1, so here the table alone decides which pools are empty.
  // The ids differ, so the first cell tells which pool was chosen.
  const std::string c = "5,a,Sarari,1,16,C,10,#dd6645,0,100,d,Tamago,9,3,m,NikuTyuu,5,4,t";
  const std::string uc = "6,b,Jyoshi,1,16,UC,10,#dd6645,0,100,d,Tamago,9,3,m,NikuTyuu,5,4,t";
  const std::string r = "7,c,Ojii,1,16,R,10,#dd6645,0,100,d,Tamago,9,3,m,NikuTyuu,5,4,t";
  const std::string sus = "8,d,Obaa,1,16,SUS,10,#dd6645,0,100,d,Tamago,9,3,m,NikuTyuu,5,4,t";
  for (const Case& k : std::vector<Case>{
           {"C", 1, {c, uc}, "5", ""},
           {"C", 1, {uc}, "6", "CがいないのでUCにしました"},
           {"UC", 1, {c}, "5", "UCがいないのでCにしました"},
           {"R", 1, {c, uc}, "5", "RがいないのでCにしました"},
           {"R", 1, {c, r}, "7", ""},
           {"SUS", 1, {c}, "5", "SUSがいないのでCにしました"},
           {"SUS", 1, {c, sus}, "8", ""},
           {"Rare", 1, {c, uc, r}, "5", "レアリティが変です。Cにしました"},
       }) {
    DesignGame g;
    g.run->CustomerAllData = CustomerTable(k.table);
    g.customers->GetCustomerData(k.level);
    const CsvGrid* pool = g.design->ChoosePool(k.rarity);
    SCOPED_TRACE(k.rarity + " " + k.firstId);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->At(0, 0), k.firstId);
    if (!k.message.empty()) {
      EXPECT_TRUE(g.log().Contains(k.message));
    }
    // The other messages must be absent, so a fallback is reported once and under the rarity that
    // was asked for.
    for (const char* m :
         {"CがいないのでUCにしました", "UCがいないのでCにしました", "RがいないのでCにしました",
          "SUSがいないのでCにしました", "レアリティが変です。Cにしました"})
      if (k.message != m) {
        EXPECT_FALSE(g.log().Contains(m)) << m;
      }
  }
}

TEST(PoolChoice, AnEmptyFallbackMakesNoCustomerInsteadOfReadingTheNoneCell) {
  DesignGame g;
  // Only UC has a customer. R falls back to C and stops there, although asking for C directly
  // would go on to UC; the caller gets a null pool, and GetMarketItem turns that into a none
  // record.
  g.run->CustomerAllData =
      CustomerTable({"6,b,Jyoshi,1,16,UC,10,#dd6645,0,100,d,Tamago,9,3,m,NikuTyuu,5,4,t"});
  g.customers->GetCustomerData(1);
  EXPECT_EQ(g.design->ChoosePool("R"), nullptr);
  EXPECT_TRUE(g.log().Contains("RがいないのでCにしました"));
  EXPECT_TRUE(g.log().Contains("出せる客がいません Rarerity=R"));
  EXPECT_TRUE(g.design->GetMarketItem(0, "R").IsNone());
}

TEST(MarketItem, EveryRowOfAPoolCanBeDrawnTheLastOneToo) {
  DesignGame g(7);
  g.StartLevel(2);  // UC pool: ids 7 and 10
  std::set<std::string> names;
  // The first argument picks the half of the customer row: 0 gives the drop, 1 the meat. With two
  // rows, 200 draws practically cannot miss one, so a bound that left out the last row would show.
  for (int i = 0; i < 200; ++i) names.insert(g.design->GetMarketItem(0, "UC").Name());
  EXPECT_EQ(names, (std::set<std::string>{"ベーコン", "キノコ"}));
  std::set<std::string> meats;
  for (int i = 0; i < 200; ++i) meats.insert(g.design->GetMarketItem(1, "UC").Name());
  EXPECT_EQ(meats, (std::set<std::string>{"ほね", "かたまり"}));
  // A pool of one row gives that row.
  EXPECT_EQ(g.design->GetMarketItem(1, "SUS").Name(), "ミンチ");
}

TEST(MarketItem, RecordLayoutAndColourRange) {
  DesignGame g(3);
  g.StartLevel(5);  // R pool: id 8 only
  for (int i = 0; i < 300; ++i) {
    ItemRecord drop = g.design->GetMarketItem(0, "R");
    EXPECT_EQ(drop.Name(), "えび");
    EXPECT_EQ(drop.Picture(), "Ebi");
    EXPECT_EQ(drop.Power(), "30");
    EXPECT_EQ(drop.Sus(), "8");
    // A colour is "#" and eight hex digits; the last two are the alpha, which stays at FF while
    // the other three channels are random.
    ASSERT_EQ(drop.Col().size(), 9u);
    EXPECT_EQ(drop.Col().substr(7), "FF");
    Color c = ColorGetter::ToColor(drop.Col());
    for (float ch : {c.r, c.g, c.b}) {
      EXPECT_GE(ch, 50.f / 255.f - 1e-6f);
      EXPECT_LE(ch, 200.f / 255.f + 1e-6f);
    }
  }
  ItemRecord meat = g.design->GetMarketItem(1, "R");
  // The meat's colour is random too, so it is compared with itself and the check rests on the
  // other four fields.
  EXPECT_EQ(meat, (ItemRecord{"キラにく", "NikuKira", "40", meat.Col(), "20"}));
}

TEST(MarketItem, PickUpIsAlwaysTheDropOfAUcOrCCustomer) {
  DesignGame g(11);
  g.StartLevel(1);  // UC pool: id 10 only
  for (int i = 0; i < 50; ++i) EXPECT_EQ(g.design->GetPickUpItem().Name(), "キノコ");
  g.run->CustomerAllData =
      CustomerTable({"5,a,Sarari,1,16,C,10,#dd6645,0,100,たまご,Tamago,9,3,にく,NikuTyuu,5,4,t"});
  // With no UC customer left, the pick-up goes through the same pool fallback and takes the drop
  // of the C row.
  g.customers->GetCustomerData(1);
  EXPECT_EQ(g.design->GetPickUpItem().Name(), "たまご");
  EXPECT_TRUE(g.log().Contains("UCがいないのでCにしました"));
}

TEST(BlackMarket, DrawsInOrderAndPricesByTheMultipliers) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    DesignGame g(seed);
    g.StartLevel(5);  // UC: 7, 10; R: 8
    g.run->StatG = 123457;
    // A copy of the random source, taken before the offer is made, replays the same draws. The
    // lines below must therefore draw in ActMarket's order and with the same ranges: two rolls,
    // the row, three colour channels, then both multipliers. A draw added or moved in ActMarket
    // breaks this test.
    Random expect = g.random();
    int x = expect.RangeInclusive(0, 99);
    int y = expect.RangeInclusive(0, 99);
    std::string rare = x >= 50 ? "R" : "UC";
    const CsvGrid& pool = rare == "R" ? g.run->CustmerR : g.run->CustmerUC;
    // The upper end is exclusive, so the last row can come up but Rows() itself cannot.
    int row = expect.Range(0, pool.Rows());
    float cr = expect.Range(50.f / 255.f, 200.f / 255.f);
    float cg = expect.Range(50.f / 255.f, 200.f / 255.f);
    float cb = expect.Range(50.f / 255.f, 200.f / 255.f);
    float m = expect.Range(1.5f, 4.f);
    float k = expect.Range(0.1f, 0.5f);
    bool meat = y >= 50;
    int power = numeric::RoundToInt(numeric::ParseFloat(pool.At(row, meat ? 16 : 12)) * m);
    int sus = numeric::RoundToInt(numeric::ParseFloat(pool.At(row, meat ? 17 : 13)) * k);
    // The share of the player's money rises with the power multiplier and falls as the karma
    // multiplier grows. For m = 2.5 and k = 0.2 it is 0.03 + 0.01 = 0.04, and 0.04 x 123457 rounds
    // to 4938.
    float rate = (m < 2   ? 0.01f
                  : m < 3 ? 0.03f
                          : 0.06f) +
                 (k < 0.3f   ? 0.01f
                  : k < 0.5f ? 0.005f
                             : 0.f);

    std::vector<std::string> offer = g.design->ActMarket();
    SCOPED_TRACE(seed);
    ASSERT_EQ(offer.size(), 6u);
    EXPECT_EQ(offer[0], pool.At(row, meat ? 14 : 10));
    EXPECT_EQ(offer[1], pool.At(row, meat ? 15 : 11));
    EXPECT_EQ(offer[2], std::to_string(std::min(power, 99)));
    EXPECT_EQ(offer[3], "#" + ColorGetter::ToColorString({cr, cg, cb, 1}));
    EXPECT_EQ(offer[4], std::to_string(std::min(sus, 99)));
    EXPECT_EQ(offer[5], std::to_string(numeric::RoundToInt(rate * 123457.f)));
    // The game's own random source moved exactly as far.
    EXPECT_EQ(g.random().Next(), expect.Next());
  }
}

TEST(BlackMarket, PowerAndKarmaAreCappedAt99) {
  DesignGame g(5);
  // The single customer is a C, so whether the market asks for UC or R, it falls back to this row.
  g.run->CustomerAllData =
      CustomerTable({"5,a,Sarari,1,16,C,10,#dd6645,0,100,d,Tamago,90,300,m,NikuTyuu,90,300,t"});
  g.customers->GetCustomerData(1);
  std::set<int> karmas;
  for (int i = 0; i < 40; ++i) {
    auto offer = g.design->ActMarket();
    EXPECT_EQ(offer[2], "99");                   // 90 x at least 1.5
    karmas.insert(numeric::ParseInt(offer[4]));  // 300 x 0.1 .. 0.5
  }
  // The lowest karma is 300 x 0.1 = 30. From a multiplier of about 0.33 the product passes 99, so
  // over 40 offers the cap is all but certain to be reached.
  EXPECT_GE(*karmas.begin(), 30);
  EXPECT_EQ(*karmas.rbegin(), 99);
}
