/*
 * Prepares art pixels for drawing: surfaces are converted to one 32-bit format, which the opacity
 * test and the enlargement then rely on when they read whole pixels. The slice mapping works on
 * lengths alone and touches no surface.
 */
#include <algorithm>
#include <cstring>

#include "platform/art_surface_impl.h"

namespace render {

// Returns a new surface and leaves the source to its owner; null if the conversion fails.
SDL_Surface* ToArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

bool IsOpaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = Row(s, y);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 255) return false;
  }
  return true;
}

// The caller owns the result, which is null when it cannot be created.
SDL_Surface* Enlarge(SDL_Surface* src, int k) {
  SDL_Surface* dst =
      SDL_CreateRGBSurfaceWithFormat(0, src->w * k, src->h * k, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  // Each source row once, each pixel k times; the row's other k - 1 copies are copied whole.
  const size_t rowBytes = static_cast<size_t>(dst->w) * sizeof(Uint32);
  for (int sy = 0; sy < src->h; ++sy) {
    const Uint32* s = Row(src, sy);
    Uint32* first = Row(dst, sy * k);
    Uint32* d = first;
    for (int x = 0; x < src->w; ++x, d += k) std::fill(d, d + k, s[x]);
    for (int r = 1; r < k; ++r) std::memcpy(Row(dst, sy * k + r), first, rowBytes);
  }
  return dst;
}

// With dstLen 100, artLen 16 and borders of 4, each border covers 20 pixels and the middle 60 show
// 8 art pixels: d = 50 gives 4 + 30 * 8 / 60 = 8.
void SliceAxis(int dstLen, int artLen, int lo, int hi, std::vector<int>& out) {
  out.resize(dstLen);
  int bl = lo * kArtScale, bh = hi * kArtScale;
  if (bl + bh > dstLen && lo + hi > 0) {
    bl = dstLen * lo / (lo + hi);
    // Taken as the remainder so that mid becomes exactly 0 and no pixel is lost to rounding.
    bh = dstLen - bl;
  }
  int mid = dstLen - bl - bh;
  int artMid = artLen - lo - hi;
  for (int d = 0; d < dstLen; ++d) {
    int s;
    if (d < bl) {
      s = d * lo / bl;
    } else if (d >= dstLen - bh) {
      s = artLen - hi + (d - (dstLen - bh)) * hi / bh;
    } else if (artMid > 0) {
      s = lo + (d - bl) * artMid / mid;
    } else {
      s = lo;
    }
    // Borders that use up the whole art can give s = artLen, one past the end.
    out[d] = std::clamp(s, 0, artLen - 1);
  }
}

}  // namespace render
