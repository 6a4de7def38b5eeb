// Arbitrary bytes as the store file: opening and reading must never crash, a
// file that is not a store is moved aside unchanged, and the store that results
// keeps what is written to it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_scratch.h"
#include "platform/log.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Dir() { return ScratchDir(); }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// The keys the game reads first, of every kind, plus odd ones.
const char* const kKeys[] = {"ExistSave",  " SaveLvKey",     "SaveSusKey", "CustomerListKey",
                             "CColor1Key", "TotalCountPlay", "",           "図鑑"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = Dir();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  const fs::path file = dir / "save.db";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  Log log;
  log.SetEcho(false);
  {
    Store store;
    Check(store.Open(file, &log));
    // A file set aside is the input, byte for byte.
    fs::path aside = dir / "save.db.unreadable-1";
    if (fs::exists(aside)) Check(ReadAll(aside) == bytes);
    for (const char* key : kKeys) {
      (void)store.GetInt(key);
      (void)store.GetFloat(key);
      (void)store.GetString(key);
      (void)store.Has(key);
    }
    {
      Store::Batch batch(store);
      store.SetInt("ExistSave", 1);
      store.SetString("CustomerListKey", bytes.substr(0, 64));
    }
    Check(store.GetInt("ExistSave") == 1);
    store.Close();
    // What was written survives reopening: no input leaves the game unable to save.
    Check(store.Open(file, &log));
    Check(store.GetInt("ExistSave") == 1);
    Check(store.GetString("CustomerListKey") == bytes.substr(0, 64));
  }
  return 0;
}
