// The high-score screen and the customer library, in the real scene: what the
// lines, the details window, the figures and the information window show, the
// glow of a line just ranked and of the figure being read, and the library's
// scrolling.
#include <gtest/gtest.h>

#include <set>

#include "data/color_getter.h"
#include "data/stat_game.h"
#include "design/stat_customer.h"
#include "effects/glower2.h"
#include "platform/layout_check.h"
#include "platform/scroll_view.h"
#include "records/infomation.h"
#include "records/stat_player.h"
#include "run/game_controller.h"
#include "run/run_fixture.h"

namespace {

// Drives the score and library screens with real taps and reads back what the named objects
// display. A test usually puts its figures straight into the player's records, then opens a
// screen, so it checks how the records turn into widgets without playing a run first.
class MenuScreens : public RunFixture {
 protected:
  StatPlayer& P() { return *Comp<StatPlayer>(); }
  StatGame& R() { return *Comp<StatGame>(); }
  std::string TextOf(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->Get<Text>() ? o->Get<Text>()->Value : "<none>";
  }
  Color ColorOf(const std::string& name) { return Find(name)->Get<Text>()->Col; }
  bool Interactable(const std::string& name) { return Find(name)->Get<Button>()->Interactable; }
  // Level, days, kills, served, satisfied, money, earned, play number, ending.
  void Slot(int s, std::array<int, 9> v) { P().Slots[s - 1] = v; }
  // Dead children are left out because a destroyed figure may still hang in the field's list. The
  // order is that of the children, which tests rely on to match figures with table rows. The
  // pointers go stale once the library is cleaned up, so ask again after closing it.
  std::vector<GameObject*> Figures() {
    std::vector<GameObject*> out;
    for (auto& c : Find("LibraryField")->Children())
      if (c->IsAlive()) out.push_back(c.get());
    return out;
  }
  // The list is indexed by customer Id, not by table row, and 1 marks a customer as met. Writing
  // it at once keeps the store in step with memory.
  void Meet(std::initializer_list<int> ids) {
    for (int id : ids) P().CustomerList[id] = 1;
    P().WriteCustomerList();
  }
};

TEST_F(MenuScreens, EveryMenuButtonOpensItsScreenAndItsBackControlReturns) {
  struct Case {
    const char* button;
    const char* screen;
    const char* back;
  };
  // Every pass must start on the menu, so the check that Back returns there also prepares the next
  // case.
  for (const Case& c : {Case{"ButtonHighScore", "HighScore", "HighScoreBack"},
                        Case{"ButtonLibrary", "Library", "LibraryBack"},
                        Case{"ButtonSetting", "Setting", "SettingBack"}}) {
    Tap(c.button);
    EXPECT_TRUE(Visible(c.screen)) << c.button;
    EXPECT_FALSE(Visible("Menu")) << c.button;
    Tap(c.back);
    EXPECT_TRUE(Visible("Menu")) << c.back;
    EXPECT_FALSE(Visible(c.screen)) << c.back;
  }
}

TEST_F(MenuScreens, LinesShowMoneyLevelAndDaysAndOnlyUsedSlotsOpen) {
  Slot(1, {9, 30, 12, 200, 150, 5400000, 6100000, 12, 6});
  Slot(2, {7, 30, 8, 180, 120, 880000, 990000, 3, 5});
  Slot(3, {2, 4, 0, 20, 3, 0, 500, 1, 1});  // no money, but it was played
  Tap("ButtonHighScore");
  const char* money[] = {"5400000", "880000", "0", "0", "0"};
  const char* level[] = {"9", "7", "2", "0", "0"};
  const char* days[] = {"30", "30", "4", "0", "0"};
  // Object names count from 1 while the arrays count from 0. Slot 3 shows money "0" just as the
  // empty slots 4 and 5 do, yet its button must work: money alone cannot decide whether a line is
  // used.
  for (int s = 1; s <= 5; ++s) {
    const std::string n = std::to_string(s);
    EXPECT_EQ(TextOf("TextMaxG" + n), money[s - 1]) << s;
    EXPECT_EQ(TextOf("TextMaxLv" + n), level[s - 1]) << s;
    EXPECT_EQ(TextOf("TextMaxDays" + n), days[s - 1]) << s;
    EXPECT_EQ(Interactable("ScoreButton" + n), s <= 3) << s;
  }
  // An unusable line takes no tap: the details stay closed.
  Tap("ScoreButton4");
  EXPECT_FALSE(Visible("ScoreInfo"));
}

TEST_F(MenuScreens, DetailsShowTheRunsOwnFiguresPlayNumberAndEnding) {
  Slot(1, {9, 30, 12, 200, 150, 5400000, 6100000, 12, 6});
  Slot(2, {7, 28, 8, 180, 120, 880000, 990000, 3, 1});
  Tap("ButtonHighScore");
  Tap("ScoreButton1");
  ASSERT_TRUE(Visible("ScoreInfo"));
  EXPECT_EQ(TextOf("InfoRank"), "1");
  // The last value of a slot picks both the wording and the card: 6 in slot 1 gives the perfect
  // clear with the win card, 1 in slot 2 gives game over with the arrest card.
  EXPECT_EQ(TextOf("InfoResult"), "パーフェクトクリア");
  EXPECT_EQ(Find("ScoreEndCard")->Get<Image>()->Sprite, "Endcard/win");
  EXPECT_EQ(TextOf("InfoPlayCount"), "12");
  EXPECT_EQ(TextOf("InfoG"), "5400000");
  EXPECT_EQ(TextOf("InfoGetG"), "6100000");
  EXPECT_EQ(TextOf("InfoLv"), "9");
  EXPECT_EQ(TextOf("InfoDays"), "30");
  EXPECT_EQ(TextOf("InfoCustomerNumber"), "200");
  EXPECT_EQ(TextOf("InfoVictory"), "150");
  EXPECT_EQ(TextOf("InfoKill"), "12");
  Tap("ScoreInfoClose");
  EXPECT_FALSE(Visible("ScoreInfo"));
  Tap("ScoreButton2");
  EXPECT_EQ(TextOf("InfoRank"), "2");
  EXPECT_EQ(TextOf("InfoPlayCount"), "3");
  EXPECT_EQ(TextOf("InfoResult"), "ゲームオーバー");
  EXPECT_EQ(Find("ScoreEndCard")->Get<Image>()->Sprite, "Endcard/arrest");
  // A number beyond the table keeps the labels and shows no card.
  P().OpenScoreInfo(6);
  // The "2" is left over from the tap on the second line; rank 6 must not overwrite it.
  EXPECT_EQ(TextOf("InfoRank"), "2");
  EXPECT_FALSE(Find("ScoreEndCard")->Get<Image>()->Visible);
}

TEST_F(MenuScreens, ARunWorseThanAllFiveStaysOutAndTheTableIsWrittenAgain) {
  // Ends a run the short way: counts the play, fills the run's results and returns the rank, 1 to
  // 5, or 0 when the run stays out of the table.
  auto finish = [&](int g, int days) {
    P().TotalCountPlay += 1;
    P().MaxG = g;
    P().MaxDays = days;
    P().MaxLv = 4;
    return P().CheckHighScore();
  };
  // Falling amounts fill all five places in order, which leaves 100 in the fifth. The run with 50
  // that follows therefore has no place to take.
  for (int g : {500, 400, 300, 200, 100}) ASSERT_GT(finish(g, 30), 0);
  const auto before = P().Slots;
  Store& st = game->Svc().store;
  st.SetInt("MaxG5", 999);  // a stale value: the next write puts the table back
  EXPECT_EQ(finish(50, 30), 0);
  EXPECT_EQ(P().RankInNumber, 0);
  EXPECT_EQ(P().Slots, before);
  EXPECT_EQ(st.GetInt("MaxG5"), 100);
  // Five ranked runs and one unranked make 6: the play count is stored even when the table does
  // not change.
  EXPECT_EQ(st.GetInt("TotalCountPlay"), 6);
  Tap("ButtonHighScore");
  EXPECT_EQ(TextOf("TextMaxG5"), "100");
  P().ScoreGlow();  // nothing ranked: nothing glows
  for (int s = 1; s <= 5; ++s)
    EXPECT_FALSE(Find("Score" + std::to_string(s))->Get<Shadow>()->Enabled()) << s;
}

TEST_F(MenuScreens, TheLineJustRankedGlowsUntilTheTableOpensAgain) {
  // A finished run that ranks second, as the end of a run stores it.
  Slot(1, {9, 30, 12, 200, 150, 5400000, 6100000, 1, 6});
  P().TotalCountPlay = 2;
  P().MaxG = 100000;
  P().MaxDays = 30;
  P().MaxLv = 5;
  // 100000 lies below the 5400000 of slot 1 and above the empty slots, hence rank 2.
  ASSERT_EQ(P().CheckHighScore(), 2);
  // The rank-in pop-up's way to the table.
  Comp<GameController>()->GoMenu();
  P().GoHighScore();
  // The glow has to be started after the table is opened, because opening it puts the glow out, as
  // the end of this test shows.
  P().ScoreGlow();
  // The glow needs some time to run before its alpha can be seen above zero.
  Seconds(0.3);
  auto* line = Find("Score2");
  EXPECT_TRUE(line->Get<Shadow>()->Enabled());
  EXPECT_GT(line->Get<Shadow>()->Col.a, 0.f);
  EXPECT_FALSE(Find("Score1")->Get<Shadow>()->Enabled());
  EXPECT_EQ(TextOf("TextMaxG2"), "100000");
  // Opened again from the menu, no line glows and the label is gold again.
  Tap("HighScoreBack");
  Tap("ButtonHighScore");
  EXPECT_FALSE(line->Get<Shadow>()->Enabled());
  EXPECT_EQ(line->Get<Text>()->Col, Comp<GameController>()->look.GYellow);
}

TEST_F(MenuScreens, ALibraryWithNothingMetShowsOnlyQuestionMarks) {
  Tap("ButtonLibrary");
  // Row 0 of the table is the header, so the number of customers is one less than the number of
  // rows.
  const int total = R().CustomerAllData.Rows() - 1;
  auto figures = Figures();
  ASSERT_EQ(static_cast<int>(figures.size()), total);
  for (GameObject* f : figures) {
    // Only a met customer's figure carries a StatCustomer, so its absence is how the tests
    // recognise an unmet one.
    EXPECT_EQ(f->Get<StatCustomer>(), nullptr);
    EXPECT_EQ(f->Get<Image>()->Sprite, "UI/hatena");
    EXPECT_EQ(f->Tag, "Customer");
  }
  EXPECT_EQ(TextOf("LibCompleteNumber"), "0/" + std::to_string(total));
}

TEST_F(MenuScreens, MetCustomersShowInTableOrderInTheirExactCoreColour) {
  Meet({6, 12, 20});
  Tap("ButtonLibrary");
  const CsvGrid& t = R().CustomerAllData;
  auto figures = Figures();
  ASSERT_EQ(static_cast<int>(figures.size()), t.Rows() - 1);
  int met = 0;
  // Unmet customers keep their place as question marks, so table row r is always figure r - 1: row
  // 1 is figures[0].
  for (int r = 1; r < t.Rows(); ++r) {
    GameObject* f = figures[r - 1];
    auto* rec = f->Get<StatCustomer>();
    const int id = std::stoi(t.At(r, 0));
    ASSERT_EQ(rec != nullptr, id == 6 || id == 12 || id == 20) << "row " << r;
    if (!rec) continue;
    ++met;
    EXPECT_EQ(rec->Id, id);
    if (rec->Rarerity != "R") {  // a rare figure pulses around its colour
      EXPECT_EQ(f->Get<Image>()->Col, ColorGetter::ToColor(t.At(r, 7))) << id;
    }
    EXPECT_TRUE(f->Get<Button>()->Interactable);
  }
  EXPECT_EQ(met, 3);
  EXPECT_EQ(TextOf("LibCompleteNumber"), "3/" + std::to_string(t.Rows() - 1));
}

TEST_F(MenuScreens, AllOpenShowsEveryFigureAndOpeningTwiceAddsASecondSet) {
  P().LibraryAllOpen();
  Tap("ButtonLibrary");
  const int total = R().CustomerAllData.Rows() - 1;
  EXPECT_EQ(TextOf("LibCompleteNumber"), std::to_string(total) + "/" + std::to_string(total));
  for (GameObject* f : Figures()) EXPECT_NE(f->Get<StatCustomer>(), nullptr);
  // Calling GoLibrary directly while the library is already open skips the clean-up that leaving
  // through the menu does, so the second set is added to the first.
  P().GoLibrary();
  game->RunFrames(1);
  EXPECT_EQ(static_cast<int>(Figures().size()), 2 * total);
  // The menu's clean-up takes every figure away.
  Tap("LibraryBack");
  game->RunFrames(1);
  EXPECT_TRUE(Figures().empty());
  EXPECT_TRUE(S().FindAllWithTag("Customer").empty());
}

TEST_F(MenuScreens, InformationWindowShowsTheTableRowAsThePlayerReadsIt) {
  StatGame& run = R();
  // Row of Id 12 ("SUS"), of Id 20 (DisLv 10) and one text with a single "／".
  auto rowOf = [&](int id) {
    // Finds a row by the Id in column 0, since Ids do not follow row numbers. An unknown Id yields
    // 0, the header row, so callers must pass an Id that exists.
    for (int r = 1; r < run.CustomerAllData.Rows(); ++r)
      if (run.CustomerAllData.At(r, 0) == std::to_string(id)) return r;
    return 0;
  };
  // The text is replaced before the window opens on this customer; the single separator must come
  // out as one line break.
  run.CustomerAllData.Set(rowOf(20), 18, "ひとつめ／ふたつめ");
  Tap("ButtonLibrary");
  const GameController& g = *Comp<GameController>();
  struct Case {
    int id;
    const char* rare;
    Color rareColor;
    const char* disLv;
  };
  // The expected level is what the window displays, not always the raw cell: Id 20 has 10 in the
  // table and reads "9". The four cases cover the three rarities, each with its own colour.
  for (const Case& c : {Case{12, "UC", g.look.GSilver, "8"}, Case{20, "UC", g.look.GSilver, "9"},
                        Case{11, "R", g.look.GYellow, "3"}, Case{5, "C", g.look.GCopper, "4"}}) {
    P().Infomation(c.id);
    EXPECT_TRUE(Visible("InfoWindow"));
    EXPECT_EQ(TextOf("LibRare"), c.rare) << c.id;
    EXPECT_EQ(ColorOf("LibRare"), c.rareColor) << c.id;
    EXPECT_EQ(TextOf("LibDisLv"), c.disLv) << c.id;
    const int r = rowOf(c.id);
    EXPECT_EQ(TextOf("LibName"), run.CustomerAllData.At(r, 1));
    // Column 7 colours both the portrait and the drop picture, while column 2 names the sprite for
    // the coloured layer as well as for the base under it.
    const Color core = ColorGetter::ToColor(run.CustomerAllData.At(r, 7));
    EXPECT_EQ(Find("LibImage")->Get<Image>()->Col, core);
    EXPECT_EQ(Find("LibImage")->Get<Image>()->Sprite,
              "CustomerColor/" + run.CustomerAllData.At(r, 2));
    EXPECT_EQ(Find("LibImageBase")->Get<Image>()->Sprite,
              "CustomerBase/" + run.CustomerAllData.At(r, 2));
    EXPECT_EQ(Find("LibDropImage")->Get<Image>()->Col, core);
    EXPECT_EQ(Find("LibMeatImage")->Get<Image>()->Sprite, "Item/" + run.CustomerAllData.At(r, 15));
  }
  EXPECT_EQ(ColorOf("LibDropSus"), g.look.SusGreen);
  EXPECT_EQ(ColorOf("LibDropG"), g.look.GYellow);
  EXPECT_EQ(ColorOf("LibSaveSus"), g.look.ExpBlue);
  P().Infomation(20);
  EXPECT_EQ(TextOf("LibText"), "ひとつめ\nふたつめ");
  P().Infomation(5);
  EXPECT_EQ(TextOf("LibText"), "ざんぎょう がえり の\nおとうさん。\nねむそう で おいしそう。");
  // An Id not in the table shows the first customer.
  P().Infomation(999);
  EXPECT_EQ(TextOf("LibName"), run.CustomerAllData.At(1, 1));
}

TEST_F(MenuScreens, TappingAFigureOpensItWithItsSoundAndItGlowsUntilClosed) {
  Meet({5});
  Tap("ButtonLibrary");
  // Only Id 5 is met, so the test counts on that customer being the first row of the table;
  // otherwise the tap would hit a question mark.
  GameObject* figure = Figures()[0];
  const Color core = figure->Get<Image>()->Col;
  // The count taken before the tap is also the index of the first new sound: with 4 sounds so far,
  // the tap's own is History()[4]. The size is asserted first, since that index would otherwise
  // lie past the end.
  const size_t sounds = game->Svc().audio.History().size();
  game->Tap(figure->WorldRect().center);
  Seconds(0.2);
  ASSERT_TRUE(Visible("InfoWindow"));
  EXPECT_EQ(TextOf("LibName"), "サラリーマン");
  ASSERT_GT(game->Svc().audio.History().size(), sounds);
  EXPECT_EQ(game->Svc().audio.History()[sounds].clip, "SETapButtonHigh1");
  EXPECT_TRUE(figure->Get<Infomation>()->Glowing());
  EXPECT_TRUE(figure->Get<Shadow>()->Enabled());
  EXPECT_NE(figure->Get<Image>()->Col, core);
  Tap("InfoWindowClose");
  Seconds(0.5);
  EXPECT_FALSE(Visible("InfoWindow"));
  EXPECT_FALSE(figure->Get<Shadow>()->Enabled());
  EXPECT_EQ(figure->Get<Image>()->Col, core) << "the figure keeps pulsing after its window closed";
}

TEST_F(MenuScreens, TheLibraryScrollsByWheelAndDragAndStopsAtBothEnds) {
  P().LibraryAllOpen();
  Tap("ButtonLibrary");
  auto* view = Find("LibraryView")->Get<ScrollView>();
  const Bounds box = Find("LibraryView")->WorldRect();
  auto figures = Figures();
  GameObject* first = figures.front();
  GameObject* last = figures.back();
  // Without anything to scroll, the top and the end would be the same offset and the checks below
  // would mean nothing.
  ASSERT_GT(view->MaxOffset(), 0.f) << "the whole table fits; nothing to scroll";
  EXPECT_EQ(first->Rect.LocalScale.x, 1.f);
  EXPECT_EQ(last->Rect.LocalScale.x, 0.f) << "a figure below the view is drawn over the bar";
  // A wheel turn outside the view does nothing.
  game->Scroll({0, 600}, 0, -3);
  game->RunFrames(1);
  EXPECT_EQ(view->Offset, 0.f);
  // Forty single steps are meant to be more than the table needs; the surplus must be held at
  // MaxOffset.
  for (int i = 0; i < 40; ++i) {
    game->Scroll(box.center, 0, -1);
    game->RunFrames(1);
  }
  EXPECT_FLOAT_EQ(view->Offset, view->MaxOffset());
  EXPECT_EQ(last->Rect.LocalScale.x, 1.f);
  EXPECT_EQ(first->Rect.LocalScale.x, 0.f);
  // The last figure sits wholly inside the view at the bottom.
  const Bounds lastBox = last->WorldRect();
  // Compares bottom edges, with y growing upwards; half a unit is allowed for rounding.
  EXPECT_GE(lastBox.center.y - lastBox.size.y / 2, box.center.y - box.size.y / 2 - 0.5f);
  // Dragging down brings the top back, and no further than the top.
  game->Scroll(box.center, -5000);
  game->RunFrames(1);
  EXPECT_EQ(view->Offset, 0.f);
  // Back from the menu, the library opens at its top.
  game->Scroll(box.center, 300);
  game->RunFrames(1);
  Tap("LibraryBack");
  Tap("ButtonLibrary");
  EXPECT_EQ(view->Offset, 0.f);
}

TEST_F(MenuScreens, TheTapThatEndsADragPressesNothing) {
  P().LibraryAllOpen();
  Tap("ButtonLibrary");
  GameObject* figure = Figures()[0];
  // Both taps land on the same point, so the only difference between them is the swallowed one.
  game->SwallowNextTap();
  game->Tap(figure->WorldRect().center);
  game->RunFrames(1);
  EXPECT_FALSE(Visible("InfoWindow"));
  game->Tap(figure->WorldRect().center);
  game->RunFrames(1);
  EXPECT_TRUE(Visible("InfoWindow")) << "only the one tap is dropped";
}

// Runs the same layout test once per screen size; the parameter is width, then height.
class LibraryShapes : public RunFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override { Start(7, GetParam().first, GetParam().second); }
};

TEST_P(LibraryShapes, TheFullLibraryFitsTheScreenAtEveryShape) {
  auto* p = Comp<StatPlayer>();
  p->LibraryAllOpen();
  p->GoLibrary();
  game->RunFrames(2);
  const Vec2 canvas = game->CanvasSize();
  LayoutCheckOptions o;
  // Only the library is looked at; figures scrolled out of view are shrunk to nothing.
  o.skip = [](const GameObject& g) {
    // Returning true leaves an object out of the check. The library's root is named separately
    // because the descendant test is for the objects below it.
    if (!g.IsDescendantOf(*g.GetScene().Find("Library")) && g.Name != "Library") return true;
    return g.WorldRect().size.x == 0;  // scrolled out of view: nothing is drawn
  };
  // Problems are gathered into one text so that a failure lists them all at once, with their
  // paths.
  std::string all;
  for (auto& problem : CheckLayout(*game, canvas, o))
    all += problem.path + ": " + problem.what + "\n";
  EXPECT_TRUE(all.empty()) << all;
  // Every figure in view lies inside the view, left to right and between the bars.
  const Bounds view = S().Find("LibraryView")->WorldRect();
  int shown = 0;
  for (auto& f : S().Find("LibraryField")->Children()) {
    if (f->Rect.LocalScale.x == 0) continue;
    ++shown;
    const Bounds b = f->WorldRect();
    // Measures from x = 0, so it assumes the view is centred there: in a view 1000 wide, a
    // figure's outer edge may reach 500.5.
    EXPECT_LE(std::fabs(b.center.x) + b.size.x / 2, view.size.x / 2 + 0.5f);
    EXPECT_LE(b.center.y + b.size.y / 2, canvas.y / 2);
  }
  // Guards the loop above, which would pass without checking anything if every figure were shrunk
  // away.
  EXPECT_GE(shown, 20);
}

// Height to width runs from about 1.33 (1536 x 2048) through 1.78 to 2.17 (1080 x 2340), so both a
// squat and a very tall screen are covered.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, LibraryShapes,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340},
                                           std::pair{1536, 2048}));

}  // namespace
