// The bot never hangs: when the control it waits for can never be tapped, it
// gives up after a bounded stretch of game time, says what is on screen and
// returns non-zero; when the scene lacks one, it says so before it plays.
// Played in-process on the real scene, one control switched off or renamed.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/game.h"
#include "platform/widgets.h"
#include "run/autoplay.h"
#include "run/register.h"

namespace {

struct StuckCase {
  const char* control;  // made unusable for good
  const char* where;    // what the report must say about the moment
};

void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.control; }

class AutoplayStuck : public ::testing::TestWithParam<StuckCase> {};

TEST_P(AutoplayStuck, ReportsTheScreenAndFails) {
  GameOptions o;
  o.assets = BURGER_ASSET_OUT;
  o.seed = 4;
  o.registerComponents = RegisterGameComponents;
  Game game(o);
  game.Svc().log.SetEcho(false);
  std::string error;
  ASSERT_TRUE(game.Load(&error)) << error;
  GameObject* control = game.GetScene().Find(GetParam().control);
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->Get<Button>(), nullptr);
  control->Get<Button>()->Interactable = false;

  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(game, 1, {}, out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("autoplay: stuck (nothing to tap)"), std::string::npos) << text;
  EXPECT_NE(text.find(GetParam().where), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(GetParam().control) + " (not interactable)"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("run 1: ended"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AutoplayStuck,
    ::testing::Values(StuckCase{"ButtonStart", "on day 0"},
                      // The first day is served and its line printed before the wait.
                      StuckCase{"PopupResultGOK", "day  1 Mon"}),
    [](const auto& test) { return std::string(test.param.control); });

// A control the bot taps, renamed in the scene, stops it before the first run
// with the name it looks for, rather than leaving it waiting for a tap.
TEST(AutoplayBinding, ARenamedControlStopsTheBotBeforeItPlays) {
  GameOptions o;
  o.assets = BURGER_ASSET_OUT;
  o.registerComponents = RegisterGameComponents;
  Game game(o);
  game.Svc().log.SetEcho(false);
  std::string error;
  ASSERT_TRUE(game.Load(&error)) << error;
  GameObject* ok = game.GetScene().Find("PopupResultGOK");
  ASSERT_NE(ok, nullptr);
  ok->Name = "PopupResultGClose";

  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(game, 1, {}, out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("autoplay: the scene has no object named \"PopupResultGOK\""),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("day  1"), std::string::npos) << text;
}

}  // namespace
