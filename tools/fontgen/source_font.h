#pragma once
// Reads an X bitmap font (PCF, gzipped or not, or BDF) through FreeType.
#include <string>

#include "tools/fontgen/bitmap_font.h"

namespace fontgen {

// Throws FontError naming the file when it is missing, unreadable or not a bitmap font.
SourceFont LoadSourceFont(const std::string& path);

}  // namespace fontgen
