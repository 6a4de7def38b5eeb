// Arbitrary bytes as the JSON files the engine reads from the assets folder:
// the picture manifest (sprites.json) and the font list (fonts/fonts.json).
// Reading must never crash; a broken file gives log lines and play goes on.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fonts.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Root() {
  // Never destroyed, so the clean-up at exit can still use it.
  static const fs::path& root = *[] {
    fs::path d = fs::temp_directory_path() / ("burger-fuzz-json-" + std::to_string(getpid()));
    fs::create_directories(d / "fonts");
    std::atexit([] {  // leave nothing behind when the run ends
      std::error_code e;
      fs::remove_all(Root(), e);
    });
    return new fs::path(d);
  }();
  return root;
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the reader, the rest is the file.
  const bool fonts = data[0] & 1;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  Log log;
  log.SetEcho(false);
  Resources res(Root(), &log);
  if (fonts) {
    Write(Root() / "fonts" / "fonts.json", bytes);
    static Fonts* f = new Fonts();         // SDL_ttf starts once per process
    if (f->Load(res, &log)) std::abort();  // no font file exists, so none can load
    (void)f->Pick(40);
  } else {
    Write(Root() / "sprites.json", bytes);
    res.LoadSpriteManifest();
    for (const char* name : {"UI/window", "Item/NikuSyou", ""}) {
      auto s = res.Sprite(name);
      if (s && (s->w < 1 || s->h < 1 || s->frames < 1)) std::abort();
    }
  }
  return 0;
}
