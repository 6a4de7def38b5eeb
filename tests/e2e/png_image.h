#pragma once
// Reads the screenshots back: 8-bit RGB or RGBA PNGs without interlacing, as
// the renderer writes them. Enough to check pixels of what a player sees.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct PngImage {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;  // row by row, top row first
  std::string error;         // set when the file could not be read

  bool Ok() const { return error.empty() && width > 0 && height > 0; }
  Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The pixel under a point in canvas units (origin at the centre, y up), for a
  // picture that is the whole canvas.
  Rgba AtCanvas(float x, float y) const;
};

PngImage ReadPng(const std::filesystem::path& file);

}  // namespace e2e
