/*
 * Builds one Unicode font from several source fonts in three passes: direct mapping, aliases, then
 * full-width ASCII made from half-width glyphs. Each pass adds only code points still free, so a
 * mapped glyph wins over a copy and earlier sources win over later ones.
 */
#include "tools/fontgen/font_merge.h"

#include <algorithm>
#include <utility>

#include "tools/fontgen/font_error.h"

namespace fontgen {

namespace {

// {code point other texts use, code point glibc's JIS table gives the same character}.
constexpr std::pair<char32_t, char32_t> kAliases[] = {
    {0xFF5E, 0x301C},  // ～ fullwidth tilde: the wave dash 〜 in JIS fonts
    {0xFF0D, 0x2212},  // － fullwidth hyphen-minus: JIS minus sign
    {0x2014, 0x2015},  // — em dash: JIS horizontal bar
    {0x2225, 0x2016},  // ∥ parallel to: JIS double vertical line
    {0xFFE0, 0x00A2},  // ￠
    {0xFFE1, 0x00A3},  // ￡
    {0xFFE2, 0x00AC},  // ￢
};

}  // namespace

BitmapFont MergeFonts(const std::vector<SourceFont>& sources, const CodeMapper& mapper) {
  if (sources.empty()) throw FontError("fontgen: no source fonts to merge");
  const SourceFont& first = sources.front();
  BitmapFont font;
  font.foundry = first.foundry;
  font.family = first.family;
  font.weight = first.weight;
  font.copyright = first.copyright;
  font.px = first.px;

  for (const SourceFont& src : sources) {
    auto charset = CharsetOf(src.registry, src.encoding);
    if (!charset)
      throw FontError(src.path + ": charset " + src.registry + "-" + src.encoding +
                      " is none of JIS X 0208, JIS X 0201, ISO 8859-1, ISO 10646");
    if (src.px != font.px)
      throw FontError(src.path + ": pixel size " + std::to_string(src.px) + " differs from " +
                      std::to_string(font.px) + " of " + first.path);
    font.ascent = std::max(font.ascent, src.ascent);
    font.descent = std::max(font.descent, src.descent);
    std::size_t used = 0;
    for (const auto& [code, glyph] : src.glyphs) {
      auto u = mapper.ToUnicode(*charset, code);
      // emplace leaves an existing entry alone, and used counts just the glyphs that got in. A
      // font that adds none is an error below, whether its codes failed to map or were already
      // taken.
      if (u && font.glyphs.emplace(*u, glyph).second) ++used;
    }
    if (used == 0) throw FontError(src.path + ": none of its glyphs maps to a new character");
  }

  // This comes before the full-width loop so that U+FF5E and U+FF0D get the JIS shapes where
  // present; otherwise the loop would fill them from ASCII ~ and -.
  for (auto [to, from] : kAliases) {
    auto it = font.glyphs.find(from);
    if (it != font.glyphs.end()) font.glyphs.emplace(to, it->second);
  }

  auto ideoSpace = font.glyphs.find(0x3000);
  // The ideographic space gives the full cell width; without one, the pixel size stands in.
  const int full = ideoSpace != font.glyphs.end() ? ideoSpace->second.advance : font.px;
  for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) {
    if (font.glyphs.count(c)) continue;
    // U+FF01..U+FF5E mirror U+0021..U+007E at a fixed distance: U+FF02 less 0xFEE0 is U+0022.
    auto half = font.glyphs.find(c - 0xFEE0);
    if (half == font.glyphs.end()) continue;
    Glyph g = half->second;
    // An 8-pixel advance in a 16-pixel cell moves the ink 4 to the right.
    g.left += (full - g.advance) / 2;
    g.advance = full;
    font.glyphs.emplace(c, std::move(g));
  }
  return font;
}

}  // namespace fontgen
