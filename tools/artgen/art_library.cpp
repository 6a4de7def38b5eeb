/*
 * Loads a folder tree of art sources into a name-sorted list and writes that list out as PNG files
 * plus a JSON index. Loading collects faults per file and carries on, whereas writing throws at
 * the first failure and leaves earlier output in place. The picture's name links both halves: it
 * comes from the relative source path and becomes the output path and the JSON key.
 */
#include "tools/artgen/art_library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace artgen {

std::vector<NamedPicture> LoadLibrary(const std::string& SourceDir, const Palette& Pal,
                                      std::vector<std::string>& Errors) {
  std::vector<NamedPicture> Pictures;
  std::error_code Ec;
  if (!fs::is_directory(SourceDir, Ec)) {
    Errors.push_back(SourceDir + ":0: source folder not found");
    return Pictures;
  }
  // increment(Ec) reports a failed step through Ec where ++ would throw. The loop then ends, and
  // pictures gathered so far are still returned along with the error.
  for (auto It = fs::recursive_directory_iterator(SourceDir, Ec);
       !Ec && It != fs::recursive_directory_iterator(); It.increment(Ec)) {
    if (!It->is_regular_file() || It->path().extension() != ".art") continue;
    // generic_string() gives '/' on Windows too, so "<SourceDir>/UI/window.art" becomes
    // "UI/window" on each platform.
    std::string Name = fs::relative(It->path(), SourceDir).replace_extension().generic_string();
    try {
      Pictures.push_back({Name, LoadArt(It->path().string(), Pal)});
    } catch (const ArtError& E) {
      Errors.push_back(E.what());
    }
  }
  if (Ec) Errors.push_back(SourceDir + ":0: " + Ec.message());
  // Directory order is unspecified. Sorting makes the output repeatable and puts names with the
  // same folder prefix next to each other.
  std::sort(Pictures.begin(), Pictures.end(),
            [](const NamedPicture& A, const NamedPicture& B) { return A.Name < B.Name; });
  return Pictures;
}

Image FrameImage(const ArtPicture& Pic, size_t Frame) {
  Image Img(Pic.Width, Pic.Height);
  // Replaces the whole buffer, relying on the frame holding Width * Height pixels in row order.
  // at() throws std::out_of_range for a bad frame index.
  Img.Pixels = Pic.Frames.at(Frame).Pixels;
  return Img;
}

std::string FramePath(const std::string& Name, size_t Frame) {
  return Frame == 0 ? Name + ".png" : Name + "_" + std::to_string(Frame) + ".png";
}

namespace {

std::string JsonString(const std::string& S) {
  std::string Out = "\"";
  for (char C : S) {
    if (C == '"' || C == '\\') Out += '\\';
    // Without the unsigned cast, UTF-8 bytes would be negative where char is signed and would be
    // dropped here.
    if (static_cast<unsigned char>(C) < 0x20) continue;  // names never hold control chars
    Out += C;
  }
  return Out + "\"";
}

}  // namespace

std::string SpritesJson(const std::vector<NamedPicture>& Pictures) {
  std::ostringstream S;
  S << "{\n";
  for (size_t I = 0; I < Pictures.size(); ++I) {
    const auto& P = Pictures[I].Picture;
    S << "  " << JsonString(Pictures[I].Name) << ": {\"w\":" << P.Width << ",\"h\":" << P.Height;
    if (P.HasSlice)
      S << ",\"slice\":[" << P.Slice[0] << "," << P.Slice[1] << "," << P.Slice[2] << ","
        << P.Slice[3] << "]";
    S << ",\"frames\":" << P.Frames.size() << "}" << (I + 1 < Pictures.size() ? "," : "") << "\n";
  }
  S << "}\n";
  return S.str();
}

void WriteLibrary(const std::vector<NamedPicture>& Pictures, const std::string& OutDir) {
  for (const auto& P : Pictures) {
    for (size_t F = 0; F < P.Picture.Frames.size(); ++F) {
      fs::path Path = fs::path(OutDir) / FramePath(P.Name, F);
      std::error_code Ec;
      fs::create_directories(Path.parent_path(), Ec);
      if (Ec)
        throw ArtError(Path.parent_path().string(), 0, "cannot create folder: " + Ec.message());
      WritePng(Path.string(), FrameImage(P.Picture, F));
    }
  }
  // With no pictures the loop created no folder, so OutDir is made here. A failure shows up when
  // the stream below cannot open.
  std::error_code DirEc;
  fs::create_directories(OutDir, DirEc);
  fs::path Json = fs::path(OutDir) / "sprites.json";
  std::ofstream Out(Json, std::ios::binary);
  Out << SpritesJson(Pictures);
  if (!Out) throw ArtError(Json.string(), 0, "cannot be written");
}

}  // namespace artgen
