/*
 * Turns palette and picture text into colour tables and pixel frames, stopping at the first fault
 * with an ArtError that names file and line. Text is cut into lines whose index plus one is the
 * line number, and each line is then taken as blank, comment, header or pixel row. The palette
 * must exist before a picture is parsed, because pixels are resolved to colours as their row is
 * read. The first frame fixes the size that later frames must match. The helpers pass string_views
 * into the caller's text, while the returned structures own their data.
 */
#include "tools/artgen/art_source.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace artgen {

// The text is put together here once, so callers can store what() as a finished report line. File
// and line are also kept separately for the accessors.
ArtError::ArtError(const std::string& File, int Line, const std::string& Message)
    : std::runtime_error(File + ":" + std::to_string(Line) + ": " + Message),
      FileName(File),
      LineNo(Line) {}

namespace {

std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r'))
    S.remove_suffix(1);
  return S;
}

// Drops a trailing "# comment" from a header line.
std::string_view StripComment(std::string_view S) {
  auto Hash = S.find('#');
  if (Hash != std::string_view::npos) S = S.substr(0, Hash);
  return Trim(S);
}

std::vector<std::string_view> SplitWords(std::string_view S) {
  std::vector<std::string_view> Words;
  size_t I = 0;
  while (I < S.size()) {
    while (I < S.size() && (S[I] == ' ' || S[I] == '\t')) ++I;
    size_t Start = I;
    while (I < S.size() && S[I] != ' ' && S[I] != '\t') ++I;
    if (I > Start) Words.push_back(S.substr(Start, I - Start));
  }
  return Words;
}

// Blank lines are kept, so index + 1 stays the true line number: "a\n\nb" gives "a", "", "b". A
// final newline adds no empty line, and a '\r' stays at the end of its line for the callers to
// trim.
std::vector<std::string_view> SplitLines(std::string_view Text) {
  std::vector<std::string_view> Lines;
  size_t Start = 0;
  while (Start <= Text.size()) {
    auto End = Text.find('\n', Start);
    if (End == std::string_view::npos) {
      if (Start < Text.size()) Lines.push_back(Text.substr(Start));
      break;
    }
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return Lines;
}

// Succeeds only if the whole word is a number that fits an int. "12" passes; "12px" stops before
// the end, and an empty or too large value sets Ec.
bool ParseInt(std::string_view S, int& Out) {
  auto [Ptr, Ec] = std::from_chars(S.data(), S.data() + S.size(), Out);
  return Ec == std::errc() && Ptr == S.data() + S.size();
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

std::string Quote(char C) {
  if (C == '\t') return "'\\t'";
  // The casts to unsigned char keep bytes from 0x80 up positive where char is signed. The further
  // cast to unsigned makes the stream print a number such as c3 instead of the raw character.
  if (static_cast<unsigned char>(C) < 32 || static_cast<unsigned char>(C) >= 127) {
    std::ostringstream S;
    S << "byte 0x" << std::hex << (static_cast<unsigned>(static_cast<unsigned char>(C)));
    return S.str();
  }
  return std::string("'") + C + "'";
}

}  // namespace

Palette ParsePalette(std::string_view Text, const std::string& File) {
  Palette Pal;
  auto Lines = SplitLines(Text);
  for (size_t I = 0; I < Lines.size(); ++I) {
    int LineNo = static_cast<int>(I) + 1;
    auto Line = Trim(Lines[I]);
    // Comment lines are skipped before the words are read, so '#' can never become a palette char.
    // ParseArt relies on that when it skips lines starting with '#'.
    if (Line.empty() || Line.front() == '#') continue;
    auto Words = SplitWords(Line);
    if (Words.size() < 2 || Words[0].size() != 1)
      throw ArtError(File, LineNo, "expected '<char> #rrggbb <name>'");
    char C = Words[0][0];
    if (C == '.')
      throw ArtError(File, LineNo, "'.' is always transparent and cannot be a palette colour");
    if (Pal.Colors.count(C))
      throw ArtError(File, LineNo, "colour char " + Quote(C) + " is listed twice");
    auto Hex = Words[1];
    // The length is checked first because the loop below reads Hex[1] to Hex[6] without bounds
    // checks.
    if (Hex.size() != 7 || Hex[0] != '#')
      throw ArtError(File, LineNo, "colour must be written #rrggbb");
    int V[6];
    for (int K = 0; K < 6; ++K) {
      V[K] = HexDigit(Hex[K + 1]);
      if (V[K] < 0) throw ArtError(File, LineNo, "colour must be written #rrggbb");
    }
    // Two digits make one channel: "1a" gives 1 * 16 + 10 = 26. Palette colours are fully opaque;
    // transparency comes only from '.'.
    Pal.Colors[C] = Rgba{static_cast<std::uint8_t>(V[0] * 16 + V[1]),
                         static_cast<std::uint8_t>(V[2] * 16 + V[3]),
                         static_cast<std::uint8_t>(V[4] * 16 + V[5]), 255};
    // The name is optional and is a single word; further words on the line are ignored.
    Pal.Names[C] = Words.size() > 2 ? std::string(Words[2]) : std::string();
  }
  if (Pal.Colors.empty()) throw ArtError(File, 1, "palette holds no colours");
  return Pal;
}

ArtPicture ParseArt(std::string_view Text, const std::string& File, const Palette& Pal) {
  ArtPicture Pic;
  int SliceLine = 0;
  int FrameLine = 0;  // line of the current frame's header, 0 before the first
  int RowsInFrame = 0;
  // Closes the frame being read, and does nothing before the first one. It must run before the
  // next frame is appended, since Frames.size() is taken as the 1-based number of the frame being
  // closed. Closing the first frame sets Height; later ones are compared with it.
  auto EndFrame = [&]() {
    if (FrameLine == 0) return;
    if (RowsInFrame == 0) throw ArtError(File, FrameLine, "frame has no rows");
    if (Pic.Frames.size() == 1) {
      Pic.Height = RowsInFrame;
    } else if (RowsInFrame != Pic.Height) {
      throw ArtError(File, FrameLine,
                     "frame " + std::to_string(Pic.Frames.size()) + " has " +
                         std::to_string(RowsInFrame) + " rows, the first frame has " +
                         std::to_string(Pic.Height));
    }
  };

  auto Lines = SplitLines(Text);
  for (size_t I = 0; I < Lines.size(); ++I) {
    int LineNo = static_cast<int>(I) + 1;
    std::string_view Raw = Lines[I];
    // Only the right end is trimmed here. Raw keeps leading blanks so that an indented pixel row
    // can be told from a proper one.
    while (!Raw.empty() && (Raw.back() == '\r' || Raw.back() == ' ' || Raw.back() == '\t'))
      Raw.remove_suffix(1);
    auto Line = Trim(Raw);
    if (Line.empty() || Line.front() == '#') continue;

    // The comment is stripped only for recognising headers. Pixel rows are read from Raw, so a '#'
    // inside a row is reported as an unknown colour char.
    auto Words = SplitWords(StripComment(Line));
    std::string_view Head = Words.empty() ? std::string_view() : Words[0];
    if (Head == "frame") {
      if (Words.size() != 1) throw ArtError(File, LineNo, "'frame' takes no arguments");
      EndFrame();
      Pic.Frames.emplace_back();
      FrameLine = LineNo;
      RowsInFrame = 0;
      continue;
    }
    if (Head == "slice") {
      if (FrameLine != 0) throw ArtError(File, LineNo, "'slice' must come before the first frame");
      if (SliceLine != 0) throw ArtError(File, LineNo, "'slice' given twice");
      if (Words.size() != 5)
        throw ArtError(File, LineNo, "'slice' needs four borders: left top right bottom");
      for (int K = 0; K < 4; ++K) {
        // ParseInt accepts a minus sign, so negative borders need their own test.
        if (!ParseInt(Words[K + 1], Pic.Slice[K]) || Pic.Slice[K] < 0)
          throw ArtError(
              File, LineNo,
              "slice border '" + std::string(Words[K + 1]) + "' is not a whole number >= 0");
      }
      Pic.HasSlice = true;
      SliceLine = LineNo;
      continue;
    }
    bool Wordy = Head.size() >= 3 &&
                 Head.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
    // Catches misspelt headers such as "slices 1 1 1 1", which would otherwise give a confusing
    // pixel error. An inner blank is required, so an unbroken row of lowercase letters still
    // counts as pixels.
    if (Raw == Line && Line.find_first_of(" \t") != std::string_view::npos && Wordy)
      throw ArtError(File, LineNo,
                     "unknown header '" + std::string(Head) + "' (expected 'slice' or 'frame')");

    // A row of pixels. Leading blanks are not allowed: they would shift the row.
    if (FrameLine == 0) throw ArtError(File, LineNo, "pixel row before the first 'frame' line");
    // Taken from Raw, not Line: a leading blank then fails the width test or the colour lookup,
    // because a blank cannot be a palette char.
    std::string_view Row = Raw;
    int Width = static_cast<int>(Row.size());
    // The very first row defines the width for the whole picture; later rows in all frames must
    // equal it.
    if (Pic.Frames.size() == 1 && RowsInFrame == 0) {
      Pic.Width = Width;
    } else if (Width != Pic.Width) {
      throw ArtError(File, LineNo,
                     "row is " + std::to_string(Width) + " pixels wide, the picture is " +
                         std::to_string(Pic.Width));
    }
    // Height is known once a second frame has begun, so a surplus row is reported at its own line.
    // Missing rows show only when EndFrame runs.
    if (Pic.Frames.size() > 1 && RowsInFrame >= Pic.Height)
      throw ArtError(
          File, LineNo,
          "frame has more rows than the first frame (" + std::to_string(Pic.Height) + ")");
    auto& Pixels = Pic.Frames.back().Pixels;
    for (int X = 0; X < Width; ++X) {
      char C = Row[X];
      if (C == '.') {
        Pixels.push_back(Rgba{});
        continue;
      }
      auto It = Pal.Colors.find(C);
      if (It == Pal.Colors.end())
        throw ArtError(File, LineNo,
                       "unknown colour char " + Quote(C) + " at column " + std::to_string(X + 1));
      Pixels.push_back(It->second);
    }
    ++RowsInFrame;
  }
  if (Pic.Frames.empty())
    throw ArtError(File, static_cast<int>(Lines.size()), "no 'frame' in the file");
  // No header follows the last frame, so it is closed here. With a single frame this is also what
  // sets Height, which the slice check below needs.
  EndFrame();
  // Checked last because the size is unknown when the slice line is read. At least one middle
  // pixel must remain: in a width of 8, borders 3 and 4 pass, 4 and 4 do not.
  if (Pic.HasSlice &&
      (Pic.Slice[0] + Pic.Slice[2] >= Pic.Width || Pic.Slice[1] + Pic.Slice[3] >= Pic.Height))
    throw ArtError(File, SliceLine,
                   "slice borders leave no middle in a " + std::to_string(Pic.Width) + " x " +
                       std::to_string(Pic.Height) + " picture");
  return Pic;
}

std::string ReadTextFile(const std::string& Path) {
  // Binary mode leaves line endings as they are; the parsers trim '\r' themselves.
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw ArtError(Path, 0, "cannot be read");
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// The temporary text lives until ParsePalette returns, and the palette copies what it keeps, so no
// view outlives its text.
Palette LoadPalette(const std::string& Path) { return ParsePalette(ReadTextFile(Path), Path); }

ArtPicture LoadArt(const std::string& Path, const Palette& Pal) {
  return ParseArt(ReadTextFile(Path), Path, Pal);
}

}  // namespace artgen
