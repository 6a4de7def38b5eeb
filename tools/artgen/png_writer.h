// Minimal PNG encoder: 8-bit RGBA, one IDAT, compressed with zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/art_source.h"

namespace artgen {

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<Rgba> Pixels;  // row-major

  Image() = default;
  Image(int W, int H, Rgba Fill = {})
      : Width(W), Height(H), Pixels(static_cast<size_t>(W) * H, Fill) {}
  Rgba& At(int X, int Y) { return Pixels[static_cast<size_t>(Y) * Width + X]; }
  const Rgba& At(int X, int Y) const { return Pixels[static_cast<size_t>(Y) * Width + X]; }
};

std::vector<std::uint8_t> EncodePng(const Image& Img);
// Throws ArtError naming the path when the file cannot be written.
void WritePng(const std::string& Path, const Image& Img);

}  // namespace artgen
