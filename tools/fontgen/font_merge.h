#pragma once
// Merges a size's source fonts (kanji, latin, half-width kana) into one Unicode font.
#include <vector>

#include "tools/fontgen/bitmap_font.h"
#include "tools/fontgen/code_mapper.h"

namespace fontgen {

// Sources in order of precedence: the first font that has a code point draws it, so
// the kanji font comes first (its ×, ±, ° are full width as Japanese text expects).
// Then the same glyphs are filed under the code points other encoders use for them
// (～ U+FF5E for the wave dash, － U+FF0D for the minus sign...), and full-width ASCII
// forms JIS lacks (＂ ＇) are drawn from the half-width glyph centred in a full cell.
// Throws FontError naming the file whose charset is unknown or whose size differs.
BitmapFont MergeFonts(const std::vector<SourceFont>& sources, const CodeMapper& mapper);

}  // namespace fontgen
