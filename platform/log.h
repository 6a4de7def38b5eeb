#pragma once
// The debug log: one line per message, no levels. Kept in memory (tests read it)
// and, unless silenced, written to stderr.
#include <string>
#include <vector>

class Log {
 public:
  void Write(std::string line);
  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines written since the last call (the script driver's "log" command).
  std::vector<std::string> TakeNew();
  bool Contains(const std::string& line) const;
  size_t Count(const std::string& line) const;
  void SetEcho(bool toStderr) { echo_ = toStderr; }
  void Clear() { lines_.clear(); taken_ = 0; }

 private:
  std::vector<std::string> lines_;
  size_t taken_ = 0;
  bool echo_ = true;
};
