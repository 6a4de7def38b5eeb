// Arbitrary bytes as a source font of the font tool (a BDF or PCF file, read
// through FreeType), merged to Unicode as the tool does. It either reads a
// font or throws its error naming the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_scratch.h"
#include "tools/fontgen/code_mapper.h"
#include "tools/fontgen/font_error.h"
#include "tools/fontgen/font_merge.h"
#include "tools/fontgen/source_font.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path file = ScratchDir() / "font.bdf";
  static fontgen::CodeMapper mapper;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    fontgen::SourceFont font = fontgen::LoadSourceFont(file.string());
    if (font.px <= 0) std::abort();
    fontgen::BitmapFont merged = fontgen::MergeFonts({font}, mapper);
    (void)merged;
  } catch (const fontgen::FontError& e) {
    if (std::string(e.what()).find(file.filename().string()) == std::string::npos) std::abort();
  }
  return 0;
}
