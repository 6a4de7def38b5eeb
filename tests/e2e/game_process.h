#pragma once
// The game as a separate process for the end-to-end tests: the real executable,
// headless, driven through its script driver. A script file runs on its own;
// with "--script -" the test writes commands into the game's standard input and
// reads the JSON lines of `state` and `query` back, deciding as it goes.
#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The executable under test and a fresh output folder for one test (under the
// build folder, so that its screenshots can be looked at afterwards).
std::filesystem::path GameExe();
std::filesystem::path FreshDir(const std::string& name);

class GameProcess {
 public:
  // Starts the game with these arguments (the program itself not included).
  explicit GameProcess(const std::vector<std::string>& args);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // One command line to the script driver.
  void Send(const std::string& line);
  // The next line of output; nullopt once the game has ended its output.
  std::optional<std::string> ReadLine();
  // Sends a command that answers with one JSON line (state, query NAME) and
  // parses the answer; null when the game ended instead of answering.
  nlohmann::json Ask(const std::string& command);
  // Closes the input, keeps the output that is left, waits for the end:
  // the exit code (128 + signal when killed).
  int Finish();

  // Every output line read so far (the rest too, after Finish).
  const std::vector<std::string>& Lines() const { return lines_; }
  // What the game wrote to its error stream.
  std::string Errors() const;

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::filesystem::path errFile_;
  std::string buffer_;
  std::vector<std::string> lines_;
  std::optional<int> exit_;
};

// Runs the game to its end with these arguments; output lines, errors, exit code.
struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::string errors;
};
GameRun RunGame(const std::vector<std::string>& args);

}  // namespace e2e
