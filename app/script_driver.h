#pragma once
// The script driver: one command a line, from a file or a pipe, so that tests and
// other programs can play the game from outside. Output (state, query, log) is
// one JSON line per command, flushed at once.
//
//   tap NAME | tap #TAG | tap X Y, press X Y, release X Y, wait SECONDS, frames N,
//   until NAME visible|hidden|interactable [TIMEOUT], shot FILE.png,
//   state, query NAME, log, quit
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

class Game;
class GameObject;

struct ScriptCommand {
  // Press and Release only queue the pointer event; the next frame run delivers it.
  enum class Kind { Tap, Drag, Wait, Frames, Until, Shot, State, Query, Log, Quit, Press, Release };
  enum class Condition { Visible, Hidden, Interactable };
  Kind kind = Kind::Quit;
  std::string name;    // object name or "#TAG" (tap, until, query); file (shot)
  double seconds = 0;  // wait; until: the timeout
  int frames = 0;
  double units = 0;      // drag: how far the pointer moves up (down: negative)
  bool atPoint = false;  // tap, press, release: at (x, y) in canvas units, not on an object
  double x = 0, y = 0;
  Condition condition = Condition::Visible;
};

struct ScriptLine {
  std::optional<ScriptCommand> command;  // none: a blank line or a comment
  std::string error;                     // set when the line is not a command
};

// Parses one line. Blank lines and lines starting with "#" (comments) are skipped;
// "#TAG" only ever follows a command.
ScriptLine ParseScriptLine(std::string_view line);

class ScriptDriver {
 public:
  static constexpr double kDefaultUntilTimeout = 10.0;  // seconds of game time
  // The longest wait, until or frame run one line may ask for: an hour of game time.
  static constexpr double kMaxSeconds = 3600.0;
  static constexpr int kMaxFrames = 60 * 3600;

  ScriptDriver(Game& game, std::ostream& out, std::ostream& err,
               std::optional<std::filesystem::path> screenshotDir = std::nullopt);

  // Runs every line until the end, `quit` or the game quitting: 0 then; on the
  // first failure, a message naming the line on `err` and 1.
  int Run(std::istream& in);
  // One command; false (and the reason) when it fails.
  bool Execute(const ScriptCommand& c, std::string* error);
  bool Quit() const { return quit_; }

  // NAME or #TAG to an object (the first active one with that tag); null when none.
  GameObject* Resolve(const std::string& name) const;
  // The JSON lines of state, query and log.
  std::string StateJson() const;
  std::string QueryJson(const std::string& name) const;
  std::string LogJson();

 private:
  bool Holds(const ScriptCommand& c) const;
  Game& game_;
  std::ostream& out_;
  std::ostream& err_;
  std::optional<std::filesystem::path> shotDir_;
  bool quit_ = false;
};
