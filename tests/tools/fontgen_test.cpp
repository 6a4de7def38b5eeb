// The font generator: JIS to Unicode, merging the sources of a size, the BDF and
// bitmap-only OpenType files it writes, and the fonts the game ships (read back
// through FreeType and drawn by SDL_ttf, as the game does).
#include <SDL2/SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fontgen/bdf_writer.h"
#include "tools/fontgen/code_mapper.h"
#include "tools/fontgen/font_error.h"
#include "tools/fontgen/font_merge.h"
#include "tools/fontgen/game_fonts.h"
#include "tools/fontgen/sfnt_writer.h"
#include "tools/fontgen/source_font.h"

namespace fs = std::filesystem;
using fontgen::Charset;
using fontgen::FontError;
using fontgen::Glyph;
using fontgen::SourceFont;

namespace {

fs::path ScratchRoot() {
  // The process id keeps test programs running at the same time out of each other's folders.
  return fs::temp_directory_path() / ("fontgen_test_" + std::to_string(getpid()));
}

// The scratch folders go when the test program ends.
struct ScratchCleanup : ::testing::Environment {
  void TearDown() override {
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(ScratchRoot(), ec);
  }
};
// The variable exists only so that the registration runs before main. GoogleTest takes ownership
// of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kScratchCleanup =
    ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// Hands out an empty folder, deleting whatever an earlier call with the same name left there.
// Tests therefore need different names, or one would wipe the files of another in the same run.
fs::path ScratchDir(const std::string& name) {
  fs::path dir = ScratchRoot() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string U(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Turns UTF-8 into code points; the input must be well formed, since continuation bytes are read
// without a check. The lead byte gives the length and its low bits. For あ, E3 81 82, the length is
// 3 and the mask 0x0F leaves 3; then 3 << 6 | 1 = 0xC1, and 0xC1 << 6 | 2 = 0x3042.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

// A w x h glyph from rows of '#' and '.', bottom at the baseline.
Glyph Pic(int advance, std::vector<std::string> rows, int left = 0, int bottom = 0) {
  // The width is taken from the first row, so the rows must be equally long: bits holds one
  // element per pixel, row after row. With no rows the glyph has an advance but no box.
  Glyph g;
  g.advance = advance;
  g.height = static_cast<int>(rows.size());
  g.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  g.left = left;
  g.bottom = bottom;
  for (const auto& r : rows)
    for (char c : r) g.bits.push_back(c == '#' ? 1 : 0);
  return g;
}

SourceFont Source(const std::string& path, const std::string& registry, const std::string& encoding,
                  int px) {
  SourceFont f;
  f.path = path;
  f.registry = registry;
  f.encoding = encoding;
  f.px = px;
  // Ascent and descent add up to the pixel size, with one row below the baseline. The glyphs are
  // left for the caller to fill in, keyed by codes of the font's own charset.
  f.ascent = px - 1;
  f.descent = 1;
  return f;
}

// Only FontError is turned into text; another exception type escapes and fails the test. The
// fallback text contains none of the fragments the tests search for, so a missing error fails them
// too.
std::string ErrorOf(auto&& fn) {
  try {
    fn();
  } catch (const FontError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

// A JIS X 0208 code is a row byte and a cell byte, each offset by 0x20: 0x2422 is row 4, cell 2.
// Note that 0x2141 must give the wave dash and not the full-width tilde, because the merge tests
// build on that choice.
TEST(FontgenCodes, JisX0208ToUnicode) {
  const fontgen::CodeMapper mapper;
  const struct {
    std::uint32_t jis;
    char32_t unicode;
  } cases[] = {
      {0x2422, U'あ'}, {0x2522, U'ア'},     {0x3441, U'漢'}, {0x213C, U'ー'}, {0x2177, U'＠'},
      {0x213F, U'／'}, {0x2156, U'「'},     {0x2157, U'」'}, {0x2123, U'。'}, {0x2341, U'Ａ'},
      {0x2331, U'１'}, {0x2121, U'\u3000'}, {0x2141, U'〜'}, {0x2144, U'…'},  {0x2126, U'・'},
      {0x215C, U'＋'}, {0x2129, U'？'},     {0x212A, U'！'}, {0x4856, U'番'}, {0x7426, U'熙'},
  };
  for (const auto& c : cases) {
    auto u = mapper.ToUnicode(Charset::JisX0208, c.jis);
    // Stops the test here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(u.has_value()) << std::hex << c.jis;
    EXPECT_EQ(static_cast<std::uint32_t>(*u), static_cast<std::uint32_t>(c.unicode))
        << std::hex << c.jis;
  }
}

// The katakana half of JIS X 0201 moves to the half-width forms by a fixed offset of 0xFEC0: 0xB1
// becomes U+FF71 and 0xDF becomes U+FF9F.
TEST(FontgenCodes, JisX0201AndLatin1ToUnicode) {
  const fontgen::CodeMapper mapper;
  EXPECT_EQ(mapper.ToUnicode(Charset::JisX0201, 0x41), U'A');
  EXPECT_EQ(mapper.ToUnicode(Charset::JisX0201, 0x5C), U'\u00A5');  // JIS roman: yen, not backslash
  EXPECT_EQ(mapper.ToUnicode(Charset::JisX0201, 0x7E), U'\u203E');  // and overline, not tilde
  EXPECT_EQ(mapper.ToUnicode(Charset::JisX0201, 0xB1), U'ｱ');
  EXPECT_EQ(mapper.ToUnicode(Charset::JisX0201, 0xDF), U'ﾟ');
  EXPECT_EQ(mapper.ToUnicode(Charset::Latin1, 0x7E), U'~');
  EXPECT_EQ(mapper.ToUnicode(Charset::Latin1, 0xE9), U'é');
}

TEST(FontgenCodes, NothingForCodesOutsideTheCharset) {
  const fontgen::CodeMapper mapper;
  // The edges of each table: both JIS X 0208 bytes must lie in 0x21 to 0x7E, so 0x217F and 0x7F21
  // each miss by one, and 0x21 alone has no row byte. Control codes (0x0A, 0x85) give nothing
  // either, and 0x100 does not fit a one-byte charset.
  const std::pair<Charset, std::uint32_t> cases[] = {
      {Charset::JisX0208, 0x2020}, {Charset::JisX0208, 0x217F}, {Charset::JisX0208, 0x7F21},
      {Charset::JisX0208, 0x2230},  // unassigned in row 2
      {Charset::JisX0208, 0x7427},  // past the last kanji
      {Charset::JisX0208, 0x21},   {Charset::JisX0201, 0x0A},   {Charset::JisX0201, 0x80},
      {Charset::JisX0201, 0xE0},   {Charset::Latin1, 0x85},     {Charset::Latin1, 0x100},
  };
  for (auto [charset, code] : cases)
    EXPECT_FALSE(mapper.ToUnicode(charset, code).has_value())
        << fontgen::CharsetName(charset) << std::hex << code;
}

// Letter case and the year after the dot make no difference to the JIS names. For ISO8859 the
// encoding decides: part 1 is known and part 5 is not.
TEST(FontgenCodes, KnowsTheXCharsets) {
  EXPECT_EQ(fontgen::CharsetOf("JISX0208.1990", "0"), Charset::JisX0208);
  EXPECT_EQ(fontgen::CharsetOf("jisx0208.1983", "0"), Charset::JisX0208);
  EXPECT_EQ(fontgen::CharsetOf("JISX0201.1976", "0"), Charset::JisX0201);
  EXPECT_EQ(fontgen::CharsetOf("ISO8859", "1"), Charset::Latin1);
  EXPECT_EQ(fontgen::CharsetOf("ISO10646", "1"), Charset::Unicode);
  EXPECT_FALSE(fontgen::CharsetOf("ISO8859", "5").has_value());
  EXPECT_FALSE(fontgen::CharsetOf("KOI8", "R").has_value());
}

// A small kanji / latin / kana triple, as one size of the system fonts comes.
class FontgenMerge : public ::testing::Test {
 protected:
  // The glyph keys are codes of each font's own charset, not Unicode, so 0x215F in the kanji font
  // and 0xD7 in the latin one are the same character ×. Where two sources share a character, their
  // pictures differ on purpose, to show which one was taken.
  void SetUp() override {
    SourceFont kanji = Source("k.pcf", "JISX0208.1990", "0", 4);
    kanji.glyphs[0x2121] = Pic(4, {"....", "....", "....", "...."});  // ideographic space
    kanji.glyphs[0x2422] = Pic(4, {"#..#", ".##.", "#..#", "...."});  // あ
    kanji.glyphs[0x215F] = Pic(4, {"#..#", ".##.", ".##.", "#..#"});  // × full width
    kanji.glyphs[0x2141] = Pic(4, {"....", "#.#.", ".#.#", "...."});  // 〜
    SourceFont latin = Source("a.pcf", "ISO8859", "1", 4);
    latin.glyphs['"'] = Pic(2, {"##", "##", "..", ".."});
    latin.glyphs['A'] = Pic(2, {".#", "##", "##", "#."});
    latin.glyphs[0xD7] = Pic(2, {"#.", ".#", "..", ".."});  // × half width: the kanji font wins
    SourceFont kana = Source("r.pcf", "JISX0201.1976", "0", 4);
    kana.glyphs['A'] = Pic(2, {"##", "##", "##", "##"});   // latin already has A
    kana.glyphs[0xB1] = Pic(2, {"##", ".#", ".#", "#."});  // ｱ
    // The order is the priority: the merge keeps the glyph of the earliest source. The tests also
    // rely on these positions when they index sources.
    sources = {kanji, latin, kana};
  }
  std::vector<SourceFont> sources;
  fontgen::CodeMapper mapper;
};

TEST_F(FontgenMerge, FirstSourceWinsAndEachCharsetIsMapped) {
  auto font = fontgen::MergeFonts(sources, mapper);
  EXPECT_EQ(font.px, 4);
  EXPECT_EQ(font.glyphs.at(U'あ'), sources[0].glyphs.at(0x2422));
  EXPECT_EQ(font.glyphs.at(U'×'), sources[0].glyphs.at(0x215F));
  EXPECT_EQ(font.glyphs.at(U'A'), sources[1].glyphs.at('A'));
  EXPECT_EQ(font.glyphs.at(U'ｱ'), sources[2].glyphs.at(0xB1));
  // Unicode U+00B1 is the plus-minus sign, so a kana code let through unmapped would show up as
  // that character.
  EXPECT_EQ(font.glyphs.count(0xB1), 0u);  // the kana code itself is not a character
}

TEST_F(FontgenMerge, FillsTheCodePointsOtherEncodersUse) {
  // The merged font must also answer for code points that none of the three sources maps to
  // directly, by borrowing a related glyph.
  auto font = fontgen::MergeFonts(sources, mapper);
  // ～ (what most keyboards type) draws as the JIS wave dash 〜.
  EXPECT_EQ(font.glyphs.at(U'～'), font.glyphs.at(U'〜'));
  // ＂ is not in JIS: the half-width " centred in a full-width cell.
  const Glyph& quote = font.glyphs.at(U'＂');
  EXPECT_EQ(quote.advance, 4);
  // The spare width is split in two: (4 - 2) / 2 = 1 pixel on the left. The pixels themselves stay
  // as they are and only the box moves.
  EXPECT_EQ(quote.left, 1);
  EXPECT_EQ(quote.bits, font.glyphs.at(U'"').bits);
  // Ａ exists in JIS fonts; here it does not, and the half-width A stands in.
  EXPECT_EQ(font.glyphs.at(U'Ａ').advance, 4);
}

TEST_F(FontgenMerge, RefusesSourcesThatDoNotFit) {
  // Works on a copy in which only the second font differs, so the message must name that file and
  // not the first one.
  auto wrongSize = sources;
  wrongSize[1].px = 5;
  EXPECT_NE(
      ErrorOf([&] { fontgen::MergeFonts(wrongSize, mapper); }).find("a.pcf: pixel size 5 differs"),
      std::string::npos);
  auto unknown = sources;
  unknown[2].registry = "KOI8";
  unknown[2].encoding = "R";
  EXPECT_NE(ErrorOf([&] { fontgen::MergeFonts(unknown, mapper); }).find("r.pcf: charset KOI8-R"),
            std::string::npos);
}

TEST_F(FontgenMerge, BdfReadsBackBitForBit) {
  auto font = fontgen::MergeFonts(sources, mapper);
  // Ten pixels per row need two bytes with six bits of padding, and the negative left and bottom
  // put the box left of the pen and below the baseline. The advance of 3 is smaller than the
  // width, so the two must be stored separately.
  font.glyphs[U'é'] =
      Pic(3, {"###......#", "#........#"}, -1, -1);  // wider than a byte, off the pen
  font.glyphs[U' '] = Pic(2, {});                    // no ink at all
  const fs::path file = ScratchDir("roundtrip") / "tiny.bdf";
  fontgen::WriteBdf(font, "test font", file.string());
  SourceFont back = fontgen::LoadSourceFont(file.string());
  EXPECT_EQ(back.registry, "ISO10646");
  EXPECT_EQ(back.px, 4);
  EXPECT_EQ(back.ascent, 3);
  EXPECT_EQ(back.descent, 1);
  // Comparing the counts first catches glyphs the file has gained; the loop below only looks for
  // those that were lost or changed.
  ASSERT_EQ(back.glyphs.size(), font.glyphs.size());
  for (const auto& [c, g] : font.glyphs) {
    ASSERT_TRUE(back.glyphs.count(c)) << U(c);
    const Glyph& b = back.glyphs.at(c);
    EXPECT_EQ(b.advance, g.advance) << U(c);
    if (g.width == 0) continue;  // FreeType gives a blank glyph no box to compare
    EXPECT_EQ(b, g) << U(c);
  }
}

TEST(FontgenInputs, MissingOrBrokenFilesAreNamed) {
  const fs::path dir = ScratchDir("inputs");
  const fontgen::CodeMapper mapper;
  // The error has to carry both the full path and the last field, the package name, so that the
  // reader knows what to install.
  fontgen::FontRecipe missing{
      "x.bdf", 16, "X", {(dir / "shnmk99.pcf.gz").string()}, false, "xfonts-shinonome"};
  const std::string missingError = ErrorOf([&] { fontgen::BuildFont(missing, mapper); });
  EXPECT_NE(missingError.find((dir / "shnmk99.pcf.gz").string() + ": font file missing"),
            std::string::npos);
  EXPECT_NE(missingError.find("xfonts-shinonome"), std::string::npos);

  const fs::path junk = dir / "junk.pcf.gz";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded. The contents, not the .pcf.gz name, must decide that it is no font.
  std::ofstream(junk) << "this is not a font\n";
  EXPECT_NE(
      ErrorOf([&] { fontgen::LoadSourceFont(junk.string()); }).find(junk.string() + ": not a font"),
      std::string::npos);

  // Needs the real system font: if it were not installed, the loader could not get as far as
  // finding out that it is an outline font.
  const fs::path notBitmap =
      fs::path(fontgen::GameFonts().front().sources.front());  // Misaki, an outline font
  EXPECT_NE(ErrorOf([&] {
              fontgen::LoadSourceFont(notBitmap.string());
            }).find(notBitmap.string() + ": expected a bitmap font"),
            std::string::npos);

  // A copy of a real recipe with only the size altered, so its sources load and the mismatch is
  // what gets reported.
  fontgen::FontRecipe wrongPx = fontgen::GameFonts()[1];
  wrongPx.px = 13;
  EXPECT_NE(ErrorOf([&] { fontgen::BuildFont(wrongPx, mapper); }).find("wants 13"),
            std::string::npos);
}

// The shipped fonts, generated once from the system fonts into a scratch folder.
class FontgenShipped : public ::testing::Test {
 protected:
  // Runs once for the whole fixture, because building the fonts is shared work. The tests share
  // dir_ and lib_ and only read the generated files, so their order does not matter.
  static void SetUpTestSuite() {
    dir_ = new fs::path(ScratchDir("shipped"));
    fontgen::WriteFonts(fontgen::GameFonts(), dir_->string());
    FT_Init_FreeType(&lib_);
  }
  static void TearDownTestSuite() {
    // This also releases faces still open in the library, such as one left behind when an ASSERT
    // ends a test early. Deleting dir_ frees only the path object; the folder itself goes with the
    // scratch root.
    FT_Done_FreeType(lib_);
    delete dir_;
  }
  // The face at the recipe's size; nullptr (and a failure) when FreeType refuses it.
  static FT_Face Open(const fontgen::FontRecipe& r) {
    // The caller owns the returned face and closes it with FT_Done_Face.
    FT_Face face = nullptr;
    const std::string path = (*dir_ / r.file).string();
    if (FT_New_Face(lib_, path.c_str(), 0, &face) != 0) {
      ADD_FAILURE() << path << ": FreeType cannot open it";
      return nullptr;
    }
    // A bitmap-only face has just the sizes stored in it, so this fails when the file holds no
    // strike of the recipe's size. The face is still returned, with the failure already recorded.
    if (FT_Set_Pixel_Sizes(face, 0, r.px) != 0)
      ADD_FAILURE() << path << ": no " << r.px << " px size";
    return face;
  }
  static fs::path* dir_;
  static FT_Library lib_;
};
fs::path* FontgenShipped::dir_ = nullptr;
FT_Library FontgenShipped::lib_ = nullptr;

TEST_F(FontgenShipped, FontListNamesEveryFileWithItsSize) {
  std::ifstream in(*dir_ / "fonts.json");
  ASSERT_TRUE(in) << "fonts.json not written";
  auto list = nlohmann::json::parse(in);
  ASSERT_TRUE(list.is_array());
  // Collected in file order and compared as a whole, so the order of the list is checked as well
  // as its entries.
  std::vector<std::pair<std::string, int>> got;
  for (const auto& e : list) {
    got.emplace_back(e.at("file").get<std::string>(), e.at("px").get<int>());
    EXPECT_FALSE(e.at("name").get<std::string>().empty());
    EXPECT_TRUE(fs::is_regular_file(*dir_ / got.back().first)) << got.back().first;
  }
  const std::vector<std::pair<std::string, int>> want = {{"misaki_gothic.ttf", 8},
                                                         {"shinonome12.otb", 12},
                                                         {"shinonome14.otb", 14},
                                                         {"shinonome16.otb", 16},
                                                         {"ayu20.otb", 20}};
  EXPECT_EQ(got, want);
}

TEST_F(FontgenShipped, EveryFontDrawsTheGamesTextsOnThePixelGrid) {
  const std::string texts[] = {
      "どれを つかいますか？",
      "カルマメーター が まんたん に なると",
      "レベルアップ！",
      "ゲームオーバー！",
      "１～４以外のアイテム番号が送られています",
      "ＯＫ",
      "「あ」〜…・／＠＋ 漢。１２３ Ａ ｱ Lv.12 30/30",
  };
  for (const auto& recipe : fontgen::GameFonts()) {
    FT_Face face = Open(recipe);
    // Open has already recorded the failure, so the loop goes on to the next font.
    if (!face) continue;
    EXPECT_EQ(FT_IS_SCALABLE(face) != 0, recipe.copy) << recipe.file;  // the .otb are bitmap-only
    for (const auto& text : texts)
      for (char32_t c : Decode(text)) {
        // Index 0 is the face's missing-character glyph. It would load without an error, so it has
        // to be ruled out before the glyph is looked at.
        const FT_UInt index = FT_Get_Char_Index(face, c);
        ASSERT_NE(index, 0u) << recipe.file << " lacks " << U(c) << " of \"" << text << "\"";
        // A 1-bit bitmap at the font's own size: nothing grey, nothing off the grid.
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_DEFAULT), 0);
        EXPECT_EQ(face->glyph->format, FT_GLYPH_FORMAT_BITMAP) << recipe.file << " " << U(c);
        EXPECT_EQ(face->glyph->bitmap.pixel_mode, FT_PIXEL_MODE_MONO) << recipe.file << " " << U(c);
        // FreeType advances are in 1/64 pixel: 12 pixels are 768, and a remainder would mean a
        // fractional pen step.
        EXPECT_EQ(face->glyph->advance.x % 64, 0) << recipe.file << " " << U(c);
      }
    FT_Done_Face(face);
  }
}

TEST_F(FontgenShipped, FullWidthFormsAreFullWidthAndAsciiIsHalf) {
  for (const auto& recipe : fontgen::GameFonts()) {
    if (recipe.copy) continue;
    FT_Face face = Open(recipe);
    if (!face) continue;
    // FT_Load_Char succeeds for a character the face lacks, drawing glyph 0 instead, so the index
    // is checked too. An empty optional equals no width, which makes a missing character fail the
    // comparison.
    auto advance = [&](char32_t c) -> std::optional<long> {
      if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0 || FT_Get_Char_Index(face, c) == 0)
        return std::nullopt;
      return face->glyph->advance.x >> 6;
    };
    // The full-width forms of ASCII 0x21 to 0x7E, 94 characters in the same order.
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c)
      EXPECT_EQ(advance(c), recipe.px) << recipe.file << " " << U(c);
    for (char32_t c : std::u32string_view(U"あー〜…・「」。\u3000漢"))
      EXPECT_EQ(advance(c), recipe.px) << recipe.file << " " << U(c);
    // Half the cell: 6 pixels in the 12 px font and 10 in the 20 px one. The sizes are even, so
    // the division loses nothing.
    for (char32_t c = 0x20; c < 0x7F; ++c)
      EXPECT_EQ(advance(c), recipe.px / 2) << recipe.file << " " << U(c);
    for (char32_t c = 0xFF61; c <= 0xFF9F; ++c)  // half-width katakana
      EXPECT_EQ(advance(c), recipe.px / 2) << recipe.file << " " << U(c);
    FT_Done_Face(face);
  }
}

// A glyph of a face as FreeType draws it at the face's size, in the generator's terms.
static std::optional<Glyph> DrawnGlyph(FT_Face face, char32_t c) {
  // Glyph 0 would be drawn for an absent character, so absence is reported as an empty result. The
  // slot is overwritten by the next load from the same face, which is why the pixels are copied
  // out.
  if (FT_Get_Char_Index(face, c) == 0 || FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0)
    return std::nullopt;
  const FT_GlyphSlot slot = face->glyph;
  Glyph g;
  g.advance = static_cast<int>(slot->advance.x >> 6);
  g.width = static_cast<int>(slot->bitmap.width);
  g.height = static_cast<int>(slot->bitmap.rows);
  g.left = slot->bitmap_left;
  // bitmap_top counts up from the baseline to the top edge, so a top of 3 with 4 rows gives a
  // bottom of -1, one row below the baseline.
  g.bottom = slot->bitmap_top - g.height;
  // Unpacks one bit per pixel, leftmost pixel in the highest bit: x = 9 is byte 1, shifted right
  // by 6. Rows are stepped by pitch because they may carry padding bytes. This reading holds only
  // for 1-bit bitmaps.
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      g.bits.push_back((slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1);
  return g;
}

TEST_F(FontgenShipped, GlyphsAreTheSourceGlyphsUnchanged) {
  for (const auto& recipe : fontgen::GameFonts()) {
    if (recipe.copy) continue;
    SourceFont kanji = fontgen::LoadSourceFont(recipe.sources[0]);
    SourceFont latin = fontgen::LoadSourceFont(recipe.sources[1]);
    FT_Face shipped = Open(recipe);
    if (!shipped) continue;
    // The descender is negative, so subtracting it adds the part below the baseline; the two
    // together must fill exactly the pixel size.
    EXPECT_EQ((shipped->size->metrics.ascender - shipped->size->metrics.descender) >> 6, recipe.px)
        << recipe.file;
    // Each case pairs the code in the source font's own charset with the Unicode character under
    // which the shipped font must hold the same glyph.
    const std::pair<const SourceFont*, std::pair<std::uint32_t, char32_t>> cases[] = {
        {&kanji, {0x2422, U'あ'}}, {&kanji, {0x3441, U'漢'}}, {&kanji, {0x213C, U'ー'}},
        {&latin, {'A', U'A'}},     {&latin, {'g', U'g'}},
    };
    for (const auto& [src, codes] : cases) {
      ASSERT_TRUE(src->glyphs.count(codes.first)) << src->path;
      EXPECT_EQ(DrawnGlyph(shipped, codes.second), src->glyphs.at(codes.first))
          << recipe.file << " " << U(codes.second);
    }
    FT_Done_Face(shipped);
  }
}

// The game opens the bitmap-only OpenType files because they open far faster
// than BDF; they must draw the very same pixels: every glyph of every font, the
// line metrics, and a line with a character the fonts lack (the white square).
TEST_F(FontgenShipped, OpenTypeDrawsExactlyAsTheBdfOfTheSameFont) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const fontgen::CodeMapper mapper;
  const fs::path dir = ScratchDir("as-bdf");
  // A surface that could not be drawn counts as different. Solid rendering uses one byte per
  // pixel, so a->w bytes make a row; the bytes from there to the pitch are padding and must not be
  // compared.
  auto samePixels = [](SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
      if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                      static_cast<const char*>(b->pixels) + y * b->pitch,
                      static_cast<std::size_t>(a->w)) != 0)
        return false;
    return true;
  };
  for (const auto& recipe : fontgen::GameFonts()) {
    if (recipe.copy) continue;
    // Built again from the same recipe, so the BDF and the shipped file stem from the same glyphs
    // and a difference can only come from writing or reading the formats.
    const fontgen::BitmapFont font = fontgen::BuildFont(recipe, mapper);
    const std::string bdfPath = (dir / (recipe.file + ".bdf")).string();
    fontgen::WriteBdf(font, "", bdfPath);
    TTF_Font* bdf = TTF_OpenFont(bdfPath.c_str(), recipe.px);
    TTF_Font* otb = TTF_OpenFont((*dir_ / recipe.file).string().c_str(), recipe.px);
    ASSERT_TRUE(bdf && otb) << recipe.file << ": " << TTF_GetError();
    EXPECT_EQ(TTF_FontAscent(otb), TTF_FontAscent(bdf)) << recipe.file;
    EXPECT_EQ(TTF_FontDescent(otb), TTF_FontDescent(bdf)) << recipe.file;
    EXPECT_EQ(TTF_FontHeight(otb), TTF_FontHeight(bdf)) << recipe.file;
    EXPECT_EQ(TTF_FontLineSkip(otb), TTF_FontLineSkip(bdf)) << recipe.file;
    int differing = 0;
    for (const auto& [c, g] : font.glyphs) {
      // In order: left, right, bottom and top edge, then advance.
      std::array<int, 5> mb{}, mo{};
      TTF_GlyphMetrics32(bdf, c, &mb[0], &mb[1], &mb[2], &mb[3], &mb[4]);
      TTF_GlyphMetrics32(otb, c, &mo[0], &mo[1], &mo[2], &mo[3], &mo[4]);
      SDL_Surface* a = TTF_RenderGlyph32_Solid(bdf, c, {255, 255, 255, 255});
      SDL_Surface* b = TTF_RenderGlyph32_Solid(otb, c, {255, 255, 255, 255});
      // The counter moves only when a glyph differs, because && stops before it otherwise. With 8
      // differing glyphs, five are named and the check after the loop reports 8, which keeps a
      // badly broken font from flooding the log.
      if ((mb != mo || !samePixels(a, b)) && ++differing <= 5)
        ADD_FAILURE() << recipe.file << " draws " << U(c) << " differently from the BDF";
      SDL_FreeSurface(a);
      SDL_FreeSurface(b);
    }
    EXPECT_EQ(differing, 0) << recipe.file;
    const char* line = "「カルマ」〜…Lv.12 30/30 ｱＡ\u2603";  // U+2603 is in no font
    SDL_Surface* a = TTF_RenderUTF8_Solid(bdf, line, {255, 255, 255, 255});
    SDL_Surface* b = TTF_RenderUTF8_Solid(otb, line, {255, 255, 255, 255});
    EXPECT_TRUE(samePixels(a, b)) << recipe.file;
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    // Fonts must be closed while SDL_ttf is still initialised, so this comes before TTF_Quit.
    TTF_CloseFont(bdf);
    TTF_CloseFont(otb);
  }
  TTF_Quit();
}

TEST(FontgenOpenType, RefusesMetricsItsOneByteFieldsCannotHold) {
  fontgen::BitmapFont font;
  font.px = 4;
  font.ascent = 3;
  font.descent = 1;
  // One byte holds at most 255, so an advance of 300 must raise an error and not be cut to 300 -
  // 256 = 44.
  font.glyphs[U'A'] = Pic(300, {"#"});
  EXPECT_NE(ErrorOf([&] { fontgen::SfntBytes(font, "X"); }).find("glyph advance out of range"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { fontgen::SfntBytes(fontgen::BitmapFont{}, "X"); }).find("no glyphs"),
            std::string::npos);
}
