// The set of pictures under a source folder: loading, naming, and writing PNGs plus sprites.json.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/art_source.h"
#include "tools/artgen/png_writer.h"

namespace artgen {

struct NamedPicture {
  std::string Name;  // "UI/window": path under the source folder, no extension, '/' separated
  ArtPicture Picture;
};

// Loads every *.art under SourceDir, sorted by name. Each faulty file adds one
// "<file>:<line>: <message>" entry to Errors and is left out.
std::vector<NamedPicture> LoadLibrary(const std::string& SourceDir, const Palette& Pal,
                                      std::vector<std::string>& Errors);

Image FrameImage(const ArtPicture& Pic, size_t Frame);

// File name of a frame: the first is "<Name>.png", further ones "<Name>_<n>.png".
std::string FramePath(const std::string& Name, size_t Frame);

std::string SpritesJson(const std::vector<NamedPicture>& Pictures);

// Writes every frame and sprites.json under OutDir, creating folders as needed.
void WriteLibrary(const std::vector<NamedPicture>& Pictures, const std::string& OutDir);

}  // namespace artgen
