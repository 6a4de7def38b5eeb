#pragma once
// Records every press and release a run gets, with the frame it came in, as a
// script the script driver replays: the seed in a comment line that the game
// reads back, then "frames N" between pointer events at canvas points. A run
// replays exactly when it was stepped in fixed frames (the window steps so
// while recording) and begins on the same store.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/math.h"

class Game;

class InputRecorder {
 public:
  // Writes the head of the script; false (and why) when the file cannot be written.
  bool Open(const std::filesystem::path& file, Game& game, const std::string& storeNote,
            std::string* error);
  bool IsOpen() const { return game_ != nullptr; }

  // The pointer event, written down, then given to the game.
  void Press(Vec2 at);
  void Release(Vec2 at);
  // A press and a release together, as the bot taps: written down only.
  void NoteTap(Vec2 at);
  // The frames run since the last event, and a closing "state" so that a replay
  // shows where it ended.
  void Close();
  ~InputRecorder() { Close(); }

 private:
  void Event(const char* what, Vec2 at);
  Game* game_ = nullptr;
  std::ofstream out_;
  uint64_t written_ = 0;  // frames the script has run so far
};

// The seed a recording names in its head ("# seed N"); none when it names none.
std::optional<uint64_t> RecordedSeed(std::istream& script);
