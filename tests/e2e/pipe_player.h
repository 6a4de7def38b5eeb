#pragma once
// A player at the other end of the game's pipe: it writes script commands into
// the game's input and reads `state` and `query` back, as a player looking at
// the screen would. First-time tutorials in the way are read and closed as a
// new player does. A command that fails ends the game with a message; the next
// answer then is missing, and that is reported with the message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/game_process.h"

namespace e2e {

class PipePlayer {
 public:
  explicit PipePlayer(GameProcess& p) : p_(p) {}

  int day = 0;        // for the messages
  int tutorials = 0;  // closed so far

  void Do(const std::string& command) { p_.Send(command); }
  nlohmann::json Ask(const std::string& command) {
    nlohmann::json j = p_.Ask(command);
    if (j.is_null())
      throw std::runtime_error(Where() + "the game ended before answering '" + command +
                               "': " + p_.Errors());
    return j;
  }
  nlohmann::json State() { return Ask("state"); }
  nlohmann::json Run() { return State()["run"]; }
  bool Visible(const std::string& name) { return Ask("query " + name)["visible"].get<bool>(); }
  bool Interactable(const std::string& name) {
    return Ask("query " + name)["interactable"].get<bool>();
  }
  std::string Text(const std::string& name) {
    return Ask("query " + name)["text"].get<std::string>();
  }

  // A first-time tutorial in front of everything is read and closed first (the
  // controls it talks about wait for its closing).
  void CloseTutorial() {
    if (!Visible("TutorialAll")) return;
    auto shown = [&] {
      return Visible("TutorialSkipButton") || Visible("TutorialNextButton") ||
             Visible("TutorialEndButton");
    };
    for (double t = 0; !shown(); t += 0.1) {
      if (t > 5) throw std::runtime_error(Where() + "the tutorial's window never opened");
      Do("frames 6");
    }
    for (int taps = 0; !Visible("TutorialEndButton"); ++taps) {
      if (taps > 20) throw std::runtime_error(Where() + "the tutorial never reaches its end");
      Do(Visible("TutorialSkipButton") ? "tap TutorialSkipButton" : "tap TutorialNextButton");
    }
    Do("tap TutorialEndButton");
    ++tutorials;
  }
  // Polls `holds` every tenth of a second of game time, closing tutorials.
  void WaitFor(const std::function<bool()>& holds, double seconds, const std::string& what) {
    for (double t = 0; t <= seconds; t += 0.1) {
      CloseTutorial();
      if (holds()) return;
      Do("frames 6");
    }
    throw std::runtime_error(Where() + "waited " + std::to_string(seconds) + " s for " + what +
                             "; the state then: " + State().dump());
  }
  // Until the control can take a tap: interactable, and no counting or working
  // blocker over it (a tap on a blocker is swallowed).
  void WaitReady(const std::string& name, double timeout = 10) {
    WaitFor([&] { return Interactable(name); }, timeout, name + " interactable");
    for (const char* b : {"TapBlockG", "TapBlockSus", "TapBlockExp", "TapBlock"})
      Do(std::string("until ") + b + " hidden " + std::to_string(timeout));
  }
  void Press(const std::string& name, double timeout = 10) {
    WaitReady(name, timeout);
    Do("tap " + name);
  }

 private:
  std::string Where() const { return "day " + std::to_string(day) + ": "; }
  GameProcess& p_;
};

// Starts the game headless with its own store and screenshot folder `name`,
// lets `play` drive it through a `Player` (a PipePlayer or one derived from it),
// and checks that the game quits cleanly; a step that throws fails the test.
template <class Player>
void PlayOverPipe(const std::string& name, int seed,
                  const std::function<void(Player&, const std::filesystem::path&)>& play) {
  const auto dir = FreshDir(name);
  auto args = HeadlessArgs(dir, seed);
  args.insert(args.end(), {"--script", "-"});
  GameProcess game(args);
  ASSERT_TRUE(game.Started());
  Player d(game);
  try {
    play(d, dir);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  game.Send("quit");
  EXPECT_EQ(game.Finish(), 0) << game.Errors();
}

}  // namespace e2e
