// fontgen OUT_DIR: writes the game's pixel fonts and fonts.json into OUT_DIR.
#include <cstdio>
#include <exception>

#include "tools/fontgen/font_error.h"
#include "tools/fontgen/game_fonts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fontgen OUT_DIR\n");
    return 2;
  }
  try {
    fontgen::WriteFonts(fontgen::GameFonts(), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
