// The ingredient panels: one slot drawn from one record, and the panels that
// pick the records and widgets.
#include <gtest/gtest.h>

#include <string>

#include "hud/hud_scene.h"

namespace {

using hudtest::HudTest;

// Draws ingredient records through the hud controller and reads the result back from the scene's
// widgets. Draw and Read both look up their widgets by the names in a Slot, so what is drawn and
// what is checked are the same objects. An empty name stands for a panel without a name label:
// Draw passes null for it and Read leaves the text empty. The tests of whole panels go round these
// helpers, putting records into the run state or passing them in and then checking the widgets by
// name.
struct Slot {
  std::string image, name, power, sus;
};

class PanelTest : public HudTest {
 protected:
  // What a slot shows: picture and its colour, and the three labels.
  struct Shown {
    // The full sprite path: a record's picture NikuSyou reads back as Item/NikuSyou.
    std::string sprite;
    Color col;
    std::string name, power, sus;
  };
  // The name is filled in afterwards because TextOf dereferences the label it finds, so it must
  // not be asked for a slot's missing one.
  Shown Read(const Slot& s) {
    Shown out{ImageOf(s.image).Sprite, ImageOf(s.image).Col, "", TextOf(s.power).Value,
              TextOf(s.sus).Value};
    if (!s.name.empty()) out.name = TextOf(s.name).Value;
    return out;
  }
  // DrowItemAll takes power, karma, name, picture, not the order of Slot. The three labels are all
  // Text pointers, so a swapped pair would still compile.
  void Draw(const ItemRecord& r, const Slot& s) {
    hud->DrowItemAll(r, &TextOf(s.power), &TextOf(s.sus),
                     s.name.empty() ? nullptr : &TextOf(s.name), &ImageOf(s.image));
  }
};

// All cases draw into the same slot one after another, so each must overwrite what the last one
// left: the empty slot after the meat has to turn the red picture black and blank the labels.
TEST_F(PanelTest, OneSlotFromOneRecord) {
  const Slot slot{"DisPoseImage", "DisPoseText", "DisPosePower", "DisPoseSus"};
  struct Case {
    const char* what;
    // Fields run name, picture, power, colour, karma; the colour is hex text, so "#ff0000" is
    // expected as {1, 0, 0, 1} on the picture.
    ItemRecord record;
    std::string sprite;
    Color col;
    std::string name, power, sus;
  } cases[] = {
      {"a meat",
       {"ニク", "NikuSyou", "12", "#ff0000", "3"},
       "Item/NikuSyou",
       {1, 0, 0, 1},
       "ニク",
       "12",
       "3"},
      {"an empty slot", ItemRecord::None(), "Item/None", Color::Black(), " ", " ", " "},
      {"no karma",
       {"レタス", "Retasu", "5", "#00ff00", "0"},
       "Item/Retasu",
       {0, 1, 0, 1},
       "レタス",
       "5",
       " "},
      {"fractional karma, as written",
       {"チーズ", "Chizu", "7", "#0000ff", "2.50"},
       "Item/Chizu",
       {0, 0, 1, 1},
       "チーズ",
       "7",
       "2.50"},
      // A customer's drop before it became an object has no colour yet.
      {"an empty colour",
       {"ホネ", "Hone", "1", "", "1"},
       "Item/Hone",
       Color::Clear(),
       "ホネ",
       "1",
       "1"},
      // The hand at run start: an empty name stays empty, not a blank.
      {"the empty hand", ItemRecord::EmptyHand(), "Item/None", Color::Black(), "", " ", " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draw(c.record, slot);
    Shown s = Read(slot);
    EXPECT_EQ(s.sprite, c.sprite);
    EXPECT_EQ(s.col, c.col);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.power, c.power);
    EXPECT_EQ(s.sus, c.sus);
    // The record's colour tints the picture alone; the labels keep these fixed colours in every
    // case, blank text included.
    EXPECT_EQ(TextOf(slot.power).Col, Color::White());
    EXPECT_EQ(TextOf(slot.sus).Col, hudtest::kSusGreen);
    EXPECT_EQ(TextOf(slot.name).Col, Color::White());
  }
}

// A filled slot and an empty one side by side: the second must show black and a single space, not
// the starting "x".
TEST_F(PanelTest, PanelsWithoutANameLabel) {
  run->Item1 = {"ニク", "NikuSyou", "12", "#ff0000", "3"};
  run->Item2 = ItemRecord::None();
  hud->DrawItemSelectItem4();
  EXPECT_EQ(ImageOf("SelectItemItem1Image").Sprite, "Item/NikuSyou");
  EXPECT_EQ(TextOf("SelectItemItem1Power").Value, "12");
  EXPECT_EQ(TextOf("SelectItemItem1Sus").Value, "3");
  EXPECT_EQ(ImageOf("SelectItemItem2Image").Col, Color::Black());
  EXPECT_EQ(TextOf("SelectItemItem2Power").Value, " ");
}

TEST_F(PanelTest, HandAndSixSlotPanelsDrawTheirSlotsInOrder) {
  ItemRecord* slots[] = {&run->Item1, &run->Item2, &run->Item3,
                         &run->Item4, &run->Item5, &run->Item6};
  // Every slot gets its own values, so a mixed-up slot shows: k = 0 gives 名1, Pic1, power 10,
  // karma 1. The checks below count from 1, hence power 9 + k.
  for (int k = 0; k < 6; ++k)
    *slots[k] = {"名" + std::to_string(k + 1), "Pic" + std::to_string(k + 1),
                 std::to_string(10 + k), "#ffffff", std::to_string(k + 1)};
  // Both panels read the same run state: the hand takes the first four records, the other panel
  // all six.
  hud->DrawItem4();
  hud->DrawItem6();
  for (int k = 1; k <= 4; ++k) {
    // The hand's widgets sit under Button4Items<k>/Mask.
    std::string b = "Button4Items" + std::to_string(k) + "/Mask/";
    EXPECT_EQ(ImageOf(b + "ItemImage").Sprite, "Item/Pic" + std::to_string(k));
    EXPECT_EQ(TextOf(b + "Text").Value, "名" + std::to_string(k));
    EXPECT_EQ(TextOf(b + "Power").Value, std::to_string(9 + k));
    EXPECT_EQ(TextOf(b + "Sus").Value, std::to_string(k));
  }
  for (int k = 1; k <= 6; ++k) {
    std::string f = "Item6_" + std::to_string(k);
    EXPECT_EQ(ImageOf(f + "Image").Sprite, "Item/Pic" + std::to_string(k));
    EXPECT_EQ(TextOf(f + "Text").Value, "名" + std::to_string(k));
    EXPECT_EQ(TextOf(f + "Power").Value, std::to_string(9 + k));
  }
}

TEST_F(PanelTest, PickUpPanel) {
  hud->DrawGetItem({"ホネ", "Hone", "4", "#ffffff", "0"});
  EXPECT_EQ(ImageOf("GetImage").Sprite, "Item/Hone");
  EXPECT_EQ(TextOf("GetText").Value, "ホネ");
  EXPECT_EQ(TextOf("GetPower").Value, "4");
  EXPECT_EQ(TextOf("GetSus").Value, " ");
}

TEST_F(PanelTest, MarketGoodsWithTheirPrice) {
  // The panel number counts from 0 and the widget names from 1, so 1 draws into MarketCost2 and
  // its neighbours.
  hud->DrawMarketItem({"ヤミニク", "Yami", "40", "#800080", "15"}, 120000, 1);
  EXPECT_EQ(TextOf("MarketCost2").Value, "120000");
  EXPECT_EQ(TextOf("MarketCost1").Value, "x") << "the other good's price is left alone";
  // Drawing one good colours both price labels, though only its own text changes.
  EXPECT_EQ(TextOf("MarketCost1").Col, hudtest::kGYellow);
  EXPECT_EQ(TextOf("MarketCost2").Col, hudtest::kGYellow);
  EXPECT_EQ(ImageOf("MarketPict2").Sprite, "Item/Yami");
  EXPECT_EQ(TextOf("MarketName2").Value, "ヤミニク");
  EXPECT_EQ(TextOf("MarketPower2").Value, "40");
  EXPECT_EQ(TextOf("MarketSus2").Value, "15");
  EXPECT_EQ(ImageOf("MarketPict1").Sprite, "Item/None");

  hud->DrawMarketItem({"ニク", "NikuSyou", "12", "#ff0000", "3"}, 800, 0);
  EXPECT_EQ(TextOf("MarketCost1").Value, "800");
  EXPECT_EQ(TextOf("MarketName1").Value, "ニク");

  // A panel number that is neither good: logged, nothing drawn.
  hud->DrawMarketItem({"ホネ", "Hone", "1", "#ffffff", "1"}, 5, 2);
  // Both goods still hold what the two earlier calls drew, so the bad number touched neither.
  EXPECT_EQ(TextOf("MarketCost1").Value, "800");
  EXPECT_EQ(TextOf("MarketCost2").Value, "120000");
  EXPECT_EQ(TextOf("MarketName2").Value, "ヤミニク");
  EXPECT_TRUE(LogHas("闇市の商品の枠番号が変です waku=2"));
}

}  // namespace
