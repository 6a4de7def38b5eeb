#pragma once
// Plain pixel work on SDL surfaces for the renderer: art as 32-bit ARGB pixels,
// its nearest-neighbour enlargement and the nine-slice mapping of a panel.
#include <SDL2/SDL.h>

#include <vector>

namespace render {

constexpr int kArtScale = 5;  // one art pixel = 5 canvas units

// A surface as plain 32-bit pixels (ARGB8888), owned by the caller.
SDL_Surface* ToArgb(SDL_Surface* s);
inline Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}
// No transparent pixel.
bool IsOpaque(SDL_Surface* s);
// Nearest-neighbour enlargement by k of an ARGB8888 surface.
SDL_Surface* Enlarge(SDL_Surface* src, int k);
// One axis of a nine-slice: for every destination pixel, the art pixel it shows.
// Borders keep their enlarged size; when they do not fit they shrink together.
void SliceAxis(int dstLen, int artLen, int lo, int hi, std::vector<int>& out);

}  // namespace render
