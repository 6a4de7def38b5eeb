#include "tools/fontgen/sfnt_writer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <vector>

#include "tools/fontgen/font_error.h"

namespace fontgen {

namespace {

constexpr char32_t kMissingGlyph = 0x25A1;  // □, as the BDF's DEFAULT_CHAR

// Big-endian building blocks of every table.
struct Bytes {
  std::string data;
  void U8(int v) { data += static_cast<char>(static_cast<std::uint8_t>(v)); }
  void U16(long v) {
    U8(static_cast<int>((v >> 8) & 0xFF));
    U8(static_cast<int>(v & 0xFF));
  }
  void U32(unsigned long v) {
    U16(static_cast<long>((v >> 16) & 0xFFFF));
    U16(static_cast<long>(v & 0xFFFF));
  }
  void Zeros(std::size_t n) { data.append(n, '\0'); }
  std::size_t Size() const { return data.size(); }
  void PutU32At(std::size_t at, unsigned long v) {
    for (int i = 0; i < 4; ++i)
      data[at + static_cast<std::size_t>(i)] =
          static_cast<char>(static_cast<std::uint8_t>((v >> (24 - 8 * i)) & 0xFF));
  }
};

std::uint32_t Checksum(const std::string& table) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < table.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = (word << 8) |
             (i + k < table.size() ? static_cast<std::uint8_t>(table[i + k]) : std::uint32_t{0});
    sum += word;
  }
  return sum;
}

// UTF-16 big-endian, as the Windows names of the name table are kept.
std::string Utf16Be(const std::string& utf8) {
  Bytes out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
    char32_t cp = 0xFFFD;
    if (n > 0 && i + n <= utf8.size()) {
      cp = n == 1 ? c : static_cast<char32_t>(c & (0x7F >> n));
      for (std::size_t k = 1; k < n; ++k)
        cp = (cp << 6) | static_cast<char32_t>(static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += n > 0 ? n : 1;
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp >= 0x10000) {
      out.U16(static_cast<long>(0xD800 + ((cp - 0x10000) >> 10)));
      out.U16(static_cast<long>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.U16(static_cast<long>(cp));
    }
  }
  return out.data;
}

// The metrics of EBDT and EBLC are single bytes.
int Signed8(int v, const char* what) {
  if (v < -128 || v > 127) throw FontError(std::string("fontgen: ") + what + " out of range");
  return v;
}
int Unsigned8(int v, const char* what) {
  if (v < 0 || v > 255) throw FontError(std::string("fontgen: ") + what + " out of range");
  return v;
}

struct Table {
  const char* tag;
  std::string data;
};

}  // namespace

std::string SfntBytes(const BitmapFont& font, const std::string& name) {
  if (font.glyphs.empty()) throw FontError("fontgen: font has no glyphs");
  const int px = font.px;
  const int units = px * 64;  // font units per pixel: 64, so every pixel metric is whole
  // Glyph 0 is what a missing character draws: the white square when there is
  // one, else the first glyph (what the BDF's missing-glyph rule gives).
  std::vector<const Glyph*> glyphs;
  glyphs.push_back(font.glyphs.count(kMissingGlyph) ? &font.glyphs.at(kMissingGlyph)
                                                    : &font.glyphs.begin()->second);
  for (const auto& [c, g] : font.glyphs) glyphs.push_back(&g);
  const auto count = static_cast<long>(glyphs.size());
  if (count > 0xFFFF) throw FontError("fontgen: more glyphs than an OpenType font holds");

  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN, maxAdvance = 0, widest = 0;
  for (const Glyph* g : glyphs) {
    maxAdvance = std::max(maxAdvance, g->advance);
    widest = std::max(widest, g->width);
    if (g->width == 0 || g->height == 0) continue;
    minX = std::min(minX, g->left);
    minY = std::min(minY, g->bottom);
    maxX = std::max(maxX, g->left + g->width);
    maxY = std::max(maxY, g->bottom + g->height);
  }
  if (minX == INT_MAX) minX = minY = maxX = maxY = 0;

  // EBDT: the header, then each glyph as big metrics and byte-aligned rows (format 6).
  Bytes ebdt;
  ebdt.U32(0x00020000);
  std::vector<unsigned long> offsets;
  for (const Glyph* g : glyphs) {
    offsets.push_back(ebdt.Size() - 4);  // from the first image, right after the header
    ebdt.U8(Unsigned8(g->height, "glyph height"));
    ebdt.U8(Unsigned8(g->width, "glyph width"));
    ebdt.U8(Signed8(g->left, "glyph left edge"));
    ebdt.U8(Signed8(g->bottom + g->height, "glyph top"));
    ebdt.U8(Unsigned8(g->advance, "glyph advance"));
    ebdt.U8(0);  // vertical metrics: the game sets no text upright
    ebdt.U8(0);
    ebdt.U8(Unsigned8(px, "pixel size"));
    for (int y = 0; y < g->height; ++y)
      for (int x0 = 0; x0 < g->width; x0 += 8) {
        int byte = 0;
        for (int b = 0; b < 8 && x0 + b < g->width; ++b)
          if (g->At(x0 + b, y)) byte |= 0x80 >> b;
        ebdt.U8(byte);
      }
  }
  offsets.push_back(ebdt.Size() - 4);

  // EBLC: one strike, one index subtable (format 1: an offset per glyph) for all glyphs.
  Bytes eblc;
  eblc.U32(0x00020000);
  eblc.U32(1);
  const unsigned long arrayOffset = 8 + 48;
  const unsigned long subtableSize = 8 + 4 * static_cast<unsigned long>(count + 1);
  eblc.U32(arrayOffset);
  eblc.U32(8 + subtableSize);  // the subtable array (one entry) and the subtable
  eblc.U32(1);
  eblc.U32(0);
  for (int dir = 0; dir < 2; ++dir) {  // horizontal, then vertical line metrics
    eblc.U8(Signed8(font.ascent, "ascent"));
    eblc.U8(Signed8(-font.descent, "descent"));
    eblc.U8(Unsigned8(maxAdvance, "widest advance"));
    eblc.U8(dir == 0 ? 1 : 0);  // caret slope: upright
    eblc.U8(dir == 0 ? 0 : 1);
    eblc.U8(0);
    eblc.U8(0);  // the line's advance is exactly the widest advance
    eblc.U8(0);
    eblc.U8(Signed8(maxY, "top of the ink"));
    eblc.U8(Signed8(minY, "bottom of the ink"));
    eblc.U8(0);
    eblc.U8(0);
  }
  eblc.U16(0);
  eblc.U16(count - 1);
  eblc.U8(Unsigned8(px, "pixel size"));
  eblc.U8(Unsigned8(px, "pixel size"));
  eblc.U8(1);     // one bit a pixel
  eblc.U8(0x01);  // horizontal metrics
  eblc.U16(0);
  eblc.U16(count - 1);
  eblc.U32(8);  // the subtable right after the array
  eblc.U16(1);
  eblc.U16(6);
  eblc.U32(4);  // the images start right after EBDT's header
  for (unsigned long o : offsets) eblc.U32(o);

  // cmap: one Unicode table (format 12) of runs of codes and glyph numbers.
  Bytes groups;
  long groupCount = 0;
  {
    long glyph = 1;
    char32_t start = 0, last = 0;
    long startGlyph = 0;
    bool open = false;
    for (const auto& [c, g] : font.glyphs) {
      if (open && c == last + 1) {
        last = c;
      } else {
        if (open) {
          groups.U32(start);
          groups.U32(last);
          groups.U32(static_cast<unsigned long>(startGlyph));
          ++groupCount;
        }
        start = last = c;
        startGlyph = glyph;
        open = true;
      }
      ++glyph;
    }
    groups.U32(start);
    groups.U32(last);
    groups.U32(static_cast<unsigned long>(startGlyph));
    ++groupCount;
  }
  Bytes cmap;
  cmap.U16(0);
  cmap.U16(1);
  cmap.U16(3);  // Windows, full Unicode
  cmap.U16(10);
  cmap.U32(12);
  cmap.U16(12);
  cmap.U16(0);
  cmap.U32(16 + groups.Size());
  cmap.U32(0);
  cmap.U32(static_cast<unsigned long>(groupCount));
  cmap.data += groups.data;

  Bytes head;
  head.U32(0x00010000);
  head.U32(0x00010000);
  head.U32(0);  // the checksum adjustment, filled in at the end
  head.U32(0x5F0F3CF5);
  head.U16(0x000B);  // baseline at y 0, left side bearing at x 0, whole pixel sizes only
  head.U16(units);
  head.Zeros(16);  // created and modified: none, so builds are byte for byte the same
  head.U16(minX * 64);
  head.U16(minY * 64);
  head.U16(maxX * 64);
  head.U16(maxY * 64);
  head.U16(0);
  head.U16(px);
  head.U16(2);
  head.U16(0);
  head.U16(0);

  Bytes hhea;
  hhea.U32(0x00010000);
  hhea.U16(font.ascent * 64);
  hhea.U16(-font.descent * 64);
  hhea.U16(0);
  hhea.U16(maxAdvance * 64);
  hhea.U16(minX * 64);
  hhea.U16(0);
  hhea.U16(maxX * 64);
  hhea.U16(1);
  hhea.U16(0);
  hhea.Zeros(12);
  hhea.U16(count);

  Bytes hmtx;
  for (const Glyph* g : glyphs) {
    hmtx.U16(g->advance * 64);
    hmtx.U16(g->left * 64);
  }

  Bytes maxp;
  maxp.U32(0x00005000);  // the short form, for fonts without outlines
  maxp.U16(count);

  const std::string family = font.family.empty() ? name : font.family;
  std::string postscript;
  for (char c : name)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) postscript += c;
  const std::pair<int, std::string> names[] = {
      {0, font.copyright}, {1, family},
      {2, "Regular"},      {3, name + " " + std::to_string(px)},
      {4, name},           {6, postscript.empty() ? "Font" : postscript}};
  Bytes records, strings;
  int nameCount = 0;
  for (const auto& [id, text] : names) {
    if (text.empty()) continue;
    const std::string utf16 = Utf16Be(text);
    if (utf16.size() > 0xFFFF) throw FontError("fontgen: a name of the font is too long");
    records.U16(3);
    records.U16(1);
    records.U16(0x409);
    records.U16(id);
    records.U16(static_cast<long>(utf16.size()));
    records.U16(static_cast<long>(strings.Size()));
    strings.data += utf16;
    ++nameCount;
  }
  Bytes nameTable;
  nameTable.U16(0);
  nameTable.U16(nameCount);
  nameTable.U16(6 + 12 * nameCount);
  nameTable.data += records.data + strings.data;

  Bytes post;
  post.U32(0x00030000);  // no glyph names
  post.U32(0);
  post.U16(-font.descent * 32);
  post.U16(64);
  post.U32(0);
  post.Zeros(16);

  std::vector<Table> tables = {{"EBDT", ebdt.data}, {"EBLC", eblc.data},      {"cmap", cmap.data},
                               {"head", head.data}, {"hhea", hhea.data},      {"hmtx", hmtx.data},
                               {"maxp", maxp.data}, {"name", nameTable.data}, {"post", post.data}};
  const auto n = static_cast<long>(tables.size());
  long power = 1, log2 = 0;
  while (power * 2 <= n) power *= 2, ++log2;
  Bytes file;
  file.U32(0x00010000);
  file.U16(n);
  file.U16(power * 16);
  file.U16(log2);
  file.U16(n * 16 - power * 16);
  unsigned long offset = 12 + 16 * static_cast<unsigned long>(n);
  std::size_t headAt = 0;
  for (const Table& t : tables) {
    file.data += std::string(t.tag, 4);
    file.U32(Checksum(t.data));
    file.U32(offset);
    file.U32(t.data.size());
    if (std::string(t.tag) == "head") headAt = offset;
    offset += (t.data.size() + 3) / 4 * 4;
  }
  for (const Table& t : tables) {
    file.data += t.data;
    file.Zeros((4 - t.data.size() % 4) % 4);
  }
  file.PutU32At(headAt + 8, 0xB1B0AFBAu - Checksum(file.data));
  return file.data;
}

void WriteSfnt(const BitmapFont& font, const std::string& name, const std::string& path) {
  const std::string bytes = SfntBytes(font, name);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw FontError(path + ": cannot be written");
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw FontError(path + ": write failed");
}

}  // namespace fontgen
