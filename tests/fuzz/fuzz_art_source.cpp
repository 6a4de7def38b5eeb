// Arbitrary bytes as a source of the art tool: the palette (first byte odd) or
// a picture read against the game's own palette. The parser either returns a
// picture whose pixels fill its frames exactly, or throws its error naming the
// file and line; nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/artgen/art_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const artgen::Palette palette =
      artgen::LoadPalette(std::string(BURGER_SOURCE_DIR) + "/assets/art/palette.txt");
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (data[0] & 1) {
      artgen::Palette p = artgen::ParsePalette(text, "art/palette.txt");
      if (p.Colors.count('.')) std::abort();  // '.' is always transparent
    } else {
      artgen::ArtPicture pic = artgen::ParseArt(text, "art/Fuzz.art", palette);
      if (pic.Width <= 0 || pic.Height <= 0 || pic.Frames.empty()) std::abort();
      for (const artgen::ArtFrame& f : pic.Frames)
        if (f.Pixels.size() != static_cast<size_t>(pic.Width) * static_cast<size_t>(pic.Height))
          std::abort();
    }
  } catch (const artgen::ArtError& e) {
    if (std::string(e.what()).rfind("art/", 0) != 0) std::abort();  // names the file
  }
  return 0;
}
