#pragma once
// The game's pixel fonts. Bitmap fonts are crisp only at their own size and its
// integer multiples, so a text size (canvas units) is served by one strike and
// an integer scale. fonts/fonts.json under the assets root lists the fonts.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

class Resources;
class Log;

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Loads the fonts listed in fonts/fonts.json; false (and a log line) when none load.
  bool Load(const Resources& resources, Log* log);
  bool Loaded() const;

  struct Strike {
    int px = 8;     // the bitmap font's own pixel size
    int scale = 1;  // integer enlargement
    int font = 0;   // index into the loaded fonts
  };
  // The strike and scale that draw text of this size (canvas units) best.
  Strike Pick(int size) const;
  // Size of the text block in canvas units ("\n" breaks lines).
  Vec2 Measure(const std::string& utf8, int size, float lineSpacing = 1.f) const;
  // True when the glyph exists in the font that draws this size (or, with
  // size 0, in every loaded font).
  bool HasGlyph(char32_t c, int size = 0) const;
  // Engine side (renderer): the TTF_Font* of a strike.
  void* Handle(const Strike& s) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
