// A text laid out line by line at its font strike into one texture per colour.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/art_surface_impl.h"
#include "platform/fonts.h"
#include "platform/renderer_impl.h"
#include "platform/widgets.h"

using namespace render;

// The text in a colour at its strike, enlarged by the strike's scale, made once.
Renderer::Impl::Cached* Renderer::Impl::TextTexture(const Text& t, SDL_Color c) {
  if (!fonts || !fonts->Loaded()) return nullptr;
  Fonts::Strike strike = fonts->Pick(t.Size);
  // ColorKey resets the shared key, so it has to run before the appends. The finished key must
  // then stay untouched until Store files the texture under it; whatever changes the pixels
  // belongs in it.
  ColorKey(t.Value, c);
  AppendInt(key, strike.font);
  AppendInt(key, strike.px);
  AppendInt(key, strike.scale);
  AppendInt(key, static_cast<int>(t.Align));
  // Spacing is keyed in thousandths: 1.25 becomes 1250.
  AppendInt(key, static_cast<int>(std::lround(t.LineSpacing * 1000)));
  if (Cached* hit = Find(texts)) return hit;
  auto* font = static_cast<TTF_Font*>(fonts->Handle(strike));
  if (!font) return nullptr;

  // Each line on its own (only "\n" breaks lines, as Fonts::Measure counts them).
  struct Line {
    // Owned here and freed at the end; y is in strike pixels, before enlarging.
    SDL_Surface* s;
    int y;
  };
  std::vector<Line> lines;
  const float skip = static_cast<float>(TTF_FontLineSkip(font));
  int widest = 0, count = 0;
  std::string_view text = t.Value;
  size_t start = 0;
  std::string one;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Computed from the line number, so rounding doesn't add up: a skip of 13 at spacing 1.5 puts
    // lines at 0, 20 and 39. Empty lines count too.
    int y = static_cast<int>(std::lround(static_cast<float>(count) * skip * t.LineSpacing));
    ++count;
    if (!line.empty()) {
      // A string_view has no terminating zero, which the C call needs.
      one.assign(line);
      SDL_Surface* s = TTF_RenderUTF8_Solid_Wrapped(font, one.c_str(), {255, 255, 255, 255}, 0);
      if (s) {
        lines.push_back({s, y});
        widest = std::max(widest, s->w);
      }
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // Spacing stretches only the gaps between lines; three lines as above take 13 * (1 + 2 * 1.5) =
  // 52.
  int height =
      static_cast<int>(std::lround(skip * (1 + static_cast<float>(count - 1) * t.LineSpacing)));
  Cached* result = nullptr;
  int k = strike.scale;
  // With nothing but empty lines widest stays 0, so the result is null and nothing is cached.
  SDL_Surface* dst =
      widest > 0 && height > 0
          ? SDL_CreateRGBSurfaceWithFormat(0, widest * k, height * k, 32, SDL_PIXELFORMAT_ARGB8888)
          : nullptr;
  if (dst) {
    // Alpha is forced to full; c.a is neither used nor keyed.
    const Uint32 ink = 0xFF000000u | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
    SDL_FillRect(dst, nullptr, 0);
    for (auto& l : lines) {
      int x0 = 0;
      if (t.Align == HAlign::Center) x0 = (widest - l.s->w) / 2;
      if (t.Align == HAlign::Right) x0 = widest - l.s->w;
      SDL_LockSurface(l.s);
      for (int sy = 0; sy < l.s->h; ++sy) {
        const Uint8* src = static_cast<const Uint8*>(l.s->pixels) + sy * l.s->pitch;
        for (int dy = 0; dy < k; ++dy) {
          int y = (l.y + sy) * k + dy;
          // Tight spacing can push the last line's rows past the bottom. Columns need no check, as
          // x0 plus the line's width never exceeds widest.
          if (y < 0 || y >= dst->h) continue;
          Uint32* d = Row(dst, y);
          for (int sx = 0; sx < l.s->w; ++sx) {
            if (!src[sx]) continue;  // index 0 is the background of a solid render
            Uint32* p = d + (x0 + sx) * k;
            for (int dx = 0; dx < k; ++dx) p[dx] = ink;
          }
        }
      }
      SDL_UnlockSurface(l.s);
    }
    // Store frees dst, even when it returns null.
    result = Store(texts, dst);
  }
  for (auto& l : lines) SDL_FreeSurface(l.s);
  return result;
}
