// artgen: turns the pixel-art sources into PNGs, sprites.json and a contact sheet.
//
//   artgen --palette <palette.txt> --src <art folder> [--out <asset folder>] [--sheet <file.png>]

#include <cstdio>
#include <string>
#include <vector>

#include "tools/artgen/art_library.h"
#include "tools/artgen/contact_sheet.h"

namespace {

// Returns 2 so that main can hand it straight back as the exit status, distinct from the 1 used
// for faulty art.
int Usage() {
  std::fprintf(stderr,
               "usage: artgen --palette <palette.txt> --src <art folder> [--out <folder>] [--sheet "
               "<file.png>]\n");
  return 2;
}

}  // namespace

int main(int Argc, char** Argv) {
  std::string PalettePath, SourceDir, OutDir, SheetPath;
  for (int I = 1; I < Argc; ++I) {
    std::string Arg = Argv[I];
    // An option without a following value is refused here, before its name is looked at, so
    // Argv[++I] stays inside the array. The extra step makes the loop take words in pairs; a
    // repeated option keeps its last value.
    if (I + 1 >= Argc) return Usage();
    std::string Value = Argv[++I];
    if (Arg == "--palette")
      PalettePath = Value;
    else if (Arg == "--src")
      SourceDir = Value;
    else if (Arg == "--out")
      OutDir = Value;
    else if (Arg == "--sheet")
      SheetPath = Value;
    else
      return Usage();
  }
  if (PalettePath.empty() || SourceDir.empty() || (OutDir.empty() && SheetPath.empty()))
    return Usage();

  try {
    auto Pal = artgen::LoadPalette(PalettePath);
    std::vector<std::string> Errors;
    auto Pictures = artgen::LoadLibrary(SourceDir, Pal, Errors);
    for (const auto& E : Errors) std::fprintf(stderr, "%s\n", E.c_str());
    // The list is printed in full before giving up, so one run shows all the faults LoadLibrary
    // put in it. Leaving here, ahead of both writers, keeps existing output untouched.
    if (!Errors.empty()) {
      std::fprintf(stderr, "artgen: %zu faulty source(s), nothing written\n", Errors.size());
      return 1;
    }
    if (!OutDir.empty()) artgen::WriteLibrary(Pictures, OutDir);
    if (!SheetPath.empty()) artgen::WritePng(SheetPath, artgen::MakeContactSheet(Pictures));
    std::printf("artgen: %zu picture(s)\n", Pictures.size());
  } catch (const artgen::ArtError& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
