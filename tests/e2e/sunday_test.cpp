// The first Sunday of a run, played through the scene: six working days, then
// the place choice; each place visited, its greeting read to the end and left
// again with nothing changed; the church's money blessing taken; and the Monday
// after, with the blessing still in force. Screenshots of the choice and of every
// place with its line typed out land in the test's folder.
#include <gtest/gtest.h>

#include <stdexcept>

#include "e2e/e2e_support.h"
#include "e2e/pipe_player.h"
#include "e2e/png_image.h"
#include "platform/numeric.h"

namespace e2e {
namespace {

using nlohmann::json;

class Player : public PipePlayer {
 public:
  using PipePlayer::PipePlayer;

  // One working day: the strongest ingredient served, a customer and an
  // ingredient taken, the weakest of the six thrown away.
  void WorkingDay() {
    WaitReady("Button4Items1", 15);
    Do("wait 2.5");  // the day's customers land
    CloseTutorial();
    const json run = Run();
    Press("Button4Items" + std::to_string(Strongest(run, 4)));
    Press("PopupResultGOK", 15);
    Do("frames 2");
    if (Visible("PopupLvUp")) {
      Press("LvUpOKButton");
      Do("frames 2");
    }
    if (Visible("PopupGetItem")) {
      Press("PopupGetItemOK");
      return;
    }
    Do("until #Top0 visible 5");
    CloseTutorial();
    const json offer = State();
    const auto tops = FieldWith(offer, "Top");
    const auto items = FieldWith(offer, "Item");
    if (tops.empty() || items.empty()) throw std::runtime_error("nothing on offer");
    Press("#" + tops.front()["tag"].get<std::string>());
    Press("#" + items.front()["tag"].get<std::string>());
    Press("SelectButtonOK");
    for (int poll = 0; poll < 100 && !Interactable("Button6Items6"); ++poll) {
      CloseTutorial();
      if (Interactable("SaveSusOKButton")) Press("SaveSusOKButton");
      Do("frames 6");
    }
    WaitReady("Button6Items6");
    Press("Button6Items" + std::to_string(Weakest(Run())));
    Press("PopupDisposeItemOK");
  }

 private:
  static int Power(const json& run, int k) {
    ItemRecord r = Record(run["Item" + std::to_string(k)]);
    return r.IsNone() ? -1 : numeric::ParseInt(r.Power());
  }
  static int Strongest(const json& run, int slots) {
    int best = 1;
    for (int k = 2; k <= slots; ++k)
      if (Power(run, k) > Power(run, best)) best = k;
    return best;
  }
  static int Weakest(const json& run) {
    int worst = 0;
    for (int k = 1; k <= 6; ++k)
      if (Power(run, k) >= 0 && (worst == 0 || Power(run, k) < Power(run, worst))) worst = k;
    return worst;
  }
};

struct Place {
  const char* button;
  const char* panel;
  const char* name;
  const char* greeting;
  const char* shot;
};
const Place kPlaces[] = {
    {"ButtonPolice", "ActButtonPolice", "こうばん", "なんの よう かね。\nいそがしいんだが…",
     "sunday_police.png"},
    {"ButtonChurch", "ActButtonChurch", "きょうかい", "ようこそ。\nともに いのりましょう",
     "sunday_church.png"},
    {"ButtonHome", "ActButtonHome", "ホーム", "しこみでも しようか。", "sunday_home.png"},
    {"ButtonMarket", "ActButtonMarket", "やみいち", "らっしゃい…。\nいま あるのは これだけだ。",
     "sunday_market.png"},
};

// What a visit without an offer must not touch.
json Holdings(const json& run) {
  json h;
  for (const char* f : {"StatG", "StatSus", "ModifyG", "ModifySus", "Item1", "Item2", "Item3",
                        "Item4", "Item5", "Item6"})
    h[f] = run[f];
  return h;
}

void PlayFirstSunday(Player& d, const std::filesystem::path& dir) {
  d.Press("ButtonStart");
  // A fresh store: the opening first, skipped to its short form and read through.
  for (const char* c :
       {"ButtonTrueSkip", "StorySkipButton", "StoryNextButton", "StorySkipButton", "EndButton0"})
    d.Press(c);
  for (d.day = 1; d.day <= 6; ++d.day) d.WorkingDay();

  d.day = 7;
  d.Do("until PopupSelectAction visible 15");
  // The first Sunday's tutorial explains the places first.
  d.WaitReady("ButtonPolice", 10);
  d.Do("shot sunday_choice.png");
  const json sunday = d.Run();
  ASSERT_EQ(sunday["StatDays"], 7);
  EXPECT_GE(sunday["PoliceCost1"].get<int>(), 1);
  EXPECT_GE(sunday["PoliceCost2"].get<int>(), 5);
  EXPECT_EQ(sunday["ModifyG"], 0);
  EXPECT_EQ(d.Text("MessageText"), "どこ に でかけますか？");
  const json before = Holdings(sunday);

  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.button);
    d.Press(p.button);
    d.Do("until PopupActionSkipTapBlock hidden 5");
    EXPECT_TRUE(d.Visible(p.panel));
    EXPECT_EQ(d.Text("ActPlaceText"), p.name);
    EXPECT_EQ(d.Text("ActMessageText"), p.greeting);
    d.Do(std::string("shot ") + p.shot);
    if (std::string(p.button) == "ButtonMarket") {
      // The hand can be looked at before buying.
      d.Press("HandButton");
      d.Do("shot sunday_market_hand.png");
      d.Press("HandClose");
    }
    d.Press("ButtonActionBack");
    d.Do("until PopupSelectAction visible 5");
    EXPECT_EQ(Holdings(d.Run()), before) << "a visit alone changes nothing";
  }

  // The church's money blessing.
  d.Press("ButtonChurch");
  d.Do("until PopupActionSkipTapBlock hidden 5");
  d.Press("ActButtonChurch2");
  d.Do("until PopupActionSkipTapBlock hidden 5");
  EXPECT_EQ(d.Text("ActMessageText"), "あなたの うりあげ が\nふえます ように…");
  EXPECT_FALSE(d.Visible("ButtonActionBack"));
  EXPECT_TRUE(d.Visible("ModifyYaG"));
  d.Do("shot sunday_blessed.png");
  const int blessing = sunday["ChurchReturn2"].get<int>();
  EXPECT_GT(blessing, 0);
  EXPECT_EQ(d.Run()["ModifyG"], blessing);
  d.Press("ActionEndOK");

  // Monday: a working day again, under the blessing.
  d.day = 8;
  d.Do("until Button4Items1 interactable 15");
  d.Do("wait 2.5");
  const json monday = d.Run();
  EXPECT_EQ(monday["StatDays"], 8);
  EXPECT_EQ(monday["ModifyG"], blessing);
  EXPECT_TRUE(d.Visible("ModifyYaG"));
  d.Do("shot monday_blessed.png");
  d.WorkingDay();
  EXPECT_EQ(d.Run()["ModifyG"], blessing) << "the blessing lasts the week";

  for (const char* shot : {"sunday_choice.png", "sunday_police.png", "sunday_church.png",
                           "sunday_home.png", "sunday_market.png", "sunday_blessed.png"}) {
    PngImage img = ReadPng(dir / shot);
    EXPECT_TRUE(img.Ok()) << shot << ": " << img.error;
  }
}

TEST(SundayEndToEnd, EveryPlaceIsVisitedAndLeftThenTheBlessingCarriesIntoMonday) {
  PlayOverPipe<Player>("sunday", 21, PlayFirstSunday);
}

}  // namespace
}  // namespace e2e
