// Start-up to the first presented frame: the game (headless, one frame) against
// a plain SDL program that starts the same libraries and loads the same fonts
// and 20 pictures. Each repetition spawns the process; its peak memory comes
// from the child's resource usage.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_report.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so the child inherits
// the environment.
extern char** environ;

namespace {

// The environment variable overrides the path built into the program.
std::string Assets() {
  if (const char* a = std::getenv("BURGER_BENCH_ASSETS")) return a;
  return BURGER_ASSET_OUT;
}

// Runs the program to its end; false when it could not start or failed.
bool Spawn(const std::vector<std::string>& args, double* seconds, long* maxrssKb) {
  // The pointers borrow from args, which outlives the call, and the list must end in null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's output and errors are discarded, so they do not mix with the benchmark report.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  // The clock starts after the preparation and runs until the child has been reaped.
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn does not search PATH, so args[0] has to be a path to the program.
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  rusage ru{};
  // wait4 reports the usage of this one child, while RUSAGE_CHILDREN would give the largest of all
  // children so far.
  if (wait4(pid, &status, 0, &ru) != pid) return false;
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  *maxrssKb = ru.ru_maxrss;
  // A child ended by a signal counts as a failure, as does a non-zero exit code.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
  long peak = 0;
  for (auto _ : state) {
    double s = 0;
    long kb = 0;
    if (!Spawn(args, &s, &kb)) {
      state.SkipWithError(("failed: " + args[0]).c_str());
      return;
    }
    // The benchmarks are registered with UseManualTime, so this value is what gets reported.
    state.SetIterationTime(s);
    peak = std::max(peak, kb);
  }
  // ru_maxrss is in kilobytes on Linux. The counter holds the highest peak among the iterations of
  // one repetition.
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_StartupGame(benchmark::State& state) {
  // The process id keeps simultaneous benchmark processes from sharing a store. The iterations of
  // one repetition do share it.
  std::string store = (std::filesystem::temp_directory_path() /
                       ("startup_bench_" + std::to_string(::getpid()) + ".sqlite"))
                          .string();
  Run(state, {BURGER_GAME_EXE, "--headless", "--frames", "1", "--seed", "1", "--assets", Assets(),
              "--store", store});
  // SQLite may leave write-ahead log files beside the database; removing a file that does not
  // exist is not an error.
  for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(store + ext);
}

void BM_StartupFloor(benchmark::State& state) { Run(state, {BURGER_FLOOR_EXE, Assets()}); }

// Four iterations in nine repetitions make 36 process starts for each benchmark.
BENCHMARK(BM_StartupGame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartupFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // These names must match the registered functions, as must the counter keys below, which append
  // the counter's name after a dot.
  reporter.PrintRatio("start-up to the first frame", "BM_StartupGame", "BM_StartupFloor", 1.1);
  std::printf("peak memory: game %.1f MB, floor %.1f MB\n",
              reporter.Counter("BM_StartupGame.peak_MB"),
              reporter.Counter("BM_StartupFloor.peak_MB"));
  benchmark::Shutdown();
  return 0;
}
