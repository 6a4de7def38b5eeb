#pragma once
// Code points of the X bitmap fonts' legacy charsets to Unicode. The JIS tables are
// glibc's (iconv EUC-JP and JIS_C6220-1969-RO), so the mapping is the standard one:
// JIS 0x2121 is U+3000, 0x2141 the wave dash U+301C, 0x213F "／" U+FF0F.
#include <cstdint>
#include <optional>
#include <string>

namespace fontgen {

enum class Charset {
  JisX0208,  // two bytes, row and column 0x21..0x7E (kanji, kana, full-width forms)
  JisX0201,  // one byte: JIS roman (0x5C is the yen sign) and half-width katakana
  Latin1,    // ISO 8859-1
  Unicode,   // ISO 10646
};

// The charset of an X font's CHARSET_REGISTRY / CHARSET_ENCODING pair, if we know it.
std::optional<Charset> CharsetOf(const std::string& registry, const std::string& encoding);
const char* CharsetName(Charset c);

class CodeMapper {
 public:
  CodeMapper();  // throws FontError when glibc lacks a converter
  ~CodeMapper();
  CodeMapper(const CodeMapper&) = delete;
  CodeMapper& operator=(const CodeMapper&) = delete;

  // Nothing for codes outside the charset, unassigned codes and control characters.
  std::optional<char32_t> ToUnicode(Charset charset, std::uint32_t code) const;

 private:
  std::optional<char32_t> Convert(void* cd, const char* bytes, std::size_t n) const;
  void* eucJp_;     // iconv_t
  void* jisRoman_;  // iconv_t
};

}  // namespace fontgen
