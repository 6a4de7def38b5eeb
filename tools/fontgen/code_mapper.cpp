/*
 * Maps character codes of four X font charsets to Unicode. CharsetOf picks the charset from a
 * font's registry and encoding; ToUnicode then checks the code's range and either passes it
 * through or rewrites it as bytes for one of two iconv converters. Convert runs those and accepts
 * a single non-control character. The converters are opened in the constructor and carry state
 * between calls, so one mapper must not serve two threads at once.
 */
#include "tools/fontgen/code_mapper.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>

#include "tools/fontgen/font_error.h"

namespace fontgen {

namespace {

std::string Lower(std::string s) {
  // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

iconv_t Open(const char* from) {
  // Naming the byte order keeps iconv from putting a byte order mark in front, and Convert relies
  // on it when joining the bytes.
  iconv_t cd = iconv_open("UTF-32LE", from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw FontError(std::string("iconv has no converter from ") + from +
                    " (glibc's gconv modules missing?)");
  return cd;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

std::optional<Charset> CharsetOf(const std::string& registry, const std::string& encoding) {
  const std::string reg = Lower(registry);
  const std::string enc = Lower(encoding);
  // Both JIS X 0208 editions share the code table for the characters we use.
  if (reg == "jisx0208.1983" || reg == "jisx0208.1990") return Charset::JisX0208;
  // The encoding is not looked at for the JIS charsets, while the two below need a 1.
  if (reg == "jisx0201.1976") return Charset::JisX0201;
  if (reg == "iso8859" && enc == "1") return Charset::Latin1;
  if (reg == "iso10646" && enc == "1") return Charset::Unicode;
  return std::nullopt;
}

const char* CharsetName(Charset c) {
  switch (c) {
    case Charset::JisX0208:
      return "JIS X 0208";
    case Charset::JisX0201:
      return "JIS X 0201";
    case Charset::Latin1:
      return "ISO 8859-1";
    case Charset::Unicode:
      return "ISO 10646";
  }
  return "?";
}

CodeMapper::CodeMapper() : eucJp_(Open("EUC-JP")), jisRoman_(nullptr) {
  try {
    jisRoman_ = Open("JIS_C6220-1969-RO");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the first converter has to be
    // closed by hand.
    iconv_close(static_cast<iconv_t>(eucJp_));
    throw;
  }
}

CodeMapper::~CodeMapper() {
  iconv_close(static_cast<iconv_t>(eucJp_));
  iconv_close(static_cast<iconv_t>(jisRoman_));
}

std::optional<char32_t> CodeMapper::Convert(void* handle, const char* bytes, std::size_t n) const {
  auto cd = static_cast<iconv_t>(handle);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  // Room for four bytes, so n must not exceed 4; ToUnicode passes 1 or 2.
  char in[4];
  std::copy(bytes, bytes + n, in);
  unsigned char out[8];
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = n, outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
    return std::nullopt;
  // Exactly one UTF-32 unit: a code that expands to several has no single code point.
  if (inLeft != 0 || sizeof out - outLeft != 4) return std::nullopt;
  char32_t c = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
  if (IsControl(c)) return std::nullopt;
  return c;
}

std::optional<char32_t> CodeMapper::ToUnicode(Charset charset, std::uint32_t code) const {
  switch (charset) {
    case Charset::JisX0208: {
      const std::uint32_t row = code >> 8, col = code & 0xFF;
      if (row < 0x21 || row > 0x7E || col < 0x21 || col > 0x7E) return std::nullopt;
      // EUC-JP is the JIS code with the high bit set in both bytes: 0x2121 becomes A1 A1.
      const char euc[2] = {static_cast<char>(row | 0x80), static_cast<char>(col | 0x80)};
      return Convert(eucJp_, euc, 2);
    }
    case Charset::JisX0201: {
      if (code >= 0x20 && code <= 0x7E) {
        const char b = static_cast<char>(code);
        return Convert(jisRoman_, &b, 1);
      }
      if (code >= 0xA1 && code <= 0xDF) {  // half-width katakana: EUC-JP's single shift 2
        const char euc[2] = {static_cast<char>(0x8E), static_cast<char>(code)};
        return Convert(eucJp_, euc, 2);
      }
      return std::nullopt;
    }
    case Charset::Latin1:
      if (code > 0xFF || IsControl(code)) return std::nullopt;
      return static_cast<char32_t>(code);
    case Charset::Unicode:
      // Surrogates are halves of UTF-16 pairs, not characters, so they are refused along with
      // codes past the end of Unicode.
      if (code > 0x10FFFF || IsControl(code) || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
      return static_cast<char32_t>(code);
  }
  return std::nullopt;
}

}  // namespace fontgen
