// font_sheet FONT_DIR OUT.png [SCALE]: renders sample lines in every font of
// fonts.json through SDL_ttf, enlarged SCALE times (default 4), and reports any
// character a font lacks and any pixel that is neither on nor off (grey means
// the font is not pixel-exact at its size).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fontgen/game_fonts.h"

namespace {

const std::vector<std::string> kLines = {
    "どれを つかいますか？ レベルアップ！",     "カルマメーター が まんたん に なると",
    "１～４以外のアイテム番号が送られています", "ゲームオーバー！「ＯＫ」 ￥1,280 x3 ＋５",
    "0123456789 ABC abc ｱｲｳ 〜…ー・／＠",
};

// Code points of a UTF-8 line.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length, and the mask below keeps its payload bits: ど is E3
    // 81 A9, so n is 3, E3 & 0F leaves 3, and two shifts by six bits make 0x3069. The input must
    // be valid UTF-8, as the continuation bytes are read unchecked.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

// Works in two stages, since the sheet's size is known only once the lines have been rendered: the
// first loop checks them and keeps their surfaces in blocks, the last one draws them. Exit status
// is 2 for bad usage and 1 for a reported failure or problem.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: font_sheet FONT_DIR OUT.png [SCALE]\n");
    return 2;
  }
  const std::string dir = argv[1];
  // atoi gives 0 for text that is no number, which max lifts to 1.
  const int scale = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "font_sheet: %s\n", TTF_GetError());
    return 1;
  }
  struct Block {
    SDL_Surface* text;  // nullptr: a rule between two fonts
  };
  std::vector<Block> blocks;
  int problems = 0;
  for (const auto& recipe : fontgen::GameFonts()) {
    const std::string path = dir + "/" + recipe.file;
    TTF_Font* font = TTF_OpenFont(path.c_str(), recipe.px);
    if (!font) {
      std::fprintf(stderr, "font_sheet: %s: %s\n", path.c_str(), TTF_GetError());
      return 1;
    }
    std::printf("%s: %d px, line height %d, ascent %d\n", recipe.file.c_str(), recipe.px,
                TTF_FontHeight(font), TTF_FontAscent(font));
    for (const auto& line : kLines) {
      // Missing characters are gathered per line, so a line lacking three of them adds one
      // problem. Grey pixels can add one more.
      std::string missing;
      for (char32_t c : Decode(line))
        if (!TTF_GlyphIsProvided32(font, c)) {
          char buf[16];
          std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
          missing += buf;
        }
      if (!missing.empty()) {
        std::printf("  missing in \"%s\":%s\n", line.c_str(), missing.c_str());
        ++problems;
      }
      // Blended keeps the coverage as alpha: anything between 0 and 255 is grey.
      SDL_Surface* blended =
          TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
      if (!blended) {
        std::fprintf(stderr, "font_sheet: %s: %s\n", path.c_str(), TTF_GetError());
        return 1;
      }
      long grey = 0;
      SDL_LockSurface(blended);
      for (int y = 0; y < blended->h; ++y) {
        // pitch is in bytes and may exceed the width times four, so the row is found on a byte
        // pointer before being read as 32-bit pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(blended->pixels) +
                                                    y * blended->pitch);
        for (int x = 0; x < blended->w; ++x) {
          Uint8 r, g, b, a;
          SDL_GetRGBA(row[x], blended->format, &r, &g, &b, &a);
          if (a != 0 && a != 255) ++grey;
        }
      }
      SDL_UnlockSurface(blended);
      SDL_FreeSurface(blended);
      if (grey) {
        std::printf("  %ld grey pixels in \"%s\"\n", grey, line.c_str());
        ++problems;
      }
      // Solid gives an 8-bit surface whose pixels are palette indexes, which the drawing loop
      // relies on. It is kept in blocks and outlives the font, which is closed first.
      SDL_Surface* solid = TTF_RenderUTF8_Solid(font, line.c_str(), SDL_Color{20, 20, 20, 255});
      blocks.push_back({solid});
    }
    blocks.push_back({nullptr});
    TTF_CloseFont(font);
  }
  int width = 0, height = 0;
  // The heights added here must match the steps y takes in the drawing loop: 4 for a rule, text
  // height plus 2 for a line. Otherwise the last lines could run off the sheet.
  for (auto& b : blocks) {
    if (!b.text) {
      height += 4;
      continue;
    }
    width = std::max(width, b.text->w);
    height += b.text->h + 2;
  }
  // Sizes up to here are in font pixels; the 8 is a margin of 4 on each side.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, (width + 8) * scale, (height + 8) * scale,
                                                      32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 250, 244, 228, 255));
  const Uint32 ink = SDL_MapRGBA(sheet->format, 20, 20, 20, 255);
  int y = 4;
  for (auto& b : blocks) {
    if (!b.text) {
      // The rule is half a font pixel thick but at least one sheet pixel: 2 at scale 4, 1 at scale
      // 1. It spans the margins too.
      SDL_Rect rule{0, (y + 1) * scale, sheet->w, scale / 2 ? scale / 2 : 1};
      SDL_FillRect(sheet, &rule, SDL_MapRGBA(sheet->format, 200, 120, 80, 255));
      y += 4;
      continue;
    }
    // Each font pixel becomes a scale x scale square (index 0 is the transparent background).
    SDL_LockSurface(b.text);
    for (int ty = 0; ty < b.text->h; ++ty)
      for (int tx = 0; tx < b.text->w; ++tx)
        if (static_cast<const Uint8*>(b.text->pixels)[ty * b.text->pitch + tx] != 0) {
          // At scale 4, column 2 of a line starts at (4 + 2) * 4 = 24.
          SDL_Rect px{(4 + tx) * scale, (y + ty) * scale, scale, scale};
          SDL_FillRect(sheet, &px, ink);
        }
    SDL_UnlockSurface(b.text);
    y += b.text->h + 2;
    SDL_FreeSurface(b.text);
  }
  if (IMG_SavePNG(sheet, argv[2]) != 0) {
    std::fprintf(stderr, "font_sheet: %s: %s\n", argv[2], IMG_GetError());
    return 1;
  }
  SDL_FreeSurface(sheet);
  TTF_Quit();
  std::printf("%s written; %d problem(s)\n", argv[2], problems);
  // The sheet is written even when problems were found, so a script has to go by the status, not
  // by the file being there.
  return problems ? 1 : 0;
}
