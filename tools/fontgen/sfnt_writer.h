#pragma once
// Writes a BitmapFont as a bitmap-only OpenType file (one strike in EBLC/EBDT,
// no outlines), which FreeType and SDL_ttf open without parsing any text: it
// draws exactly as the BDF of the same font, and opens many times faster.
#include <string>

#include "tools/fontgen/bitmap_font.h"

namespace fontgen {

// The whole file. Throws FontError when a glyph does not fit the format's
// one-byte metrics or the font has no glyphs.
std::string SfntBytes(const BitmapFont& font, const std::string& name);
// Throws FontError naming the file when it cannot be written.
void WriteSfnt(const BitmapFont& font, const std::string& name, const std::string& path);

}  // namespace fontgen
