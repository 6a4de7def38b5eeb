// Parser of the pixel-art sources (*.art) and of the shared palette.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

// Thrown for any fault in a source; what() is "<file>:<line>: <message>".
class ArtError : public std::runtime_error {
 public:
  ArtError(const std::string& File, int Line, const std::string& Message);
  const std::string& File() const { return FileName; }
  int Line() const { return LineNo; }

 private:
  std::string FileName;
  int LineNo;
};

struct Rgba {
  std::uint8_t R = 0, G = 0, B = 0, A = 0;
  bool operator==(const Rgba&) const = default;
};

// Letter -> colour. '.' is always transparent and may not be listed.
struct Palette {
  std::map<char, Rgba> Colors;
  std::map<char, std::string> Names;
};

Palette ParsePalette(std::string_view Text, const std::string& File);
Palette LoadPalette(const std::string& Path);

struct ArtFrame {
  std::vector<Rgba> Pixels;  // row-major, Width * Height
};

struct ArtPicture {
  int Width = 0;
  int Height = 0;
  bool HasSlice = false;
  std::array<int, 4> Slice{};  // left, top, right, bottom in art pixels
  std::vector<ArtFrame> Frames;
};

ArtPicture ParseArt(std::string_view Text, const std::string& File, const Palette& Pal);
ArtPicture LoadArt(const std::string& Path, const Palette& Pal);

// Reads a whole file; throws ArtError (line 0) when it cannot be read.
std::string ReadTextFile(const std::string& Path);

}  // namespace artgen
