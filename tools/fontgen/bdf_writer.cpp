/*
 * Renders a BitmapFont as BDF text and writes it to a file. BdfText first walks the glyphs for the
 * overall ink box and the average advance, since the header needs both, then emits the header, the
 * properties and one hex bitmap per glyph. WriteBdf builds the whole text before opening the file,
 * so a font without glyphs fails with the old file still in place.
 */
#include "tools/fontgen/bdf_writer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>

#include "tools/fontgen/font_error.h"

namespace fontgen {

namespace {

constexpr char32_t kMissingGlyph = 0x25A1;  // □

// BDF strings are in double quotes, a quote inside is doubled; XLFD fields take no '-'.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n' || c == '\r') c = ' ';
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// Dashes separate the fields of the FONT line, so one inside a name would shift the fields after
// it.
std::string XlfdField(std::string s) {
  std::replace(s.begin(), s.end(), '-', ' ');
  std::replace(s.begin(), s.end(), '"', ' ');
  return s;
}

}  // namespace

std::string BdfText(const BitmapFont& font, const std::string& comment) {
  if (font.glyphs.empty()) throw FontError("fontgen: font has no glyphs");
  const int px = font.px;
  // Resolution 72 dpi makes points equal pixels, so SWIDTH is simply advance / px.
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  long advances = 0;
  for (const auto& [c, g] : font.glyphs) {
    advances += g.advance;
    // A glyph without ink, such as a space, counts towards the average advance but has no box to
    // add.
    if (g.width == 0 || g.height == 0) continue;
    minX = std::min(minX, g.left);
    minY = std::min(minY, g.bottom);
    maxX = std::max(maxX, g.left + g.width);
    maxY = std::max(maxY, g.bottom + g.height);
  }
  // With no ink in the whole font the sentinels are still there, and subtracting them would
  // overflow; the box collapses to zero.
  if (minX == INT_MAX) minX = minY = maxX = maxY = 0;
  // In tenths of a pixel, as XLFD wants it: advances of 8 and 16 give 24 * 10 / 2 = 120.
  const long average = advances * 10 / static_cast<long>(font.glyphs.size());
  const std::string foundry = XlfdField(font.foundry.empty() ? "Misc" : font.foundry);
  const std::string family = XlfdField(font.family.empty() ? "Fixed" : font.family);
  const std::string weight = XlfdField(font.weight.empty() ? "Medium" : font.weight);

  std::string out;
  char line[256];
  auto put = [&](const char* fmt, auto... args) {
    // Output beyond 255 characters would be cut off, so text of free length, such as names, is
    // appended to out directly.
    std::snprintf(line, sizeof line, fmt, args...);
    out += line;
  };
  out += "STARTFONT 2.1\n";
  if (!comment.empty()) out += "COMMENT " + comment + "\n";
  out += "FONT -" + foundry + "-" + family + "-" + weight + "-R-Normal--" + std::to_string(px) +
         "-" + std::to_string(px * 10) + "-72-72-P-" + std::to_string(average) + "-ISO10646-1\n";
  put("SIZE %d 72 72\n", px);
  put("FONTBOUNDINGBOX %d %d %d %d\n", maxX - minX, maxY - minY, minX, minY);
  // Properties gathered first: STARTPROPERTIES must give their number.
  std::string props;
  int propCount = 0;
  auto prop = [&](const std::string& name, const std::string& value) {
    props += name + " " + value + "\n";
    ++propCount;
  };
  prop("FOUNDRY", Quoted(foundry));
  prop("FAMILY_NAME", Quoted(family));
  prop("WEIGHT_NAME", Quoted(weight));
  prop("SLANT", "\"R\"");
  prop("SETWIDTH_NAME", "\"Normal\"");
  prop("ADD_STYLE_NAME", "\"\"");
  prop("PIXEL_SIZE", std::to_string(px));
  prop("POINT_SIZE", std::to_string(px * 10));
  prop("RESOLUTION_X", "72");
  prop("RESOLUTION_Y", "72");
  prop("SPACING", "\"P\"");
  prop("AVERAGE_WIDTH", std::to_string(average));
  prop("CHARSET_REGISTRY", "\"ISO10646\"");
  prop("CHARSET_ENCODING", "\"1\"");
  prop("FONT_ASCENT", std::to_string(font.ascent));
  prop("FONT_DESCENT", std::to_string(font.descent));
  if (!font.copyright.empty()) prop("COPYRIGHT", Quoted(font.copyright));
  // A character the font lacks shows as a white square instead of a silent blank.
  if (font.glyphs.count(kMissingGlyph))
    prop("DEFAULT_CHAR", std::to_string(static_cast<unsigned>(kMissingGlyph)));
  put("STARTPROPERTIES %d\n", propCount);
  out += props;
  out += "ENDPROPERTIES\n";
  put("CHARS %zu\n", font.glyphs.size());
  for (const auto& [c, g] : font.glyphs) {
    put("STARTCHAR uni%04X\nENCODING %u\n", static_cast<unsigned>(c), static_cast<unsigned>(c));
    // SWIDTH is in thousandths of the point size, cut to a whole number: an advance of 6 at 12 px
    // gives 500. px must not be zero.
    put("SWIDTH %d 0\nDWIDTH %d 0\n", g.advance * 1000 / px, g.advance);
    put("BBX %d %d %d %d\nBITMAP\n", g.width, g.height, g.left, g.bottom);
    for (int y = 0; y < g.height; ++y) {
      // Rows are padded to whole bytes, leftmost pixel in the high bit: 12 pixels make two bytes,
      // the second with its low four bits clear.
      for (int x0 = 0; x0 < g.width; x0 += 8) {
        unsigned byte = 0;
        for (int b = 0; b < 8 && x0 + b < g.width; ++b)
          if (g.At(x0 + b, y)) byte |= 0x80u >> b;
        put("%02X", byte);
      }
      out += "\n";
    }
    out += "ENDCHAR\n";
  }
  out += "ENDFONT\n";
  return out;
}

void WriteBdf(const BitmapFont& font, const std::string& comment, const std::string& path) {
  const std::string text = BdfText(font, comment);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw FontError(path + ": cannot be written");
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so an error that shows up only then is still caught by the check
  // below.
  file.close();
  if (!file) throw FontError(path + ": write failed");
}

}  // namespace fontgen
