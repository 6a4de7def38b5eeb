#pragma once
// The autoplay bot: plays whole runs through the real scene and input path. It
// only taps controls at their centres (through the game's own hit test) and
// decides from what is on screen: the run state, the customers on the field
// with their records, and the hand. Headless demos, end-to-end tests and
// `make play` without a display use it.
#include <filesystem>
#include <iosfwd>

class Game;

// Plays `runs` runs (at least one), each from the main menu to its end. Prints one
// line per day and a summary per run to `out`, and writes screenshots now and
// then into `shotDir` (none when it is empty). Every wait is bounded in game
// time: when nothing can be tapped for too long, what is on screen is printed
// and the result is non-zero. 0 when every run reached its end.
int RunAutoplay(Game& game, int runs, const std::filesystem::path& shotDir, std::ostream& out);
// The same, printing to standard output.
int RunAutoplay(Game& game, int runs, const std::filesystem::path& shotDir);
