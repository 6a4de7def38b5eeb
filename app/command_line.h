#pragma once
// The game's command line: what to run (window, headless frames, a script, the
// autoplay bot, the content check) and with which assets, store and seed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  bool headless = false;
  bool verbose = false;  // the debug log on standard error too
  std::optional<uint64_t> seed;
  std::optional<std::filesystem::path> store;
  std::optional<std::filesystem::path> assets;
  std::optional<std::string> script;            // a file, or "-" for standard input
  std::optional<int> autoplay;                  // number of runs
  std::string strategy = "careful";             // how the bot chooses: careful, greedy or random
  std::optional<std::filesystem::path> record;  // every tap of the run, as a replayable script
  std::optional<std::filesystem::path> screenshotDir;
  bool checkContent = false;
  bool version = false;
  bool help = false;
  int width = 720, height = 1280;  // headless screen size in pixels
  std::optional<int> frames;
  bool debug = false;  // the debug panel (testing and tuning; players never see it)
};

struct CommandLineResult {
  bool ok = false;
  CommandLine cl;
  std::string error;  // what was wrong, naming the argument
};

// Parses the arguments after the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string Usage();
