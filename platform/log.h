#pragma once
// The debug log: one line per message, no levels. Kept in memory (tests and the
// script driver read it), appended to a log file when one is open (kept to a
// size: past the limit it becomes the ".1" file and a new one starts), and
// echoed to standard error only when asked.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Log {
 public:
  static constexpr uintmax_t kDefaultFileLimit = 1u << 20;  // bytes

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(std::string line);
  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines written since the last call (the script driver's "log" command).
  std::vector<std::string> TakeNew();
  bool Contains(const std::string& line) const;
  size_t Count(const std::string& line) const;
  void SetEcho(bool toStderr) { echo_ = toStderr; }
  void Clear() {
    lines_.clear();
    taken_ = 0;
  }

  // Appends every line from now on to `file` (a run's lines follow a dated
  // start line). False when it cannot be written; the log then stays in memory.
  bool OpenFile(const std::filesystem::path& file, uintmax_t limit = kDefaultFileLimit);
  void CloseFile();
  const std::filesystem::path& File() const { return path_; }

 private:
  void Append(const std::string& line);
  void Rotate();
  std::vector<std::string> lines_;
  size_t taken_ = 0;
  bool echo_ = false;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  uintmax_t size_ = 0, limit_ = kDefaultFileLimit;
};

// The log file that goes with a store file: beside it, named after it
// ("store.sqlite" -> "store.log").
std::filesystem::path LogFileFor(const std::filesystem::path& store);

// Runs `f` with standard error caught (the libraries below SDL print there on
// their own) and returns the lines printed meanwhile, without their newlines.
std::vector<std::string> CatchStderr(const std::function<void()>& f);
