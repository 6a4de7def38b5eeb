// The script driver: line parsing, each command against a small scene loaded
// from a file, the JSON it prints, and the failures that stop a script.
#include "app/script_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/component_registry.h"
#include "platform/game.h"
#include "platform/renderer.h"
#include "platform/services.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---- parsing ----

TEST(ScriptParseTest, ReadsEveryCommand) {
  using K = ScriptCommand::Kind;
  using C = ScriptCommand::Condition;
  // One row holds the expected value of every field; those that a kind does not use are fillers
  // and are not compared.
  struct Case {
    const char* line;
    K kind;
    std::string name;
    double seconds;
    int frames;
    C cond;
  } cases[] = {
      {"tap ButtonStart", K::Tap, "ButtonStart", 0, 0, C::Visible},
      {"  tap   #Top0  ", K::Tap, "#Top0", 0, 0, C::Visible},
      {"tap Popup OK", K::Tap, "Popup OK", 0, 0, C::Visible},  // names may hold blanks
      {"drag Library View -250.5", K::Drag, "Library View", 0, 0, C::Visible},
      {"wait 0.25", K::Wait, "", 0.25, 0, C::Visible},
      {"frames 12", K::Frames, "", 0, 12, C::Visible},
      {"until PopupLoad visible", K::Until, "PopupLoad", 10, 0, C::Visible},
      {"until PopupLoad hidden 2.5", K::Until, "PopupLoad", 2.5, 0, C::Hidden},
      {"until #Top1 interactable 0", K::Until, "#Top1", 0, 0, C::Interactable},
      {"shot menu/first.png", K::Shot, "menu/first.png", 0, 0, C::Visible},
      {"state", K::State, "", 0, 0, C::Visible},
      {"query Label", K::Query, "Label", 0, 0, C::Visible},
      {"log", K::Log, "", 0, 0, C::Visible},
      {"quit\r", K::Quit, "", 0, 0, C::Visible},
  };
  // An until without a time gets 10 seconds, while an explicit 0 is kept as 0. The name is what
  // remains between the command and its trailing arguments, so "drag Library View -250.5" gives
  // "Library View" and -250.5. Blanks at both ends and a carriage return from a Windows line
  // ending are dropped.
  for (auto& c : cases) {
    // The result has three forms: a command, an error, or neither for a line to skip. The error is
    // printed here because a missing command is otherwise hard to explain.
    ScriptLine l = ParseScriptLine(c.line);
    ASSERT_TRUE(l.command) << c.line << ": " << l.error;
    EXPECT_EQ(l.command->kind, c.kind) << c.line;
    EXPECT_EQ(l.command->name, c.name) << c.line;
    if (c.kind == K::Wait || c.kind == K::Until) {
      EXPECT_DOUBLE_EQ(l.command->seconds, c.seconds) << c.line;
    }
    if (c.kind == K::Frames) {
      EXPECT_EQ(l.command->frames, c.frames) << c.line;
    }
    if (c.kind == K::Until) {
      EXPECT_EQ(l.command->condition, c.cond) << c.line;
    }
    if (c.kind == K::Drag) {
      // The distance is written out because the table has a single drag row; a second one with
      // another distance would need a field of its own.
      EXPECT_DOUBLE_EQ(l.command->units, -250.5) << c.line;
    }
  }
}

TEST(ScriptParseTest, PointerEventsAtCanvasPoints) {
  using K = ScriptCommand::Kind;
  // Two numbers and nothing else make a canvas point. Signs, fractions and exponents are read, so
  // 1e2 becomes 100.
  struct Case {
    const char* line;
    K kind;
    double x, y;
  } cases[] = {
      {"tap 12.5 -300", K::Tap, 12.5, -300},
      {"press -0.25 640", K::Press, -0.25, 640},
      {"release 1e2 0", K::Release, 100, 0},
  };
  for (auto& c : cases) {
    ScriptLine l = ParseScriptLine(c.line);
    ASSERT_TRUE(l.command) << c.line << ": " << l.error;
    EXPECT_EQ(l.command->kind, c.kind) << c.line;
    EXPECT_TRUE(l.command->atPoint) << c.line;
    EXPECT_DOUBLE_EQ(l.command->x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(l.command->y, c.y) << c.line;
  }
  // One number, or a word among the numbers, is a name.
  for (const char* line : {"tap 12", "tap 12 Button", "tap Button 12"}) {
    // Such lines still parse without an error; whether an object of that name exists is found out
    // when the script runs.
    ScriptLine l = ParseScriptLine(line);
    ASSERT_TRUE(l.command) << line;
    EXPECT_FALSE(l.command->atPoint) << line;
  }
}

TEST(ScriptParseTest, BlankLinesAndCommentsAreSkipped) {
  // A # at the start makes the whole line a comment, even directly before a command word. After a
  // command, as in "tap #Top0", it marks a tag instead.
  for (const char* line : {"", "   ", "# a comment", "#tap ButtonStart"}) {
    ScriptLine l = ParseScriptLine(line);
    EXPECT_FALSE(l.command) << line;
    // With neither a command nor an error, a skipped line can be told from a bad one, which would
    // stop the script.
    EXPECT_TRUE(l.error.empty()) << line;
  }
}

TEST(ScriptParseTest, BadLinesSayWhatIsWrong) {
  // As the mentions are matched anywhere in the error, a row can pin just the word that was
  // refused, such as 'shown'.
  struct Case {
    const char* line;
    const char* mentions;
  } cases[] = {
      {"jump Button", "unknown command 'jump'"},
      {"tap", "tap needs"},
      {"drag LibraryView", "drag needs"},
      {"drag LibraryView far", "drag needs"},
      {"query", "query needs"},
      {"wait", "wait needs"},
      {"wait -1", "wait needs"},
      {"wait soon", "wait needs"},
      {"wait 1 2", "wait needs"},
      {"frames 1.5", "frames needs"},
      {"frames -2", "frames needs"},
      {"until Button", "until needs"},
      {"until Button shown", "'shown'"},
      {"until Button visible soon", "'soon'"},
      {"shot picture.jpg", ".png"},
      {"shot", "shot needs"},
      {"press", "press needs a canvas point"},
      {"press 1", "press needs a canvas point"},
      {"release up there", "release needs a canvas point"},
      {"press 1 2 3", "press needs a canvas point"},
      {"state now", "no arguments"},
      {"quit please", "no arguments"},
      // Waits no run could finish are refused, not run for ever.
      {"wait 1e300", "at most 3600 seconds"},
      {"frames 2147483647", "at most 216000"},
      {"until Button visible 1e300", "at most 3600 seconds"},
  };
  // The two limits describe the same hour: at 60 frames a second, 3600 seconds are 216000 frames.
  // The until command shares the limit in seconds with wait.
  for (auto& c : cases) {
    ScriptLine l = ParseScriptLine(c.line);
    EXPECT_FALSE(l.command) << c.line;
    EXPECT_NE(l.error.find(c.mentions), std::string::npos) << c.line << " -> " << l.error;
  }
}

// ---- a scene to drive ----

class Counter : public ComponentT<Counter> {
 public:
  static constexpr const char* kTypeName = "Counter";
  int Hits = 0;
  // Reached through the scene's "Counter.Hit", which joins the type name above with the action
  // name registered in SetUp. Changing either one breaks the buttons.
  void Hit() { ++Hits; }
  void Reflect(Reflector& r) override { REFLECT(r, Hits); }
};

// Shows its target once the game clock passes Delay.
class ShowAfter : public ComponentT<ShowAfter> {
 public:
  static constexpr const char* kTypeName = "ShowAfter";
  float Delay = 1;
  // The scene file gives the target by its object name, "Late".
  ObjRef Target;
  void Update() override {
    // An unset target is ignored, and one that is already active is left alone, so the switch is
    // not repeated on every later frame.
    if (Svc().clock.Time >= Delay && Target && !Target->ActiveSelf()) Target->SetActive(true);
  }
  void Reflect(Reflector& r) override {
    REFLECT(r, Delay);
    REFLECT(r, Target);
  }
};

// Stand-ins with the type names the state dump looks for.
class FakeStatGame : public ComponentT<FakeStatGame> {
 public:
  // The scene file and the state dump go by this name, not by the class name.
  static constexpr const char* kTypeName = "StatGame";
  int StatG = 1200;
  // 12.5 has an exact binary form, so the test can compare the dumped number without a tolerance.
  float StatSus = 12.5f;
  std::string Item1[5] = {"NikuSyou", "Item/NikuSyou", "10", "#FF0000", "1"};
  void Reflect(Reflector& r) override {
    REFLECT(r, StatG);
    REFLECT(r, StatSus);
    REFLECT(r, Item1);
  }
};
class FakeStatPlayer : public ComponentT<FakeStatPlayer> {
 public:
  static constexpr const char* kTypeName = "StatPlayer";
  int ExistSave = 1;
  void Reflect(Reflector& r) override { REFLECT(r, ExistSave); }
};
class FakeStatCustomer : public ComponentT<FakeStatCustomer> {
 public:
  static constexpr const char* kTypeName = "StatCustomer";
  // The scene sets 44, so a dump that shows 30 would mean the loaded value was lost.
  int Hp = 30;
  Color CustomerColor = Color::Rgb255(255, 0, 0);
  void Reflect(Reflector& r) override {
    REFLECT(r, Hp);
    REFLECT(r, CustomerColor);
  }
};

// Positions count from the middle of the 720 by 1280 canvas. ButtonA is live, and ButtonB, tagged
// Top0, calls the same action but is not interactable. Blocker covers the whole canvas and comes
// after both buttons, so once it is active it lies over them. Late stays hidden until ShowAfter
// switches it on at one second. The tests rely on these names, states and times, so a change here
// reaches many of them.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "rect": { "size": [720, 1280] }, "canvasScaler": {}, "children": [
    { "name": "ButtonA", "rect": { "pos": [-200, 0], "size": [200, 100] }, "image": { "color": "#ff0000" },
      "button": { "onClick": "Counter.Hit" },
      "children": [ { "name": "Label", "text": { "value": "はい", "size": 40 } } ] },
    { "name": "ButtonB", "tag": "Top0", "rect": { "pos": [200, 0], "size": [200, 100] }, "image": {},
      "button": { "onClick": "Counter.Hit", "interactable": false } },
    { "name": "Blocker", "active": false, "rect": { "size": [720, 1280] },
      "image": { "color": "#00000080", "catchTaps": true } },
    { "name": "Late", "active": false, "rect": { "pos": [0, 300], "size": [100, 100] }, "image": {} },
    { "name": "Script", "components": [ { "type": "Counter" }, { "type": "ShowAfter", "Delay": 1, "Target": "Late" },
                                        { "type": "StatGame" }, { "type": "StatPlayer" } ] },
    { "name": "CustomerField", "children": [
      { "name": "Customer", "tag": "Customer", "components": [ { "type": "StatCustomer", "Hp": 44 } ] },
      { "name": "Sign", "active": false } ] } ] } ] })";

class ScriptDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run side by side out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("script_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "scene");
    // The temporary stream is closed at the end of this statement, so the scene is fully written
    // before Load reads it.
    std::ofstream(root_ / "scene/main.json") << kScene;
    GameOptions o;
    o.assets = root_;
    o.registerComponents = [](ComponentRegistry& r) {
      // Counter gets no Add of its own: registering its action is enough for the scene to create
      // the component.
      r.Action<Counter>("Hit", &Counter::Hit);
      r.Add<ShowAfter>();
      r.Add<FakeStatGame>();
      r.Add<FakeStatPlayer>();
      r.Add<FakeStatCustomer>();
    };
    game_ = std::make_unique<Game>(o);
    game_->Svc().log.SetEcho(false);
    std::string error;
    // A failed assertion here skips the test body but not TearDown, which copes with the pointers
    // not yet set.
    ASSERT_TRUE(game_->Load(&error)) << error;
    renderer_ = std::make_unique<Renderer>(RendererOptions{});
    game_->SetRenderer(renderer_.get());
    // Made last because it keeps working on the game and writes to the two streams.
    driver_ = std::make_unique<ScriptDriver>(*game_, out_, err_, root_ / "shots");
  }
  void TearDown() override {
    // The driver uses the game, and the game uses the renderer, so they go in that order. Left to
    // the fixture's destructor, members would go in reverse order of declaration, with the
    // renderer before the game.
    driver_.reset();
    game_.reset();
    renderer_.reset();
    fs::remove_all(root_);
  }

  int Run(const std::string& script) {
    // Every call is a script of its own whose lines count from 1, but the game and the output
    // streams carry on from the call before.
    std::istringstream in(script);
    return driver_->Run(in);
  }
  // Returns all that the test has printed so far, not just the last script's output. Parsing
  // throws on a line that is not JSON, so this also checks that each value sits on one line.
  std::vector<json> OutputLines() {
    std::vector<json> lines;
    std::istringstream in(out_.str());
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
  }
  // Needs the Script object to be in the scene; there is no check for a missing one.
  int Hits() { return game_->GetScene().Find("Script")->Get<Counter>()->Hits; }

  fs::path root_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ScriptDriver> driver_;
  std::ostringstream out_, err_;
};

TEST_F(ScriptDriverTest, TapGoesThroughTheGamesInput) {
  // Tapping a visible button that is not interactable is no script error: the result is still 0
  // and the count stays at 2.
  EXPECT_EQ(Run("tap ButtonA\ntap ButtonA\ntap #Top0\n"), 0) << err_.str();
  EXPECT_EQ(Hits(), 2);  // ButtonB is not interactable
  // A blocker on top takes the tap.
  game_->GetScene().Find("Blocker")->SetActive(true);
  // The blocked tap also ends with 0, because the object was found and visible. Only the unchanged
  // count shows that the blocker took it.
  EXPECT_EQ(Run("tap ButtonA\n"), 0) << err_.str();
  EXPECT_EQ(Hits(), 2);
}

TEST_F(ScriptDriverTest, WaitAndFramesAdvanceGameTime) {
  double t0 = game_->Svc().clock.Time;
  uint64_t f0 = game_->Svc().clock.Frame;
  EXPECT_EQ(Run("wait 0.5\nframes 3\n"), 0) << err_.str();
  EXPECT_NEAR(game_->Svc().clock.Time - t0, 0.5 + 3 * game_->FixedDelta(), 1e-4);
  // Half a second at 60 frames a second is 30 frames, and the second command adds 3.
  EXPECT_EQ(game_->Svc().clock.Frame - f0, 30u + 3u);
}

TEST_F(ScriptDriverTest, UntilRunsFramesUntilTheConditionHolds) {
  EXPECT_EQ(Run("until Late visible 3\n"), 0) << err_.str();
  EXPECT_TRUE(game_->GetScene().Find("Late")->ActiveInHierarchy());
  // The wait ends when ShowAfter acts at one second, not at the limit of 3; the tolerance is three
  // frames.
  EXPECT_NEAR(game_->Svc().clock.Time, 1.0, 0.05);
  // Already true: no frame runs.
  uint64_t f = game_->Svc().clock.Frame;
  // An object that does not exist counts as hidden, whereas waiting for it to be visible is a
  // failure, as the next test shows.
  EXPECT_EQ(Run("until ButtonA interactable\nuntil Blocker hidden\nuntil Nobody hidden\n"), 0)
      << err_.str();
  EXPECT_EQ(game_->Svc().clock.Frame, f);
}

TEST_F(ScriptDriverTest, FailuresStopTheScriptNamingTheLine) {
  struct Case {
    const char* script;
    const char* mentions;
  } cases[] = {
      {"frames 1\ntap Nobody\nquit\n", "script line 2: tap: no object Nobody"},
      {"tap #NoSuchTag\n", "no object #NoSuchTag"},
      {"tap Late\n", "Late is hidden"},
      {"until ButtonB interactable 0.5\n", "ButtonB was not interactable within 0.5 s"},
      {"until Nobody visible 0.1\n", "not in the scene"},
      {"dance\n", "script line 1: unknown command 'dance'"},
  };
  // The cases share one game, so their order matters: "tap Late" has to run before the clock
  // reaches one second, when Late would appear. Cases that wait longer belong after it.
  for (auto& c : cases) {
    // Emptied for each case, or a message from an earlier one could satisfy the search.
    err_.str("");
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(err_.str().find(c.mentions), std::string::npos) << c.script << " -> " << err_.str();
  }
  // A huge line with bytes that are not UTF-8 is echoed as a short, escaped excerpt.
  err_.str("");
  std::string junk = "dance\xff\x1b[2J" + std::string(10'000'000, 'x') + "\n";
  EXPECT_EQ(Run(junk), 1);
  // The doubled backslashes stand for single ones in the output: the two raw bytes must come out
  // as readable \xFF and \x1B.
  EXPECT_NE(err_.str().find("unknown command 'dance\\xFF\\x1B[2Jxxx"), std::string::npos)
      << err_.str().substr(0, 400);
  EXPECT_LT(err_.str().size(), 400u);
  // No raw escape byte may get through, as a terminal would obey the clear-screen sequence it
  // begins.
  EXPECT_EQ(err_.str().find('\x1b'), std::string::npos);
  // A timed-out until waited its timeout in game time, no more.
  double t = game_->Svc().clock.Time;
  Run("until ButtonB interactable 0.5\n");
  // Time moves in whole frames, so the wait may overshoot half a second by one frame; the half
  // frame on top absorbs rounding.
  EXPECT_NEAR(game_->Svc().clock.Time - t, 0.5, 1.5 * game_->FixedDelta());
}

TEST_F(ScriptDriverTest, QuitStopsAndTheRestIsNotRun) {
  // The tap on a missing object would give 1, so a 0 shows that it was not reached.
  EXPECT_EQ(Run("quit\ntap Nobody\n"), 0);
  EXPECT_TRUE(driver_->Quit());
  EXPECT_TRUE(err_.str().empty());
}

TEST_F(ScriptDriverTest, QueryPrintsOneJsonLine) {
  // Asking about a missing object is an answer, not a failure, unlike tapping one. All four
  // queries print a line.
  EXPECT_EQ(Run("query ButtonA\nquery #Top0\nquery Late\nquery Nobody\n"), 0) << err_.str();
  auto lines = OutputLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["exists"], true);
  EXPECT_EQ(lines[0]["visible"], true);
  EXPECT_EQ(lines[0]["interactable"], true);
  EXPECT_EQ(lines[0]["text"], "はい");  // the label inside the button
  EXPECT_EQ(lines[0]["tag"], "Untagged");
  EXPECT_EQ(lines[0]["position"], json::array({-200, 0}));
  // The name is the one the script asked with, not ButtonB, the object that was found by its tag.
  EXPECT_EQ(lines[1]["name"], "#Top0");
  EXPECT_EQ(lines[1]["interactable"], false);
  EXPECT_EQ(lines[1]["tag"], "Top0");
  EXPECT_EQ(lines[2]["visible"], false);
  EXPECT_EQ(lines[3]["exists"], false);
  EXPECT_TRUE(lines[3]["position"].is_null());
}

TEST_F(ScriptDriverTest, StateDumpsTheRunThePlayerAndTheField) {
  EXPECT_EQ(Run("state\n"), 0) << err_.str();
  auto lines = OutputLines();
  ASSERT_EQ(lines.size(), 1u);
  const json& s = lines[0];
  EXPECT_EQ(s["run"]["StatG"], 1200);
  EXPECT_EQ(s["run"]["StatSus"], 12.5);
  EXPECT_EQ(s["run"]["Item1"][1], "Item/NikuSyou");
  EXPECT_EQ(s["player"]["ExistSave"], 1);
  // The field lists the children of CustomerField in scene order, with the inactive Sign among
  // them.
  ASSERT_EQ(s["field"].size(), 2u);
  EXPECT_EQ(s["field"][0]["name"], "Customer");
  EXPECT_EQ(s["field"][0]["tag"], "Customer");
  EXPECT_EQ(s["field"][0]["record"]["Hp"], 44);
  EXPECT_EQ(s["field"][0]["record"]["CustomerColor"], "#FF0000FF");
  EXPECT_EQ(s["field"][1]["record"], json::object());  // no record component
  EXPECT_EQ(s["field"][1]["active"], false);
}

TEST_F(ScriptDriverTest, StateOfASceneWithoutRecordsIsEmpty) {
  game_->GetScene().Destroy(game_->GetScene().Find("Script"));
  game_->GetScene().Destroy(game_->GetScene().Find("CustomerField"));
  EXPECT_EQ(Run("state\n"), 0);
  // Throws if nothing was printed, which ends the test instead of reading past the list.
  auto s = OutputLines().at(0);
  // Absent records come out as empty values of the usual kind, so a reader of the dump needs no
  // special case.
  EXPECT_EQ(s["run"], json::object());
  EXPECT_EQ(s["player"], json::object());
  EXPECT_EQ(s["field"], json::array());
}

TEST_F(ScriptDriverTest, LogPrintsOnlyTheNewLines) {
  // Drops what loading the game has logged, so that the first log command has just the line
  // written next.
  game_->Svc().log.TakeNew();
  game_->Svc().log.Write("一つ目");
  EXPECT_EQ(Run("log\nlog\n"), 0);
  game_->Svc().log.Write("two \"quoted\"");
  EXPECT_EQ(Run("log\n"), 0);
  auto lines = OutputLines();
  // Three log commands give three arrays. The second is empty because the first had already taken
  // the line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], json::array({"一つ目"}));
  EXPECT_EQ(lines[1], json::array());
  EXPECT_EQ(lines[2], json::array({"two \"quoted\""}));
}

TEST_F(ScriptDriverTest, ShotWritesThePngUnderTheScreenshotFolder) {
  EXPECT_EQ(Run("shot menu/a.png\n"), 0) << err_.str();
  // SetUp creates no shots folder, so the command has to make it and the menu folder below it.
  EXPECT_TRUE(fs::exists(root_ / "shots/menu/a.png"));
  // A canvas pixel of the red button shows in the picture's place on the canvas.
  Color c;
  // ButtonA sits 200 left of the canvas middle at (360, 640), which puts its centre at pixel (160,
  // 640).
  ASSERT_TRUE(renderer_->ReadPixel(360 - 200, 640, &c));
  EXPECT_EQ(c, Color::Rgb255(255, 0, 0));
}

TEST_F(ScriptDriverTest, TheGameQuittingEndsTheScript) {
  game_->Svc().app.Quit();
  // A tap that ran would fail on the missing object, so the 0 shows that the script ended early
  // without counting as an error.
  EXPECT_EQ(Run("frames 1\ntap Nobody\n"), 0);
}

}  // namespace
