/*
 * Checks the path from drawing text to game assets: palette and picture text become frames of RGBA
 * pixels, an image becomes PNG bytes, and named pictures become a JSON listing. The picture tests
 * share one small palette, parsed on first use. Faults are checked through the thrown error's line
 * and message. The PNG test builds its own image and uses zlib to undo the encoding, so the
 * encoder is not judged by its own code.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "tools/artgen/art_library.h"
#include "tools/artgen/art_source.h"
#include "tools/artgen/png_writer.h"

namespace {

using artgen::ArtError;
using artgen::Rgba;

const artgen::Palette& TestPalette() {
  // Parsed once, on the first call, and then shared by reference. It holds only three colours, so
  // a test can use any other character, such as 'x', as an unknown one.
  static const artgen::Palette Pal = artgen::ParsePalette(
      "# test colours\n"
      "0 #000000 black\n"
      "l #ffffff white\n"
      "r #ac3232 red\n",
      "test_palette.txt");
  return Pal;
}

TEST(ArtSource, ParsesSliceFramesAndColours) {
  auto Pic = artgen::ParseArt(
      "# a button\n"
      "slice 1 1 1 2   # borders\n"
      "frame\n"
      "0000\n"
      "0lr0\n"
      "0..0\n"
      "0000\n"
      "\n"
      "frame\n"
      "rrrr\n"
      "r..r\n"
      "r..r\n"
      "rrrr\n",
      "button.art", TestPalette());
  EXPECT_EQ(Pic.Width, 4);
  EXPECT_EQ(Pic.Height, 4);
  ASSERT_TRUE(Pic.HasSlice);
  EXPECT_EQ(Pic.Slice, (std::array<int, 4>{1, 1, 1, 2}));
  ASSERT_EQ(Pic.Frames.size(), 2u);
  // Pixels run row by row, so the index is row * 4 + column: 5 is the 'l' at row 1, column 1, and
  // 9 is the '.' at row 2, column 1.
  const auto& F0 = Pic.Frames[0].Pixels;
  ASSERT_EQ(F0.size(), 16u);
  EXPECT_EQ(F0[5], (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(F0[6], (Rgba{0xac, 0x32, 0x32, 255}));
  EXPECT_EQ(F0[9].A, 0);  // '.' is transparent
  EXPECT_EQ(Pic.Frames[1].Pixels[0], (Rgba{0xac, 0x32, 0x32, 255}));
  EXPECT_EQ(artgen::FramePath("UI/button", 0), "UI/button.png");
  EXPECT_EQ(artgen::FramePath("UI/button", 2), "UI/button_2.png");
}

struct BadSource {
  const char* What;
  const char* Text;
  int Line;
  const char* Message;
};

// Lines count from 1 and include comments. A frame that is too short is reported at its 'frame'
// line (4), while one too tall is reported at the surplus row (5). In the last slice case the
// borders 2 + 2 use up all 4 pixels, and the error points back at the slice line.
TEST(ArtSource, FaultsNameFileAndLine) {
  const BadSource Cases[] = {
      {"unknown char", "frame\n0l0\n0x0\n", 3, "unknown colour char 'x' at column 2"},
      {"leading blank shifts the row", "frame\n000\n 00\n", 3,
       "unknown colour char ' ' at column 1"},
      {"ragged rows", "frame\n0000\n00\n", 3, "row is 2 pixels wide, the picture is 4"},
      {"later frame narrower", "frame\n00\n00\nframe\n000\n000\n", 5, "row is 3 pixels wide"},
      {"later frame shorter", "frame\n00\n00\nframe\n00\n", 4, "has 1 rows, the first frame has 2"},
      {"later frame taller", "frame\n00\nframe\n00\n00\n", 5, "more rows than the first frame"},
      {"row before frame", "# pic\n000\n", 2, "before the first 'frame'"},
      {"no frame", "# nothing\n", 1, "no 'frame'"},
      {"empty frame", "frame\nframe\n00\n", 1, "frame has no rows"},
      {"slice needs four", "slice 1 2 3\nframe\n0000\n", 1, "four borders"},
      {"slice not a number", "slice 1 a 1 1\nframe\n0000\n", 1, "'a' is not a whole number"},
      {"slice after frame", "frame\n000\nslice 1 1 1 1\n", 3, "before the first frame"},
      {"slice leaves no middle", "slice 2 0 2 0\nframe\n0000\n0000\n", 1,
       "leave no middle in a 4 x 2"},
      {"misspelt header", "slcie 1 1 1 1\nframe\n000\n", 1, "unknown header 'slcie'"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    try {
      artgen::ParseArt(C.Text, "assets/art/UI/bad.art", TestPalette());
      ADD_FAILURE() << "no error raised";
    } catch (const ArtError& E) {
      EXPECT_EQ(E.Line(), C.Line);
      std::string Msg = E.what();
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      EXPECT_EQ(Msg.rfind("assets/art/UI/bad.art:" + std::to_string(C.Line) + ": ", 0), 0u) << Msg;
      EXPECT_NE(Msg.find(C.Message), std::string::npos) << Msg;
    }
  }
}

TEST(ArtSource, PaletteFaults) {
  // '.' already means transparent, so a palette may not define it.
  EXPECT_THROW(artgen::ParsePalette(". #000000 clear\n", "p.txt"), ArtError);
  EXPECT_THROW(artgen::ParsePalette("a #000000\na #ffffff\n", "p.txt"), ArtError);
  try {
    artgen::ParsePalette("a #000000\nb #12345g\n", "p.txt");
    ADD_FAILURE() << "bad hex accepted";
  } catch (const ArtError& E) {
    EXPECT_EQ(std::string(E.what()), "p.txt:2: colour must be written #rrggbb");
  }
}

// Reads the chunks back and inflates the pixel data: proves the file is a valid RGBA PNG.
TEST(PngWriter, RoundTripsPixels) {
  artgen::Image Img(3, 2);
  Img.At(0, 0) = {1, 2, 3, 255};
  Img.At(2, 1) = {200, 100, 50, 128};
  auto Png = artgen::EncodePng(Img);
  ASSERT_GT(Png.size(), 8u);
  EXPECT_EQ(Png[1], 'P');
  // PNG integers are big-endian, most significant byte first.
  auto U32 = [&](size_t At) {
    return (std::uint32_t(Png[At]) << 24) | (std::uint32_t(Png[At + 1]) << 16) |
           (std::uint32_t(Png[At + 2]) << 8) | std::uint32_t(Png[At + 3]);
  };
  std::vector<std::uint8_t> Packed;
  size_t At = 8;
  bool SawEnd = false;
  // A chunk is length, type, data and CRC, which makes 12 bytes around the data.
  while (At + 12 <= Png.size()) {
    std::uint32_t Len = U32(At);
    std::string Type(reinterpret_cast<const char*>(&Png[At + 4]), 4);
    // The CRC covers the 4 type bytes and the data, but not the length field.
    uLong Crc = crc32(crc32(0L, Z_NULL, 0), &Png[At + 4], 4 + Len);
    EXPECT_EQ(U32(At + 8 + Len), Crc) << Type;
    if (Type == "IHDR") {
      EXPECT_EQ(U32(At + 8), 3u);
      EXPECT_EQ(U32(At + 12), 2u);
      EXPECT_EQ(Png[At + 16], 8);  // bit depth
      EXPECT_EQ(Png[At + 17], 6);  // RGBA
    }
    // The data may be split over several IDAT chunks, which form a single zlib stream only when
    // joined in order.
    if (Type == "IDAT") Packed.insert(Packed.end(), &Png[At + 8], &Png[At + 8] + Len);
    if (Type == "IEND") SawEnd = true;
    At += 12 + Len;
  }
  EXPECT_TRUE(SawEnd);
  // Two rows, each one filter byte plus 3 pixels of 4 bytes: 26 bytes in all.
  std::vector<std::uint8_t> Raw(2 * (1 + 3 * 4));
  uLongf RawSize = Raw.size();
  ASSERT_EQ(uncompress(Raw.data(), &RawSize, Packed.data(), Packed.size()), Z_OK);
  ASSERT_EQ(RawSize, Raw.size());
  EXPECT_EQ(Raw[0], 0);  // filter byte
  EXPECT_EQ((std::vector<std::uint8_t>(Raw.begin() + 1, Raw.begin() + 5)),
            (std::vector<std::uint8_t>{1, 2, 3, 255}));
  EXPECT_EQ((std::vector<std::uint8_t>(Raw.end() - 4, Raw.end())),
            (std::vector<std::uint8_t>{200, 100, 50, 128}));
}

TEST(ArtLibrary, SpritesJsonListsSizeSliceAndFrames) {
  artgen::NamedPicture Window{"UI/window", artgen::ParseArt("slice 1 1 1 1\nframe\n000\n0l0\n000\n",
                                                            "w.art", TestPalette())};
  artgen::NamedPicture Steam{"UI/steam",
                             artgen::ParseArt("frame\nl\nframe\nr\n", "s.art", TestPalette())};
  // A picture without borders gets no "slice" key at all.
  EXPECT_EQ(artgen::SpritesJson({Steam, Window}),
            "{\n"
            "  \"UI/steam\": {\"w\":1,\"h\":1,\"frames\":2},\n"
            "  \"UI/window\": {\"w\":3,\"h\":3,\"slice\":[1,1,1,1],\"frames\":1}\n"
            "}\n");
}

}  // namespace
