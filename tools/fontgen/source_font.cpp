/*
 * Opens one bitmap font with FreeType and copies it into a SourceFont: names and charset, size and
 * line metrics, and one unpacked Glyph for each character code. LoadSourceFont goes in the order
 * FreeType needs, from library to face, character map, size and glyphs, and throws FontError at
 * the first step that fails. The FreeType handles live only during that call.
 */
#include "tools/fontgen/source_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <cstdio>
#include <filesystem>
#include <memory>

#include "tools/fontgen/font_error.h"

namespace fontgen {

namespace {

// Lets unique_ptr release the library on every exit, including the many throws in LoadSourceFont.
struct LibraryCloser {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::string Property(FT_Face face, const char* name) {
  BDF_PropertyRec prop;
  if (FT_Get_BDF_Property(face, name, &prop) != 0) return {};
  if (prop.type == BDF_PROPERTY_TYPE_ATOM && prop.u.atom) return prop.u.atom;
  return {};
}

// Leaves out untouched when it returns false, so callers can preset a fallback value.
bool IntProperty(FT_Face face, const char* name, int& out) {
  BDF_PropertyRec prop;
  if (FT_Get_BDF_Property(face, name, &prop) != 0) return false;
  if (prop.type == BDF_PROPERTY_TYPE_INTEGER)
    out = prop.u.integer;
  else if (prop.type == BDF_PROPERTY_TYPE_CARDINAL)
    out = static_cast<int>(prop.u.cardinal);
  else
    return false;
  return true;
}

std::string GlyphPlace(const std::string& path, FT_ULong code) {
  char buf[32];
  // The longest result is 10 characters of text, 16 hex digits and the terminator, 27 bytes, which
  // fits buf.
  std::snprintf(buf, sizeof buf, ": glyph 0x%04lX", static_cast<unsigned long>(code));
  return path + buf;
}

}  // namespace

SourceFont LoadSourceFont(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw FontError(path + ": font file missing");

  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) throw FontError(path + ": FreeType could not start");
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> lib(raw);

  FT_Face rawFace = nullptr;
  if (FT_Error err = FT_New_Face(lib.get(), path.c_str(), 0, &rawFace); err != 0)
    throw FontError(path + ": not a font FreeType can read (FreeType error " + std::to_string(err) +
                    ")");
  // Declared after lib so that it is destroyed first: FT_Done_FreeType also discards the library's
  // faces, and closing the face after that would touch freed memory.
  std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);

  if (FT_IS_SCALABLE(face.get()) || face->num_fixed_sizes != 1)
    throw FontError(path + ": expected a bitmap font with a single size");
  const char* encoding = nullptr;
  const char* registry = nullptr;
  if (FT_Get_BDF_Charset_ID(face.get(), &encoding, &registry) != 0 || !registry)
    throw FontError(path + ": no CHARSET_REGISTRY (not an X bitmap font?)");
  // FreeType by itself selects only a Unicode map, so a font in another charset needs its map
  // chosen here before its characters can be walked.
  if (face->num_charmaps < 1 || FT_Set_Charmap(face.get(), face->charmaps[0]) != 0)
    throw FontError(path + ": no character map");
  if (FT_Select_Size(face.get(), 0) != 0) throw FontError(path + ": cannot select its bitmap size");

  SourceFont font;
  font.path = path;
  font.registry = registry;
  font.encoding = encoding ? encoding : "";
  font.foundry = Property(face.get(), "FOUNDRY");
  font.family = Property(face.get(), "FAMILY_NAME");
  font.weight = Property(face.get(), "WEIGHT_NAME");
  font.copyright = Property(face.get(), "COPYRIGHT");
  font.px = face->available_sizes[0].height;
  // Replaces the strike height set above only when the font has the property.
  IntProperty(face.get(), "PIXEL_SIZE", font.px);
  if (font.px <= 0 || font.px > 256)
    throw FontError(path + ": pixel size " + std::to_string(font.px) + " out of range");
  // PCF keeps ascent and descent in its accelerator table, which FreeType gives
  // as the selected size's metrics.
  if (!IntProperty(face.get(), "FONT_ASCENT", font.ascent))
    font.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  // FreeType metrics are in 1/64 pixel and the descender is negative below the baseline, so -128
  // becomes a descent of 2.
  if (!IntProperty(face.get(), "FONT_DESCENT", font.descent))
    font.descent = static_cast<int>(-face->size->metrics.descender >> 6);
  // A 16 px font may have an ascent and descent of up to 32 together.
  if (font.ascent <= 0 || font.descent < 0 || font.ascent + font.descent > 2 * font.px)
    throw FontError(path + ": implausible ascent " + std::to_string(font.ascent) + " / descent " +
                    std::to_string(font.descent));

  FT_UInt index = 0;
  // FreeType reports the end of the map with glyph index 0, so index is tested and not code.
  for (FT_ULong code = FT_Get_First_Char(face.get(), &index); index != 0;
       code = FT_Get_Next_Char(face.get(), code, &index)) {
    // Each load reuses the face's one glyph slot, so the dots must be copied out before the next
    // load.
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT) != 0)
      throw FontError(GlyphPlace(path, code) + ": cannot be loaded");
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
      throw FontError(GlyphPlace(path, code) + ": not a 1-bit bitmap");
    Glyph g;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    // bitmap_top is the height of the top row above the baseline: with top 10 and 12 rows, bottom
    // is -2.
    g.bottom = slot->bitmap_top - g.height;
    // Checked before the resize below, so a damaged header cannot ask for a huge buffer.
    if (g.width > 1024 || g.height > 1024)
      throw FontError(GlyphPlace(path, code) + ": " + std::to_string(g.width) + " x " +
                      std::to_string(g.height) + " dots, larger than any glyph of a pixel font");
    // A glyph that declares dots but holds no bitmap (a damaged file).
    if (g.width > 0 && g.height > 0 && !slot->bitmap.buffer)
      throw FontError(GlyphPlace(path, code) + ": declares " + std::to_string(g.width) + " x " +
                      std::to_string(g.height) + " dots but holds no bitmap");
    // One entry for each dot, rows from the top without padding; a blank glyph with no dots leaves
    // it empty.
    g.bits.resize(static_cast<std::size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
      const unsigned char* row =
          slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
      // The highest bit of a byte is its leftmost dot: x = 10 reads byte 1 shifted right by 5.
      for (int x = 0; x < g.width; ++x)
        g.bits[static_cast<std::size_t>(y) * g.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    font.glyphs.emplace(static_cast<std::uint32_t>(code), std::move(g));
  }
  if (font.glyphs.empty()) throw FontError(path + ": has no glyphs");
  return font;
}

}  // namespace fontgen
