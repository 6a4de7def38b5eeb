#pragma once
// A folder of this fuzzer process's own for the files its inputs become: in
// memory when the machine has one (every input writes, and some sync, so on a
// disk the fuzzer would crawl), made empty once and removed when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::filesystem::path& ScratchDir() {
  namespace fs = std::filesystem;
  // Never destroyed, so the clean-up at exit can still use it.
  static const fs::path& dir = *[] {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    auto* d = new fs::path(base / ("burger-fuzz-" + std::to_string(getpid())));
    fs::remove_all(*d, ec);
    fs::create_directories(*d);
    std::atexit([] {
      std::error_code e;
      fs::remove_all(ScratchDir(), e);
    });
    return d;
  }();
  return dir;
}
