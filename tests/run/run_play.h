#pragma once
// Playing a run by hand on top of the run fixture: a returning player (every
// first-time tutorial seen), customers placed on the field with chosen numbers,
// a chosen hand, taps on objects that share a name, and waits on game time.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/color_getter.h"
#include "platform/numeric.h"
#include "platform/particles.h"
#include "run/run_access.h"
#include "run/run_fixture.h"

// Two colours whose colour rate is exactly 100 (the burger then satisfies a
// customer exactly when its power reaches the customer's HP).
inline constexpr const char* kBurgerColor = "#000000";
inline constexpr const char* kCustomerColor = "#313131";

struct NewCustomer {
  int hp = 100;
  int dropG = 1;
  int saveSus = 0;
  std::string name = "おきゃく";
  int id = -1;  // -1: the first customer of the table
  ItemRecord meat{"ミート", "NikuTyuu", "7", "", "0"};
  ItemRecord drop{"トマト", "Tomato", "4", "", "1"};
  std::string rare = "C";  // "R" pulses
};

class RunPlay : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    SeenTutorials();
  }

  // A fresh game on a store file, so that a later launch finds what was saved.
  void StartOnStore(const std::filesystem::path& file, uint64_t seed = 7) {
    Start(seed, 720, 1280, file);
  }

  GameController& G() { return *Comp<GameController>(); }
  StatGame& St() { return *Comp<StatGame>(); }
  StatPlayer& P() { return *Comp<StatPlayer>(); }
  LvDesignController& Lv() { return *Comp<LvDesignController>(); }
  StatGameController& Hud() { return *Comp<StatGameController>(); }
  double Now() { return game->Svc().clock.Time; }
  const std::vector<Audio::Played>& Sounds() { return game->Svc().audio.History(); }

  void SeenTutorials() {
    StatPlayer& p = P();
    for (int* f : {&p.FlagStoryOP, &p.FlagTutorialFirstFeed, &p.FlagTutorialSecondFeed,
                   &p.FlagTutorialThirdFeed, &p.FlagTutorialFirstSelect, &p.FlagTutorialFirstRare,
                   &p.FlagTutorialFirstSaveSus, &p.FlagTutorialFirstDispose,
                   &p.FlagTutorialFirstHolyday, &p.FlagTutorialFirstLvup})
      *f = 1;
    p.SaveFlag();
  }

  // Reads the open tutorial to its end as a player does (each line finished
  // with a tap on the window, then the next) and closes it.
  void CloseTutorial() {
    ASSERT_TRUE(Visible("TutorialAll")) << "no tutorial is open";
    ASSERT_TRUE(WaitFor([&] { return Visible("TutorialSkipButton"); }, 5)) << "no window";
    for (int taps = 0; !Visible("TutorialEndButton"); ++taps) {
      ASSERT_LT(taps, 20) << "the tutorial never reaches its end";
      TapName(Visible("TutorialSkipButton") ? "TutorialSkipButton" : "TutorialNextButton");
    }
    TapName("TutorialEndButton");
    ASSERT_FALSE(Visible("TutorialAll"));
  }

  // Runs frames until `pred` holds; false after `limit` seconds of game time.
  bool WaitFor(const std::function<bool()>& pred, double limit = 10) {
    const double end = Now() + limit;
    while (!pred()) {
      if (Now() > end) return false;
      game->RunFrames(1);
    }
    return true;
  }

  // A tap as a player makes it: once input is on again (the counting
  // animations switch it off while they count).
  void TapObject(GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(WaitFor([&] { return game->InputEnabled(); }, 5)) << "input stays off";
    game->Tap(o->WorldRect().center);
    game->RunFrames(1);
  }
  void TapName(const std::string& name) { TapObject(Find(name)); }
  void TapTag(const std::string& tag) { TapObject(S().FindWithTag(tag)); }

  // Menu -> start: the first working day, with every customer of the day in.
  void StartRun() {
    TapName("ButtonStart");
    Seconds(0.1 * Lv().CustomerNum + 0.5);
    ASSERT_TRUE(Visible("Button4Items"));
  }

  // The field emptied of the day's own customers, for customers of our own.
  void ClearField() {
    for (GameObject* o : S().FindAllWithTag("Customer")) S().Destroy(o);
    game->RunFrames(1);
  }

  // The first data row of the customer table, read by its header.
  std::string TableCell(int row, const std::string& column) {
    const CsvGrid& t = St().CustomerAllData;
    for (int j = 0; j < t.Cols(); ++j)
      if (t.At(0, j) == column) return t.At(row, j);
    ADD_FAILURE() << "customer table has no column " << column;
    return "";
  }
  std::string LevelCell(int level, const std::string& column) {
    const CsvGrid& t = St().LvDesignData;
    for (int j = 0; j < t.Cols(); ++j)
      if (t.At(0, j) == column) return t.At(level, j);
    ADD_FAILURE() << "level table has no column " << column;
    return "";
  }
  int FirstCustomerId() { return numeric::ParseInt(TableCell(1, "Id")); }

  GameObject* Place(const NewCustomer& c, const std::string& color = kCustomerColor) {
    int id = c.id < 0 ? FirstCustomerId() : c.id;
    GameObject* o = Comp<CustomerController>()->MakeCustomer(id, c.name, TableCell(1, "Image"),
                                                             c.hp, color, color, c.dropG, c.drop,
                                                             c.meat, c.saveSus, c.rare, 1, 16, 0);
    EXPECT_NE(o, nullptr);
    return o;
  }

  // Hand slot n, redrawn on its button.
  void SetHand(int n, ItemRecord r) {
    *St().Slot(n) = std::move(r);
    Hud().DrawItem4();
  }
  static ItemRecord Burger(int power, const std::string& sus = "0") {
    return {"テストバーガー", "NikuSyou", std::to_string(power), kBurgerColor, sus};
  }

  // Taps hand slot n and waits for the result pop-up.
  void Serve(int n) {
    TapName("Button4Items" + std::to_string(n));
    ASSERT_TRUE(WaitFor([&] { return Visible("PopupResultG"); }, 8)) << "no result";
  }
  void CloseResult() { TapName("PopupResultGOK"); }

  // A working day whose field holds exactly these customers, served with a
  // burger of `power` from hand slot 1, up to the offer of the selection.
  void ReachSelection(const std::vector<NewCustomer>& customers, int power = 100) {
    StartRun();
    ClearField();
    for (const NewCustomer& c : customers) Place(c);
    SetHand(1, Burger(power));
    Serve(1);
    CloseResult();
    ASSERT_FALSE(Visible("PopupLvUp")) << "a level-up got in the way";
  }

  // The tag of selection slot n's picture: what the slot holds.
  std::string SlotTag(int n) { return Find("SelectItemImage" + std::to_string(n))->Tag; }
  std::string Label(const std::string& name) {
    GameObject* o = Find(name);
    auto* t = o ? o->Get<Text>() : nullptr;
    return t ? t->Value : "<no label " + name + ">";
  }
  Color LabelColor(const std::string& name) { return Find(name)->Get<Text>()->Col; }
  bool Interactable(const std::string& name) { return Find(name)->Get<Button>()->Interactable; }
  // Hand buttons the player could press now.
  int PressableHandButtons() {
    int n = 0;
    for (int k = 1; k <= 4; ++k)
      if (Interactable("Button4Items" + std::to_string(k))) ++n;
    return n;
  }
  int Played(const std::string& clip, size_t from = 0) {
    int n = 0;
    for (size_t i = from; i < Sounds().size(); ++i)
      if (Sounds()[i].clip == clip) ++n;
    return n;
  }
};

inline bool SameColor(Color a, Color b, float eps = 1e-4f) {
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
         std::fabs(a.a - b.a) < eps;
}
