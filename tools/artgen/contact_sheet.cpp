/*
 * Draws a whole picture library onto one labelled overview image. Pictures are grouped into
 * sections by their first folder and turned into cells; tintable ones get extra tinted copies, and
 * matching customer layers are also shown combined. Cells are then measured, placed on
 * left-to-right shelves, and only drawn once the total height is known. Measuring and drawing must
 * use the same scale, gaps and label size, or images and labels would overlap. Text comes from a
 * small built-in font, so no font file is needed.
 */
#include "tools/artgen/contact_sheet.h"

#include <algorithm>
#include <array>
#include <map>

namespace artgen {

namespace {

// 3x5 glyphs, rows top to bottom, '#' set.
const std::map<char, std::array<const char*, 5>>& Font() {
  static const std::map<char, std::array<const char*, 5>> Glyphs = {
      {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
      {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
      {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
      {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
      {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
      {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
      {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
      {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
      {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
      {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
      {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
      {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
      {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
      {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
      {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
      {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
      {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
      {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
      {'_', {"...", "...", "...", "...", "###"}}, {'/', {"..#", "..#", ".#.", "#..", "#.."}},
      {'-', {"...", "...", "###", "...", "..."}}, {'.', {"...", "...", "...", "...", ".#."}},
      {'+', {"...", ".#.", "###", ".#.", "..."}}, {' ', {"...", "...", "...", "...", "..."}},
      {'(', {".#.", "#..", "#..", "#..", ".#."}}, {')', {".#.", "..#", "..#", "..#", ".#."}},
  };
  return Glyphs;
}

char Upper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

// Scales each colour channel by the tint and keeps the picture's alpha. White takes on the tint
// exactly, and darker greys give darker shades: 128 with a tint channel of 221 gives 128 * 221 /
// 255 = 110.
Rgba Multiply(Rgba P, Rgba T) {
  return Rgba{static_cast<std::uint8_t>(P.R * T.R / 255),
              static_cast<std::uint8_t>(P.G * T.G / 255),
              static_cast<std::uint8_t>(P.B * T.B / 255), P.A};
}

// Tint colours like those of the game's tables, so the sheet shows how the greys read.
const std::array<Rgba, 5> Samples = {Rgba{0xdd, 0x66, 0x45, 255}, Rgba{0x88, 0xcc, 0x66, 255},
                                     Rgba{0xf0, 0xc0, 0x40, 255}, Rgba{0x5b, 0x8f, 0xd9, 255},
                                     Rgba{0xc0, 0x70, 0xd0, 255}};

// Copies Src enlarged, each source pixel becoming a Scale x Scale block. Fully transparent pixels
// leave Dst untouched; others replace it without blending. A null Tint means the colours are
// copied as they are.
void Blit(Image& Dst, const Image& Src, int X0, int Y0, int Scale, const Rgba* Tint) {
  for (int Y = 0; Y < Src.Height; ++Y)
    for (int X = 0; X < Src.Width; ++X) {
      Rgba P = Src.At(X, Y);
      if (P.A == 0) continue;
      if (Tint) P = Multiply(P, *Tint);
      for (int Dy = 0; Dy < Scale; ++Dy)
        for (int Dx = 0; Dx < Scale; ++Dx) {
          // With X0 = 10 and Scale = 4, source column 3 covers columns 22 to 25. The test below
          // clips blocks that reach past the edge.
          int Px = X0 + X * Scale + Dx, Py = Y0 + Y * Scale + Dy;
          if (Px >= 0 && Py >= 0 && Px < Dst.Width && Py < Dst.Height) Dst.At(Px, Py) = P;
        }
    }
}

// One labelled entry of the sheet. Images and Tints run in parallel, so each image needs a tint
// entry, null for untinted. The tints point into Samples, which lives as long as the program.
struct Cell {
  std::string Label;
  std::vector<Image> Images;  // drawn side by side
  std::vector<const Rgba*> Tints;
  int Width = 0, Height = 0;
};

// Cuts at the first slash, while Leaf cuts at the last: "UI/a/b" gives "UI" and "b". A name
// without a slash has an empty folder.
std::string Folder(const std::string& Name) {
  auto Slash = Name.find('/');
  return Slash == std::string::npos ? std::string() : Name.substr(0, Slash);
}

std::string Leaf(const std::string& Name) {
  auto Slash = Name.rfind('/');
  return Slash == std::string::npos ? Name : Name.substr(Slash + 1);
}

}  // namespace

int LabelWidth(const std::string& Text, int Size) {
  // Each character takes 4 units, 3 for the glyph and 1 for the gap, so "coin" at size 2 is 4 * 4
  // * 2 = 32 pixels. DrawLabel advances by the same step.
  return static_cast<int>(Text.size()) * 4 * Size;
}

void DrawLabel(Image& Img, int X, int Y, const std::string& Text, Rgba Color, int Size) {
  const auto& Glyphs = Font();
  for (size_t I = 0; I < Text.size(); ++I) {
    auto It = Glyphs.find(Upper(Text[I]));
    // Characters without a glyph are drawn as '-', which keeps the spacing. The '-' entry must
    // therefore stay in the font, as the iterator is used unchecked.
    if (It == Glyphs.end()) It = Glyphs.find('-');
    for (int Gy = 0; Gy < 5; ++Gy)
      for (int Gx = 0; Gx < 3; ++Gx) {
        if (It->second[Gy][Gx] != '#') continue;
        for (int Dy = 0; Dy < Size; ++Dy)
          for (int Dx = 0; Dx < Size; ++Dx) {
            int Px = X + (static_cast<int>(I) * 4 + Gx) * Size + Dx, Py = Y + Gy * Size + Dy;
            if (Px >= 0 && Py >= 0 && Px < Img.Width && Py < Img.Height) Img.At(Px, Py) = Color;
          }
      }
  }
}

// Names are matched exactly and are case-sensitive. The two tinted folders count as a whole except
// for "Item/None"; elsewhere only the listed pictures qualify.
bool IsTintable(const std::string& Name) {
  static const char* const Ui[] = {"UI/coin",           "UI/bar_fill",       "UI/particle_dot",
                                   "UI/particle_steam", "UI/particle_blood", "UI/particle_bit",
                                   "UI/sparkle"};
  std::string Dir = Folder(Name);
  if (Dir == "Item" || Dir == "CustomerColor") return Name != "Item/None";
  return std::find(std::begin(Ui), std::end(Ui), Name) != std::end(Ui);
}

Image MakeContactSheet(const std::vector<NamedPicture>& Pictures, int Scale) {
  const int SheetWidth = 1800, Pad = 12, LabelSize = 2, LabelGap = 4;
  // Holds pointers into Pictures for finding the colour layer of a customer by name.
  std::map<std::string, const NamedPicture*> ByName;
  for (const auto& P : Pictures) ByName[P.Name] = &P;

  // Sections in folder order; customer figures also appear assembled (colour tinted, base on top).
  std::vector<std::pair<std::string, std::vector<Cell>>> Sections;
  size_t SampleIndex = 0;
  for (const auto& P : Pictures) {
    std::string Dir = Folder(P.Name);
    // A section starts whenever the folder changes, so the input has to be sorted as LoadLibrary
    // returns it; otherwise a folder would be split over several sections.
    if (Sections.empty() || Sections.back().first != Dir) Sections.push_back({Dir, {}});
    Cell C;
    C.Label = Leaf(P.Name);
    if (P.Picture.Frames.size() > 1) C.Label += " x" + std::to_string(P.Picture.Frames.size());
    // The index moves on only for tintable pictures, so neighbouring ones get different samples;
    // the sixth wraps round to the first.
    const Rgba* Tint = IsTintable(P.Name) ? &Samples[SampleIndex++ % Samples.size()] : nullptr;
    for (size_t F = 0; F < P.Picture.Frames.size(); ++F) {
      C.Images.push_back(FrameImage(P.Picture, F));
      C.Tints.push_back(nullptr);
    }
    // Tinted copies follow all the plain frames: a tintable picture with 2 frames yields 4 images.
    if (Tint)
      for (size_t F = 0; F < P.Picture.Frames.size(); ++F) {
        C.Images.push_back(FrameImage(P.Picture, F));
        C.Tints.push_back(Tint);
      }
    Sections.back().second.push_back(std::move(C));
  }
  std::vector<Cell> Figures;
  for (const auto& P : Pictures) {
    if (Folder(P.Name) != "CustomerBase") continue;
    auto Col = ByName.find("CustomerColor/" + Leaf(P.Name));
    // A base without a colour layer of the same leaf name gets no assembled figure.
    if (Col == ByName.end()) continue;
    const auto& Base = P.Picture;
    const auto& Color = Col->second->Picture;
    Image Img(std::max(Base.Width, Color.Width), std::max(Base.Height, Color.Height));
    // The colour layer goes first so that the base covers it. Scale is 1 because the finished
    // figure is enlarged with the other cells later. Only the first frames are used.
    Blit(Img, FrameImage(Color, 0), 0, 0, 1, &Samples[Figures.size() % Samples.size()]);
    Blit(Img, FrameImage(Base, 0), 0, 0, 1, nullptr);
    Cell C;
    C.Label = Leaf(P.Name);
    C.Images.push_back(Img);
    C.Tints.push_back(nullptr);
    Figures.push_back(std::move(C));
  }
  if (!Figures.empty()) Sections.push_back({"Customer (assembled)", std::move(Figures)});

  for (auto& [Dir, Cells] : Sections)
    for (auto& C : Cells) {
      int W = 0, H = 0;
      for (const auto& Img : C.Images) {
        // Each image adds a gap of Pad / 2, and the last gap is taken off below. Two 16-pixel
        // images at scale 4 give 2 * (64 + 6) - 6 = 134.
        W += Img.Width * Scale + Pad / 2;
        H = std::max(H, Img.Height * Scale);
      }
      C.Width = std::max(W - Pad / 2, LabelWidth(C.Label, LabelSize));
      C.Height = H + LabelGap + 5 * LabelSize;
    }

  // Shelf layout, measured first so the sheet is exactly as tall as it needs.
  struct Placed {
    // Points into the cell vectors of Sections, which must not change between layout and drawing.
    const Cell* C;
    int X, Y;
  };
  std::vector<Placed> Places;
  std::vector<std::pair<std::string, int>> Headers;
  int Y = Pad;
  for (const auto& [Dir, Cells] : Sections) {
    Headers.push_back({Dir.empty() ? std::string("(top)") : Dir, Y});
    // Room for the header text, 5 glyph rows at size 3, plus padding: 15 + 12 = 27 pixels.
    Y += 5 * 3 + Pad;
    int X = Pad, ShelfHeight = 0;
    for (const auto& C : Cells) {
      // Starts a new shelf when the cell would cross the right margin. The X > Pad test keeps a
      // cell wider than the sheet from leaving an empty shelf before it; such a cell is clipped
      // when drawn.
      if (X > Pad && X + C.Width > SheetWidth - Pad) {
        X = Pad;
        Y += ShelfHeight + Pad;
        ShelfHeight = 0;
      }
      Places.push_back({&C, X, Y});
      X += C.Width + Pad * 2;
      // The tallest cell decides how far down the next shelf starts.
      ShelfHeight = std::max(ShelfHeight, C.Height);
    }
    Y += ShelfHeight + Pad * 3;
  }

  Image Sheet(SheetWidth, Y);
  const Rgba Light{0x80, 0x80, 0x88, 255}, Dark{0x70, 0x70, 0x78, 255};
  // A checkerboard of 8-pixel squares, so transparent areas stand out from painted ones.
  for (int Py = 0; Py < Sheet.Height; ++Py)
    for (int Px = 0; Px < Sheet.Width; ++Px)
      Sheet.At(Px, Py) = ((Px / 8 + Py / 8) % 2) ? Light : Dark;
  for (const auto& [Text, Hy] : Headers)
    DrawLabel(Sheet, Pad, Hy, Text, Rgba{255, 255, 255, 255}, 3);
  for (const auto& P : Places) {
    int X = P.X;
    for (size_t I = 0; I < P.C->Images.size(); ++I) {
      Blit(Sheet, P.C->Images[I], X, P.Y, Scale, P.C->Tints[I]);
      // Must match the step used when W was measured, or images would run past their cell.
      X += P.C->Images[I].Width * Scale + Pad / 2;
    }
    // Takes the label part off the cell height again, leaving the tallest image, so the label sits
    // just below it.
    int ImgH = P.C->Height - LabelGap - 5 * LabelSize;
    DrawLabel(Sheet, P.X, P.Y + ImgH + LabelGap, P.C->Label, Rgba{0xfb, 0xf2, 0x36, 255},
              LabelSize);
  }
  return Sheet;
}

}  // namespace artgen
