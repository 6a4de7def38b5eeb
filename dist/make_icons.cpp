// Writes the game's icon from its pixel-art source at the sizes the desktop
// asks for, each pixel a square block (sizes below the art's are sampled).
//   make_icons <palette.txt> <icon.art> <out folder>
// -> <out>/<n>x<n>/apps/burger-stall.png for every size, and <out>/icon.png
//    (the window's icon, 64 x 64).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/artgen/art_source.h"
#include "tools/artgen/png_writer.h"

namespace {

artgen::Image Scaled(const artgen::ArtPicture& art, int size) {
  artgen::Image img(size, size);
  const artgen::ArtFrame& f = art.Frames.at(0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      img.At(x, y) =
          f.Pixels[static_cast<size_t>(y * art.Height / size) * art.Width + x * art.Width / size];
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_icons <palette.txt> <icon.art> <out folder>\n");
    return 2;
  }
  try {
    const artgen::Palette pal = artgen::LoadPalette(argv[1]);
    const artgen::ArtPicture art = artgen::LoadArt(argv[2], pal);
    if (art.Width != art.Height) throw artgen::ArtError(argv[2], 0, "an icon must be square");
    const std::filesystem::path out = argv[3];
    for (int size : {16, 32, 48, 64, 128, 256}) {
      const std::filesystem::path dir =
          out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      std::filesystem::create_directories(dir);
      artgen::WritePng((dir / "burger-stall.png").string(), Scaled(art, size));
    }
    artgen::WritePng((out / "icon.png").string(), Scaled(art, 64));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
