// Arbitrary bytes as one of the four tables (the first byte picks which), read
// by the table reader and judged by the content check, beside three good
// tables. Neither may crash, hang or read past the grid; the check either
// passes or names the file and line of each problem.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/content_check.h"
#include "data/csv_grid.h"

namespace fs = std::filesystem;

namespace {

const char* const kTables[] = {"CustomerCSV", "LvDesignCSV", "StoryCSV", "EndHintCSV"};

// A copy of the small good fixture, made once.
const fs::path& Root() {
  static const fs::path& root = *[] {
    fs::path d = fs::temp_directory_path() / ("burger-fuzz-tables-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::copy(fs::path(BURGER_SOURCE_DIR) / "tests/data/fixtures/good", d,
             fs::copy_options::recursive);
    std::atexit([] {
      std::error_code e;
      fs::remove_all(Root(), e);
    });
    return new fs::path(d);
  }();
  return root;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* table = kTables[data[0] % 4];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  fs::path file = Root() / "tables" / (std::string(table) + ".csv");
  static std::string good[4];
  std::string& original = good[data[0] % 4];
  if (original.empty()) original = Read(file);

  CsvParse p = ParseCsvText(bytes);
  for (int r = -1; r <= p.grid.Rows(); ++r)
    for (int c = -1; c <= p.grid.Cols(); ++c) (void)p.grid.At(r, c);
  if (p.sourceLine.size() != static_cast<size_t>(p.grid.Rows())) std::abort();

  { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
  std::ostringstream out;
  int code = RunContentCheck(Root(), out, {false, false});
  if ((code == 0) != out.str().empty()) std::abort();  // a pass says nothing, a failure says why
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << original; }
  return 0;
}
