#pragma once
// The game's fonts: which system fonts make each shipped file, and fonts.json.
#include <string>
#include <vector>

#include "tools/fontgen/bitmap_font.h"
#include "tools/fontgen/code_mapper.h"

namespace fontgen {

struct FontRecipe {
  std::string file;  // name under fonts/
  int px = 0;        // the one size at which it is pixel-exact
  std::string name;  // shown in credits and logs
  // Merged in order, the first font that has a character draws it. A recipe with
  // copy set ships its single source as it is (already Unicode and pixel-exact).
  std::vector<std::string> sources;
  bool copy = false;
  std::string package;  // the Debian package that installs the sources
};

// Misaki 8, Shinonome gothic 12 / 14 / 16, Ayu gothic 20, smallest first.
const std::vector<FontRecipe>& GameFonts();

// Reads and merges a recipe's sources; checks the result has the recipe's size.
BitmapFont BuildFont(const FontRecipe& recipe, const CodeMapper& mapper);

// Writes (or copies) every recipe into dir and then dir/fonts.json. Throws FontError.
void WriteFonts(const std::vector<FontRecipe>& recipes, const std::string& dir);

// [{"file": ..., "px": ..., "name": ...}, ...]
std::string FontListJson(const std::vector<FontRecipe>& recipes);

}  // namespace fontgen
