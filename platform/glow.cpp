// A shadow with a spread: its ring of copies laid into one texture once.
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/art_surface_impl.h"
#include "platform/renderer_impl.h"

using namespace render;

// A picture's glow (its copies in a colour and alpha at each of a shadow's
// offsets, the later over the earlier) laid into one texture once, so a frame
// blends it once instead of every copy. Offsets are in the picture's pixels,
// y down. The layers are put together as blending them one by one onto the
// screen would; the texture then blends onto the screen as their sum.
Renderer::Impl::Cached* Renderer::Impl::Glow(const Graphic& g, SDL_Color c, float kx, float ky) {
  const std::string& base = *g.name;
  ColorKey(base, c);
  AppendInt(key, c.a);
  AppendInt(key, g.pw);
  AppendInt(key, g.ph);
  glowShift.clear();
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (size_t i = 0; i < offsets.size(); ++i) {
    int dx = RoundPx(offsets[i].x * kx), dy = RoundPx(-offsets[i].y * ky);
    if (i == 0) minX = maxX = dx, minY = maxY = dy;
    minX = std::min(minX, dx), maxX = std::max(maxX, dx);
    minY = std::min(minY, dy), maxY = std::max(maxY, dy);
    glowShift.push_back({dx, dy});
    AppendInt(key, dx);
    AppendInt(key, dy);
  }
  glowMin = {minX, minY}, glowMax = {maxX, maxY};
  if (Cached* hit = Find(glows)) return hit;
  SDL_Surface* src = g.kind == Graphic::Kind::Panel ? PanelSurface(*g.sprite, g.pw, g.ph, c)
                                                    : TintedBig(g.sprite->art, c);
  if (!src) return nullptr;
  int w = src->w + maxX - minX, h = src->h + maxY - minY;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) {
    SDL_FreeSurface(src);
    return nullptr;
  }
  // Premultiplied colour and coverage per pixel, layered with "over".
  glowAcc.assign(static_cast<size_t>(w) * h * 4, 0.f);
  const float mod = c.a / 255.f;
  for (auto [sx, sy] : glowShift) {
    int ox = sx - minX, oy = sy - minY;
    for (int y = 0; y < src->h; ++y) {
      const Uint32* row = Row(src, y);
      float* acc = &glowAcc[(static_cast<size_t>(y + oy) * w + ox) * 4];
      for (int x = 0; x < src->w; ++x, acc += 4) {
        Uint32 p = row[x];
        float a = static_cast<float>(p >> 24) / 255.f * mod;
        if (a <= 0) continue;
        float keep = 1 - a;
        acc[0] = static_cast<float>((p >> 16) & 255) * a + acc[0] * keep;
        acc[1] = static_cast<float>((p >> 8) & 255) * a + acc[1] * keep;
        acc[2] = static_cast<float>(p & 255) * a + acc[2] * keep;
        acc[3] = a + acc[3] * keep;
      }
    }
  }
  SDL_FreeSurface(src);
  for (int y = 0; y < h; ++y) {
    Uint32* d = Row(dst, y);
    const float* acc = &glowAcc[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x, acc += 4) {
      float a = acc[3];
      if (a <= 0) {
        d[x] = 0;
        continue;
      }
      auto ch = [a](float v) { return static_cast<Uint32>(std::min(255.f, v / a + 0.5f)); };
      Uint32 alpha = static_cast<Uint32>(std::min(255.f, a * 255.f + 0.5f));
      d[x] = alpha << 24 | ch(acc[0]) << 16 | ch(acc[1]) << 8 | ch(acc[2]);
    }
  }
  return Store(glows, dst);
}

// Draws a picture's whole glow as one texture; false when it cannot (the
// caller then draws the copies one by one).
bool Renderer::Impl::DrawGlow(const Graphic& g, const Xform& x, Color col) {
  if (g.kind != Graphic::Kind::Sprite && g.kind != Graphic::Kind::Panel) return false;
  // The alpha rounded to a step of 4 (at most 2/255 off, which no eye tells):
  // a pulsing glow then makes a quarter of the textures.
  int rounded = (Channel(col.a) + kGlowAlphaStep / 2) / kGlowAlphaStep * kGlowAlphaStep;
  Uint8 a = static_cast<Uint8>(std::min(255, rounded));
  if (a == 0) return true;
  bool panel = g.kind == Graphic::Kind::Panel;
  int texW = panel ? g.pw : g.sprite->w, texH = panel ? g.ph : g.sprite->h;
  float localW = g.x1 - g.x0, localH = g.y1 - g.y0;
  if (!(localW > 0) || !(localH > 0) || texW <= 0 || texH <= 0) return false;
  // Picture pixels per local unit.
  float kx = static_cast<float>(texW) / localW, ky = static_cast<float>(texH) / localH;
  Cached* t = Glow(g, {Channel(col.r), Channel(col.g), Channel(col.b), a}, kx, ky);
  if (!t) return false;
  SDL_Rect dst;
  int flip;
  if (!ToTarget(x, g.x0 + static_cast<float>(glowMin.first) / kx,
                g.y0 - static_cast<float>(glowMax.second) / ky,
                g.x1 + static_cast<float>(glowMax.first) / kx,
                g.y1 - static_cast<float>(glowMin.second) / ky, &dst, &flip))
    return true;
  Copy(t->tex, dst, flip, 255, true);
  return true;
}
