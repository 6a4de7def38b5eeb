#pragma once
// A console reporter that also keeps each benchmark's time, so a program can
// print how far the engine is from its floor when the runs are done.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // With repetitions, the median stands for the benchmark; else the run itself.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      times_[r.run_name.function_name] = r.GetAdjustedRealTime();
      for (auto& [k, c] : r.counters) counters_[r.run_name.function_name + "." + k] = c.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }
  double Counter(const std::string& key) const {
    auto it = counters_.find(key);
    return it == counters_.end() ? 0 : it->second;
  }
  // "name: 1.23x its floor (aim 1.3x)". `per` divides both times (an iteration
  // of many frames reported per frame); `capMs`, when given, is a second aim
  // for the figure itself.
  void PrintRatio(const char* what, const std::string& engine, const std::string& floor, double aim,
                  double per = 1, double capMs = 0) const {
    double e = Time(engine) / per, f = Time(floor) / per;
    if (e <= 0 || f <= 0) {
      std::printf("%s: not measured\n", what);
      return;
    }
    bool ok = e / f <= aim && (capMs <= 0 || e <= capMs);
    char aims[48];
    if (capMs > 0)
      std::snprintf(aims, sizeof aims, "%.1fx, %.3g ms", aim, capMs);
    else
      std::snprintf(aims, sizeof aims, "%.1fx", aim);
    std::printf("%s: %.3g vs %.3g -> %.2fx its floor (aim %s) %s\n", what, e, f, e / f, aims,
                ok ? "ok" : "OVER");
    // `make bench` gathers one row per figure into a table.
    if (const char* table = std::getenv("BURGER_BENCH_TABLE"))
      if (std::FILE* out = std::fopen(table, "a")) {
        std::fprintf(out, "| %s | %.3g ms | %.3g ms | %.2fx | %s | %s |\n", what, e, f, e / f, aims,
                     ok ? "ok" : "over");
        std::fclose(out);
      }
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;
};
