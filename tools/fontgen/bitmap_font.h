#pragma once
// A bitmap font in memory: one pixel size, glyphs as 1-bit pictures placed
// against the baseline, the way BDF and PCF describe them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontgen {

struct Glyph {
  int advance = 0;  // pen advance in pixels
  int width = 0, height = 0;
  int left = 0;                    // ink box: left edge from the pen position
  int bottom = 0;                  // ink box: bottom edge from the baseline (negative below it)
  std::vector<std::uint8_t> bits;  // width * height, row by row from the top, 0 or 1

  bool At(int x, int y) const { return bits[static_cast<std::size_t>(y) * width + x] != 0; }
  bool operator==(const Glyph&) const = default;
};

// A source font: glyphs keyed by the code of its own charset.
struct SourceFont {
  std::string path;
  std::string registry, encoding;  // X charset, e.g. "JISX0208.1990" "0"
  std::string foundry, family, weight, copyright;
  int px = 0;
  int ascent = 0, descent = 0;
  std::map<std::uint32_t, Glyph> glyphs;
};

// The generated font: glyphs keyed by Unicode code point.
struct BitmapFont {
  std::string foundry, family, weight, copyright;
  int px = 0;
  int ascent = 0, descent = 0;
  std::map<char32_t, Glyph> glyphs;
};

}  // namespace fontgen
