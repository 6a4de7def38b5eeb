#pragma once
// The autoplay bot: plays whole runs through the real scene and input path. It
// only taps controls at their centres (through the game's own hit test) and
// decides from what is on screen: the run state, the customers on the field
// with their records, and the hand. Headless demos, end-to-end tests, the
// balance report and `make play` without a display use it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/math.h"

class Game;

// How the bot chooses.
//   Careful: serves for money while watching karma, takes the customers who
//            take karma away when karma runs high, spends Sundays on karma first.
//   Greedy:  always the serving that earns the most; karma is never looked at.
//   Random:  any control that takes a tap, drawn at random (its own dice, seeded
//            from the game's seed, so a seed replays the same run).
enum class AutoplayStrategy { Careful, Greedy, Random };

// The strategy of a name ("careful", "greedy", "random"); none for another word.
std::optional<AutoplayStrategy> AutoplayStrategyNamed(const std::string& name);
const char* AutoplayStrategyName(AutoplayStrategy s);

struct AutoplayOptions {
  int runs = 1;
  AutoplayStrategy strategy = AutoplayStrategy::Careful;
  std::filesystem::path shotDir;  // none when empty
  // Called with the canvas point of every tap, just before the game gets it.
  std::function<void(Vec2)> onTap;
  // Stops as soon as this day begins (0: play every run to its end).
  int stopAtDay = 0;
};

// Plays `runs` runs (at least one), each from the main menu to its end. Prints one
// line per day, a summary and one JSON line per run to `out` (seed, strategy,
// ending, days, level, money and karma by day, kills, offers taken), and writes
// screenshots now and then into `shotDir`. Every wait is bounded in game time:
// when nothing can be tapped for too long, what is on screen is printed and the
// result is non-zero. 0 when every run reached its end.
int RunAutoplay(Game& game, const AutoplayOptions& options, std::ostream& out);
int RunAutoplay(Game& game, int runs, const std::filesystem::path& shotDir, std::ostream& out);
// The same, printing to standard output.
int RunAutoplay(Game& game, int runs, const std::filesystem::path& shotDir);
