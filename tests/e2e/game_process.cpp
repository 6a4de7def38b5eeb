/*
 * Runs the game as a child process joined to the test by two pipes, with its error stream going to
 * a temporary file. Send writes to the child's input; ReadLine cuts its output into lines and
 * records them in lines_, and both Ask and Finish read through it. Finish closes the input, drains
 * the output and then collects the exit code, and RunGame wraps that whole sequence for a game
 * that needs no dialogue.
 */
#include "e2e/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace e2e {

fs::path GameExe() { return BURGER_GAME_EXE; }

fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::path(BURGER_E2E_OUT) / name;
  std::error_code ec;
  // Leftovers of an earlier run go first, so a screenshot found afterwards comes from this one.
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return dir;
}

GameProcess::GameProcess(const std::vector<std::string>& args) {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test programs apart, the counter several games within one
  // program.
  errFile_ = fs::temp_directory_path() /
             ("burger-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".err");
  int toGame[2], fromGame[2];
  if (pipe(toGame) != 0) return;
  if (pipe(fromGame) != 0) {
    close(toGame[0]);
    close(toGame[1]);
    return;
  }
  std::vector<std::string> argv{GameExe().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = fork();
  if (pid_ == 0) {
    int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(toGame[0], 0);
    dup2(fromGame[1], 1);
    if (err >= 0) dup2(err, 2);
    // If the child kept this write end of its own input, it would never see the end of file when
    // Finish closes in_.
    close(toGame[1]);
    close(fromGame[0]);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(cargs[0], cargs.data());
    // Reached only when execv fails; _exit skips the exit handlers and buffered output copied from
    // the test program.
    _exit(127);
  }
  close(toGame[0]);
  // While the parent held this end open, ReadLine would wait forever after the game had ended.
  close(fromGame[1]);
  in_ = toGame[1];
  out_ = fromGame[0];
  // A game that ended early must not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
  // Once exit_ is set the child has been waited for, and its process id may belong to another
  // process.
  if (pid_ > 0 && !exit_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
  std::error_code ec;
  fs::remove(errFile_, ec);
}

void GameProcess::Send(const std::string& line) {
  if (in_ < 0) return;
  std::string s = line + "\n";
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(in_, s.data() + done, s.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;  // the game has gone; ReadLine reports it
    }
    done += static_cast<size_t>(n);
  }
}

std::optional<std::string> GameProcess::ReadLine() {
  for (;;) {
    // One read may bring several lines or half of one; whatever follows the first newline stays in
    // buffer_ for the next call.
    size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      lines_.push_back(line);
      return line;
    }
    if (out_ < 0) return std::nullopt;
    char chunk[4096];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(out_);
      out_ = -1;
      // A last line without a newline is still delivered; the call after it finds out_ at -1 and
      // returns nullopt.
      if (!buffer_.empty()) {
        lines_.push_back(buffer_);
        std::string last = std::move(buffer_);
        buffer_.clear();
        return last;
      }
      return std::nullopt;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

nlohmann::json GameProcess::Ask(const std::string& command) {
  Send(command);
  std::optional<std::string> line = ReadLine();
  if (!line) return nullptr;
  nlohmann::json j = nlohmann::json::parse(*line, nullptr, false);
  return j.is_discarded() ? nlohmann::json(nullptr) : j;
}

int GameProcess::Finish() {
  if (exit_) return *exit_;
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  // Drained before waitpid, because a game blocked on a full pipe would never exit.
  while (ReadLine()) {
  }
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) {
    exit_ = -1;
  } else if (WIFEXITED(status)) {
    exit_ = WEXITSTATUS(status);
  } else {
    // A game ended by SIGKILL, signal 9, gives 137.
    exit_ = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  return *exit_;
}

std::string GameProcess::Errors() const {
  std::ifstream in(errFile_);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

GameRun RunGame(const std::vector<std::string>& args) {
  GameProcess p(args);
  GameRun r;
  r.exitCode = p.Finish();
  r.lines = p.Lines();
  r.errors = p.Errors();
  return r;
}

}  // namespace e2e
