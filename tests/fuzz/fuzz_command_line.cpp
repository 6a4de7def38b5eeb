// Arbitrary bytes as the command line (arguments separated by NUL bytes): the
// parser either accepts it or says what is wrong, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  if (args.size() == 1 && args[0].empty()) args.clear();
  CommandLineResult r = ParseCommandLine(args);
  if (!r.ok && r.error.empty()) std::abort();  // a refusal always says why
  return 0;
}
