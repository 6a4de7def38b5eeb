#pragma once
// Writes a BitmapFont as a Unicode BDF (ISO10646-1), which FreeType and SDL_ttf open.
#include <string>

#include "tools/fontgen/bitmap_font.h"

namespace fontgen {

std::string BdfText(const BitmapFont& font, const std::string& comment);
// Throws FontError naming the file when it cannot be written.
void WriteBdf(const BitmapFont& font, const std::string& comment, const std::string& path);

}  // namespace fontgen
