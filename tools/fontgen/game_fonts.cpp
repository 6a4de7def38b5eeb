/*
 * Turns a list of font recipes into the shipped font files and a JSON index of them. WriteFonts
 * drives the work: it copies a recipe's single source, or has BuildFont load and merge the
 * sources, and passes the merged font to WriteSfnt. Sources are checked for existence just before
 * use, so a bad path is reported with the package that installs it. The first failure stops the
 * run with a FontError, before the index is written.
 */
#include "tools/fontgen/game_fonts.h"

#include <filesystem>
#include <fstream>

#include "tools/fontgen/font_error.h"
#include "tools/fontgen/font_merge.h"
#include "tools/fontgen/sfnt_writer.h"
#include "tools/fontgen/source_font.h"

namespace fontgen {

namespace {

const std::string kX11 = "/usr/share/fonts/X11/misc/";

// Puts a backslash before each quote and backslash, so a"b comes out as "a\"b"; other bytes pass
// through unchanged.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw FontError(path + ": cannot be written");
  file << text;
  // Buffered text may reach the disk only at close, so the stream is tested again afterwards to
  // catch a full disk.
  file.close();
  if (!file) throw FontError(path + ": write failed");
}

}  // namespace

// The list is built on the first call, when kX11 is already initialised for callers running from
// main. The reference stays valid until the program ends.
const std::vector<FontRecipe>& GameFonts() {
  // Gothic faces (mincho thins out when enlarged); kanji font first, then latin 1,
  // then JIS X 0201 for the half-width katakana and the few JIS roman extras.
  static const std::vector<FontRecipe> Fonts = {
      {"misaki_gothic.ttf",
       8,
       "Misaki Gothic",
       {"/usr/share/fonts/truetype/misaki/misaki_gothic.ttf"},
       true,
       "fonts-misaki"},
      {"shinonome12.otb",
       12,
       "Shinonome Gothic 12",
       {kX11 + "shnmk12.pcf.gz", kX11 + "shnm6x12a.pcf.gz", kX11 + "shnm6x12r.pcf.gz"},
       false,
       "xfonts-shinonome"},
      {"shinonome14.otb",
       14,
       "Shinonome Gothic 14",
       {kX11 + "shnmk14.pcf.gz", kX11 + "shnm7x14a.pcf.gz", kX11 + "shnm7x14r.pcf.gz"},
       false,
       "xfonts-shinonome"},
      {"shinonome16.otb",
       16,
       "Shinonome Gothic 16",
       {kX11 + "shnmk16.pcf.gz", kX11 + "shnm8x16a.pcf.gz", kX11 + "shnm8x16r.pcf.gz"},
       false,
       "xfonts-shinonome"},
      {"ayu20.otb",
       20,
       "Ayu Gothic 20",
       {kX11 + "k20gm.pcf.gz", kX11 + "10x20gm.pcf.gz", kX11 + "10x20grkm.pcf.gz"},
       false,
       "xfonts-ayu"},
  };
  return Fonts;
}

// A missing system font is a missing package more often than anything else.
void RequireSource(const FontRecipe& recipe, const std::string& path) {
  // The error_code overload makes a path that cannot be examined count as missing instead of
  // throwing a filesystem_error.
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return;
  throw FontError(path + ": font file missing" +
                  (recipe.package.empty()
                       ? std::string()
                       : " (install the Debian package " + recipe.package + ")"));
}

BitmapFont BuildFont(const FontRecipe& recipe, const CodeMapper& mapper) {
  if (recipe.copy) throw FontError(recipe.file + ": is shipped as it is, not built");
  std::vector<SourceFont> sources;
  for (const auto& path : recipe.sources) {
    RequireSource(recipe, path);
    sources.push_back(LoadSourceFont(path));
  }
  BitmapFont font = MergeFonts(sources, mapper);
  // FontListJson takes px from the recipe, not from the font, so a source of another size would
  // make the index wrong.
  if (font.px != recipe.px)
    throw FontError(recipe.sources.front() + ": is " + std::to_string(font.px) + " px, " +
                    recipe.file + " wants " + std::to_string(recipe.px));
  return font;
}

void WriteFonts(const std::vector<FontRecipe>& recipes, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories also returns false for a folder that already exists, so only ec tells a
  // failure.
  if (ec) throw FontError(dir + ": cannot create the folder: " + ec.message());
  const CodeMapper mapper;
  for (const auto& recipe : recipes) {
    const std::string out = (std::filesystem::path(dir) / recipe.file).string();
    if (recipe.copy) {
      // This comes before front(), which is undefined on an empty list.
      if (recipe.sources.size() != 1)
        throw FontError(recipe.file + ": a copied font has one source");
      const std::string& src = recipe.sources.front();
      RequireSource(recipe, src);
      std::filesystem::copy_file(src, out, std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) throw FontError(src + ": cannot be copied to " + out + ": " + ec.message());
      continue;
    }
    WriteSfnt(BuildFont(recipe, mapper), recipe.name, out);
  }
  WriteFile((std::filesystem::path(dir) / "fonts.json").string(), FontListJson(recipes));
}

std::string FontListJson(const std::vector<FontRecipe>& recipes) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const auto& r = recipes[i];
    out += "  {\"file\": " + JsonString(r.file) + ", \"px\": " + std::to_string(r.px) +
           ", \"name\": " + JsonString(r.name) + "}";
    // Entries are joined by commas with none after the last; an empty list gives "[", a newline
    // and "]".
    out += i + 1 < recipes.size() ? ",\n" : "\n";
  }
  return out + "]\n";
}

}  // namespace fontgen
