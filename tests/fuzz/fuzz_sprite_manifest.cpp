// Arbitrary bytes as the sprite manifest (sprites.json, written by the art
// tool): the resources either take an entry with a sane size and slicing or
// skip it with a log line naming the file; lookups never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_scratch.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = ScratchDir();
  {
    std::ofstream out(dir / "sprites.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Log log;
  log.SetEcho(false);
  Resources res(dir, &log);
  res.LoadSpriteManifest();
  for (const char* name : {"UI/button", "Item/NikuSyou", "", "../x", "UI/popup"}) {
    std::optional<SpriteInfo> s = res.Sprite(name);
    if (s && (s->w <= 0 || s->h <= 0 || s->frames < 1)) std::abort();
  }
  for (const std::string& line : log.Lines())
    if (line.find("sprites.json") == std::string::npos) std::abort();
  return 0;
}
