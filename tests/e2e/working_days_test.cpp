// Several working days through the scene, driven one step at a time: the test
// writes commands into the game's input and reads `state` and `query` back, as
// a player looking at the screen would. Each day one serving, then a customer
// and an ingredient taken (the customer killed into meat) and one ingredient
// thrown away; in the middle the run is saved, left and resumed, and the day
// played again must be the day that was left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "design/lv_design_controller.h"
#include "e2e/e2e_support.h"
#include "e2e/pipe_player.h"
#include "e2e/png_image.h"
#include "platform/numeric.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int kDays = 5;
constexpr int kSaveDay = 3;

// The game behind a pipe, as the shared player drives it.
class Driver : public PipePlayer {
 public:
  using PipePlayer::PipePlayer;

  // The serving choice is open and the day's customers have landed: the count of
  // customers stays the same for a second.
  json DayReady() {
    WaitFor([&] { return Interactable("Button4Items1"); }, 15, "the serving choice");
    size_t last = 0;
    int same = 0;
    for (int poll = 0; poll < 40; ++poll) {
      json st = State();
      size_t n = FieldWith(st, "Customer").size();
      same = n > 0 && n == last ? same + 1 : 0;
      last = n;
      if (same >= 4) return st;
      Do("frames 15");
    }
    throw std::runtime_error("day " + std::to_string(day) + ": the customers never settled");
  }
};

// The hand slot that satisfies the most of the customers, by the rule book.
int BestSlot(const json& st) {
  LvDesignController rules;
  int best = 0, bestCount = -1;
  for (int k = 1; k <= 4; ++k) {
    ItemRecord rec = Record(st["run"]["Item" + std::to_string(k)]);
    if (rec.IsNone()) continue;
    int count = 0;
    for (const auto& g : FieldWith(st, "Customer")) {
      const auto& c = g["record"];
      int rate = rules.ColorCondition(rec.Col(), c["Color"].get<std::string>());
      if (rules.VictoryCondition(numeric::ParseInt(rec.Power()), c["Hp"].get<int>(), rate) >= 0)
        ++count;
    }
    if (count > bestCount) {
      best = k;
      bestCount = count;
    }
  }
  return best;
}

// A customer as the save keeps it: its kind and its colour. (A resumed day
// rebuilds its customers from the table, so their varied numbers are not kept.)
using Guest = std::pair<int, std::string>;
std::vector<Guest> Guests(const json& st) {
  std::vector<Guest> out;
  for (const auto& g : FieldWith(st, "Customer")) {
    const auto& c = g["record"];
    out.emplace_back(c["Id"].get<int>(), c["Color"].get<std::string>());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> HandNames(const json& run, int last) {
  std::vector<std::string> names;
  for (int k = 1; k <= last; ++k) {
    ItemRecord r = Record(run["Item" + std::to_string(k)]);
    if (!r.IsNone()) names.push_back(r.Name());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void PlayDays(Driver& d, const std::filesystem::path& dir) {
  d.Press("ButtonStart");
  // A fresh store: the opening first, skipped to its short form and read through.
  for (const char* c :
       {"ButtonTrueSkip", "StorySkipButton", "StoryNextButton", "StorySkipButton", "EndButton0"})
    d.Press(c);
  int selectionDays = 0;
  for (int day = 1; day <= kDays; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    d.day = day;
    json st = d.DayReady();
    ASSERT_EQ(st["run"]["StatDays"], day);

    if (day == kSaveDay) {
      d.Press("ButtonSave");
      d.Press("PopupSaveOK");
      d.Do("until ButtonStart interactable");
      EXPECT_EQ(d.State()["player"]["ExistSave"], 1);
      d.Press("ButtonStart");
      d.Do("until PopupLoadOK interactable");
      d.Do("shot resume_question.png");
      d.Press("PopupLoadOK");
      json resumed = d.DayReady();
      // The same day again: counters, hand and the very same customers.
      for (const char* f : {"StatDays", "StatG", "StatSus", "StatLv", "StatExp"})
        EXPECT_EQ(resumed["run"][f], st["run"][f]) << f;
      for (const char* f : {"Item1", "Item2", "Item3", "Item4"})
        EXPECT_EQ(resumed["run"][f], st["run"][f]) << f;
      EXPECT_EQ(Guests(resumed), Guests(st));
      EXPECT_EQ(resumed["player"]["ExistSave"], 0) << "a resume uses the save up";
      st = resumed;
    }

    d.Press("Button4Items" + std::to_string(BestSlot(st)));
    d.Press("PopupResultGOK", 15);
    d.Do("frames 2");
    if (d.Visible("PopupLvUp")) {
      d.Press("LvUpOKButton");
      d.Do("frames 2");
    }
    if (d.Visible("PopupGetItem")) {
      // Nobody was satisfied: one ingredient picked up fills the served slot.
      EXPECT_EQ(HandNames(d.State()["run"], 4).size(), 4u);
      d.Press("PopupGetItemOK");
      continue;
    }

    // The selection: the first customer on offer and the last ingredient.
    d.WaitFor([&] { return d.Ask("query #Top0")["exists"].get<bool>(); }, 5, "the offer");
    json offer = d.State();
    auto tops = FieldWith(offer, "Top");
    auto items = FieldWith(offer, "Item");
    ASSERT_FALSE(tops.empty());
    ASSERT_EQ(items.size(), tops.size()) << "every customer on offer drops an ingredient";
    const json customer = tops.front(), ingredient = items.back();
    d.Press("#" + customer["tag"].get<std::string>());
    d.Press("#" + ingredient["tag"].get<std::string>());
    d.Do("until SelectButtonOK interactable");
    if (selectionDays == 0) d.Do("shot select.png");
    d.Press("SelectButtonOK");
    d.Do("wait 0.8");
    if (selectionDays == 0) d.Do("shot kill.png");
    // A customer carrying a karma save asks to confirm it first.
    d.WaitFor([&] { return d.Interactable("SaveSusOKButton") || d.Interactable("Button6Items6"); },
              10, "the karma save or the six-slot panel");
    if (d.Interactable("SaveSusOKButton")) d.Press("SaveSusOKButton");
    d.Do("until Button6Items6 interactable 10");

    // The customer became its meat, the ingredient came along, and the kill
    // opened the customer in the library.
    json six = d.State();
    const json& meat = customer["record"]["DropMeat"];
    const ItemRecord item5 = Record(six["run"]["Item5"]), item6 = Record(six["run"]["Item6"]);
    EXPECT_EQ(item5.Name(), meat[0].get<std::string>());
    EXPECT_EQ(item5.Power(), meat[2].get<std::string>());
    EXPECT_EQ(item6.Name(), ingredient["record"]["Name"].get<std::string>());
    EXPECT_EQ(item6.Power(), std::to_string(ingredient["record"]["Power"].get<int>()));
    const int id = customer["record"]["Id"].get<int>();
    const auto& list = six["player"]["CustomerList"];
    ASSERT_LT(id, static_cast<int>(list.size()));
    EXPECT_EQ(list[id], 1);
    if (selectionDays == 0) d.Do("shot dispose.png");

    // Throw away the first held ingredient: both new ones go into the hand.
    int thrown = 0;
    for (int k = 1; k <= 4 && !thrown; ++k)
      if (!Record(six["run"]["Item" + std::to_string(k)]).IsNone()) thrown = k;
    ASSERT_GT(thrown, 0);
    std::vector<std::string> expected = HandNames(six["run"], 6);
    expected.erase(std::find(expected.begin(), expected.end(),
                             Record(six["run"]["Item" + std::to_string(thrown)]).Name()));
    d.Press("Button6Items" + std::to_string(thrown));
    d.Press("PopupDisposeItemOK");
    d.Do("frames 2");
    json after = d.State();
    EXPECT_EQ(HandNames(after["run"], 4), expected);
    EXPECT_TRUE(Record(after["run"]["Item5"]).IsNone());
    EXPECT_TRUE(Record(after["run"]["Item6"]).IsNone());
    ++selectionDays;
  }
  // Nobody satisfied on most days would leave the selection untried.
  EXPECT_GE(selectionDays, 2);
  // A fresh store: the three serving tutorials, the first selection and the
  // first disposal at least.
  EXPECT_GE(d.tutorials, 5);
  for (const char* shot : {"select.png", "kill.png", "dispose.png", "resume_question.png"}) {
    PngImage img = ReadPng(dir / shot);
    EXPECT_TRUE(img.Ok()) << img.error;
  }
}

TEST(WorkingDaysEndToEnd, SelectionKillDisposalAndResumeThroughTheScene) {
  PlayOverPipe<Driver>("working_days", 5, PlayDays);
}

}  // namespace
}  // namespace e2e
