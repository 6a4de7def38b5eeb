// The first-time tutorials through the real scene: the blockers and their
// holes at every phone shape, the wait, the typed lines and the red marks, the
// flags stored only on closing, the controls given back, and when the run
// controller starts each of them.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "run/run_play.h"

namespace {

// Plays the tutorials either through a run, where the run controller decides which one is due, or
// by calling StartTutorial with a key. A blocker appears at once, the window opens after a wait,
// and the skip, next and end buttons lead through the lines. Starting sets the flag held by P(),
// and closing writes it to the store, so the two are checked apart and some tests restart on the
// same file to see what survived. kLessons holds the expectations shared by the table-driven
// tests. The last tests switch the blockers on by hand and probe the screen point by point.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length, and the mask below strips its length bits. For "あ"
    // (E3 81 82) n is 3 and E3 & 0F leaves 3; adding six bits from each following byte gives C1
    // and then 3042. The input is expected to be valid UTF-8.
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    // The second condition keeps a sequence cut off at the end of the string from reading past it.
    for (int k = 1; k < n && i + k < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += n;
  }
  return out;
}

struct Lesson {
  const char* key;
  const char* storeKey;
  const char* blocker;
  float wait;
  // A pointer to member, so this constant table can name the lines before a controller exists; a
  // test reads them from the live one with Tut().*l.lines.
  std::vector<std::string> TutorialController::*lines;
};
// The nine tutorials as a player meets them: key, flag in the store, blocker,
// seconds before the window opens.
const Lesson kLessons[] = {
    {"FirstFeed", "FT1FeedKey", "BlockExceptSus4Item", 2, &TutorialController::TutorialFirstFeed},
    {"SecondFeed", "FT2FeedKey", "BlockExceptDays4Item", 2,
     &TutorialController::TutorialSecondFeed},
    {"ThirdFeed", "FT3FeedKey", "BlockExceptSave", 2, &TutorialController::TutorialThirdFeed},
    {"FirstSaveSus", "FT1SaveSusKey", "BlockAll", 2, &TutorialController::TutorialFirstSaveSus},
    {"FirstLvup", "FT1LvupKey", "BlockExceptSusLevel", 1, &TutorialController::TutorialFirstLvup},
    {"FirstRare", "FT1RareKey", "BlockAll", 2, &TutorialController::TutorialFirstRare},
    {"FirstHolyday", "FT1HolydayKey", "BlockAll", 1, &TutorialController::TutorialFirstHolyday},
    {"FirstSelect", "FT1SelectKey", "BlockAll", 2, &TutorialController::TutorialFirstSelect},
    {"FirstDispose", "FT1DisposeKey", "BlockAll", 1, &TutorialController::TutorialFirstDispose},
};

// BlockExceptSus and BlockExcept4Item belong to no entry of kLessons, but they are listed so that
// they are checked to stay hidden and have their holes tested. BlockersShown reports in this
// order.
const char* const kBlockers[] = {"BlockAll",
                                 "BlockExceptSave",
                                 "BlockExceptSus",
                                 "BlockExceptSusLevel",
                                 "BlockExceptDays4Item",
                                 "BlockExcept4Item",
                                 "BlockExceptSus4Item"};

// Every control the closing of a tutorial gives back.
const char* const kClosingControls[] = {
    "ButtonSave",    "Button4Items1", "Button4Items2",   "Button4Items3", "Button4Items4",
    "Button6Items1", "Button6Items2", "Button6Items3",   "Button6Items4", "Button6Items5",
    "Button6Items6", "LvUpOKButton",  "SaveSusOKButton", "ButtonPolice",  "ButtonChurch",
    "ButtonHome",    "ButtonMarket",  "HandButton"};

// A new player: nothing seen yet (the opening story aside).
class Tutorials : public RunPlay {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    // The tutorial flags are left as a fresh start has them; a test that wants some out of the way
    // sets them itself.
    P().FlagStoryOP = 1;
  }
  TutorialController& Tut() { return *Comp<TutorialController>(); }
  // NowKey counts only while the tutorial layer is visible; an empty string means that none is
  // open.
  std::string Key() { return Visible("TutorialAll") ? Tut().NowKey : ""; }
  // Reads the store and not P(), whose flag is already 1 while the tutorial is still open.
  int Stored(const std::string& key) { return game->Svc().store.GetInt(key); }
  std::string Massage() { return Label("TutorialMassage"); }
  // The result follows the order Red1 to Red4, so expected lists must be written in that order
  // too.
  std::vector<std::string> MarksShown() {
    std::vector<std::string> out;
    for (const char* r : {"Red1", "Red2", "Red3", "Red4"})
      if (Visible(r)) out.push_back(r);
    return out;
  }
  std::vector<std::string> BlockersShown() {
    std::vector<std::string> out;
    for (const char* b : kBlockers)
      if (Visible(b)) out.push_back(b);
    return out;
  }
  // Changes the flags in memory only. A test that restarts on a file must call SaveFlag afterwards
  // for them to last.
  void SeeServingTutorials() {
    P().FlagTutorialFirstFeed = P().FlagTutorialSecondFeed = P().FlagTutorialThirdFeed = 1;
  }
  // The one frame after RoundEnd lets the new day begin before a test asks which tutorial is open.
  void NextDay() {
    G().RoundEnd();
    game->RunFrames(1);
  }
};

TEST_F(Tutorials, ANewPlayersFirstDayIsTaughtToServeWithTheHandAndKarmaLeftFree) {
  TapName("ButtonStart");
  ASSERT_EQ(Key(), "FirstFeed");
  EXPECT_EQ(BlockersShown(), std::vector<std::string>{"BlockExceptSus4Item"});
  for (const char* c :
       {"ButtonSave", "Button4Items1", "Button4Items2", "Button4Items3", "Button4Items4"})
    EXPECT_FALSE(Interactable(c)) << c;
  EXPECT_EQ(P().FlagTutorialFirstFeed, 1) << "seen from the start";
  EXPECT_EQ(Stored("FT1FeedKey"), 0) << "stored only on closing";

  // The window opens after two seconds with the big tap sound, then types.
  Seconds(1.9);
  EXPECT_FALSE(Visible("Window"));
  // The count is taken 0.1 s before the window is due, so the opening sound falls after it. The
  // next 0.15 s ends 0.05 s past the wait: long enough for some text to be typed, too short for
  // the whole line.
  const size_t before = Sounds().size();
  Seconds(0.15);
  ASSERT_TRUE(Visible("Window"));
  EXPECT_EQ(Played(Comp<SoundController>()->GetNameSE("TapButtonDai"), before), 1);
  const std::string& first = Tut().TutorialFirstFeed[0];
  EXPECT_FALSE(Massage().empty());
  EXPECT_LT(Massage().size(), first.size());
  EXPECT_EQ(first.compare(0, Massage().size(), Massage()), 0) << "typed from the start";
  EXPECT_TRUE(MarksShown().empty());

  // Line by line: the marks of each line, and nothing sounds while typing.
  const std::vector<std::vector<std::string>> marks = {{}, {"Red1", "Red2"}, {"Red3"}};
  for (size_t line = 0; line < 3; ++line) {
    SCOPED_TRACE("line " + std::to_string(line + 1));
    if (line > 0) TapName("TutorialNextButton");
    // Taken after the tap on the next button, so the sound of that tap does not count as one made
    // while typing.
    const size_t typing = Sounds().size();
    // The skip button disappears once the line is complete, which serves here as the sign that
    // typing has ended.
    ASSERT_TRUE(WaitFor([&] { return !Visible("TutorialSkipButton"); }, 3));
    EXPECT_EQ(Sounds().size(), typing) << "a sound while typing";
    EXPECT_EQ(Massage(), Tut().TutorialFirstFeed[line]);
    EXPECT_EQ(MarksShown(), marks[line]);
    EXPECT_EQ(Visible("TutorialNextButton"), line < 2);
    EXPECT_EQ(Visible("TutorialEndButton"), line == 2);
  }
  TapName("TutorialEndButton");
  EXPECT_FALSE(Visible("TutorialAll"));
  EXPECT_EQ(Stored("FT1FeedKey"), 1);
  EXPECT_EQ(PressableHandButtons(), 4);
  EXPECT_TRUE(Interactable("ButtonSave"));
}

TEST_F(Tutorials, EachLineTypesAtItsPaceAndASkipShowsItWhole) {
  TapName("ButtonStart");
  ASSERT_TRUE(WaitFor([&] { return Visible("TutorialSkipButton"); }, 3));
  // The clock starts when the skip button appears, which leaves the two-second wait out of the
  // measurement.
  const double opened = Now();
  const std::string& first = Tut().TutorialFirstFeed[0];
  int characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so this counts characters and
  // not bytes.
  for (unsigned char c : first) characters += (c & 0xC0) != 0x80;
  ASSERT_TRUE(WaitFor([&] { return Visible("TutorialNextButton"); }, 5));
  // 0.02 s a character, each wait ending on the first frame at or after it.
  const double took = Now() - opened;
  EXPECT_GE(took, characters * 0.02 - 1e-6);
  // Each wait may overshoot by up to one frame. For 50 characters the bounds are 1.0 s and 50 *
  // 0.0367 + 0.05, about 1.88 s.
  EXPECT_LE(took, characters * (0.02 + 1.0 / 60) + 0.05);

  TapName("TutorialNextButton");
  EXPECT_TRUE(Visible("TutorialSkipButton"));
  // Right after the tap the second line must still be incomplete, or the skip that follows would
  // prove nothing.
  EXPECT_NE(Massage(), Tut().TutorialFirstFeed[1]);
  TapName("TutorialSkipButton");
  EXPECT_EQ(Massage(), Tut().TutorialFirstFeed[1]);
  EXPECT_TRUE(Visible("TutorialNextButton"));
  EXPECT_FALSE(Visible("TutorialSkipButton"));
  // The finished line stays as it is: the stopped typing adds nothing more.
  Seconds(1);
  EXPECT_EQ(Massage(), Tut().TutorialFirstFeed[1]);
}

TEST_F(Tutorials, EveryTutorialSkippedToItsEndStoresItsFlagAndGivesEveryControlBack) {
  for (const Lesson& l : kLessons) {
    SCOPED_TRACE(l.key);
    // Everything is switched off first, so a control found usable at the end was given back by the
    // closing and not merely left on.
    for (const char* c : kClosingControls) Find(c)->Get<Button>()->Interactable = false;
    Tut().StartTutorial(l.key);
    EXPECT_EQ(BlockersShown(), std::vector<std::string>{l.blocker});
    // Stops 0.1 s short of the wait, and the next step ends 0.05 s past it. For a wait of 1 s the
    // window is looked for at 0.9 s and 1.05 s.
    Seconds(l.wait - 0.1);
    EXPECT_FALSE(Visible("Window")) << "opened before its wait";
    Seconds(0.15);
    ASSERT_TRUE(Visible("TutorialSkipButton"));
    const std::vector<std::string>& lines = Tut().*l.lines;
    for (size_t line = 0; line < lines.size(); ++line) {
      if (line > 0) TapName("TutorialNextButton");
      TapName("TutorialSkipButton");
      EXPECT_EQ(Massage(), lines[line]) << "line " << line + 1;
      const bool last = line + 1 == lines.size();
      EXPECT_EQ(Visible("TutorialEndButton"), last);
      EXPECT_EQ(Visible("TutorialNextButton"), !last);
      EXPECT_FALSE(Visible("TutorialSkipButton"));
      // Red4 marks the karma figure on the first line of the two karma cuts.
      const bool red4 =
          line == 0 && (l.key == std::string("FirstSaveSus") || l.key == std::string("FirstLvup"));
      EXPECT_EQ(Visible("Red4"), red4);
    }
    // Even with the last line fully read, the store must hold 0 until the end button is tapped.
    EXPECT_EQ(Stored(l.storeKey), 0);
    TapName("TutorialEndButton");
    EXPECT_FALSE(Visible("TutorialAll"));
    EXPECT_EQ(Stored(l.storeKey), 1);
    for (const char* c : kClosingControls) EXPECT_TRUE(Interactable(c)) << c;
  }
}

TEST_F(Tutorials, AnUnknownKeyIsLoggedAndShowsNothing) {
  Tut().StartTutorial("FirstPicnic");
  EXPECT_FALSE(Visible("TutorialAll"));
  // Longer than the longest wait in kLessons, 2 s, so a window that opened late would be noticed.
  Seconds(3);
  EXPECT_FALSE(Visible("TutorialAll"));
  EXPECT_EQ(game->Svc().log.Count("指定されたチュートリアルKeyはありません"), 1u);
  EXPECT_EQ(P().FlagTutorialFirstFeed, 0);
}

TEST_F(Tutorials, QuittingWithATutorialOpenShowsItAgainNextTime) {
  // The process id in the name keeps test processes running at the same time from sharing a store
  // file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("tutorial-quit-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  StartOnStore(file);
  P().FlagStoryOP = 1;
  // Saved while the tutorial flag is still unset, so the file records the opening story as seen
  // and the tutorial as not.
  P().SaveFlag();
  TapName("ButtonStart");
  ASSERT_EQ(Key(), "FirstFeed");
  // Read to its last line, but never closed.
  ASSERT_TRUE(WaitFor([&] { return Visible("TutorialSkipButton"); }, 3));
  // FirstFeed has three lines: two rounds of skip and next reach the third, and the skip after the
  // loop brings up the end button.
  for (int i = 0; i < 2; ++i) {
    TapName("TutorialSkipButton");
    TapName("TutorialNextButton");
  }
  TapName("TutorialSkipButton");
  ASSERT_TRUE(Visible("TutorialEndButton"));

  StartOnStore(file);
  // The flag had been set in memory when the tutorial opened; a new game on the same file must not
  // find it.
  EXPECT_EQ(P().FlagTutorialFirstFeed, 0);
  TapName("ButtonStart");
  EXPECT_EQ(Key(), "FirstFeed");
  CloseTutorial();

  StartOnStore(file);
  EXPECT_EQ(P().FlagTutorialFirstFeed, 1);
  TapName("ButtonStart");
  // Compares against this one key only, since another tutorial may be due by now.
  EXPECT_NE(Key(), "FirstFeed") << "shown twice";
  // The game is destroyed before the file its store was opened on is removed.
  game.reset();
  std::filesystem::remove(file);
}

TEST_F(Tutorials, OneServingTutorialARoundInOrderAndTheRareOneOnlyAfterTheFeedOnes) {
  TapName("ButtonStart");
  // A rare customer on each of the first days does not bring "FirstRare" forward.
  for (const char* key : {"FirstFeed", "SecondFeed", "ThirdFeed"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Key(), key);
    // Set by hand while the feed tutorial is open, so a rare customer is present on each of these
    // days whatever the draw brought.
    St().FlagGlowCustomer = 1;
    CloseTutorial();
    Seconds(2.5);
    EXPECT_EQ(Key(), "") << "a second serving tutorial the same round";
    EXPECT_EQ(P().FlagTutorialFirstRare, 0);
    NextDay();
  }
  // A day without a rare customer (whatever the draw brings): nothing.
  for (int f = 0; f < 150; ++f) {
    St().FlagGlowCustomer = 0;
    game->RunFrames(1);
  }
  EXPECT_EQ(Key(), "");
  NextDay();
  // A rare customer that comes after the first arrivals: asked once every
  // customer of the day is in.
  EXPECT_EQ(Key(), "");
  // With fewer than three customers there would be no clear middle of the arrivals for the next
  // step to land in.
  ASSERT_GE(Lv().CustomerNum, 3);
  // Counts on one arrival each 0.1 s and stops halfway: with four customers that is 0.2 s, when
  // some are in and others still to come.
  Seconds(0.1 * Lv().CustomerNum / 2);
  St().FlagGlowCustomer = 1;
  EXPECT_EQ(Key(), "");
  ASSERT_TRUE(WaitFor([&] { return Visible("TutorialAll"); }, 3));
  EXPECT_EQ(Key(), "FirstRare");
  EXPECT_EQ(PressableHandButtons(), 0);
  EXPECT_FALSE(Interactable("ButtonSave"));
  // The number on screen is capped, so a larger CustomerNum must not be expected in full. Reaching
  // this count shows that the tutorial waited for the last arrival.
  const int arrivals = std::min(Lv().CustomerNum, LvDesignController::kMaxCustomersPerRound);
  EXPECT_EQ(static_cast<int>(S().FindAllWithTag("Customer").size()), arrivals);
  CloseTutorial();
  EXPECT_EQ(PressableHandButtons(), 4);
}

TEST_F(Tutorials, TheRareTutorialWaitsForAnotherDayWhenTheServingIsAlreadyUnderWay) {
  SeeServingTutorials();
  TapName("ButtonStart");
  St().FlagGlowCustomer = 1;
  // Serving starts before the arrivals are over, so the moment for the rare tutorial has passed
  // once they are. Its flag must stay 0, which leaves it due on a later day.
  TapName("Button4Items1");
  Seconds(3);
  EXPECT_EQ(Key(), "");
  EXPECT_EQ(P().FlagTutorialFirstRare, 0);
}

TEST_F(Tutorials, NoServingTutorialRightAfterAResume) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("tutorial-resume-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  StartOnStore(file);
  P().FlagStoryOP = 1;
  // These flags and FirstRare are set and saved before the run starts, so no serving tutorial
  // covers the save button in the first half of the test.
  SeeServingTutorials();
  P().FlagTutorialFirstRare = 1;
  P().SaveFlag();
  TapName("ButtonStart");
  Seconds(2.5);
  TapName("ButtonSave");
  TapName("PopupSaveOK");
  StartOnStore(file);
  // Due, but the resumed day teaches nothing; the next day does.
  P().FlagTutorialThirdFeed = 0;
  TapName("ButtonStart");
  TapName("PopupLoadOK");
  Seconds(3);
  EXPECT_EQ(Key(), "");
  NextDay();
  EXPECT_EQ(Key(), "ThirdFeed");
  game.reset();
  std::filesystem::remove(file);
}

TEST_F(Tutorials, TheFirstSelectionTeachesPickingAndALaterOneTheKarmaSave) {
  SeeServingTutorials();
  // The level-up and rare tutorials could open on the way to the selection, so they are marked as
  // seen.
  P().FlagTutorialFirstLvup = P().FlagTutorialFirstRare = 1;
  NewCustomer detective;
  // A saveSus above zero puts a karma save on offer; the default customer used further down has
  // none.
  detective.saveSus = 10;
  ReachSelection({detective});
  EXPECT_EQ(Key(), "FirstSelect") << "the first selection, a karma save on offer or not";
  EXPECT_FALSE(Interactable("HandButton"));
  CloseTutorial();
  EXPECT_TRUE(Interactable("HandButton"));
  // Only one tutorial opens per selection, so the karma save has to remain unseen for the later
  // one.
  EXPECT_EQ(P().FlagTutorialFirstSaveSus, 0);

  G().GoMenu();
  NewCustomer plain;
  ReachSelection({plain});
  EXPECT_EQ(Key(), "") << "no karma save on offer";

  G().GoMenu();
  // The customer with the karma save comes second here, so the offer has to be found beyond the
  // first one.
  ReachSelection({plain, detective});
  EXPECT_EQ(Key(), "FirstSaveSus");
  // The window has not opened yet, so Red4 must not show before the line it belongs to.
  EXPECT_EQ(MarksShown(), std::vector<std::string>{});
  ASSERT_TRUE(WaitFor([&] { return Visible("TutorialEndButton"); }, 5));
  EXPECT_EQ(MarksShown(), std::vector<std::string>{"Red4"});
}

TEST_F(Tutorials, NobodySatisfiedStillTeachesTheFirstSelection) {
  SeeServingTutorials();
  P().FlagTutorialFirstLvup = P().FlagTutorialFirstRare = 1;
  NewCustomer tough;
  // Too much for the serving to satisfy, so the selection is reached with nobody satisfied.
  tough.hp = 1000;
  ReachSelection({tough});
  EXPECT_TRUE(Visible("PopupGetItem"));
  EXPECT_EQ(Key(), "FirstSelect");
}

TEST_F(Tutorials, EveryLineFitsTheWindowInTheGamesFont) {
  const Fonts& fonts = game->Svc().fonts;
  ASSERT_TRUE(fonts.Loaded());
  GameObject* box = Find("TutorialMassage");
  const Text& text = *box->Get<Text>();
  for (const Lesson& l : kLessons)
    for (const std::string& line : Tut().*l.lines) {
      // Measured with the text box's own size and line spacing, so a change to either in the scene
      // is tested as well.
      const Vec2 m = fonts.Measure(line, text.Size, text.LineSpacing);
      EXPECT_LE(m.x, box->Rect.Size.x) << line;
      EXPECT_LE(m.y, box->Rect.Size.y) << line;
      // Checked per code point because the width alone would not tell that a character is absent
      // from the font. The line break is passed over, as it needs no glyph.
      for (char32_t c : Decode(line))
        if (c != U'\n') {
          EXPECT_TRUE(fonts.HasGlyph(c)) << line << ": U+" << std::hex << int(c);
        }
    }
}

// ---- The blockers at every phone shape ----

struct Shape {
  // Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
  // underscores; that is why 9:19.5 is written "9x19_5".
  const char* name;
  int w, h;
};

class TutorialBlockers : public RunPlay, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    Start(7, GetParam().w, GetParam().h);
    // With the tutorials marked as seen, none opens by itself, and the blocker a test switches on
    // is the only one in play.
    SeenTutorials();
  }
};

// What each blocker leaves free: areas of the game screen, each the box
// around the objects it is made of.
std::vector<std::vector<std::string>> FreeAreas(const std::string& blocker) {
  const std::vector<std::string> save = {"ButtonSave"};
  const std::vector<std::string> sus = {"ObjectSus", "TextSus", "BarSusOb"};
  const std::vector<std::string> level = {"IconLv", "TextLv"};
  const std::vector<std::string> days = {"IconDay", "TextDays", "Youbi"};
  const std::vector<std::string> hand = {"Button4Items1", "Button4Items2", "Button4Items3",
                                         "Button4Items4"};
  if (blocker == "BlockExceptSave") return {save};
  if (blocker == "BlockExceptSus") return {sus};
  if (blocker == "BlockExceptSusLevel") return {sus, level};
  if (blocker == "BlockExceptDays4Item") return {days, hand};
  if (blocker == "BlockExcept4Item") return {hand};
  if (blocker == "BlockExceptSus4Item") return {sus, hand};
  // BlockAll ends up here: no free area, so each sampled point must be blocked.
  return {};
}

TEST_P(TutorialBlockers, HolesOverExactlyWhatEachLeavesFreeAndDimEverythingElse) {
  StartRun();
  const Vec2 canvas = game->CanvasSize();
  GameObject* layer = Find("TutorialAll");
  layer->SetActive(true);
  constexpr float kEdge = 12;  // a hole may run this far past what it frees
  for (const char* name : kBlockers) {
    SCOPED_TRACE(std::string(name) + " at " + GetParam().name);
    // Exactly one blocker is active at a time; with two, one could cover the hole of the other.
    for (const char* b : kBlockers) Find(b)->SetActive(std::string(b) == name);
    GameObject* blocker = Find(name);
    std::vector<Bounds> free;
    for (const auto& area : FreeAreas(name)) {
      // The limits start inside out, so the first part replaces them all. Parts reaching from -300
      // to -200 and from -180 to -100 give x0 = -300 and x1 = -100, a box centred on -200 and 200
      // wide.
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
      for (const std::string& part : area) {
        const Bounds r = Find(part)->WorldRect();
        x0 = std::min(x0, r.center.x - r.size.x / 2);
        x1 = std::max(x1, r.center.x + r.size.x / 2);
        y0 = std::min(y0, r.center.y - r.size.y / 2);
        y1 = std::max(y1, r.center.y + r.size.y / 2);
      }
      free.push_back({{(x0 + x1) / 2, (y0 + y1) / 2}, {x1 - x0, y1 - y0}});
    }
    int wrong = 0;
    // World coordinates have their origin in the middle of the canvas. Samples lie 11 units apart
    // and start 2 inside the edge, at -638 for a canvas 1280 high, so the outer rim is probed too.
    for (float y = -canvas.y / 2 + 2; y < canvas.y / 2; y += 11)
      for (float x = -canvas.x / 2 + 2; x < canvas.x / 2; x += 11) {
        bool inside = false, near = false;
        for (const Bounds& r : free) {
          // The distance beyond the box's edge on each axis, negative inside. For a box 100 wide,
          // a point 58 from its centre gives d.x = 8: outside, yet within kEdge, so it may be
          // blocked or free.
          const Vec2 d = {std::fabs(x - r.center.x) - r.size.x / 2,
                          std::fabs(y - r.center.y) - r.size.y / 2};
          inside = inside || (d.x < 0 && d.y < 0);
          near = near || (d.x < kEdge && d.y < kEdge);
        }
        GameObject* hit = game->HitTest({x, y});
        // HitTest may find nothing, which counts as free. A hit on anything outside the blocker is
        // free as well, because the tap gets through to it.
        const bool blocked = hit && hit->IsDescendantOf(*blocker);
        if ((inside && blocked) || (!near && !blocked)) {
          // Only the first five points are printed, but all are counted, so a shifted hole does
          // not flood the log.
          if (++wrong <= 5)
            ADD_FAILURE() << "(" << x << ", " << y << ") " << (blocked ? "blocked" : "free")
                          << (hit ? " by " + hit->Name : "");
        }
        // What blocks is drawn: the player sees it dimmed.
        if (blocked) {
          EXPECT_GE(hit->Get<Image>()->Col.a, 0.5f) << hit->Name;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_P(TutorialBlockers, ATapInAHoleWorksAndATapOnTheDimmedPartDoesNothing) {
  StartRun();
  Find("TutorialAll")->SetActive(true);
  Find("BlockExceptSave")->SetActive(true);
  // The same tap is made under two blockers. Here the hole lies over the save button and the item
  // must stay unused; under BlockExcept4Item it lies over the hand, and UseItemNum goes to 1.
  TapName("Button4Items1");
  EXPECT_EQ(St().UseItemNum, 0) << "served through the blocker";
  Find("BlockExceptSave")->SetActive(false);
  Find("BlockExcept4Item")->SetActive(true);
  TapName("Button4Items1");
  EXPECT_EQ(St().UseItemNum, 1);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, TutorialBlockers,
                         ::testing::Values(Shape{"9x16", 720, 1280}, Shape{"9x19_5", 720, 1560},
                                           Shape{"3x4", 720, 960}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
