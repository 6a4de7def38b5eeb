/*
 * Each written line goes to memory, and also to standard error and the open file when those are
 * on. The file side tracks its size in size_, so Append can rotate before a line would pass the
 * limit. CatchStderr stands apart: it swaps descriptor 2 for a temporary file while a function
 * runs.
 */
#include "platform/log.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define BURGER_HAVE_DUP 1
#endif

Log::~Log() { CloseFile(); }

void Log::Write(std::string line) {
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  // The file append must come before the move, which leaves the line's text unspecified.
  if (file_) Append(line);
  lines_.push_back(std::move(line));
}

std::vector<std::string> Log::TakeNew() {
  // taken_ marks how many lines were already handed out: with 5 lines and taken_ at 3, the last
  // two are returned.
  std::vector<std::string> out(lines_.begin() + static_cast<long>(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

bool Log::Contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t Log::Count(const std::string& line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

bool Log::OpenFile(const std::filesystem::path& file, uintmax_t limit) {
  CloseFile();
  path_ = file;
  // At least 1, so that an empty or missing file, of size 0, does not count as full below.
  limit_ = std::max<uintmax_t>(limit, 1);
  std::error_code ec;
  uintmax_t existing = std::filesystem::file_size(file, ec);
  size_ = ec ? 0 : existing;
  if (size_ >= limit_) Rotate();
  // Rotate may already have opened a fresh file; opening again would leak that handle.
  if (!file_) file_ = std::fopen(file.string().c_str(), "ab");
  if (!file_) {
    path_.clear();
    return false;
  }
  char when[32] = "";
  std::time_t now = std::time(nullptr);
  if (std::tm* t = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", t);
  Append(std::string("---- started ") + when);
  return true;
}

void Log::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Log::Append(const std::string& line) {
  // The 1 is the newline: at limit 100 and size 95, a 5-byte line makes 101 and rotates first. An
  // empty file never rotates, so a line longer than the limit is still written whole.
  if (size_ > 0 && size_ + line.size() + 1 > limit_) Rotate();
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);  // a crash must not take the last lines with it
  size_ += line.size() + 1;
}

// The full file becomes "<file>.1" (the one before is dropped); a new one starts.
void Log::Rotate() {
  CloseFile();
  std::error_code ec;
  std::filesystem::path old = path_;
  old += ".1";
  std::filesystem::rename(path_, old, ec);
  if (ec) std::filesystem::remove(path_, ec);
  file_ = std::fopen(path_.string().c_str(), "wb");
  size_ = 0;
}

std::filesystem::path LogFileFor(const std::filesystem::path& store) {
  std::filesystem::path log = store;
  log.replace_extension(".log");
  // A store already ending in ".log" would otherwise share its path with the log: "a.log" gives
  // "a.log.log".
  if (log == store) log += ".log";
  return log;
}

std::vector<std::string> CatchStderr(const std::function<void()>& f) {
  std::vector<std::string> lines;
#ifdef BURGER_HAVE_DUP
  // Text buffered earlier must reach the real standard error, not the sink.
  std::fflush(stderr);
  std::FILE* sink = std::tmpfile();
  int saved = sink ? dup(2) : -1;
  // When the redirect cannot be set up, f still runs, uncaught, and the result is empty.
  if (saved < 0 || dup2(fileno(sink), 2) < 0) {
    if (saved >= 0) close(saved);
    if (sink) std::fclose(sink);
    f();
    return lines;
  }
  f();
  // Flushed before descriptor 2 is restored, or buffered output would miss the sink.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::rewind(sink);
  std::string line;
  for (int c; (c = std::fgetc(sink)) != EOF;) {
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  // Keeps a last line that did not end in a newline.
  if (!line.empty()) lines.push_back(std::move(line));
  std::fclose(sink);
#else
  f();
#endif
  return lines;
}
